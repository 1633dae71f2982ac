tintaro_fuzzer(reader ReaderFuzz.cpp)
