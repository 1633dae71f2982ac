#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace tintaro::x11 {

// Asks the owner of a selection (CLIPBOARD, or PRIMARY) for its contents over a connection of its
// own: ConvertSelection into a property of a small window of ours, then SelectionNotify, then the
// property, piece by piece when the owner sends it incrementally (INCR). Each step waits
// stepLimit at most: an owner that misses it, or sends more than MaxBytes, is given up on.
// The caller's thread is held up only while it waits for a step.
class SelectionReader final {
public:
    // A transfer longer than this is dropped rather than read on.
    static constexpr qsizetype MaxBytes = qsizetype(64) << 20;

    // Connects to the display named by DISPLAY, as Qt does. selection: the selection's name.
    explicit SelectionReader(std::chrono::milliseconds stepLimit,
                             const char* selection = "CLIPBOARD");
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    bool connected() const;

    // Whether the owner lists a text form among its TARGETS; false when it lists none,
    // refuses, is late, or nobody owns the clipboard.
    bool offersText();

    // The text, asked as UTF8_STRING, then STRING, then TEXT; none when every form is refused,
    // the owner is late, or nobody owns the clipboard.
    std::optional<QString> text();

private:
    struct FreeEvent {
        void operator()(xcb_generic_event_t* e) const { std::free(e); }
    };
    using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;
    struct Transfer {
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
    };
    enum class Answer {
        Given,   // the owner answered with data
        Refused, // the owner cannot give this form, or nobody owns the clipboard
        Failed,  // late, too long, or the connection broke: ask no more
    };

    Answer convert(xcb_atom_t target, Transfer& out);
    Answer readIncrementally(Transfer& out);
    // Reads our property whole and deletes it; Failed when it exceeds MaxBytes.
    Answer takeProperty(Transfer& out, bool& incremental);
    std::optional<QString> decode(const Transfer& t) const;
    xcb_timestamp_t serverTime();
    // The first event that wanted accepts; others are dropped. Null once the step's time is out.
    template <class Wanted> Event waitFor(Wanted wanted);
    void dropPendingEvents();

    std::chrono::milliseconds m_stepLimit;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    xcb_atom_t m_text = XCB_NONE;
    xcb_atom_t m_compoundText = XCB_NONE;
    xcb_atom_t m_textPlain = XCB_NONE;
    xcb_atom_t m_textPlainUtf8 = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    xcb_atom_t m_property = XCB_NONE;
};

} // namespace tintaro::x11
