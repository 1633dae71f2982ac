// The window's pick session through the portal, as on a Wayland desktop whose compositor lends
// no overlay: the user clicks the pick button, the desktop is shown frozen, the pointer and the
// keys act on it; where no screenshot can be had the desktop's own picker gives the colour; a
// refusal or no answer ends the session back where it began. Each kind of session is followed
// by another, which must start as cleanly as the first.
#include "FakePortal.h"
#include "FormData.h"
#include "TestForm.h"
#include "Waits.h"

#include "platform/FallbackKeyCapture.h"
#include "platform/portal/FrozenWindow.h"
#include "platform/portal/PortalCapture.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/CornerButton.h"
#include "widgets/ScaledLayout.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace tintaro;
using tintaro::portal::FrozenWindow;
using tintaro::portal::PortalCapture;
using tintaro::test::FakePortal;
using tintaro::test::LimitMs;
using tintaro::test::TestForm;

namespace {

constexpr TAlphaColor Before = 0xFF123456; // the main colour before each session
constexpr int PickLimitMs = 400;           // the one-shot picker's answer, shortened

TAlphaColor At(int x, int y) {
    return tintaro::test::ShotColour(x, y);
}

// The frozen windows on screen now, found as the user sees them: among the application's
// top-level windows.
std::vector<FrozenWindow*> FrozenShown() {
    std::vector<FrozenWindow*> out;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (auto* frozen = qobject_cast<FrozenWindow*>(w); frozen && frozen->isVisible())
            out.push_back(frozen);
    return out;
}

int FrozenAlive() {
    int n = 0;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        n += qobject_cast<FrozenWindow*>(w) != nullptr;
    return n;
}

QStringList Shot(const QString& png) {
    return {QStringLiteral("--screenshot"), QStringLiteral("png:") + png};
}

QStringList OneShot(const char* pick) {
    return {QStringLiteral("--screenshot"), QStringLiteral("refuse"),  QStringLiteral("--pick"),
            QString::fromUtf8(pick),        QStringLiteral("--delay"), QStringLiteral("250")};
}

class PortalPick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_png = m_dir.filePath(QStringLiteral("shot.png"));
        ASSERT_TRUE(tintaro::test::WriteShot(m_png));
    }

    // The window as a Wayland desktop without an overlay gives it: the first way gives nothing,
    // the second is the portal with short limits.
    void Open(bool largeZone) {
        Settings saved = test::Saved({}, Before);
        saved.zoom29 = largeZone;
        f.writeSettings(saved);
        std::vector<FallbackKeyCapture::Maker> makers{
            [] { return std::unique_ptr<KeyCapture>(); },
            [] {
                auto portal = std::make_unique<PortalCapture>();
                portal->setTimeouts(3000, PickLimitMs);
                return std::unique_ptr<KeyCapture>(std::move(portal));
            }};
        f.setKeyCapture(std::make_unique<FallbackKeyCapture>(std::move(makers)));
        form = &f.open();
        ASSERT_EQ(Main(), Before);
    }

    TAlphaColor Main() const { return form->state().main.color; }
    bool Running() const { return form->state().pick.running; }
    void ClickPick() { QTest::mouseClick(form->editor().cbPick, Qt::LeftButton); }

    // The colours the area shows, as drawn: in its middle, and a quarter of the way in from
    // its top-left corner (another cell of a magnified zone).
    std::pair<QRgb, QRgb> AreaShows() const {
        const QImage drawn = form->editor().rMainColor->grab().toImage();
        return {drawn.pixel(drawn.width() / 2, drawn.height() / 2) | 0xFF000000u,
                drawn.pixel(drawn.width() / 4, drawn.height() / 4) | 0xFF000000u};
    }

    // Waits for done while watching what the user sees: neither the main colour nor the area's
    // middle may ever be black.
    bool WatchUntil(const std::function<bool()>& done, int ms = LimitMs()) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            EXPECT_NE(Main() & 0xFFFFFF, 0u) << "the main colour turned black";
            const auto [middle, quarter] = AreaShows();
            EXPECT_NE(middle & 0xFFFFFF, 0u) << "the colour area shows black";
            EXPECT_NE(quarter & 0xFFFFFF, 0u) << "the colour area shows black";
            if (done())
                return true;
            QTest::qWait(20);
        }
        return done();
    }

    // Clicks the button and waits for the frozen desktop.
    std::vector<FrozenWindow*> Freeze() {
        ClickPick();
        EXPECT_TRUE(Running());
        EXPECT_TRUE(WatchUntil([] { return !FrozenShown().empty(); }));
        std::vector<FrozenWindow*> shown = FrozenShown();
        EXPECT_EQ(shown.size(), std::size_t(QGuiApplication::screens().size()));
        for (FrozenWindow* w : shown)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return shown;
    }

    // Moves the pointer to local (logical) p over w; gives the physical pixel under it.
    static QPoint MoveTo(FrozenWindow* w, QPoint p) {
        // Sent directly: Qt Test takes (0, 0) for the window's centre.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        const QPoint corner =
            w->screen()->geometry().topLeft() - w->screen()->virtualGeometry().topLeft();
        return ((QPointF(p) + corner) * w->devicePixelRatio()).toPoint();
    }

    // The session ended, whichever way: nothing of it is left on screen.
    void ExpectEnded() {
        EXPECT_FALSE(Running());
        EXPECT_FALSE(form->editor().cbPick->isChecked());
        EXPECT_TRUE(form->pickView().slMask->isHidden());
        EXPECT_TRUE(form->pickView().slMaskP->isHidden());
        EXPECT_TRUE(form->pickView().rCenter->isHidden());
        EXPECT_EQ(form->editor().rMainColor->fillKind(), ColorArea::FillKind::Solid);
        EXPECT_TRUE(FrozenShown().empty());
        // Deleted once the event loop has run.
        EXPECT_TRUE(QTest::qWaitFor([] { return FrozenAlive() == 0; }, LimitMs()))
            << FrozenAlive() << " frozen windows left";
    }

    // A frozen session from its start: the main colour follows the pointer, the magnifier
    // shows the zone of the size chosen, ² stores the colour, and the session ends on `end`.
    void FrozenSession(bool largeZone, Qt::Key end) {
        // The colour before the session: once the desktop shows frozen, a tick may have
        // sampled the pixel under the pointer already.
        const TAlphaColor before = Main();
        const std::vector<FrozenWindow*> shown = Freeze();
        ASSERT_FALSE(shown.empty());
        FrozenWindow* w = shown.front();
        // Both leave room right of and below the pointer for the frozen window's magnifier.
        const QPoint places[] = {{100, 120}, {251, 217}};
        QPoint pixel;
        for (const QPoint& p : places) {
            pixel = MoveTo(w, p);
            ASSERT_TRUE(WatchUntil([&] { return Main() == At(pixel.x(), pixel.y()); }))
                << "pointer at " << p.x() << "," << p.y();
            // The form's magnified zone starts half a zone up and left of the pointer.
            const QPoint half = largeZone ? QPoint(14, 12) : QPoint(7, 6);
            const TAlphaColor zoneCorner = At(pixel.x() - half.x(), pixel.y() - half.y());
            const QImage picture = form->editor().rMainColor->picture();
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.pixel(1, 1), zoneCorner);
            // The frozen window draws the same zone beside the pointer, its corner cell 24
            // units right of and below it inside a one-pixel border (checked at scale 1).
            if (w->devicePixelRatio() == 1.0) {
                const QPoint cell = p + QPoint(24 + 1 + 1, 24 + 1 + 1);
                QRgb drawn = 0;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        const QImage shot = w->screen()->grabWindow(w->winId()).toImage();
                        drawn = shot.isNull() ? 0 : shot.pixel(cell) | 0xFF000000u;
                        return drawn == zoneCorner;
                    },
                    LimitMs()))
                    << std::hex << drawn << " drawn, " << zoneCorner << " in the zone's corner";
            }
        }
        const TAlphaColor kept = Main();
        QTest::keyClick(w, Qt::Key_twosuperior);
        ASSERT_TRUE(WatchUntil([&] { return f.slot(1) == kept; }));
        EXPECT_TRUE(Running());
        QTest::keyClick(w, end);
        ASSERT_TRUE(WatchUntil([&] { return !Running(); }));
        EXPECT_EQ(Main(), end == Qt::Key_Escape ? before : kept);
        EXPECT_EQ(f.slot(1), kept);
        ExpectEnded();
    }

    // A one-shot session: the notice while the desktop's picker waits, then its outcome.
    void OneShotSession(TAlphaColor expected, const QString& message) {
        const TAlphaColor before = Main();
        ClickPick();
        EXPECT_TRUE(Running());
        EXPECT_TRUE(WatchUntil([&] { return form->message() == PortalCapture::oneShotNotice(); }));
        EXPECT_TRUE(Running());
        EXPECT_TRUE(FrozenShown().empty());
        EXPECT_EQ(Main(), before);
        // Only the colour: nothing of an earlier session's magnifier.
        EXPECT_EQ(AreaShows(), std::make_pair(QRgb(before), QRgb(before)));
        ASSERT_TRUE(WatchUntil([&] { return !Running(); }));
        EXPECT_EQ(Main(), expected ? expected : before);
        EXPECT_EQ(form->message(), message);
        ExpectEnded();
    }

    QTemporaryDir m_dir;
    QString m_png;
    TestForm f;
    TTintaroMain* form = nullptr;
};

