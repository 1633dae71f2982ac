// The live session's reads through KWin's screenshot interface, against a fake KWin on a private
// session bus, for what the real KWin cannot be made to do: refuse, stay silent, send more or
// fewer bytes than it describes, answer the call before or after the picture. The reader waits
// on the calling thread, so the fake serves from a thread of its own. The real KWin's answers are
// tested in pick-kde.sh.
#include "platform/kwin/KWinAreaReader.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <optional>
#include <unistd.h>

namespace {

using tintaro::kwin::KWinAreaReader;

// KWin's screenshot interface as the test wants it to behave; lives on the fake's thread.
class FakeKWin final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.ScreenShot2")

public:
    enum class Mode { Answer, AnswerFirst, Refuse, Silent, Overflow, Short };
    explicit FakeKWin(Mode mode) : m_mode(mode) {}

    struct Seen {
        QRect area;
        QVariantMap options;
    };
    std::optional<Seen> seen() {
        QMutexLocker lock(&m_lock);
        return m_seen;
    }

public slots:
    QVariantMap CaptureArea(int x, int y, uint width, uint height, const QVariantMap& options,
                            const QDBusUnixFileDescriptor& pipe, const QDBusMessage& call) {
        {
            QMutexLocker lock(&m_lock);
            m_seen = Seen{QRect(x, y, int(width), int(height)), options};
        }
        const QByteArray rows = Rows(QPoint(x, y));
        const int fd = pipe.fileDescriptor();
        switch (m_mode) {
        case Mode::Refuse:
            call.setDelayedReply(true);
            QDBusConnection(m_busName).send(call.createErrorReply(
                QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized"),
                QStringLiteral("The process is not authorized to take a screenshot")));
            return {};
        case Mode::Silent:
            call.setDelayedReply(true);
            m_held.push_back(call);
            return {};
        case Mode::Overflow:
            (void)!write(fd, QByteArray(100, 'x').constData(), 100);
            return Meta();
        case Mode::Short:
            (void)!write(fd, rows.constData(), 4);
            return Meta();
        case Mode::AnswerFirst: {
            // The reply goes now, the picture a moment later through a copy of the pipe.
            const int copy = dup(fd);
            QTimer::singleShot(50, this, [copy, rows] {
                (void)!write(copy, rows.constData(), size_t(rows.size()));
                close(copy);
            });
            return Meta();
        }
        case Mode::Answer:
            break;
        }
        (void)!write(fd, rows.constData(), size_t(rows.size()));
        return Meta();
    }

public:
    QString m_busName;

private:
    // 2 x 2 pixels, RGB32 rows of 8 bytes: pixel (x, y) = rgb(corner.x + x, corner.y + y, 7).
    static QByteArray Rows(QPoint corner) {
        QByteArray rows;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const quint32 argb = qRgb(corner.x() + x, corner.y() + y, 7);
                rows.append(reinterpret_cast<const char*>(&argb), 4);
            }
        }
        return rows;
    }
    static QVariantMap Meta() {
        return {{"type", "raw"}, {"width", 2u}, {"height", 2u}, {"stride", 8u},
                {"format", uint(QImage::Format_RGB32)}};
    }

    Mode m_mode;
    QMutex m_lock;
    std::optional<Seen> m_seen;
    std::vector<QDBusMessage> m_held; // silent calls, never answered
};

