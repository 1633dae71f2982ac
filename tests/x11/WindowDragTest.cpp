// Dragging the window by its title bar on a real X server, under a window manager (openbox,
// started on the test's display and stopped after it) and without one: the left button alone
// moves the window, by exactly the pointer's motion from the press, in small steps or in one
// jump; with Ctrl, or as the second press of a double-click, it does not.
#include "TestForm.h"
#include "X11Support.h"

#include "widgets/Shape.h"

#include <QProcess>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

using tintaro::test::LimitMs;
using tintaro::test::TestForm;

// The window manager that runs the window, or no window manager at all.
class Openbox {
public:
    // True once a window manager has announced itself and what it supports on the root window,
    // and Qt has read it.
    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(LimitMs()))
            return false;
        // Then in its event loop: it drops what comes while it starts up.
        return QTest::qWaitFor([] { return windowManagerRuns() && supportedAnnounced(); },
                               LimitMs()) &&
               QtEcho::instance().roundTrip(100) && qtCaughtUp();
    }
    // Stops it, and clears what it announced on the root window, as a display that never
    // had a window manager: the tests after this one run without.
    ~Openbox() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(LimitMs()))
                m_process.kill();
            m_process.waitForFinished(LimitMs());
        }
        xcb_connection_t* c = qtConnection();
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
            if (const xcb_atom_t a = atom(name))
                xcb_delete_property(c, root(), a);
        EXPECT_TRUE(qtCaughtUp()); // Qt reads what the root window announces now
    }

    // A window manager announces itself with a window of its own, named on the root window.
    static bool windowManagerRuns() {
        xcb_connection_t* c = qtConnection();
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        if (!check)
            return false;
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root(), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t window = XCB_WINDOW_NONE;
        if (prop && xcb_get_property_value_length(prop) == 4)
            window = *static_cast<xcb_window_t*>(xcb_get_property_value(prop));
        std::free(prop);
        if (window == XCB_WINDOW_NONE)
            return false;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        const bool exists = geometry != nullptr;
        std::free(geometry);
        return exists;
    }

private:
    // The list of what it supports, which Qt reads, is on the root window.
    static bool supportedAnnounced() {
        xcb_connection_t* c = qtConnection();
        const xcb_atom_t supported = atom("_NET_SUPPORTED");
        if (!supported)
            return false;
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root(), supported, XCB_ATOM_ATOM, 0, 1), nullptr);
        const bool announced = prop && xcb_get_property_value_length(prop) > 0;
        std::free(prop);
        return announced;
    }

    static xcb_window_t root() {
        return xcb_setup_roots_iterator(xcb_get_setup(qtConnection())).data->root;
    }
    static xcb_atom_t atom(const char* name) {
        xcb_connection_t* c = qtConnection();
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    QTemporaryDir m_home;
    QProcess m_process;
};

// Runs xdotool, then waits until the program, and the window manager if one runs, have done
// all they do about its input.
bool xdo(const QStringList& arguments) {
    const bool ok = xdotool(arguments);
    return qtCaughtUp() && ok;
}

// How the pointer goes from the press to the end of the drag.
enum class Motion {
    Steps, // in steps of (5, 3) pixels, as a steady hand does
    Jump,  // in one single move, as a quick flick seen by a busy program does
};

// Moves the pointer by `by` from `from`.
bool dragBy(QPoint from, QPoint by, Motion motion) {
    const int steps = motion == Motion::Jump ? 1 : by.x() / 5;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + by * i / steps;
        if (!xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}))
            return false;
    }
    return true;
}

// Where the X server has the window's inside, on the root window.
QPoint placeOnServer(WId window) {
    xcb_connection_t* c = qtConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), root, 0, 0), nullptr);
    const QPoint p = r ? QPoint(r->dst_x, r->dst_y) : QPoint(-1, -1);
    std::free(r);
    return p;
}

enum class Press { Plain, WithCtrl, SecondOfDoubleClick };

