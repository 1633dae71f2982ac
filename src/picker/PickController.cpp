#include "picker/PickController.h"

#include "core/AreaSample.h"
#include "core/CaptureLayout.h"
#include "core/PickRules.h"
#include "core/TestEvents.h"
#include "picker/PickHost.h"
#include "picker/PickSession.h"
#include "platform/PlatformFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tintaro {

const char* const DesktopPixelNotice =
    "Le sélecteur du bureau ne donne qu'un pixel : la couleur prise est ce pixel, pas la moyenne "
    "d'un carré";

namespace {

// A pointer coordinate in whole physical pixels: nearest, halves to even, kept within +-2^30.
int RoundPointer(qreal v) {
    if (!std::isfinite(v))
        return 0;
    const qreal r = std::nearbyint(v);
    constexpr qreal limit = 1 << 30;
    return static_cast<int>(std::clamp(r, -limit, limit));
}

PixelView ViewOf(const QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return {};
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
            image.height(), static_cast<int>(image.bytesPerLine() / 4)};
}

} // namespace

PickController::PickController(PickHost& host, PickState& state, QObject* parent)
    : QObject(parent), m_host(host), m_state(state) {
    m_timer.setInterval(Interval);
    connect(&m_timer, &QTimer::timeout, this, &PickController::tick);
}

PickController::~PickController() = default;

void PickController::setPlatform(std::unique_ptr<ScreenSource> screen,
                                 std::unique_ptr<KeyCapture> keys) {
    if (screen)
        m_screen = std::move(screen);
    if (!keys)
        return;
    m_keys = std::move(keys);
    m_keys->setParent(nullptr); // owned here, whatever parent it was made with
    connect(m_keys.get(), &KeyCapture::keyPressed, this, [this](PickKey key) { takeKey(key); });
    // Seen though another program held the keyboard and got it too: the session acts on it all
    // the same, as the user meant, and says so.
    connect(m_keys.get(), &KeyCapture::sharedKeyPressed, this,
            [this](PickKey key) { takeKey(key, true); });
    connect(m_keys.get(), &KeyCapture::picked, this,
            [this](quint32 argb) { pickedByDesktop(TAlphaColor(argb)); });
    connect(m_keys.get(), &KeyCapture::failed, this,
            [this](const QString& message) { endedOutside(message, Outcome::Failed); });
    connect(m_keys.get(), &KeyCapture::cancelled, this,
            [this](const QString& message) { endedOutside(message, Outcome::Cancelled); });
    connect(m_keys.get(), &KeyCapture::notice, this, [this](const QString& message) {
        if (m_state.running)
            m_host.showMessage(message.toStdString());
    });
}

void PickController::toggle() {
    if (m_state.running) {
        m_host.applyMainColor(m_state.saveMainColor);
        stop();
        finish(Outcome::Cancelled);
        return;
    }
    PrepareStart(m_state);
    if (!m_keys)
        setPlatform(nullptr, PlatformFactory::createKeyCapture());
    m_keys->setLargeZone(m_host.largeZone());
    const int asked = m_nextSample ? m_nextSample : m_host.sampleSize();
    m_nextSample = 0;
    m_state.sample = IsSampleSize(asked) ? asked : SmallestSample;
    m_keys->setSampleSize(m_state.sample);
    if (!m_keys->start()) {
        // Nothing else of the start happens. A desktop where picking can never work says so on
        // the message line and releases the button; a passing failure is an error box.
        if (m_keys->unavailableHere()) {
            m_host.showMessage(m_keys->errorString().toStdString());
            m_host.showSession(false);
        } else {
            m_host.showKeysRefused(m_keys->errorString());
        }
        TestEvent("pick-refused");
        return;
    }
    BeginSession(m_state, m_host.currentMainColor());
    // Nothing of an earlier session's zone while this one has not read the screen (a screenshot
    // on its way, the desktop's own picker waiting): the area shows the colour meanwhile.
    m_shown = QImage();
    m_host.showPicture(m_shown);
    m_host.showSample(m_state.sample, false);
    m_host.showSession(true);
    m_host.showMagnifier(true);

    m_measured = false;
    if (ScreenSource* screen = source(); screen->ready())
        measure(*screen);
    m_picture = QImage(MagnifierSize.w, MagnifierSize.h, QImage::Format_RGB32);
    m_picture.fill(MagnifierBlack);
    m_keyWaited = false;
    m_timer.start();
    TestEvent("pick-start");
}

