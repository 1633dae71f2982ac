// The pick session: the button that starts and ends it, the six keys acted on at each tick,
// the masks over the editor and the palette, and the capture of the zone around the pointer
// into the magnifier.
#include "picker/PickSession.h"

#include "platform/PlatformFactory.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ControlLook.h"
#include "widgets/CornerButton.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"
#include "window/TintaroMain.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace tintaro;

namespace {
constexpr int PickInterval = 100; // ms between two ticks

// The key codes the capture hands over.
constexpr quint32 KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeySpace = 32,
                  KeyTwoSuperior = 222;

constexpr unsigned LegendColor = look::HelpBlue;
constexpr unsigned LegendBack = look::WindowFace;
constexpr unsigned FrameTop = look::FrameGrey;
constexpr unsigned FrameBottom = 0xFFFFFFFF;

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

ZoneSize ZoneOf(bool zoom29) {
    return zoom29 ? LargeZone : SmallZone;
}

// What the message line says when a key reached another program as well as the session; short
// enough for the line at every window size.
const QString SharedKeyNotice = QStringLiteral("Un autre programme a aussi reçu la touche");
} // namespace

namespace tintaro {

PickFrame::PickFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PickFrame::paintEvent(QPaintEvent*) {
    // Two design units wide whatever the area's size.
    qreal factor = 1;
    if (const auto* layout = qobject_cast<const ScaledLayout*>(parentWidget()))
        factor = std::min(layout->widthFactor(), layout->heightFactor());
    const qreal border = 2 * factor;
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor::fromRgba(FrameTop));
    shade.setColorAt(1, QColor::fromRgba(FrameBottom));
    QPainterPath ring;
    ring.addRect(QRectF(rect()));
    ring.addRect(QRectF(rect()).adjusted(border, border, -border, -border));
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, shade);
}

bool SamePicture(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.isNull() || b.isNull())
        return false;
    if (a.constBits() == b.constBits())
        return true;
    const auto bytes =
        static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.depth()) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

} // namespace tintaro

void TPickSession::setPlatform(TTintaroMain& Form, std::unique_ptr<ScreenSource> NewScreen,
                               std::unique_ptr<KeyCapture> NewKeys) {
    if (NewScreen)
        Screen = std::move(NewScreen);
    if (NewKeys) {
        delete Keys;
        Keys = NewKeys.release();
        Keys->setParent(&Form);
        QObject::connect(Keys, &KeyCapture::keyPressed, &Form, [this, &Form](KeyCapture::Key key) {
            KeyShared = false;
            Form.KeyboardHookProc(quint32(key));
        });
        // Seen though another program held the keyboard and got it too: the session acts on
        // it all the same, as the user meant, and says so.
        QObject::connect(Keys, &KeyCapture::sharedKeyPressed, &Form,
                         [this, &Form](KeyCapture::Key key) {
                             KeyShared = true;
                             Form.KeyboardHookProc(quint32(key));
                         });
    }
}

bool TTintaroMain::pickRunning() const {
    return tPick->isActive();
}

void TTintaroMain::BuildPicker() {
    m_pick = std::make_shared<TPickSession>();

    tPick = new QTimer(this);
    tPick->setInterval(PickInterval);
    connect(tPick, &QTimer::timeout, this, &TTintaroMain::tPickTimer);

    connect(cbPick, &CornerButton::clicked, this, &TTintaroMain::cbPickClick);

    // The editor column's mask, with the key legend at its foot. It lies above every control
    // of the column but the RGB/HSL switch, which stays usable.
    slMask = new ScaledLayout(QSizeF(130, 398), slResize);
    slMask->setCatchesPointer(true);
    slMask->hide();
    slResize->place(slMask, QRectF(0, 70, 130, 398));
    slMask->stackUnder(cbSwap);
    rHelp = new Shape(slMask);
    rHelp->setFill(QColor::fromRgba(LegendBack));
    slMask->place(rHelp, QRectF(0, 348, 129, 50));
    lHelp = new QLabel(slMask);
    lHelp->setTextFormat(Qt::PlainText);
    lHelp->setWordWrap(true);
    lHelp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette legend = lHelp->palette();
    legend.setColor(QPalette::WindowText, QColor::fromRgba(LegendColor));
    lHelp->setPalette(legend);
    QFont legendFont = lHelp->font();
    legendFont.setPixelSize(12);
    lHelp->setFont(legendFont);
    lHelp->setText(QStringLiteral("\u00B2     palette    \u21D0    et     \u21B9     zone c     "
                                  "\u21A9   sort Espace  fixe"));
    slMask->place(lHelp, QRectF(0, 348, 129, 50));

    // The palette row's mask.
    slMaskP = new ScaledLayout(QSizeF(450, 44), slResize);
    slMaskP->setCatchesPointer(true);
    slMaskP->hide();
    slResize->place(slMaskP, QRectF(128, 22, 450, 44));

    rCenter = new PickFrame(slArea);
    rCenter->hide();
}

