// The live capture against the headless sway of scripts/with-sway (640x480, wallpaper 2A7FD4),
// driven by wl-drive's virtual pointer and French keyboard.
#include "platform/wayland/LiveCapture.h"
#include "platform/wayland/LiveScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <vector>

using tintaro::PickKey;
using tintaro::ScreenSource;
using tintaro::wayland::LiveCapture;

namespace {

constexpr QRgb wallpaper = 0xFF2A7FD4;
constexpr QSize mode{640, 480}; // physical

// wl-drive with args; its standard output.
QString drive(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TINTARO_WL_DRIVE), args);
    EXPECT_TRUE(p.waitForFinished(10000)) << args.join(' ').toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// Runs the event loop until done() holds or ms pass.
bool processUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// The picture set as wallpaper: each pixel's colour encodes its place.
QRgb encoded(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

class LiveCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no compositor: run through scripts/with-sway";
        // The seat has no pointer or keyboard until a client makes them: one that lives for the
        // whole test holds both, so the capture's own are there before anything is sent.
        m_holder.start(QStringLiteral(TINTARO_WL_DRIVE),
                       {"pointer", "1", "1", "key", "42", "--", "sleep", "60"});
        ASSERT_TRUE(m_holder.waitForStarted());
        QThread::msleep(300);
        capture = LiveCapture::connect();
        ASSERT_NE(capture, nullptr);
    }
    void TearDown() override {
        capture.reset();
        if (m_pictureSet)
            QProcess::execute(QStringLiteral("swaymsg"),
                              {"output", "*", "bg", "#2A7FD4", "solid_color"});
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.kill();
            m_holder.waitForFinished();
        }
    }

    // Starts the session and waits for the pointer over an overlay (moved there at `at`).
    ScreenSource* startAt(QPoint at) {
        EXPECT_TRUE(capture->start()) << capture->errorString().toStdString();
        ScreenSource* screen = capture->screen();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        movePointer(at);
        return screen;
    }
    void movePointer(QPoint logical) {
        drive({"pointer", QString::number(logical.x()), QString::number(logical.y())});
        processUntil([&] { return false; }, 60);
    }

    // Sets the coordinate picture as wallpaper, 1:1 on the physical pixels.
    void setPictureWallpaper() {
        QImage picture(mode, QImage::Format_RGB32);
        for (int y = 0; y < mode.height(); ++y)
            for (int x = 0; x < mode.width(); ++x)
                picture.setPixel(x, y, encoded(x, y));
        ASSERT_TRUE(m_dir.isValid());
        // sway's wallpaper program runs as another user: it must reach the file.
        chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        const QString file = m_dir.filePath(QStringLiteral("coords.png"));
        ASSERT_TRUE(picture.save(file));
        QProcess::execute(QStringLiteral("swaymsg"), {"output", "*", "bg", file, "stretch"});
        m_pictureSet = true;
    }

    std::unique_ptr<LiveCapture> capture;

private:
    QProcess m_holder;
    QTemporaryDir m_dir;
    bool m_pictureSet = false;
};

TEST(LiveCaptureConnect, NoCompositorGivesNoCapture) {
    const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
    qputenv("WAYLAND_DISPLAY", "tintaro-no-such-compositor");
    EXPECT_EQ(LiveCapture::connect(), nullptr);
    qputenv("WAYLAND_DISPLAY", saved);
}

