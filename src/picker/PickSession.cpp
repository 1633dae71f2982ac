// The window's part of a pick session: the button that starts and ends it, the masks over the
// editor and the palette with the key legend, the centre frame, and the handlers that hand the
// session's events to the controller (picker/PickController) and draw what it asks for.
#include "picker/PickSession.h"

#include "core/PickRules.h"
#include "picker/PickController.h"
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
constexpr unsigned LegendColor = look::HelpBlue;
constexpr unsigned LegendBack = look::WindowFace;
constexpr unsigned FrameTop = look::FrameGrey;
constexpr unsigned FrameBottom = 0xFFFFFFFF;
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

void TTintaroMain::BuildPicker() {
    m_pick = std::make_unique<PickController>(static_cast<PickHost&>(*this), m_state.pick);
    tPick = m_pick->timer();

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
    const RectF f = CenterFrame(float(MagnifierSize.w), float(MagnifierSize.h),
                                zoom29() ? LargeZone : SmallZone);
    slArea->place(rCenter, QRectF(f.x, f.y, f.w, f.h));
}

// The handlers hand the session's events to the controller.
void TTintaroMain::KeyboardHookProc(quint32 Key) {
    m_pick->takeKey(PickKeyOf(Key));
}

void TTintaroMain::cbPickClick() {
    m_pick->toggle();
}

void TTintaroMain::tPickTimer() {
    m_pick->tick();
}

void TTintaroMain::PickMouseEnter() {
    m_pick->pointerEntered();
}

void TTintaroMain::PickMouseLeave() {
    m_pick->pointerLeft();
}

// What the controller asks of the window.
TAlphaColor TTintaroMain::currentMainColor() const {
    return mainColor();
}

void TTintaroMain::applyMainColor(TAlphaColor Colour) {
    SetMainColor(Colour, true);
}

void TTintaroMain::storeInPalette(TAlphaColor Colour) {
    AddToPalette(Colour);
}

std::string TTintaroMain::messageText() const {
    return m_state.message;
}

void TTintaroMain::showMessage(const std::string& Text) {
    setMessage(QString::fromStdString(Text));
}

bool TTintaroMain::largeZone() const {
    return zoom29();
}

void TTintaroMain::showSession(bool Running) {
    const bool mixerOn = m_state.palette.mixerSlot != 0;
    if (Running) {
        rPaletteNum2->setVisible(false);
        optZoomChange();
        rCenter->setVisible(true);
        slMask->setVisible(true);
        slMaskP->setVisible(true);
        // A start after a failed one comes from a press that released the button: the running
        // session shows it pressed all the same.
        cbPick->setChecked(true);
        return;
    }
    // A session ended from the keyboard releases the button too.
    cbPick->setChecked(false);
    slMask->setVisible(false);
    slMaskP->setVisible(false);
    rCenter->setVisible(false);
    if (mixerOn) {
        rMainColor->setFillKind(ColorArea::FillKind::Gradient);
        rPaletteNum2->setVisible(true);
    } else {
        rMainColor->setFillKind(ColorArea::FillKind::Solid);
    }
}

void TTintaroMain::showMagnifier(bool Shown) {
    rMainColor->setFillKind(Shown ? ColorArea::FillKind::Picture : ColorArea::FillKind::Solid);
}

void TTintaroMain::showPicture(const QImage& Picture) {
    rMainColor->setPicture(Picture);
}

void TTintaroMain::showKeysRefused(const QString& Reason) {
    // Nothing else of the start happens; the button keeps the look the press gave it.
    const QString text =
        QStringLiteral("Echec de l'assertion : le clavier n'a pas pu être capturé, la "
                       "capture de couleur à l'écran ne peut pas commencer.\n%1")
            .arg(Reason);
    if (criticalBox)
        criticalBox(text);
    else
        QMessageBox::critical(this, QStringLiteral("Tintaro"), text);
}