void TTintaroMain::optZoomChange() {
    const RectF f = CenterFrame(float(MagnifierSize.w), float(MagnifierSize.h), ZoneOf(zoom29()));
    slArea->place(rCenter, QRectF(f.x, f.y, f.w, f.h));
}

void TTintaroMain::KeyboardHookProc(quint32 Key) {
    switch (Key) {
    case KeyBack:
    case KeyTab:
    case KeyReturn:
    case KeyEscape:
    case KeySpace:
    case KeyTwoSuperior:
        PickKey = Key;
        break;
    default:
        break;
    }
}

void TTintaroMain::cbPickClick() {
    if (tPick->isActive()) {
        SetMainColor(SaveMainColor, true);
        StopPick();
        return;
    }
    TPickSession& s = *m_pick;
    PickKey = 0;
    s.KeyShared = false;
    s.ShowShared = false;
    if (!s.Keys)
        s.setPlatform(*this, nullptr, PlatformFactory::createKeyCapture());
    if (!s.Keys->start()) {
        // Nothing else of the start happens; the button keeps the look the press gave it.
        const QString text =
            QStringLiteral("Echec de l'assertion : le clavier n'a pas pu être capturé, la "
                           "capture de couleur à l'écran ne peut pas commencer.\n%1")
                .arg(s.Keys->errorString());
        if (criticalBox)
            criticalBox(text);
        else
            QMessageBox::critical(this, QStringLiteral("Tintaro"), text);
        return;
    }
    rPaletteNum2->setVisible(false);
    optZoomChange();
    rCenter->setVisible(true);
    slMask->setVisible(true);
    slMaskP->setVisible(true);
    SaveMainColor = mainColor();
    rMainColor->setFillKind(ColorArea::FillKind::Picture);

    if (!s.Screen)
        s.Screen = PlatformFactory::createScreenSource();
    const qreal scale = s.Screen->scale();
    s.ScreenScale = scale > 0 && std::isfinite(scale) ? float(scale) : 1.0f;
    const QSize desktop = s.Screen->desktopSize();
    s.ScreenSize = {std::max(desktop.width(), 0), std::max(desktop.height(), 0)};
    s.DestBmp = QImage(MagnifierSize.w, MagnifierSize.h, QImage::Format_RGB32);
    s.DestBmp.fill(MagnifierBlack);

    // A start after a failed one comes from a press that released the button: the running
    // session shows it pressed all the same.
    cbPick->setChecked(true);
    tPick->start();
}

