// The portal backend against a fake portal on a private session bus: the frozen screenshot
// (exact pixels, the pointer at the screen's scale, the six keys, the windows gone at the end),
// the one-shot pick when no screenshot can be had, and every way the portal may fail to answer.
#include "platform/portal/PortalCapture.h"
#include "FakePortal.h"
#include "Waits.h"
#include "platform/portal/FrozenWindow.h"
#include "platform/portal/ScreenshotSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tintaro;
using tintaro::portal::FrozenWindow;
using tintaro::portal::PortalCapture;
using tintaro::test::FakePortal;
using tintaro::test::LimitMs;

namespace {

// Waits until every message the portal sent so far has been handled: the answer to a Ping sent
// to it now comes after them on the bus, and is handled after them.
bool PortalCaughtUp() {
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(ping));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
    return QTest::qWaitFor([&] { return answered; }, LimitMs()) && !watcher.isError();
}

// The connections to the bus that come and go once it is made: the bus tells of a connection's
// end after every message it sent.
class BusLeavers : public QObject {
    Q_OBJECT
public:
    BusLeavers() {
        m_watching = QDBusConnection::sessionBus().connect(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
            SLOT(changed(QString, QString, QString)));
    }

    // Waits until a connection that came after this was made has gone, and what it sent has
    // been handled.
    bool waitForOneGone() {
        return m_watching && QTest::qWaitFor([this] { return m_gone > 0; }, LimitMs());
    }

private slots:
    void changed(const QString& name, const QString& before, const QString& after) {
        if (!name.startsWith(QLatin1Char(':')))
            return;
        if (before.isEmpty())
            m_came.insert(name);
        else if (after.isEmpty() && m_came.count(name))
            ++m_gone;
    }

private:
    bool m_watching = false;
    std::set<QString> m_came;
    int m_gone = 0;
};

} // namespace

QT_BEGIN_NAMESPACE
void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
QT_END_NAMESPACE

namespace {

QRgb At(int x, int y) {
    return tintaro::test::ShotColour(x, y);
}

class PortalCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_png = m_dir.filePath(QStringLiteral("shot.png"));
        ASSERT_TRUE(tintaro::test::WriteShot(m_png));
        m_capture.setTimeouts(3000, 3000);
        connect();
    }

    void connect() {
        QObject::connect(&m_capture, &KeyCapture::keyPressed, [this](PickKey k) {
            events.push_back("key " + std::to_string(unsigned(k)));
        });
        QObject::connect(&m_capture, &KeyCapture::picked, [this](quint32 argb) {
            events.push_back("picked " + QString::number(argb, 16).toUpper().toStdString());
        });
        QObject::connect(&m_capture, &KeyCapture::failed, [this](const QString& m) {
            events.push_back("failed " + m.toStdString());
        });
        QObject::connect(&m_capture, &KeyCapture::cancelled, [this](const QString& m) {
            events.push_back("cancelled " + m.toStdString());
        });
        QObject::connect(&m_capture, &KeyCapture::notice, [this](const QString& m) {
            events.push_back("notice " + m.toStdString());
        });
    }

    // Starts a session against a portal answering with the test's picture, and waits for the
    // frozen windows.
    void freeze(FakePortal& fake) {
        ASSERT_TRUE(fake.ready());
        ASSERT_TRUE(m_capture.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_capture.screen()->ready(); }, LimitMs()));
        for (FrozenWindow* w : m_capture.frozenWindows())
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    QString shotOption() const { return QStringLiteral("png:") + m_png; }

    QTemporaryDir m_dir;
    QString m_png;
    PortalCapture m_capture;
    std::vector<std::string> events;
};

