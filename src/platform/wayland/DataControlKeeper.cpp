/*
 * Puts a text on the seat's clipboard through data control and serves pastes from one blocking
 * loop. KeepSelection binds the seat and the manager in a first roundtrip, sets the selection and
 * checks it in a second, reports the outcome, then dispatches until the source is cancelled, the
 * device finishes or the connection fails. The listeners share the Keeper on its stack: they
 * record there what the compositor says, and the loop reads it between dispatches. Pastes are
 * written from inside a dispatch, so a slow reader holds up the other events until Send gives up.
 */
#include "platform/wayland/DataControlKeeper.h"

#include "platform/KeeperReport.h"

#include "wayland/data-control-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tintaro::wayland {

// Named apart: the platform's files are compiled together in batches.
namespace data_control_keeper {

// A reader that takes no more than this to drain a colour's text is given up on.
constexpr int WriteLimitMs = 2000;

// The types a paste may ask for: what Wayland clients and X clients through Xwayland name.
constexpr const char* MimeTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING",
                                     "STRING", "TEXT"};

// The data of each listener, so it must stay in place as long as the connection dispatches. A null
// pointer is an object not made yet, which lets every early return of KeepSelection leave the
// cleaning to the destructor.
struct Keeper {
    std::string text;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    zwlr_data_control_source_v1* source = nullptr;
    bool cancelled = false; // another client set the selection
    bool finished = false;  // the device is gone
    // What the selection became after ours was cancelled: unknown, another's, or nothing.
    enum class After { Unknown, Other, Empty } after = After::Unknown;

    // The proxies go before the display, since destroying them needs the connection that
    // disconnecting frees.
    ~Keeper() {
        if (source)
            zwlr_data_control_source_v1_destroy(source);
        if (device)
            zwlr_data_control_device_v1_destroy(device);
        if (manager)
            zwlr_data_control_manager_v1_destroy(manager);
        if (seat)
            wl_seat_destroy(seat);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }
};

// Writes the whole text to a paste's pipe, giving up on a reader that stops reading.
void Send(const std::string& text, int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // The pipe no longer blocks: when it is full, write fails with EAGAIN instead of stopping the
    // whole process.
    std::size_t sent = 0;
    // One deadline for the whole text, looked at only when a write takes nothing.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WriteLimitMs);
    while (sent < text.size()) {
        // A pipe may take only a part: of 100000 bytes with 65536 taken, the next write starts at
        // 65536 and offers the 34464 left.
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break; // the reader went away
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // Waits for room, at most the time left. The result is not needed: the next turn writes
        // again, and finds the deadline passed if nothing moved.
        pollfd p = {fd, POLLOUT, 0};
        ::poll(&p, 1, int(left.count()));
    }
    ::close(fd);
}

// Takes the first seat and the first manager announced, both at version 1, which has all the
// requests used here.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* k = static_cast<Keeper*>(data);
    if (!k->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        k->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!k->manager &&
             std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        k->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener RegistryListener = {Global, GlobalRemove};

// Runs inside a dispatch, once per paste. The same bytes go out whatever type was asked for, and
// Send closes the descriptor.
void SourceSend(void* data, zwlr_data_control_source_v1*, const char* type, std::int32_t fd) {
    KeeperSays(std::string("collé : ") + type);
    Send(static_cast<Keeper*>(data)->text, fd);
}
// Only notes it: the loop in KeepSelection ends after this dispatch, and ~Keeper destroys the
// source.
void SourceCancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<Keeper*>(data)->cancelled = true;
}
const zwlr_data_control_source_v1_listener SourceListener = {SourceSend, SourceCancelled};

// The device tells of every selection, ours included: offers are only let go.
void DeviceOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
// Before the cancel this may be our own selection or an older one, so it counts only afterwards. A
// null offer means an empty clipboard; any other is ours to destroy.
void DeviceSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    auto* k = static_cast<Keeper*>(data);
    if (k->cancelled)
        k->after = offer ? Keeper::After::Other : Keeper::After::Empty;
    if (offer)
        zwlr_data_control_offer_v1_destroy(offer);
}
void DeviceFinished(void* data, zwlr_data_control_device_v1*) {
    static_cast<Keeper*>(data)->finished = true;
}
// The primary selection is not kept here, but its offers still have to be freed.
void DevicePrimary(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    if (offer)
        zwlr_data_control_offer_v1_destroy(offer);
}
const zwlr_data_control_device_v1_listener DeviceListener = {DeviceOffer, DeviceSelection,
                                                             DeviceFinished, DevicePrimary};