TEST_F(PortalPick, FrozenDesktopPicksThePixelUnderThePointerAtBothZoneSizes) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "29 x 25" : "15 x 13");
        Open(large);
        FakePortal portal(Shot(m_png));
        ASSERT_TRUE(portal.ready());
        // Escape gives the colour before back, the palette keeps what ² stored; the next
        // session starts afresh and Return keeps its colour.
        FrozenSession(large, Qt::Key_Escape);
        EXPECT_EQ(Main(), Before);
        FrozenSession(large, Qt::Key_Return);
        EXPECT_TRUE(portal.lines().contains(QStringLiteral("call Screenshot interactive=False")));
        const TAlphaColor kept = Main();
        EXPECT_NE(kept, Before);
        EXPECT_EQ(f.closeAndLoad().mainColor, kept);
    }
}

struct OneShotCase {
    const char* pick;     // the fake's answer to PickColor
    TAlphaColor expected; // the main colour after; 0: the colour before
    QString message;      // the message line after (a new colour clears it)
};

class PortalOneShot : public PortalPick, public testing::WithParamInterface<OneShotCase> {};

// The desktop gives no screenshot: its own picker answers, or not; then a frozen session.
TEST_P(PortalOneShot, EndsAsTheDesktopsPickerAnswersAndTheNextSessionStartsCleanly) {
    const OneShotCase& c = GetParam();
    Open(false);
    {
        FakePortal portal(OneShot(c.pick));
        ASSERT_TRUE(portal.ready());
        OneShotSession(c.expected, c.message);
        EXPECT_TRUE(portal.lines().contains(QStringLiteral("call PickColor")));
    }
    const TAlphaColor after = Main();
    {
        FakePortal portal(Shot(m_png));
        ASSERT_TRUE(portal.ready());
        FrozenSession(false, Qt::Key_Escape);
        EXPECT_EQ(Main(), after);
    }
    // What the window keeps is what the desktop's picker gave.
    EXPECT_EQ(f.closeAndLoad().mainColor, after);
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalOneShot,
                         testing::Values(OneShotCase{"color:1,0.5,0", 0xFFFF8000, QString()},
                                         OneShotCase{"refuse", 0, PortalCapture::failedMessage()},
                                         OneShotCase{"silent", 0,
                                                     PortalCapture::noAnswerMessage()}));

