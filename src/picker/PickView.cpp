/*
 * Builds the widgets that cover the window during a pick session, and switches them on and off
 * together. The constructor makes two masks on the window's layout and the frame on the colour
 * area's, all hidden. The frame gets its place from placeCenter and the legend its last words from
 * showSample; showSession changes visibility alone, so both must be up to date for what it shows
 * to be right. The widgets belong to the layouts they were made on, not to this object, so its
 * pointers hold only while those layouts live.
 */
#include "picker/PickView.h"

#include "core/CaptureLayout.h"
#include "picker/PickSession.h"
#include "widgets/ControlLook.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"

#include <QLabel>

namespace tintaro {

namespace {
constexpr unsigned LegendColor = look::HelpBlue;
constexpr unsigned LegendBack = look::WindowFace;
} // namespace

PickView::PickView(ScaledLayout* Layout, ScaledLayout* Area, QWidget* KeptAbove, QObject* Owner)
    : QObject(Owner), m_area(Area) {
    // The editor column's mask, with the key legend at its foot. It lies above every control
    // of the column but the RGB/HSL switch, which stays usable.
    slMask = new ScaledLayout(QSizeF(130, 398), Layout);
    slMask->setCatchesPointer(true);
    slMask->hide();
    Layout->place(slMask, QRectF(0, 70, 130, 398));
    // A new child starts on top of its siblings, so the mask covers the controls made before it;
    // this then slips it just beneath KeptAbove, which must share its parent.
    slMask->stackUnder(KeptAbove);
    rHelp = new Shape(slMask);
    rHelp->setFill(QColor::fromRgba(LegendBack));
    // Made before the label, so that it lies behind it; both take the same rectangle, whose end,
    // 334 + 64 = 398, is the mask's foot.
    slMask->place(rHelp, QRectF(0, 334, 129, 64));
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
    // Gives the legend a text before any session; lHelp must exist by now.
    showSample(1);
    slMask->place(lHelp, QRectF(0, 334, 129, 64));
    // The legend's symbols mean nothing read aloud: a screen reader is told the keys in words.
    lHelp->setAccessibleName(QStringLiteral("Touches de la prise de couleur"));
    lHelp->setAccessibleDescription(QStringLiteral(
        "² (la touche à gauche du 1) ajoute la couleur à la palette ; Retour arrière termine en "
        "gardant la couleur et l'ajoute à la palette ; Tabulation retient la couleur comme "
        "couleur de retour ; Entrée termine en gardant la couleur ; Espace fige ou libère la "
        "zone ; Échap termine et revient à la couleur de retour ; plus et moins agrandissent et "
        "réduisent l'échantillon, le carré de pixels dont la couleur prise est la moyenne."));

    // The palette row's mask.
    slMaskP = new ScaledLayout(QSizeF(450, 44), Layout);
    slMaskP->setCatchesPointer(true);
    slMaskP->hide();
    Layout->place(slMaskP, QRectF(128, 22, 450, 44));

    // A child of the colour area, not of a mask, so it has to be shown and hidden by itself.
    rCenter = new PickFrame(Area);
    rCenter->hide();
}

void PickView::placeCenter(bool Large, int Sample) {
    const RectF f = SampleFrame(float(MagnifierSize.w), float(MagnifierSize.h),
                                Large ? LargeZone : SmallZone, Sample);
    m_area->place(rCenter, QRectF(f.x, f.y, f.w, f.h));
}

// Rewrites the whole legend, since the sample's size is only its tail. With 5 it ends in "carré
// 5×5", the one arg() filling both places; with 1 it ends in "pixel seul".
void PickView::showSample(int Sample) {
    // The sample: the pixel alone, or the square whose mean is taken.
    const QString sample = Sample > 1 ? QStringLiteral("carr\u00E9 %1\u00D7%1").arg(Sample)
                                      : QStringLiteral("pixel seul");
    lHelp->setText(QStringLiteral("\u00B2     palette    \u21D0    et     \u21B9     zone c     "
                                  "\u21A9   sort Espace  fixe\n+ \u2212 ") +
                   sample);
}

void PickView::showSession(bool Running) {
    if (Running) {
        rCenter->setVisible(true);
        slMask->setVisible(true);
        slMaskP->setVisible(true);
        return;
    }
    slMask->setVisible(false);
    slMaskP->setVisible(false);
    rCenter->setVisible(false);
}

} // namespace tintaro