class KWinAreaRead : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }
    void TearDown() override { stop(); }

    // The fake KWin on a connection and a thread of its own, as KWin is another program.
    FakeKWin& serve(FakeKWin::Mode mode) {
        m_thread = std::make_unique<QThread>();
        m_thread->start();
        m_kwin = std::make_unique<FakeKWin>(mode);
        m_kwin->moveToThread(m_thread.get());
        QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                QStringLiteral("fake-kwin"));
        m_kwin->m_busName = service.name();
        EXPECT_TRUE(service.registerObject(QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                           m_kwin.get(), QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(service.registerService(QStringLiteral("org.kde.KWin")));
        m_serving = true;
        return *m_kwin;
    }
    void stop() {
        if (m_serving) {
            QDBusConnection service(QStringLiteral("fake-kwin"));
            service.unregisterObject(QStringLiteral("/org/kde/KWin/ScreenShot2"));
            service.unregisterService(QStringLiteral("org.kde.KWin"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-kwin"));
            m_serving = false;
        }
        if (m_thread) {
            m_thread->quit();
            m_thread->wait();
        }
        m_kwin.reset();
        m_thread.reset();
    }

    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<FakeKWin> m_kwin;
    bool m_serving = false;
};

// The picture in the caller's hands whichever comes first, the reply or the bytes; the area and
// the options as KWin must get them.
TEST_F(KWinAreaRead, ThePictureWhicheverComesFirst) {
    for (const auto mode : {FakeKWin::Mode::Answer, FakeKWin::Mode::AnswerFirst}) {
        SCOPED_TRACE(mode == FakeKWin::Mode::Answer ? "bytes first" : "reply first");
        FakeKWin& kwin = serve(mode);
        KWinAreaReader reader(QDBusConnection::sessionBus());
        const QImage picture = reader.read(QRect(40, 30, 2, 2), 5000);
        ASSERT_EQ(picture.size(), QSize(2, 2));
        EXPECT_EQ(picture.pixel(0, 0), qRgb(40, 30, 7));
        EXPECT_EQ(picture.pixel(1, 1), qRgb(41, 31, 7));
        const auto seen = kwin.seen();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->area, QRect(40, 30, 2, 2));
        EXPECT_EQ(seen->options.value("include-cursor"), QVariant(false));
        EXPECT_EQ(seen->options.value("native-resolution"), QVariant(true));
        // Read again on the same reader: one call never holds up the next.
        EXPECT_EQ(reader.read(QRect(3, 4, 2, 2), 5000).pixel(0, 0), qRgb(3, 4, 7));
        stop();
    }
}

// No picture, and never past the limit: refused, absent, more bytes than described, fewer,
// silent.
TEST_F(KWinAreaRead, NoPictureFromAFaultyKWinAndNoWaitPastTheLimit) {
    struct Case {
        const char* name;
        std::optional<FakeKWin::Mode> mode; // none: no KWin on the bus
        bool waitsForTheLimit;
    };
    const Case cases[] = {{"refused", FakeKWin::Mode::Refuse, false},
                          {"absent", std::nullopt, false},
                          {"overflow", FakeKWin::Mode::Overflow, false},
                          {"short", FakeKWin::Mode::Short, true},
                          {"silent", FakeKWin::Mode::Silent, true}};
    constexpr int limit = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode)
            serve(*c.mode);
        KWinAreaReader reader(QDBusConnection::sessionBus());
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(reader.read(QRect(0, 0, 2, 2), limit).isNull());
        const qint64 spent = clock.elapsed();
        EXPECT_LT(spent, limit + 1500) << "the limit bounds every wait";
        if (c.waitsForTheLimit) {
            EXPECT_GE(spent, limit - 50);
        }
        EXPECT_FALSE(KWinAreaReader::ifTrusted(QDBusConnection::sessionBus(), QRect(0, 0, 1, 1),
                                               limit));
        stop();
    }
    // An empty area or no time asks nothing.
    FakeKWin& kwin = serve(FakeKWin::Mode::Answer);
    KWinAreaReader reader(QDBusConnection::sessionBus());
    EXPECT_TRUE(reader.read(QRect(5, 5, 0, 3), 1000).isNull());
    EXPECT_TRUE(reader.read(QRect(5, 5, 2, 2), 0).isNull());
    EXPECT_FALSE(kwin.seen());
    EXPECT_TRUE(KWinAreaReader::ifTrusted(QDBusConnection::sessionBus(), QRect(0, 0, 1, 1), 5000));
}

} // namespace

#include "KWinAreaReaderTest.moc"
