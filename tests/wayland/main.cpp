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
//   output-pixel X Y        prints the first output's physical pixel (X, Y), RRGGBB, from its
//                           whole buffer, cursor left out
//   sleep MS                waits MS milliseconds, the devices staying
//   drop-pointer            unplugs the virtual pointer (the next pointer action plugs one)
// Alone, without a compositor or with one:
//   coords-png W H FILE     writes the coordinate picture (WlDrive.h) of W x H pixels as a PNG
//   sink APP_ID             shows a window that prints the keys it gets (WlDrive.h) until closed
//   overlay                 a stand-in for a pick session's overlay (WlDrive.h) until killed
// Actions run in order on one connection; then CMD runs while the virtual devices still exist,
// and its exit status is wl-drive's. Any failure (protocol error included) exits 1.
// wl-drive serve: one connection for a whole scenario, its pointer and keyboard on the seat from
//   the start to the end, as a user's devices are: prints "ready", then reads a line of actions
//   at a time on standard input (the same actions, words separated by spaces) and answers each
//   line with "ok", or "error: WHY" and goes on; ends with its input, or on a lost connection.
#include "WlDrive.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

// A pointer coordinate: a number from 0 to 100000, fractions allowed.
double position(const Words& argv, size_t& i, size_t argc) {
    if (i >= argc)
        throw std::runtime_error("missing number");
    char* end = nullptr;
    const double v = std::strtod(argv[i].c_str(), &end);
    if (end == argv[i].c_str() || *end || !(v >= 0 && v <= 100000))
        throw std::runtime_error("bad position: " + argv[i]);
    ++i;
    return v;
}

int number(const Words& argv, size_t& i, size_t argc) {
    if (i >= argc)
        throw std::runtime_error("missing number");
    char* end = nullptr;
    const long v = std::strtol(argv[i].c_str(), &end, 10);
    if (end == argv[i].c_str() || *end || v < 0 || v > 100000) {
        throw std::runtime_error("bad number: " + argv[i]);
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

// Runs actions from words[i] on until "--" (whose index is left in i) or the end.
void runActions(wldrive::Session& session, const Words& words, size_t& i) {
    const size_t argc = words.size();
    while (i < argc) {
        const std::string& action = words[i++];
        if (action == "--") {
            --i;
            return;
        } else if (action == "pointer") {
            const double x = position(words, i, argc);
            session.movePointer(x, position(words, i, argc));
        } else if (action == "drop-pointer") {
            session.dropPointer();
        } else if (action == "click") {
            session.click();
        } else if (action == "press" || action == "release") {
            session.leftButton(action == "press");
        } else if (action == "key") {
            session.pressKey(static_cast<uint32_t>(number(words, i, argc)));
        } else if (action == "key-down" || action == "key-up") {
            const auto code = static_cast<uint32_t>(number(words, i, argc));
            action == "key-down" ? session.keyDown(code) : session.keyUp(code);
        } else if (action == "capture" || action == "capture-cursor") {
            const int x = number(words, i, argc), y = number(words, i, argc);
            const int w = number(words, i, argc), h = number(words, i, argc);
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
            const int x = number(words, i, argc), y = number(words, i, argc);
            const int w = number(words, i, argc), h = number(words, i, argc);
            if (i >= argc)
                throw std::runtime_error("missing file name");
            int cw = 0, ch = 0;
            const auto pixels = session.capture(x, y, w, h, true, cw, ch);
            wldrive::writePng(words[i++], cw, ch, pixels);
        } else if (action == "output-pixel") {
            const int x = number(words, i, argc), y = number(words, i, argc);
            int cw = 0, ch = 0;
            const auto pixels = session.captureOutput(cw, ch);
            if (x < 0 || y < 0 || x >= cw || y >= ch)
                throw std::runtime_error("the pixel lies outside the output's " +
                                         std::to_string(cw) + "x" + std::to_string(ch));
            std::printf("%06X\n", static_cast<unsigned>(pixels[size_t(y) * cw + x]));
        } else if (action == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(number(words, i, argc)));
        } else {
            throw std::runtime_error("unknown action: " + action);
        }
    }
}

// The serve loop: a line of actions at a time, each answered on standard output.
int serve() {
    wldrive::Session session;
    session.addPointer();
    session.addKeyboard();
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        Words words;
        std::istringstream in(line);
        for (std::string w; in >> w;)
            words.push_back(w);
        try {
            size_t i = 0;
            runActions(session, words, i);
            if (i < words.size())
                throw std::runtime_error("no command here");
            std::printf("ok\n");
        } catch (const std::exception& e) {
            std::printf("error: %s\n", e.what());
            if (std::string(e.what()).rfind("connection lost", 0) == 0 ||
                std::string(e.what()).rfind("protocol error", 0) == 0) {
                std::fflush(stdout);
                return 1;
            }
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Words words(argv + 1, argv + argc);
        if (words.size() == 4 && words[0] == "coords-png") {
            size_t i = 1;
            const int w = number(words, i, words.size()), h = number(words, i, words.size());
            if (w < 1 || h < 1 || w > 2048 || h > 2048)
                throw std::runtime_error("the coordinate picture is at most 2048 x 2048");
            std::vector<uint32_t> pixels(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels[size_t(y) * w + x] = wldrive::coordinateColour(x, y);
            wldrive::writePng(words[3], w, h, pixels);
            return 0;
        }
        if (words.size() == 2 && words[0] == "sink")
            return wldrive::runSink(argv[2]);
        if (words.size() == 1 && words[0] == "overlay")
            return wldrive::runOverlay();
        if (words.size() == 1 && words[0] == "serve")
            return serve();
        wldrive::Session session;
        size_t i = 0;
        runActions(session, words, i);
        if (i < words.size()) { // "--"
            if (i + 1 >= words.size())
                throw std::runtime_error("no command after --");
            return runCommand(argv + 1 + i + 1);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wl-drive: %s\n", e.what());
        return 1;
    }
}