TEST_F(PortalCaptureTest, FrozenShowsTheScreenshotWithItsExactPixels) {
    FakePortal fake({QStringLiteral("--screenshot"), shotOption(), QStringLiteral("--delay"),
                     QStringLiteral("50")});
    ASSERT_TRUE(fake.ready());
    ASSERT_TRUE(m_capture.start());
    EXPECT_TRUE(m_capture.isActive());
    // Until the picture comes there is nothing to read.
    ASSERT_NE(m_capture.screen(), nullptr);
    EXPECT_FALSE(m_capture.screen()->ready());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_capture.screen()->ready(); }, LimitMs()));
    EXPECT_TRUE(fake.lines().contains(QStringLiteral("call Screenshot interactive=False")));

    ScreenSource& screen = *m_capture.screen();
    const QSize size = tintaro::test::DesktopPixels();
    EXPECT_EQ(screen.desktopSize(), size);
    EXPECT_EQ(m_capture.frozenWindowCount(), int(QGuiApplication::screens().size()));
    for (FrozenWindow* w : m_capture.frozenWindows()) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->geometry(), w->screen()->geometry());
    }
    const QRect rects[] = {{0, 0, 15, 13},
                           {size.width() - 15, size.height() - 13, 15, 13},
                           {300, 200, 29, 25},
                           {size.width() - 1, 0, 1, 1}};
    for (const QRect& r : rects) {
        SCOPED_TRACE(testing::Message() << r.x() << "," << r.y());
        const QImage g = screen.grab(r);
        ASSERT_EQ(g.size(), r.size());
        ASSERT_EQ(g.format(), QImage::Format_RGB32);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                ASSERT_EQ(g.pixel(x, y), At(r.x() + x, r.y() + y));
    }
    // A rectangle leaving the picture reads nothing.
    EXPECT_TRUE(screen.grab(QRect(size.width() - 5, 0, 15, 13)).isNull());
    EXPECT_TRUE(events.empty());
}

TEST_F(PortalCaptureTest, FrozenPointerIsThePixelUnderItAtTheScreensScale) {
    FakePortal fake({QStringLiteral("--screenshot"), shotOption()});
    freeze(fake);
    FrozenWindow* w = m_capture.frozenWindows().front();
    const qreal dpr = w->devicePixelRatio();
    // The second run of this program asks for scale 2.
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        ASSERT_EQ(dpr, 2.0);
    }
    const QPoint corner =
        (QPointF(w->screen()->geometry().topLeft() - w->screen()->virtualGeometry().topLeft()) *
         dpr)
            .toPoint();
    // Points with fractions (a Wayland pointer has them): the pixel that holds the point.
    const QPointF places[] = {{0, 0},       {1, 1},      {37, 91},
                              {37.6, 91.9}, {2.49, 0.5}, {w->width() - 0.01, w->height() - 0.01}};
    for (const QPointF& p : places) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y() << " at " << dpr);
        // Sent directly: Qt Test takes (0, 0) for the window's centre.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        const QPoint physical =
            QPoint(int(std::floor(p.x() * dpr)), int(std::floor(p.y() * dpr))) + corner;
        ASSERT_EQ(m_capture.screen()->pointerPosition(), QPointF(physical));
        EXPECT_EQ(m_capture.screen()->scale(), dpr);
        const QImage pixel = m_capture.screen()->grab(QRect(physical, QSize(1, 1)));
        ASSERT_FALSE(pixel.isNull());
        EXPECT_EQ(pixel.pixel(0, 0), At(physical.x(), physical.y()));
    }
    // The window appears under a pointer that does not move: its enter gives the place.
    QEnterEvent enter(QPointF(12.5, 7.5), w->mapToGlobal(QPointF(12.5, 7.5)),
                      w->mapToGlobal(QPointF(12.5, 7.5)));
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_EQ(m_capture.screen()->pointerPosition(),
              QPointF(QPoint(int(12.5 * dpr), int(7.5 * dpr)) + corner));
}

TEST_F(PortalCaptureTest, FrozenWindowTakesTheSixKeysAndNoOther) {
    FakePortal fake({QStringLiteral("--screenshot"), shotOption()});
    freeze(fake);
    FrozenWindow* w = m_capture.frozenWindows().front();
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        const char* expected; // empty: not taken
    };
    const Press presses[] = {
        {Qt::Key_Escape, Qt::NoModifier, 9, "key 27"},
        {Qt::Key_Return, Qt::NoModifier, 36, "key 13"},
        {Qt::Key_Enter, Qt::KeypadModifier, 104, "key 13"},
        {Qt::Key_Backspace, Qt::NoModifier, 22, "key 8"},
        {Qt::Key_Tab, Qt::NoModifier, 23, "key 9"},
        {Qt::Key_Backtab, Qt::ShiftModifier, 23, "key 9"},
        {Qt::Key_Space, Qt::NoModifier, 65, "key 32"},
        {Qt::Key_twosuperior, Qt::NoModifier, 49, "key 222"},
        {Qt::Key_QuoteLeft, Qt::NoModifier, 49, "key 222"}, // the same key on a US layout
        {Qt::Key_Escape, Qt::AltModifier, 9, ""},
        {Qt::Key_A, Qt::NoModifier, 24, ""},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.key);
        events.clear();
        QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers, p.scanCode, 0, 0);
        QCoreApplication::sendEvent(w, &press);
        if (*p.expected)
            EXPECT_EQ(events, std::vector<std::string>{p.expected});
        else
            EXPECT_TRUE(events.empty());
    }
    // Through the platform's own key delivery too.
    events.clear();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(events, std::vector<std::string>{"key 27"});
}

