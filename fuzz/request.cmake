tintaro_fuzzer(request RequestFuzz.cpp)