// Why the connection ended, for the log.
std::string Broken(wl_display* display) {
    // EPROTO is the one error that comes with an interface and a code; the others are plain errno
    // values that strerror can name.
    const int error = wl_display_get_error(display);
    if (error != EPROTO)
        return std::string("fin : connexion au compositeur perdue (") + std::strerror(error) + ")";
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    return std::string("fin : erreur de protocole ") + (interface ? interface->name : "?") + " " +
           std::to_string(code);
}

} // namespace data_control_keeper

// Reports before it starts serving, so that the answer does not wait for the end of the selection.
// The status is 1 only with Failed: it is 0 with Unavailable and for any end after Kept, a lost
// connection included.
int KeepSelection(const std::string& text, KeeperReport& report) {
    using namespace data_control_keeper;
    Keeper k;
    k.text = text;
    k.display = wl_display_connect(nullptr);
    if (!k.display) {
        KeeperSays(std::string("fin : impossible de joindre le compositeur (") +
                   std::strerror(errno) + ")");
        report.say(ClipboardKeeper::Result::Failed);
        return 1;
    }
    k.registry = wl_display_get_registry(k.display);
    wl_registry_add_listener(k.registry, &RegistryListener, &k);
    // The compositor answers in order, so every global has been announced when this returns: a
    // manager or seat still null is not offered.
    if (wl_display_roundtrip(k.display) < 0) {
        KeeperSays(Broken(k.display));
        report.say(ClipboardKeeper::Result::Failed);
        return 1;
    }
    if (!k.manager || !k.seat) {
        KeeperSays("le compositeur n'offre pas data-control : rien à garder");
        report.say(ClipboardKeeper::Result::Unavailable);
        return 0;
    }
    k.source = zwlr_data_control_manager_v1_create_data_source(k.manager);
    zwlr_data_control_source_v1_add_listener(k.source, &SourceListener, &k);
    // The types must all be offered before set_selection; the protocol makes a later offer an
    // error.
    for (const char* type : MimeTypes)
        zwlr_data_control_source_v1_offer(k.source, type);
    k.device = zwlr_data_control_manager_v1_get_data_device(k.manager, k.seat);
    zwlr_data_control_device_v1_add_listener(k.device, &DeviceListener, &k);
    zwlr_data_control_device_v1_set_selection(k.device, k.source);
    // Sends the requests and brings back a refusal, as a protocol error or as a cancelled or
    // finished event, before Kept is reported.
    if (wl_display_roundtrip(k.display) < 0) {
        KeeperSays(Broken(k.display));
        report.say(ClipboardKeeper::Result::Failed);
        return 1;
    }
    if (k.cancelled || k.finished) {
        KeeperSays("fin : sélection refusée ou reprise aussitôt");
        report.say(ClipboardKeeper::Result::Failed);
        return 1;
    }
    KeeperSays("presse-papier gardé (data-control)");
    report.say(ClipboardKeeper::Result::Kept);
    // Dispatch sleeps until events come, and the flags change only in the listeners it runs.
    while (!k.cancelled && !k.finished) {
        if (wl_display_dispatch(k.display) < 0) {
            KeeperSays(Broken(k.display));
            return 0;
        }
    }
    if (k.finished) {
        KeeperSays("fin : le compositeur a retiré l'appareil de données");
        return 0;
    }
    // The compositor tells the new selection right after the cancel: read it for the log.
    if (k.after == Keeper::After::Unknown)
        wl_display_roundtrip(k.display);
    // If the selection is still Unknown after that roundtrip, the log names another program's
    // text.
    KeeperSays(k.after == Keeper::After::Empty
                   ? "fin : un autre programme a vidé le presse-papier"
                   : "fin : un autre programme a mis son texte dans le presse-papier");
    return 0;
}

} // namespace tintaro::wayland