TEST_F(PortalCaptureTest, StopClosesTheFrozenWindowsAtOnce) {
    FakePortal fake({QStringLiteral("--screenshot"), shotOption()});
    freeze(fake);
    std::vector<QPointer<FrozenWindow>> windows;
    for (FrozenWindow* w : m_capture.frozenWindows())
        windows.emplace_back(w);
    m_capture.stop();
    for (auto& w : windows)
        EXPECT_FALSE(w && w->isVisible());
    EXPECT_FALSE(m_capture.isActive());
    EXPECT_EQ(m_capture.screen(), nullptr);
    m_capture.stop(); // twice does nothing more
    // Deleted once the event loop has run.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(windows.begin(), windows.end(), [](auto& w) { return w.isNull(); });
        },
        LimitMs()));
    // A new session freezes afresh.
    freeze(fake);
    EXPECT_EQ(m_capture.frozenWindowCount(), int(QGuiApplication::screens().size()));
}

TEST_F(PortalCaptureTest, StopFromTheKeyPressItselfIsSafe) {
    FakePortal fake({QStringLiteral("--screenshot"), shotOption()});
    freeze(fake);
    std::vector<QPointer<FrozenWindow>> windows;
    for (FrozenWindow* w : m_capture.frozenWindows())
        windows.emplace_back(w);
    QObject::connect(&m_capture, &KeyCapture::keyPressed, &m_capture, [this] { m_capture.stop(); });
    QTest::keyClick(m_capture.frozenWindows().front(), Qt::Key_Return);
    EXPECT_FALSE(m_capture.isActive());
    // What the stop left for the event loop runs: the windows go, the window of the key too.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(windows.begin(), windows.end(), [](auto& w) { return w.isNull(); });
        },
        LimitMs()));
}

struct OneShotCase {
    const char* screenshot; // the fake's --screenshot; "png-unreadable": a file that is no PNG
    const char* pick;
    std::vector<std::string> expected;
};

class OneShotTest : public PortalCaptureTest, public testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotTest, SaysWhatIsMissingThenEndsAsThePortalAnswers) {
    const OneShotCase& c = GetParam();
    QString screenshot = QString::fromUtf8(c.screenshot);
    if (screenshot == QLatin1String("png-unreadable")) {
        const QString bad = m_dir.filePath(QStringLiteral("bad.png"));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        screenshot = QStringLiteral("png:") + bad;
    }
    m_capture.setTimeouts(3000, 400);
    FakePortal fake({QStringLiteral("--screenshot"), screenshot, QStringLiteral("--pick"),
                     QString::fromUtf8(c.pick), QStringLiteral("--delay"), QStringLiteral("30")});
    ASSERT_TRUE(fake.ready());
    ASSERT_TRUE(m_capture.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 2; }, LimitMs()));
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(m_capture.isActive());
    EXPECT_EQ(m_capture.frozenWindowCount(), 0);
    EXPECT_TRUE(fake.lines().contains(QStringLiteral("call PickColor")));
}

const std::string Notice = "notice " + PortalCapture::oneShotNotice().toStdString();
const std::string Failed = "failed " + PortalCapture::failedMessage().toStdString();
const std::string Unreadable =
    "notice " + tintaro::portal::ScreenshotSource::unreadableNotice().toStdString();
const std::string WrongSize =
    "notice " + tintaro::portal::ScreenshotSource::wrongSizeNotice().toStdString();

INSTANTIATE_TEST_SUITE_P(
    Portal, OneShotTest,
    testing::Values(
        OneShotCase{"refuse", "color:1,0.5,0", {Notice, "picked FFFF8000"}},
        OneShotCase{"cancel", "color:0.2,0.4,0.6", {Notice, "picked FF336699"}},
        OneShotCase{"missing", "color:0,0,1", {Notice, "picked FF0000FF"}},
        OneShotCase{"png-unreadable", "color:1,1,1", {Unreadable, "picked FFFFFFFF"}},
        OneShotCase{"refuse", "refuse", {Notice, Failed}},
        OneShotCase{"refuse", "empty", {Notice, Failed}},
        // A colour the desktop never showed: out of 0 .. 1, or not a number.
        OneShotCase{"refuse", "color:1.5,-0.5,2", {Notice, Failed}},
        OneShotCase{"refuse", "color:1,1,1.0000001", {Notice, Failed}},
        OneShotCase{"refuse", "color:nan,0,0", {Notice, Failed}},
        OneShotCase{"refuse", "color:0,inf,0", {Notice, Failed}},
        OneShotCase{"refuse", "color:0,0,-inf", {Notice, Failed}},
        OneShotCase{"refuse", "missing", {Notice, Failed}},
        OneShotCase{"refuse",
                    "cancel",
                    {Notice, "cancelled " + PortalCapture::pickCancelledMessage().toStdString()}},
        OneShotCase{"refuse",
                    "silent",
                    {Notice, "failed " + PortalCapture::noAnswerMessage().toStdString()}}));