ScreenSource* PickController::source() {
    if (ScreenSource* own = m_keys ? m_keys->screen() : nullptr)
        return own;
    if (!m_screen)
        m_screen = PlatformFactory::createScreenSource();
    return m_screen.get();
}

void PickController::measure(ScreenSource& screen) {
    const qreal scale = screen.scale();
    m_state.screenScale = scale > 0 && std::isfinite(scale) ? float(scale) : 1.0f;
    const QSize desktop = screen.desktopSize();
    m_state.screenSize = {std::max(desktop.width(), 0), std::max(desktop.height(), 0)};
    m_screens.clear();
    for (const QRect& r : screen.screens())
        m_screens.push_back({r.x(), r.y(), r.width(), r.height()});
    m_measured = true;
}

void PickController::pickedByDesktop(TAlphaColor colour) {
    if (!m_state.running)
        return;
    // Kept as Return keeps the sampled colour, at once, even with the pointer over the area.
    m_host.applyMainColor(colour);
    // The desktop's picker gives one pixel, whatever size was asked.
    if (m_state.sample > SmallestSample)
        m_host.showMessage(DesktopPixelNotice);
    apply(KeepDesktopColour(m_state, m_host.currentMainColor(), m_host.messageText()));
}

void PickController::endedOutside(const QString& message, Outcome outcome) {
    if (!m_state.running)
        return;
    m_host.applyMainColor(m_state.saveMainColor);
    stop();
    m_host.showMessage(message.toStdString());
    finish(outcome);
}

void PickController::tick() {
    const PickKey pending = m_state.key;
    // A key pressed before the pointer's place is known (a screen it has not entered nor crossed
    // since the session began) waits for it: it acts where the pointer turns out to be, never on
    // the colour from before the session.
    if (pending != PickKey::None && pending != PickKey::Escape && m_state.running &&
        !source()->ready())
        return;
    // A key acts on the colour under the pointer now, not on the one the last tick read: a
    // quick hand that moves and presses Return within a tick keeps where it pressed. A key
    // that waited while the pointer was over the colour area acts on what the area showed.
    if (pending == PickKey::None || m_state.overArea)
        m_keyWaited = pending != PickKey::None;
    else if (m_state.running && pending != PickKey::Escape && !m_keyWaited)
        capture();
    apply(PickTick(m_state, m_host.currentMainColor(), m_host.messageText()));
    if (m_state.key == PickKey::None)
        m_keyWaited = false;
    if (pending != PickKey::None && (m_state.key == PickKey::None || !m_state.running) &&
        TestEventsWanted())
        TestEvent("pick-key " + std::to_string(std::uint32_t(pending)));
}

void PickController::finish(Outcome outcome) {
    if (TestEventsWanted()) {
        TestEvent(outcome == Outcome::Kept        ? "pick-end kept"
                  : outcome == Outcome::Cancelled ? "pick-end cancelled"
                                                  : "pick-end failed");
    }
    emit ended(outcome);
}

void PickController::apply(const PickTickResult& r) {
    if (r.stop)
        stop();
    if (r.restore)
        m_host.applyMainColor(m_state.saveMainColor);
    if (r.addToPalette)
        m_host.storeInPalette(m_host.currentMainColor());
    if (r.message)
        m_host.showMessage(*r.message);
    if (r.capture)
        capture();
    if (r.stop)
        finish(r.restore ? Outcome::Cancelled : Outcome::Kept);
}

void PickController::takeKey(PickKey key, bool shared) {
    if (IsSampleKey(key))
        resizeSample(key);
    else
        TakeKey(m_state, key, shared);
}

