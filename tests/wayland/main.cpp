// wl-drive ACTION... [-- CMD ARGS...]
//   pointer X Y             moves the virtual pointer to (X, Y), logical output coordinates
//   click                   presses and releases the left button
//   key CODE                presses and releases a key (evdev code) with the French keymap
//   capture X Y W H         prints the region's pixels: a row per line, RRGGBB each
//   capture-cursor X Y W H  the same with the cursor drawn in
// Actions run in order on one connection; then CMD runs while the virtual devices still exist,
// and its exit status is wl-drive's. Any failure (protocol error included) exits 1.
#include "WlDrive.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int number(char** argv, int& i, int argc) {
    if (i >= argc)
        throw std::runtime_error("missing number");
    char* end = nullptr;
    const long v = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end || v < 0 || v > 100000) {
        throw std::runtime_error(std::string("bad number: ") + argv[i]);
    }
    ++i;
    return static_cast<int>(v);
}

int runCommand(char** command) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv) {
    try {
        wldrive::Session session;
        int i = 1;
        while (i < argc) {
            const std::string action = argv[i++];
            if (action == "--") {
                if (i >= argc)
                    throw std::runtime_error("no command after --");
                return runCommand(argv + i);
            } else if (action == "pointer") {
                const int x = number(argv, i, argc);
                session.movePointer(x, number(argv, i, argc));
            } else if (action == "click") {
                session.click();
            } else if (action == "key") {
                session.pressKey(static_cast<uint32_t>(number(argv, i, argc)));
            } else if (action == "capture" || action == "capture-cursor") {
                const int x = number(argv, i, argc), y = number(argv, i, argc);
                const int w = number(argv, i, argc), h = number(argv, i, argc);
                int cw = 0, ch = 0;
                const auto pixels = session.capture(x, y, w, h, action != "capture", cw, ch);
                for (int row = 0; row < ch; ++row) {
                    for (int col = 0; col < cw; ++col) {
                        std::printf(col ? " %06X" : "%06X",
                                    static_cast<unsigned>(pixels[size_t(row) * cw + col]));
                    }
                    std::printf("\n");
                }
            } else {
                throw std::runtime_error("unknown action: " + action);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wl-drive: %s\n", e.what());
        return 1;
    }
}