TEST_F(PortalCaptureTest, OneShotScreenIsNeverReady) {
    FakePortal fake({QStringLiteral("--screenshot"), QStringLiteral("refuse"),
                     QStringLiteral("--pick"), QStringLiteral("silent")});
    ASSERT_TRUE(fake.ready());
    ASSERT_TRUE(m_capture.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, LimitMs()));
    ASSERT_NE(m_capture.screen(), nullptr);
    EXPECT_FALSE(m_capture.screen()->ready());
    EXPECT_EQ(m_capture.frozenWindowCount(), 0);
}

TEST_F(PortalCaptureTest, NoScreenshotAnswerFailsAfterTheLimitAndClosesTheRequest) {
    m_capture.setTimeouts(300, 3000);
    FakePortal fake({QStringLiteral("--screenshot"), QStringLiteral("silent")});
    ASSERT_TRUE(fake.ready());
    ASSERT_TRUE(m_capture.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, LimitMs()));
    EXPECT_EQ(events,
              std::vector<std::string>{"failed " + PortalCapture::noAnswerMessage().toStdString()});
    EXPECT_FALSE(m_capture.isActive());
    EXPECT_TRUE(fake.waitForLine(QStringLiteral("closed")));
}

TEST_F(PortalCaptureTest, LateAnswersAfterStopDoNothing) {
    // A screenshot that comes after the session ended, and a picked colour likewise.
    FakePortal fake({QStringLiteral("--screenshot"), shotOption(), QStringLiteral("--delay"),
                     QStringLiteral("300")});
    ASSERT_TRUE(fake.ready());
    ASSERT_TRUE(m_capture.start());
    ASSERT_TRUE(fake.waitForLine(QStringLiteral("call Screenshot interactive=False")));
    m_capture.stop();
    EXPECT_TRUE(fake.waitForLine(QStringLiteral("closed")));
    // The portal's time to answer has come, and whatever it sent has been handled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return fake.lines().contains(QStringLiteral("answered")) ||
                   fake.lines().contains(QStringLiteral("not answered"));
        },
        LimitMs()));
    ASSERT_TRUE(PortalCaughtUp());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(m_capture.frozenWindowCount(), 0);
    EXPECT_FALSE(m_capture.isActive());
}

TEST_F(PortalCaptureTest, LatePickedColourAfterStopDoesNothing) {
    FakePortal fake({QStringLiteral("--screenshot"), QStringLiteral("refuse"),
                     QStringLiteral("--pick"), QStringLiteral("color:1,0,0"),
                     QStringLiteral("--delay"), QStringLiteral("300")});
    ASSERT_TRUE(fake.ready());
    ASSERT_TRUE(m_capture.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, LimitMs()));
    ASSERT_EQ(events, std::vector<std::string>{Notice});
    m_capture.stop();
    // The picker's time to answer has come (the screenshot's refusal was the first answer),
    // and whatever it sent has been handled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList lines = fake.lines();
            return lines.count(QStringLiteral("answered")) +
                       lines.count(QStringLiteral("not answered")) >=
                   2;
        },
        LimitMs()))
        << fake.lines().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(PortalCaughtUp());
    EXPECT_EQ(events, std::vector<std::string>{Notice});
}

