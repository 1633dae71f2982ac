tintaro_fuzzer(gpl GimpPaletteFuzz.cpp)