struct Case {
    const char* what;
    bool windowManager;
    Press press;
    Motion motion;
    bool moves;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class X11WindowDrag : public ::testing::TestWithParam<Case> {};

TEST_P(X11WindowDrag, LeftButtonAloneMovesTheWindow) {
    const Case& c = GetParam();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run through scripts/with-xvfb";
    ASSERT_FALSE(Openbox::windowManagerRuns());
    // The two presses of the double-click below fit in the double-click time with room.
    ASSERT_GE(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 300);
    std::unique_ptr<Openbox> wm;
    if (c.windowManager) {
        wm = std::make_unique<Openbox>();
        ASSERT_TRUE(wm->start()) << "openbox did not start (scripts/install-deps test)";
    }
    TestForm window(TestForm::Platform::Real);
    TTintaroMain& form = window.open(QPoint(400, 300));
    // At a scale that is not a whole number, Qt's whole units give a place to within a pixel.
    const qreal scale = form.devicePixelRatioF();
    const int slack = scale == std::floor(scale) ? 0 : 1;
    const auto within = [slack](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack;
    };
    // Placed, under a window manager framed, and Qt has it where the server has it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return qtCaughtUp() && within((QPointF(form.geometry().topLeft()) * scale).toPoint(),
                                          placeOnServer(form.winId()));
        },
        LimitMs()))
        << "Qt has the window at " << form.geometry().x() << "," << form.geometry().y()
        << ", the server at " << placeOnServer(form.winId()).x() << ","
        << placeOnServer(form.winId()).y();
    const QPoint start = placeOnServer(form.winId());
    // A point of the title bar, in the X server's pixels (Qt's own units times its scale).
    const QPointF logical =
        form.titleBar().rTitleBar->mapToGlobal(QPointF(form.titleBar().rTitleBar->width() / 3, 8));
    const QPoint grab = (logical * form.devicePixelRatioF()).toPoint();

    ASSERT_TRUE(xdo({"mousemove", QString::number(grab.x()), QString::number(grab.y())}));
    if (c.press == Press::WithCtrl) {
        ASSERT_TRUE(xdo({"keydown", "ctrl"}));
    }
    if (c.press == Press::SecondOfDoubleClick) {
        // The first click, pressed and released before the program reads the press (as when
        // it is busy for a moment): a window manager's move started by that press would find
        // the button up already and take the next press and drag for its own.
        ASSERT_TRUE(xdo({"mousedown", "1", "mouseup", "1"}));
    }
    const QPoint by(100, 60);
    ASSERT_TRUE(xdo({"mousedown", "1"}));
    ASSERT_TRUE(dragBy(grab, by, c.motion));
    ASSERT_TRUE(xdo({"mouseup", "1"}));
    if (c.press == Press::WithCtrl) {
        ASSERT_TRUE(xdo({"keyup", "ctrl"}));
    }

    // The window keeps the pointer where it was pressed on it, to the pixel, as the X server
    // has it; at a scale that is not a whole number, to the pixel nearest a place Qt's whole
    // units can give. Everything the input led to is done by now (xdo): a window that was not
    // to move has had every chance to.
    const QPoint expected = c.moves ? start + by : start;
    QPoint now = placeOnServer(form.winId());
    const auto near = [&] { return within(now, expected); };
    if (c.moves) {
        (void)QTest::qWaitFor(
            [&] {
                now = placeOnServer(form.winId());
                return near();
            },
            LimitMs());
    }
    EXPECT_TRUE(near()) << "at scale " << scale << ", started at " << start.x() << "," << start.y()
                        << ", now at " << now.x() << "," << now.y();
    form.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Drags, X11WindowDrag,
    ::testing::Values(
        Case{"openbox_steps", true, Press::Plain, Motion::Steps, true},
        Case{"openbox_jump", true, Press::Plain, Motion::Jump, true},
        Case{"openbox_ctrl", true, Press::WithCtrl, Motion::Steps, false},
        Case{"openbox_double_click", true, Press::SecondOfDoubleClick, Motion::Steps, false},
        Case{"no_wm_steps", false, Press::Plain, Motion::Steps, true},
        Case{"no_wm_jump", false, Press::Plain, Motion::Jump, true},
        Case{"no_wm_double_click", false, Press::SecondOfDoubleClick, Motion::Steps, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

} // namespace