// A frozen session first, then the desktop's picker: the picker's wait shows nothing of the
// earlier session's magnifier.
TEST_F(PortalPick, OneShotAfterAFrozenSessionStartsCleanly) {
    Open(false);
    {
        FakePortal portal(Shot(m_png));
        ASSERT_TRUE(portal.ready());
        FrozenSession(false, Qt::Key_Return);
    }
    FakePortal portal(OneShot("color:0.2,0.4,0.6"));
    ASSERT_TRUE(portal.ready());
    OneShotSession(0xFF336699, QString());
    EXPECT_EQ(f.closeAndLoad().mainColor, 0xFF336699u);
}

// The pointer rests on the colour area (where it was when the button was clicked) while the
// desktop's picker is out: its colour ends the session at once all the same.
TEST_F(PortalPick, TheDesktopsColourEndsTheSessionWithThePointerOverTheArea) {
    Open(false);
    FakePortal portal(OneShot("color:1,0.5,0"));
    ASSERT_TRUE(portal.ready());
    ClickPick();
    ASSERT_TRUE(Running());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5),
                      form->editor().rMainColor->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(form->editor().rMainColor, &enter);
    ASSERT_TRUE(form->state().pick.overArea);
    ASSERT_TRUE(WatchUntil([&] { return !Running(); }, 3000));
    EXPECT_EQ(Main(), 0xFFFF8000u);
    ExpectEnded();
    EXPECT_EQ(f.closeAndLoad().mainColor, 0xFFFF8000u);
}

} // namespace