// What a screenshot's answer may name that is no screenshot of this desktop: nothing waits on
// it, nothing but the portal's own file is removed, and the desktop's picker gives the colour.
TEST_F(PortalCaptureTest, HostileScreenshotAnswersFallBackOnThePickerAndTouchNothingElse) {
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto writePng = [this](const char* name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(0xFF336699);
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    const QSize desktop = tintaro::test::DesktopPixels();
    const QString tiny = writePng("tiny.png", {1, 1});
    const QString flat = writePng("flat.png", {desktop.width(), desktop.height() / 2});
    const QString link = m_dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(m_png, link));
    // Another user's screenshot, readable (a test run as root can give it away).
    const QString others = m_dir.filePath(QStringLiteral("others.png"));
    ASSERT_TRUE(QFile::copy(m_png, others));
    const bool givenAway = ::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0;

    // The program's standard input is a pipe holding a line that is its caller's.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedStdin = ::dup(0);
    ASSERT_EQ(::dup2(pipeEnds[0], 0), 0);
    ASSERT_EQ(::write(pipeEnds[1], "keep\n", 5), 5);

    struct Case {
        QString uri;
        std::string notice;
        QStringList kept; // files that must still be there
    };
    const Case cases[] = {
        {QStringLiteral("file://") + fifo, Unreadable, {fifo}},
        {QStringLiteral("file:///proc/self/fd/0"), Unreadable, {}},
        {QStringLiteral("file:///dev/zero"), Unreadable, {}},
        {QStringLiteral("file://") + m_dir.path(), Unreadable, {m_dir.path()}},
        {QStringLiteral("file://") + m_dir.filePath(QStringLiteral("none.png")), Unreadable, {}},
        {QStringLiteral("https://example.org/shot.png"), Unreadable, {}},
        // A picture, read, but not one of this desktop: refused, and removed as read.
        {QStringLiteral("file://") + tiny, WrongSize, {}},
        {QStringLiteral("file://") + flat, WrongSize, {}},
        // Read through a link: the link and what it names stay.
        {QStringLiteral("file://") + link, std::string(), {link, m_png}},
        // Shown, but not the user's own: it stays.
        {QStringLiteral("file://") + others, std::string(), {givenAway ? others : m_png}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        events.clear();
        FakePortal fake({QStringLiteral("--screenshot"), QStringLiteral("uri:") + c.uri,
                         QStringLiteral("--pick"), QStringLiteral("color:0.2,0.4,0.6")});
        ASSERT_TRUE(fake.ready());
        ASSERT_TRUE(m_capture.start());
        if (c.notice.empty()) {
            // A picture of the desktop after all: frozen.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return m_capture.frozenWindowCount() > 0; }, LimitMs()));
            m_capture.stop();
        } else {
            // Well before the screenshot's limit: nothing waited on the file.
            ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 2; }, 2500));
            EXPECT_EQ(events, (std::vector<std::string>{c.notice, "picked FF336699"}));
        }
        EXPECT_FALSE(m_capture.isActive());
        for (const QString& path : c.kept)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(tiny));
    EXPECT_FALSE(QFileInfo::exists(flat));

    // Nothing of the standard input was read, and no FIFO was left open.
    char line[8] = {};
    EXPECT_EQ(::read(0, line, sizeof line), 5);
    EXPECT_STREQ(line, "keep\n");
    EXPECT_EQ(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK), -1);
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// The portal's file is read, then removed; the session's picture is in memory.
TEST_F(PortalCaptureTest, ThePortalsFileIsRemovedOnceRead) {
    FakePortal fake({QStringLiteral("--screenshot"), shotOption()});
    for (int session = 1; session <= 2; ++session) {
        freeze(fake);
        const QString file = m_dir.filePath(QStringLiteral("shot-%1.png").arg(session));
        EXPECT_TRUE(fake.lines().contains(QStringLiteral("file ") + file));
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(m_capture.screen()->grab(QRect(3, 4, 1, 1)).pixel(0, 0), At(3, 4));
        m_capture.stop();
    }
    EXPECT_TRUE(QFileInfo::exists(m_png)); // the portal's own original
}

// Another program on the bus answers the request first, naming a file of the user's: the
// answer is not the portal's, so that file is neither shown nor removed.
TEST_F(PortalCaptureTest, OnlyThePortalItselfAnswers) {
    const QString victim = m_dir.filePath(QStringLiteral("victim.png"));
    ASSERT_TRUE(QFile::copy(m_png, victim));
    FakePortal fake({QStringLiteral("--screenshot"), shotOption(), QStringLiteral("--delay"),
                     QStringLiteral("300"), QStringLiteral("--impostor"), victim});
    ASSERT_TRUE(fake.ready());
    BusLeavers leavers;
    ASSERT_TRUE(m_capture.start());
    ASSERT_TRUE(fake.waitForLine(QStringLiteral("impostor answered")));
    // The impostor's connection has gone: its answer has been handled. The portal's own may
    // have come meanwhile, on a slow machine; the impostor's would have shown the victim's file
    // and removed it.
    ASSERT_TRUE(leavers.waitForOneGone());
    EXPECT_TRUE(!m_capture.screen()->ready() || QFileInfo::exists(victim))
        << "the impostor's answer was taken";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_capture.screen()->ready(); }, LimitMs()));
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("shot-1.png"))));
    EXPECT_TRUE(events.empty());
}

} // namespace

#include "PortalCaptureTest.moc"
