# The settings file: arbitrary bytes as an INI file, and as Tintaro's settings.
tintaro_fuzzer(ini IniFuzz.cpp)
tintaro_fuzzer(settings SettingsFuzz.cpp)
