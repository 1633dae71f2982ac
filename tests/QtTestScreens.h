#pragma once

// The offscreen platform's screen description file for this test program, or empty for Qt's
// default screen. The support library gives the empty default; a program that needs its own
// screens defines this function in one of its sources, and the linker then takes that one.
const char* tintaroTestScreens();
