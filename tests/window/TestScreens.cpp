#include "QtTestScreens.h"

// One 1920 x 1080 screen, so the window's default place and size are those of a usual desktop.
const char* tintaroTestScreens() { return TINTARO_TEST_SCREENS; }
