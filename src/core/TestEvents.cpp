#include "core/TestEvents.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace tintaro {

bool TestEventsWanted() {
    static const bool wanted = [] {
        const char* value = std::getenv("TINTARO_TEST_EVENTS");
        return value && std::strcmp(value, "1") == 0;
    }();
    return wanted;
}

void TestEvent(std::string_view what) {
    if (!TestEventsWanted())
        return;
    std::string line = "tintaro-event: ";
    line.append(what);
    line.push_back('\n');
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0)
            return; // a closed or full standard error: the test sees nothing, the program goes on
        p += n;
        left -= std::size_t(n);
    }
}

} // namespace tintaro
