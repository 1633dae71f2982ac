// What a screen reader is told of the window: every control's French name. The painted
// controls' roles and values come from widgets/Accessibility; the names that follow the state
// (the spin boxes and fields by mode, the slots by colour) are drawn with it.
#include "window/TintaroMain.h"

#include "core/ColorText.h"
#include "widgets/Accessibility.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/SizeGrip.h"
#include "widgets/TitleBarButton.h"
#include "widgets/TrackBar.h"

#include <array>

using namespace tintaro;

namespace {

// Qt announces every new name, even an unchanged one: set it only when it changes.
void name(QWidget* w, const QString& text) {
    if (w->accessibleName() != text)
        w->setAccessibleName(text);
}

const QString Degrees = QStringLiteral(" degrés");
const QString Percent = QStringLiteral(" %");

} // namespace

void TTintaroMain::nameControls() {
    InstallAccessibility();
    setAccessibleName(QStringLiteral("Tintaro"));
    name(rAbout, QStringLiteral("À propos de Tintaro"));
    name(rMinimize, QStringLiteral("Réduire"));
    name(rClose, QStringLiteral("Fermer"));
    name(cbPick, QStringLiteral("Prendre une couleur à l'écran"));
    name(cbOptions, QStringLiteral("Options"));
    name(rMainColor, QStringLiteral("Couleur principale"));
    name(rPaletteNum, QStringLiteral("Emplacement de la couleur principale"));
    name(rPaletteNum2, QStringLiteral("Emplacement du mélangeur"));
    name(sizeGrip, QStringLiteral("Redimensionner la fenêtre"));
    const std::pair<TrackBar*, const char*> sliders[] = {{tbRed, "Rouge"},
                                                         {tbGreen, "Vert"},
                                                         {tbBlue, "Bleu"},
                                                         {tbHue, "Teinte"},
                                                         {tbSaturation, "Saturation"},
                                                         {tbLightness, "Luminosité"}};
    for (auto [bar, text] : sliders)
        name(bar, QString::fromUtf8(text));
    // Their thumbs go down as the colour's part grows: told as the part itself.
    for (TrackBar* bar : {tbRed, tbGreen, tbBlue})
        bar->setReportedReversed(true);
    tbHue->setValueUnit(Degrees);
    tbSaturation->setValueUnit(Percent);
    tbLightness->setValueUnit(Percent);
    name(edHex, QStringLiteral("Couleur en RGB Hexa"));
    nameModeControls();
    nameSlots();
}

void TTintaroMain::nameModeControls() {
    const bool rgb = m_state.main.isRGB;
    const std::array<TrackBar*, 3> sliders =
        rgb ? std::array{tbRed, tbGreen, tbBlue} : std::array{tbHue, tbSaturation, tbLightness};
    const std::array<ArrowSpinBox*, 3> spins{sbRedHue, sbGreenSaturation, sbBlueLightness};
    for (std::size_t i = 0; i < 3; ++i)
        name(spins[i], sliders[i]->accessibleName());
    name(edDec, rgb ? QStringLiteral("Couleur en RGB") : QStringLiteral("Couleur en HSL"));
    name(cbSwap, rgb ? QStringLiteral("Passer en HSL") : QStringLiteral("Passer en RGB"));
}

void TTintaroMain::nameSlots() {
    for (int n = 1; n <= 9; ++n) {
        const TAlphaColor c = m_state.palette.colors[std::size_t(n - 1)];
        const QString what =
            c == EmptyColor ? QStringLiteral("vide") : QString::fromStdString(HexText(c));
        name(Palette[n], QStringLiteral("Emplacement %1, %2").arg(n).arg(what));
    }
}