void PickController::resizeSample(PickKey key) {
    if (!m_state.running)
        return;
    const int size =
        key == PickKey::Grow ? GrownSample(m_state.sample) : ShrunkSample(m_state.sample);
    if (size == m_state.sample)
        return;
    m_state.sample = size;
    if (m_keys)
        m_keys->setSampleSize(size);
    m_host.showSample(size, true);
    TestEvent("pick-sample " + std::to_string(size));
    // The colour follows at once, as it would at the next tick.
    if (!m_state.overArea && m_state.key == PickKey::None)
        capture();
}

void PickController::pointerEntered() {
    const PickEnterResult r = PointerEnters(m_state);
    if (!r.restore)
        return;
    m_host.showMagnifier(false);
    m_host.applyMainColor(m_state.saveMainColor);
    if (r.showNotice)
        m_host.showMessage(SharedKeyNotice);
}

void PickController::pointerLeft() {
    if (!m_state.running)
        return;
    PointerLeaves(m_state);
    m_host.showMagnifier(true);
}

void PickController::stop() {
    EndSession(m_state); // the rules may have ended it already
    if (m_keys)
        m_keys->stop();
    m_timer.stop();
    m_picture = QImage();
    m_host.showSession(false);
}

void PickController::capture() {
    ScreenSource& screen = *source();
    if (!screen.ready())
        return; // nothing to read yet: the main colour stays
    if (!m_measured)
        measure(screen);
    const ZoneSize zone = m_host.largeZone() ? LargeZone : SmallZone;
    if (!m_state.fixedPick) {
        const QPointF pointer = screen.pointerPosition();
        m_state.pickPos = ZoneOrigin({RoundPointer(pointer.x()), RoundPointer(pointer.y())}, zone);
    }
    // The bands per missing column or row are the centre cell's size, as the frame has it.
    const ISize picture{m_picture.width(), m_picture.height()};
    const RectF frame = CenterFrame(float(picture.w), float(picture.h), zone);
    const CaptureLayout layout =
        LayoutCapture(m_state.pickPos, zone, m_state.screenSize, picture, frame.w, frame.h);
    m_state.pickPos = layout.pickPos;

    // Only the zone's part on the screen is read; the part beyond it shows black. A read that
    // failed (a compositor too slow to answer in time) shows nothing new: the last picture and
    // colour stay, rather than a black the screen never showed, for a key to keep or store.
    QImage grabbed;
    if (!layout.source.empty()) {
        const IRect& r = layout.source;
        grabbed = screen.grab(QRect(r.x, r.y, r.w, r.h));
        if (grabbed.isNull())
            return;
        if (grabbed.format() != QImage::Format_RGB32)
            grabbed = grabbed.convertToFormat(QImage::Format_RGB32);
    }
    // The picture handed over last tick is shared with the host: draw into a new one.
    if (!m_picture.isDetached())
        m_picture = QImage(picture.w, picture.h, QImage::Format_RGB32);
    PixelBuffer out{reinterpret_cast<std::uint32_t*>(m_picture.bits()), picture.w, picture.h,
                    static_cast<int>(m_picture.bytesPerLine() / 4)};
    RenderMagnifier(layout, ViewOf(grabbed), {layout.source.x, layout.source.y}, out);

    // A still pointer over a still screen draws the same picture: nothing to repaint.
    if (!SamePicture(m_picture, m_shown)) {
        m_shown = m_picture;
        m_host.showPicture(m_shown);
    }

    TAlphaColor sampled = SampleMagnifier(ViewOf(m_picture));
    // A larger sample: the mean of the square around the pixel the centre shows, from the
    // grabbed screen itself (the picture repeats a pixel over its cell). None of the square on
    // a screen: black, as the pixel alone gives there.
    if (m_state.sample > SmallestSample) {
        const std::optional<IPoint> centre = SampledScreenPixel(layout, picture);
        const std::optional<TAlphaColor> mean =
            centre ? SquareMean(ViewOf(grabbed), {layout.source.x, layout.source.y}, *centre,
                                m_state.sample, m_screens)
                   : std::nullopt;
        sampled = mean.value_or(EmptyColor);
    }
    const PickSampleResult r = PickSample(m_state, sampled, m_host.currentMainColor());
    if (r.setMainColor)
        m_host.applyMainColor(sampled);
    if (r.showNotice)
        m_host.showMessage(SharedKeyNotice); // a new colour clears the message line
}

} // namespace tintaro
