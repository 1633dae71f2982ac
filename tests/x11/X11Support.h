#pragma once

#include "Waits.h"

#include <QAbstractNativeEventFilter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

// Runs xdotool and says whether it succeeded.
inline bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// A copy of the real program in dir, which keeps its settings beside it, and the environment
// that sends its sockets to a private runtime folder there. False when it cannot be made.
inline bool CopyProgramApart(const QTemporaryDir& dir, QString& exe, QProcessEnvironment& env) {
    if (!dir.isValid())
        return false;
    exe = dir.filePath(QStringLiteral("tintaro"));
    const QString run = dir.filePath(QStringLiteral("run"));
    if (!QFile::copy(QStringLiteral(TINTARO_EXE), exe) || !QDir().mkdir(run))
        return false;
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    return true;
}

// Qt's own X connection.
inline xcb_connection_t* qtConnection() {
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

// Waits until the server has handled every request Qt's connection sent so far.
inline void syncQtConnection() {
    xcb_connection_t* c = qtConnection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// An unmapped window of Qt's connection that the test moves through that connection: the
// request comes after every request Qt made before it, and its notice back after every event
// the server had for Qt by then. With a window manager running, the move is asked of it (a
// ConfigureRequest, which it grants an unmanaged window as asked) after every event it had
// before, so the notice back also comes after what it did about them.
class QtEcho final : public QAbstractNativeEventFilter {
public:
    static QtEcho& instance() {
        static QtEcho* echo = new QtEcho; // lives on past the application: never removed
        return *echo;
    }

    // Moves the window once more and waits until Qt has handled the notice of the move; false
    // when it never came. With askAgainMs, the move is asked anew each time that long passes
    // without its notice: a window manager drops what comes while it starts.
    bool roundTrip(int askAgainMs = 0) {
        xcb_connection_t* c = qtConnection();
        if (m_window == XCB_WINDOW_NONE) {
            m_window = xcb_generate_id(c);
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, root, -100, -100, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                              &mask);
            qGuiApp->installNativeEventFilter(this);
        }
        QElapsedTimer clock;
        clock.start();
        do {
            m_asked = m_asked <= -1000 ? -101 : m_asked - 1;
            const std::uint32_t x = std::uint32_t(m_asked);
            xcb_configure_window(c, m_window, XCB_CONFIG_WINDOW_X, &x);
            xcb_flush(c);
            const int bound = askAgainMs > 0 ? askAgainMs : tintaro::test::LimitMs();
            if (QTest::qWaitFor([this] { return m_back == m_asked; }, bound))
                return true;
        } while (askAgainMs > 0 && clock.elapsed() < tintaro::test::LimitMs());
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto* notice = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (m_window == XCB_WINDOW_NONE || notice->window != m_window)
            return false;
        m_back = notice->x;
        return true;
    }

private:
    QtEcho() = default;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    int m_asked = -100;
    int m_back = -100;
};

// Waits until Qt has handled every event the server had for it so far, and the events that the
// requests its handlers made meanwhile brought back (a marker of the key capture, a window's
// new place), the window manager's doings included, and those that these brought in turn:
// three echoes one after the other. Whatever a test must see not happen has happened by then.
inline bool qtCaughtUp() {
    for (int echo = 0; echo < 3; ++echo) {
        if (!QtEcho::instance().roundTrip())
            return false;
    }
    return true;
}
