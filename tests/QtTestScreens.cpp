/*
 * Defines the screen description function a test program gets by default.
 */
#include "QtTestScreens.h"

const char* tintaroTestScreens() { return ""; }
