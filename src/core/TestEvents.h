#pragma once
// Lines for the whole-program tests: with TINTARO_TEST_EVENTS=1 in its environment, the program
// tells on standard error what a test would otherwise have to guess by waiting ("pick-start",
// "overlay-keyboard", "pick-key 13", "pick-end kept", "settings-written"...), one line each,
// prefixed "tintaro-event: ". Without it nothing is printed and nothing is done.

#include <string_view>

namespace tintaro {

// True when the environment asks for the lines (read once).
bool TestEventsWanted();

// Prints "tintaro-event: <what>" and a newline on standard error, when wanted. Safe from any
// thread: the line goes out in one write(2) (short lines are never split), not through stdio.
void TestEvent(std::string_view what);

} // namespace tintaro