TEST_F(LiveCaptureTest, GrabsThePixelsUnderThePointerAtCornersAndEdges) {
    setPictureWallpaper();
    ScreenSource* screen = startAt({320, 240});
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(processUntil([&] { return screen->ready(); }));
    EXPECT_EQ(screen->desktopSize(), mode);
    EXPECT_EQ(screen->scale(), 1.0);
    // The picture is on once the centre reads it.
    ASSERT_TRUE(processUntil([&] {
        const QImage px = screen->grab({320, 240, 1, 1});
        return !px.isNull() && px.pixel(0, 0) == encoded(320, 240);
    }));

    const int w = mode.width(), h = mode.height();
    const std::vector<QPoint> points = {{0, 0},         {w - 1, 0}, {0, h - 1},     {w - 1, h - 1},
                                        {w / 2, 0},     {0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1},
                                        {w / 2, h / 2}, {257, 300}};
    for (const QPoint p : points) {
        movePointer(p);
        EXPECT_EQ(screen->pointerPosition(), QPointF(p));
        for (const QSize zone : {QSize(15, 13), QSize(29, 25)}) {
            const QRect rect =
                QRect(p - QPoint(zone.width() / 2, zone.height() / 2), zone) & QRect({}, mode);
            const QImage image = screen->grab(rect);
            ASSERT_EQ(image.size(), rect.size());
            EXPECT_EQ(image.format(), QImage::Format_RGB32);
            int wrong = 0;
            for (int y = 0; y < rect.height(); ++y)
                for (int x = 0; x < rect.width(); ++x)
                    wrong += image.pixel(x, y) != encoded(rect.x() + x, rect.y() + y);
            EXPECT_EQ(wrong, 0) << "around (" << p.x() << ", " << p.y() << ") zone "
                                << zone.width();
        }
    }
    // Outside the desktop or empty: nothing.
    EXPECT_TRUE(screen->grab({w - 5, 10, 15, 13}).isNull());
    EXPECT_TRUE(screen->grab({10, 10, 0, 0}).isNull());
}

TEST_F(LiveCaptureTest, TakesEachOfTheSixKeysOnceAndKeypadEnter) {
    ASSERT_NE(startAt({100, 100}), nullptr);
    QSignalSpy pressed(capture.get(), &LiveCapture::keyPressed);
    // Escape, Return, keypad Enter, BackSpace, Tab, space, the key left of 1; then a letter
    // and Alt+Tab, which are not ours.
    drive({"key", "1", "key", "28", "key", "96", "key", "14", "key", "15", "key", "57", "key", "41",
           "key", "30"});
    const std::vector<PickKey> want = {PickKey::Escape,     PickKey::Return, PickKey::Return,
                                       PickKey::Backspace,  PickKey::Tab,    PickKey::Space,
                                       PickKey::TwoSuperior};
    processUntil([&] { return pressed.size() >= int(want.size()); });
    processUntil([] { return false; }, 300); // nothing more comes
    std::vector<PickKey> got;
    for (const QList<QVariant>& args : pressed)
        got.push_back(args.at(0).value<PickKey>());
    EXPECT_EQ(got, want);

    EXPECT_TRUE(capture->start()); // already active
    capture->stop();
    EXPECT_EQ(capture->screen(), nullptr);
    pressed.clear();
    drive({"key", "1", "key", "28"});
    processUntil([] { return false; }, 300);
    EXPECT_EQ(pressed.size(), 0);
}

// A key that reaches the program's own window during the session (sent before the overlay had
// the keyboard, or given to a window the compositor activated after it) is the session's, and
// no key reaches the window under the overlay; once the session is over the window has its
// keys again.
TEST_F(LiveCaptureTest, KeysReachingTheProgramsWindowAreTheSessions) {
    QLineEdit field;
    ASSERT_NE(startAt({100, 100}), nullptr);
    QSignalSpy pressed(capture.get(), &LiveCapture::keyPressed);
    QTest::keyClick(&field, Qt::Key_A);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Space);
    QTest::keyClick(&field, Qt::Key_Tab, Qt::AltModifier);
    processUntil([&] { return pressed.size() >= 2; });
    processUntil([] { return false; }, 200); // nothing more comes
    std::vector<PickKey> got;
    for (const QList<QVariant>& args : pressed)
        got.push_back(args.at(0).value<PickKey>());
    EXPECT_EQ(got, (std::vector<PickKey>{PickKey::Return, PickKey::Space}));
    EXPECT_EQ(field.text(), QString());

    capture->stop();
    pressed.clear();
    QTest::keyClick(&field, Qt::Key_A);
    QTest::keyClick(&field, Qt::Key_Return);
    processUntil([] { return false; }, 200);
    EXPECT_EQ(pressed.size(), 0);
    EXPECT_EQ(field.text(), QStringLiteral("a"));
}

// The cursor is hidden over the overlay, so no grab holds it; it is back once the session ends.
TEST_F(LiveCaptureTest, HidesTheCursorOnlyWhileTheSessionRuns) {
    const auto onlyWallpaper = [](const QString& capture) {
        for (const QString& px : capture.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            if (px != QStringLiteral("2A7FD4"))
                return false;
        }
        return true;
    };
    // The plain wallpaper, back from an earlier test's picture.
    ASSERT_TRUE(processUntil([] {
        return drive({"capture", "600", "400", "1", "1"}) ==
               QString::number(wallpaper & 0xFFFFFF, 16).toUpper();
    }));
    ASSERT_NE(startAt({200, 150}), nullptr);
    EXPECT_TRUE(
        onlyWallpaper(drive({"pointer", "200", "150", "capture-cursor", "197", "147", "8", "8"})));
    capture->stop();
    processUntil([] { return false; }, 100);
    EXPECT_FALSE(
        onlyWallpaper(drive({"pointer", "300", "200", "capture-cursor", "297", "197", "8", "8"})));
}

