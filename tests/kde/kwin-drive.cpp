// kwin-drive ACTION...: the pointer and the keyboard of a running KWin, through KWin's fake
// input interface (org_kde_kwin_fake_input; KWin offers it only to an executable whose desktop
// file names it in X-KDE-Wayland-Interfaces).
//   pointer X Y    the pointer to (X, Y) in logical coordinates
//   click          the left button pressed and released
//   key CODE       an evdev key code pressed and released (KWin's keymap)
//   sleep MS       a pause
// kwin-drive serve: one connection for a whole scenario. KWin makes an input device for each
// client of the interface and takes it away when the client goes, and the seat gains and loses
// its pointer and keyboard with it: this one stays, as a user's devices do. Prints "ready", then
// reads a line of actions at a time on standard input (the same actions, words separated by
// spaces) and answers each line with "ok" once KWin has handled it, or "error: WHY" and goes on;
// ends with its input, or on a lost connection.
// Exits 1 with a line on standard error when the interface is not offered or the connection
// fails; 2 on a bad action.
#include "wayland/fake-input-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t BtnLeft = 272;

struct Globals {
    org_kde_kwin_fake_input* fake = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        g->fake = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener = {global, globalRemove};

bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == 0 && out >= 0 && out <= 100000;
}

// Sends the actions of words; false, with the word at fault in bad, on a bad action.
bool run(wl_display* display, org_kde_kwin_fake_input* fake, const std::vector<std::string>& words,
         std::string& bad) {
    const size_t n = words.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& action = words[i];
        double a = 0, b = 0;
        if (action == "pointer" && i + 2 < n && number(words[i + 1], a) && number(words[i + 2], b)) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(a),
                                                            wl_fixed_from_double(b));
            i += 2;
        } else if (action == "click") {
            org_kde_kwin_fake_input_button(fake, BtnLeft, WL_POINTER_BUTTON_STATE_PRESSED);
            org_kde_kwin_fake_input_button(fake, BtnLeft, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (action == "key" && i + 1 < n && number(words[i + 1], a)) {
            org_kde_kwin_fake_input_keyboard_key(fake, uint32_t(a), WL_KEYBOARD_KEY_STATE_PRESSED);
            org_kde_kwin_fake_input_keyboard_key(fake, uint32_t(a), WL_KEYBOARD_KEY_STATE_RELEASED);
            ++i;
        } else if (action == "sleep" && i + 1 < n && number(words[i + 1], a)) {
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(long(a)));
            ++i;
        } else {
            bad = action;
            return false;
        }
    }
    return true;
}

int serve(wl_display* display, org_kde_kwin_fake_input* fake) {
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "kwin-drive: the connection failed\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string w; in >> w;)
            words.push_back(w);
        std::string bad;
        if (!run(display, fake, words, bad)) {
            std::printf("error: bad action %s\n", bad.c_str());
        } else if (wl_display_roundtrip(display) < 0) { // KWin has handled the requests
            std::printf("error: connection lost\n");
            std::fflush(stdout);
            return 1;
        } else {
            std::printf("ok\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin-drive: no Wayland display\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &g);
    wl_display_roundtrip(display);
    if (!g.fake) {
        std::fprintf(stderr, "kwin-drive: KWin does not offer fake input v4 to this program\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(g.fake, "kwin-drive", "tests");
    int status = 0;
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0) {
        status = serve(display, g.fake);
    } else {
        std::string bad;
        if (!run(display, g.fake, std::vector<std::string>(argv + 1, argv + argc), bad)) {
            std::fprintf(stderr, "kwin-drive: bad action %s\n", bad.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwin-drive: the connection failed\n");
            return 1;
        }
    }
    org_kde_kwin_fake_input_destroy(g.fake);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
