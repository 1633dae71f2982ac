// The frozen screen's picture from KWin first, then from the other source, against a fake KWin
// on a private session bus, for what the real KWin cannot be made to do: refuse, stay silent,
// describe a picture it does not send, be absent. The real KWin's answers are tested in
// pick-kde.sh.
#include "platform/kwin/KWinFirstScreenshot.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

using tintaro::kwin::KWinFirstScreenshot;
using tintaro::portal::ScreenshotSource;

// The other source: records its requests and answers each at once with a plain picture.
class OtherSource final : public ScreenshotSource {
public:
    void request(QSize desktop, int limitMs) override {
        requests.push_back({desktop, limitMs});
        QImage picture(desktop, QImage::Format_RGB32);
        picture.fill(qRgb(1, 2, 3));
        emit taken(picture);
    }
    void cancel() override {}
    std::vector<std::pair<QSize, int>> requests;
};

// KWin's screenshot interface as the test wants it to behave.
class FakeKWin final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.ScreenShot2")

public:
    enum class Mode { Answer, Refuse, Silent, Overflow };
    Mode mode = Mode::Answer;
    QVariantMap lastOptions;
    std::vector<QDBusMessage> held; // silent calls, never answered

public slots:
    QVariantMap CaptureWorkspace(const QVariantMap& options, const QDBusUnixFileDescriptor& pipe,
                                 const QDBusMessage& call) {
        lastOptions = options;
        const int fd = pipe.fileDescriptor();
        switch (mode) {
        case Mode::Refuse:
            call.setDelayedReply(true);
            m_bus.send(call.createErrorReply(
                QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized"),
                QStringLiteral("The process is not authorized to take a screenshot")));
            return {};
        case Mode::Silent:
            call.setDelayedReply(true);
            held.push_back(call);
            return {};
        case Mode::Overflow: {
            const QByteArray junk(100, 'x');
            (void)!write(fd, junk.constData(), size_t(junk.size()));
            return Meta();
        }
        case Mode::Answer:
            break;
        }
        // 3 x 2 pixels, RGB32 rows of 12 bytes: pixel (x, y) = rgb(x, y, 200).
        QByteArray rows;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const quint32 argb = qRgb(x, y, 200);
                rows.append(reinterpret_cast<const char*>(&argb), 4);
            }
        }
        (void)!write(fd, rows.constData(), size_t(rows.size()));
        return Meta();
    }

public:
    explicit FakeKWin(const QDBusConnection& bus) : m_bus(bus) {}

private:
    static QVariantMap Meta() {
        return {{"type", "raw"}, {"width", 3u}, {"height", 2u}, {"stride", 12u},
                {"format", uint(QImage::Format_RGB32)}};
    }
    QDBusConnection m_bus;
};

class KWinFirst : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }
    void TearDown() override {
        if (m_service) {
            m_service->unregisterObject(QStringLiteral("/org/kde/KWin/ScreenShot2"));
            m_service->unregisterService(QStringLiteral("org.kde.KWin"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-kwin"));
        }
    }
    // The fake KWin on a connection of its own, as KWin is another program.
    FakeKWin& serve(FakeKWin::Mode mode) {
        m_service.emplace(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                        QStringLiteral("fake-kwin")));
        m_kwin = std::make_unique<FakeKWin>(*m_service);
        m_kwin->mode = mode;
        EXPECT_TRUE(m_service->registerService(QStringLiteral("org.kde.KWin")));
        EXPECT_TRUE(m_service->registerObject(QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                              m_kwin.get(), QDBusConnection::ExportAllSlots));
        return *m_kwin;
    }
    // Asks for a 3 x 2 desktop and waits for the picture, bounded.
    QImage take(KWinFirstScreenshot& shots, int limitMs) {
        QSignalSpy taken(&shots, &ScreenshotSource::taken);
        shots.request(QSize(3, 2), limitMs);
        if (taken.isEmpty() && !taken.wait(limitMs + 2000))
            return {};
        return taken.first().first().value<QImage>();
    }

    std::optional<QDBusConnection> m_service;
    std::unique_ptr<FakeKWin> m_kwin;
};

TEST_F(KWinFirst, KWinsPictureWithoutCursorAndTheOtherSourceNeverAsked) {
    FakeKWin& kwin = serve(FakeKWin::Mode::Answer);
    auto other = std::make_unique<OtherSource>();
    OtherSource* otherSeen = other.get();
    KWinFirstScreenshot shots(std::move(other));
    const QImage picture = take(shots, 20000);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(2, 1, 200));
    EXPECT_EQ(kwin.lastOptions.value("include-cursor"), QVariant(false));
    EXPECT_EQ(kwin.lastOptions.value("native-resolution"), QVariant(true));
    EXPECT_TRUE(otherSeen->requests.empty());
}

// Refused, describing more than it sends, absent, silent: the other source answers, with what
// is left of the caller's limit.
TEST_F(KWinFirst, AnyFailureOfKWinAsksTheOtherSource) {
    struct Case {
        const char* name;
        std::optional<FakeKWin::Mode> mode; // none: no KWin on the bus
        int limitMs;
    };
    const Case cases[] = {{"refused", FakeKWin::Mode::Refuse, 20000},
                          {"overflow", FakeKWin::Mode::Overflow, 20000},
                          {"absent", std::nullopt, 20000},
                          {"silent", FakeKWin::Mode::Silent, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode)
            serve(*c.mode);
        auto other = std::make_unique<OtherSource>();
        OtherSource* otherSeen = other.get();
        KWinFirstScreenshot shots(std::move(other));
        QElapsedTimer clock;
        clock.start();
        const QImage picture = take(shots, c.limitMs);
        ASSERT_EQ(picture.size(), QSize(3, 2));
        EXPECT_EQ(picture.pixel(0, 0), qRgb(1, 2, 3));
        ASSERT_EQ(otherSeen->requests.size(), 1u);
        EXPECT_EQ(otherSeen->requests[0].first, QSize(3, 2));
        // KWin had at most half of the limit; the rest went on.
        EXPECT_GE(otherSeen->requests[0].second, c.limitMs / 2 - 200);
        EXPECT_LE(otherSeen->requests[0].second, c.limitMs);
        if (!c.mode || *c.mode != FakeKWin::Mode::Silent) {
            EXPECT_LT(clock.elapsed(), 3000) << "a refusal must not wait for the limit";
        }
        TearDown();
        m_service.reset();
        m_kwin.reset();
    }
}

} // namespace

#include "KWinFirstScreenshotTest.moc"