void TTintaroMain::tPickTimer() {
    if (!tPick->isActive())
        return;
    TPickSession& s = *m_pick;
    if (PickKey == KeyEscape) {
        const bool shared = s.KeyShared;
        StopPick();
        SetMainColor(SaveMainColor, true);
        if (shared)
            setMessage(SharedKeyNotice);
        return; // the key stays; the next start clears it
    }
    // The pointer is over the colour area: keys wait until it leaves.
    if (rMainColor->fillKind() != ColorArea::FillKind::Picture)
        return;
    if (PickKey != 0) {
        const quint32 key = PickKey;
        if (key == KeyReturn || key == KeyBack)
            StopPick();
        if (key == KeyTab)
            SaveMainColor = mainColor();
        else if (key == KeyTwoSuperior || key == KeyBack)
            AddToPalette(mainColor());
        else if (key == KeySpace)
            FixedPick = !FixedPick;
        // Said last, after what the key did, so that nothing of it hides the notice.
        if (s.KeyShared) {
            s.ShowShared = true;
            setMessage(SharedKeyNotice);
        } else if (s.ShowShared) {
            if (message() == SharedKeyNotice)
                setMessage({});
            s.ShowShared = false; // the keys are ours again
        }
        s.KeyShared = false;
        PickKey = 0;
        return;
    }
    CaptureStep();
}

void TTintaroMain::CaptureStep() {
    TPickSession& s = *m_pick;
    const ZoneSize zone = ZoneOf(zoom29());
    if (!FixedPick) {
        const QPointF pointer = s.Screen->pointerPosition();
        s.PickPos = ZoneOrigin({RoundPointer(pointer.x()), RoundPointer(pointer.y())}, zone);
    }
    // The bands per missing column or row are the centre cell's size, as the frame has it.
    const ISize picture{s.DestBmp.width(), s.DestBmp.height()};
    const RectF frame = CenterFrame(float(picture.w), float(picture.h), zone);
    const CaptureLayout layout =
        LayoutCapture(s.PickPos, zone, s.ScreenSize, picture, frame.w, frame.h);
    s.PickPos = layout.pickPos;

    // Only the zone's part on the screen is read; a screen that cannot be read shows black.
    QImage grabbed;
    if (!layout.source.empty()) {
        const IRect& r = layout.source;
        grabbed = s.Screen->grab(QRect(r.x, r.y, r.w, r.h));
        if (!grabbed.isNull() && grabbed.format() != QImage::Format_RGB32)
            grabbed = grabbed.convertToFormat(QImage::Format_RGB32);
    }
    // The picture handed to the area last tick is shared with it: draw into a new one.
    if (!s.DestBmp.isDetached())
        s.DestBmp = QImage(picture.w, picture.h, QImage::Format_RGB32);
    PixelBuffer out{reinterpret_cast<std::uint32_t*>(s.DestBmp.bits()), picture.w, picture.h,
                    static_cast<int>(s.DestBmp.bytesPerLine() / 4)};
    RenderMagnifier(layout, ViewOf(grabbed), {layout.source.x, layout.source.y}, out);

    // A still pointer over a still screen draws the same picture: nothing to repaint.
    if (!SamePicture(s.DestBmp, rMainColor->picture()))
        rMainColor->setPicture(s.DestBmp);

    const TAlphaColor colour = SampleMagnifier(ViewOf(s.DestBmp));
    if (colour != mainColor()) {
        SetMainColor(colour, true);
        if (s.ShowShared)
            setMessage(SharedKeyNotice); // a new colour clears the message line
    }
}

void TTintaroMain::StopPick() {
    TPickSession& s = *m_pick;
    if (s.Keys)
        s.Keys->stop();
    tPick->stop();
    s.DestBmp = QImage();
    s.ShowShared = false; // what the message line shows stays until the next change
    FixedPick = false;
    cbPick->setChecked(false);
    slMask->setVisible(false);
    slMaskP->setVisible(false);
    rCenter->setVisible(false);
    if (m_state.palette.mixerSlot != 0) {
        rMainColor->setFillKind(ColorArea::FillKind::Gradient);
        rPaletteNum2->setVisible(true);
    } else {
        rMainColor->setFillKind(ColorArea::FillKind::Solid);
    }
}

void TTintaroMain::PickMouseEnter() {
    if (!tPick->isActive())
        return;
    rMainColor->setFillKind(ColorArea::FillKind::Solid);
    SetMainColor(SaveMainColor, true);
    if (m_pick->ShowShared)
        setMessage(SharedKeyNotice);
}

void TTintaroMain::PickMouseLeave() {
    if (!tPick->isActive())
        return;
    rMainColor->setFillKind(ColorArea::FillKind::Picture);
}
