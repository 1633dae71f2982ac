// wl-drive ACTION... [-- CMD ARGS...]
//   pointer X Y             moves the virtual pointer to (X, Y), the layout's logical coordinates
//                           (fractions such as 100.6 allowed, kept to 1/256)
//   click                   presses and releases the left button
//   press, release          presses, releases the left button alone (held between actions)
//   key CODE                presses and releases a key (evdev code) with the French keymap
//   key-down, key-up CODE   presses, releases a key alone (held between actions)
//   capture X Y W H         prints the region's pixels (on the output holding X, Y): a row per
//                           line, RRGGBB each
//   capture-cursor X Y W H  the same with the cursor drawn in
//   shot X Y W H FILE       writes the region (cursor drawn in) as a PNG
//   sleep MS                waits MS milliseconds, the devices staying
// Alone, without a compositor or with one:
//   coords-png W H FILE     writes the coordinate picture (WlDrive.h) of W x H pixels as a PNG
//   sink APP_ID             shows a window that prints the keys it gets (WlDrive.h) until closed
//   overlay                 a stand-in for a pick session's overlay (WlDrive.h) until killed
// Actions run in order on one connection; then CMD runs while the virtual devices still exist,
// and its exit status is wl-drive's. Any failure (protocol error included) exits 1.
#include "WlDrive.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A pointer coordinate: a number from 0 to 100000, fractions allowed.
double position(char** argv, int& i, int argc) {
    if (i >= argc)
        throw std::runtime_error("missing number");
    char* end = nullptr;
    const double v = std::strtod(argv[i], &end);
    if (end == argv[i] || *end || !(v >= 0 && v <= 100000))
        throw std::runtime_error(std::string("bad position: ") + argv[i]);
    ++i;
    return v;
}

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
        if (argc == 5 && std::string(argv[1]) == "coords-png") {
            int i = 2;
            const int w = number(argv, i, argc), h = number(argv, i, argc);
            if (w < 1 || h < 1 || w > 2048 || h > 2048)
                throw std::runtime_error("the coordinate picture is at most 2048 x 2048");
            std::vector<uint32_t> pixels(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels[size_t(y) * w + x] = wldrive::coordinateColour(x, y);
            wldrive::writePng(argv[4], w, h, pixels);
            return 0;
        }
        if (argc == 3 && std::string(argv[1]) == "sink")
            return wldrive::runSink(argv[2]);
        if (argc == 2 && std::string(argv[1]) == "overlay")
            return wldrive::runOverlay();
        wldrive::Session session;
        int i = 1;
        while (i < argc) {
            const std::string action = argv[i++];
            if (action == "--") {
                if (i >= argc)
                    throw std::runtime_error("no command after --");
                return runCommand(argv + i);
            } else if (action == "pointer") {
                const double x = position(argv, i, argc);
                session.movePointer(x, position(argv, i, argc));
            } else if (action == "click") {
                session.click();
            } else if (action == "press" || action == "release") {
                session.leftButton(action == "press");
            } else if (action == "key") {
                session.pressKey(static_cast<uint32_t>(number(argv, i, argc)));
            } else if (action == "key-down" || action == "key-up") {
                const auto code = static_cast<uint32_t>(number(argv, i, argc));
                action == "key-down" ? session.keyDown(code) : session.keyUp(code);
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
            } else if (action == "shot") {
                const int x = number(argv, i, argc), y = number(argv, i, argc);
                const int w = number(argv, i, argc), h = number(argv, i, argc);
                if (i >= argc)
                    throw std::runtime_error("missing file name");
                int cw = 0, ch = 0;
                const auto pixels = session.capture(x, y, w, h, true, cw, ch);
                wldrive::writePng(argv[i++], cw, ch, pixels);
            } else if (action == "sleep") {
                std::this_thread::sleep_for(std::chrono::milliseconds(number(argv, i, argc)));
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