TEST_F(LiveCaptureTest, Scale2GrabsThePhysicalPixelUnderThePointer) {
    setPictureWallpaper();
    ScreenSource* screen = startAt({100, 50});
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(processUntil([&] { return screen->ready(); }));
    ASSERT_EQ(screen->scale(), 2.0);
    EXPECT_EQ(screen->desktopSize(), mode);
    ASSERT_TRUE(processUntil([&] {
        const QImage px = screen->grab({200, 100, 1, 1});
        return !px.isNull() && px.pixel(0, 0) == encoded(200, 100);
    }));
    for (const QPoint logical : {QPoint(0, 0), QPoint(319, 239), QPoint(160, 0), QPoint(77, 133)}) {
        movePointer(logical);
        const QPointF at = screen->pointerPosition();
        EXPECT_EQ(at, QPointF(logical * 2));
        // An odd rect: its edges fall inside logical units.
        const QRect rect = QRect(at.toPoint() - QPoint(7, 6), QSize(15, 13)) & QRect({}, mode);
        const QImage image = screen->grab(rect);
        ASSERT_EQ(image.size(), rect.size());
        int wrong = 0;
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                wrong += image.pixel(x, y) != encoded(rect.x() + x, rect.y() + y);
        EXPECT_EQ(wrong, 0) << "around (" << logical.x() << ", " << logical.y() << ")";
    }
}

// A still pointer over a still screen reads nothing at the ticks; the screen changing under it
// is seen within a few ticks all the same.
TEST_F(LiveCaptureTest, StillPointerReadsOnlyWhenTheScreenChanges) {
    ScreenSource* screen = startAt({300, 200});
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(processUntil([&] { return screen->ready(); }));
    auto* live = dynamic_cast<tintaro::wayland::LiveScreen*>(screen);
    ASSERT_NE(live, nullptr);
    const QRect zone(293, 194, 15, 13);
    // One tick of the session: a grab, then the events of 100 ms.
    const auto tick = [&] {
        const QImage image = screen->grab(zone);
        processUntil([] { return false; }, 100);
        return image;
    };
    ASSERT_TRUE(processUntil([&] {
        const QImage image = tick();
        return !image.isNull() && image.pixel(7, 6) == wallpaper;
    }));
    for (int i = 0; i < 3; ++i)
        tick(); // the zone is watched from its second read on
    const std::uint64_t before = live->capturesRead();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tick().pixel(7, 6), wallpaper);
    EXPECT_EQ(live->capturesRead(), before) << "a still pointer over a still screen read it";

    QProcess::execute(QStringLiteral("swaymsg"), {"output", "*", "bg", "#C03010", "solid_color"});
    int ticks = 0;
    QImage image;
    do {
        image = tick();
        ++ticks;
    } while ((image.isNull() || image.pixel(7, 6) != 0xFFC03010) && ticks < 20);
    EXPECT_EQ(image.pixel(7, 6), 0xFFC03010u);
    // Sooner than the five seconds after which a still picture is read anew anyway.
    EXPECT_LE(ticks, 5);
    QProcess::execute(QStringLiteral("swaymsg"), {"output", "*", "bg", "#2A7FD4", "solid_color"});
}

TEST_F(LiveCaptureTest, CompositorGoneEndsTheSession) {
    ScreenSource* screen = startAt({100, 100});
    ASSERT_NE(screen, nullptr);
    QSignalSpy failed(capture.get(), &LiveCapture::failed);
    QProcess::execute(QStringLiteral("swaymsg"), {"exit"});
    ASSERT_TRUE(processUntil([&] { return failed.size() > 0; }, 5000));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
    EXPECT_FALSE(capture->isActive());
    EXPECT_EQ(capture->screen(), nullptr);
    EXPECT_FALSE(capture->start());
    EXPECT_FALSE(capture->errorString().isEmpty());
}

} // namespace
