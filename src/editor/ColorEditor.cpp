/*
 * Builds the colour editor's widgets on the window's scaled layout and stands between them and the
 * rest of the program. User input leaves as signals carrying an index, a field or a position, and
 * nothing here works out a colour from it; the answer comes back through showMainColor,
 * setFillColor and drawPaletteMarks. The class stores neither the mode nor the colour, so callers
 * pass the mode to each method that depends on it. The RGB and HSL sliders are separate widgets in
 * the same places, while the three spin boxes and the second text field serve both modes. The
 * constructor leaves both slider sets unhidden and the switch without text, so showMainColor has
 * to run before the editor is presentable.
 */
#include "editor/ColorEditor.h"

#include "widgets/AccessibleName.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorEdit.h"
#include "widgets/ControlStyle.h"
#include "widgets/CornerButton.h"
#include "widgets/Fonts.h"
#include "widgets/Glow.h"
#include "widgets/Png.h"
#include "widgets/ScaledLayout.h"
#include "widgets/TrackBar.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>

namespace tintaro {

namespace {
// Transparent to the mouse, so that a click on a label reaches the widget beneath it.
QLabel* editorLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The leading space belongs to the unit, which is meant to follow a number directly.
const QString Degrees = QStringLiteral(" degrés");
const QString Percent = QStringLiteral(" %");
} // namespace

ColorEditor::ColorEditor(ScaledLayout* Layout, QWidget* Window)
    : QObject(Window), m_layout(Layout) {
    rMainColor = new ColorArea(Layout);
    Layout->place(rMainColor, QRectF(129, 71, 457, 395));
    // The badges (and the centre frame) sit on the area itself, in its own design units,
    // so the pointer over them is still over the area.
    slArea = new ScaledLayout(QSizeF(457, 395), rMainColor);
    // The badges' layout is a plain child of the area and does not follow its size by itself;
    // eventFilter resizes it from here on.
    rMainColor->installEventFilter(this);
    rPaletteNum = new Badge(slArea);
    slArea->place(rPaletteNum, QRectF(0, 0, 26, 26));
    rPaletteNum2 = new Badge(slArea);
    rPaletteNum2->setRoundedCorners(Corner::BottomLeft);
    rPaletteNum2->setCursor(Qt::PointingHandCursor);
    rPaletteNum2->hide();
    slArea->place(rPaletteNum2, QRectF(432, 0, 26, 26));
    connect(rPaletteNum2, &Badge::doubleClicked, this, &ColorEditor::mixerBadgeDoubleClicked);

    const QFont textFont = fieldFont();
    edHex = new ColorEdit(Layout);
    edHex->setMaxLength(10);
    edHex->setFilter(QStringLiteral("0123456789 abcdefABCDEF"));
    // This filter is only the starting one: showMainColor replaces it with the one that comes with
    // the mode's text.
    edDec = new ColorEdit(Layout);
    edDec->setMaxLength(15);
    edDec->setFilter(QStringLiteral("0123456789 ,"));
    for (ColorEdit* ed : {edHex, edDec}) {
        ed->setFont(textFont);
        ed->setAlignment(Qt::AlignCenter);
        connect(ed, &ColorEdit::changed, this, [this, ed](ColorEdit::Change how) {
            emit fieldChanged(ed, how == ColorEdit::Change::Confirmed);
        });
        connect(ed, &ColorEdit::exited, this, [this, ed] { emit fieldExited(ed); });
        // pmEdit is created further down, which is fine because the lambda reads the member only
        // when a menu is requested. The signal goes out before popup so that a directly connected
        // receiver can set the actions through prepareMenu before the menu appears.
        connect(ed, &QWidget::customContextMenuRequested, this, [this, ed](const QPoint& at) {
            ApplyControlStyle(pmEdit);
            emit fieldMenuRequested(ed);
            pmEdit->popup(ed->mapToGlobal(at));
        });
    }
    Layout->place(edHex, QRectF(46, 76, 76, 22));
    Layout->place(edDec, QRectF(4, 140, 120, 22));

    QFont bold;
    bold.setPixelSize(11);
    bold.setBold(true);
    lRgbH = editorLabel(QStringLiteral("RGB H"), Layout);
    lRgbH->setFont(bold);
    Layout->place(lRgbH, QRectF(6, 78, 40, 16));
    lRgbHsl = editorLabel(QStringLiteral("RGB"), Layout);
    lRgbHsl->setFont(bold);
    Layout->place(lRgbHsl, QRectF(6, 122, 34, 16));

    pmEdit = new QMenu(Window);
    mnEdCopy = pmEdit->addAction(QStringLiteral("Copier"));
    mnEdPaste = pmEdit->addAction(QStringLiteral("Coller"));
    mnEdDelete = pmEdit->addAction(QStringLiteral("Supprimer"));
    mnEdCancel = pmEdit->addAction(QStringLiteral("Annuler"));

    // The bar is a reference to the member pointer, so the loop below fills tbRed and the others
    // through the table. The index is the position within a mode, not across the six: red and hue
    // both report 0, and whoever receives sliderMoved has to know the mode.
    struct Track {
        TrackBar*& bar;
        TrackBar::Kind kind;
        qreal x;
        double max, step;
        bool turned;
        int index;
    };
    // Each HSL slider shares its x with an RGB one (13, 51, 89), so only one set may be visible at
    // a time. The HSL bars step by 0.5, matching the half steps in which the state keeps their
    // places.
    const Track tracks[] = {
        {tbRed, TrackBar::Kind::Red, 13, 255, 1, false, 0},
        {tbGreen, TrackBar::Kind::Green, 51, 255, 1, false, 1},
        {tbBlue, TrackBar::Kind::Blue, 89, 255, 1, false, 2},
        {tbHue, TrackBar::Kind::Hue, 13, 360, 0.5, true, 0},
        {tbSaturation, TrackBar::Kind::Alpha, 51, 100, 0.5, true, 1},
        {tbLightness, TrackBar::Kind::BlackWhite, 89, 100, 0.5, true, 2},
    };
    for (const Track& t : tracks) {
        t.bar = new TrackBar(t.kind, Layout);
        t.bar->setRange(0, t.max);
        t.bar->setStep(t.step);
        t.bar->setTurned(t.turned);
        t.bar->setCursor(Qt::PointingHandCursor);
        // 19 units wide, drawn 1.35 times wider about its centre.
        const qreal w = TrackBar::DesignWidth * TrackBar::WidthScale;
        // Half of the extra width goes to each side. With 19 units and a scale of 1.35 the bar is
        // 25.65 wide and starts 3.325 to the left, so the one at x = 13 is placed at 9.675.
        Layout->place(t.bar, QRectF(t.x + (TrackBar::DesignWidth - w) / 2, 166, w, 252));
        // The lambda takes a copy of the pointer: the table and its entries are gone once the
        // constructor returns.
        TrackBar* bar = t.bar;
        connect(bar, &TrackBar::moved, this,
                [this, bar, i = t.index] { emit sliderMoved(i, bar->value()); });
    }

    struct Spin {
        ArrowSpinBox*& box;
        qreal x;
    };
    const Spin spins[] = {{sbRedHue, 15}, {sbGreenSaturation, 53}, {sbBlueLightness, 91}};
    int index = 0;
    for (const Spin& s : spins) {
        s.box = new ArrowSpinBox(Layout);
        // Holds only until showMainColor sets the maximum that goes with the mode.
        s.box->setMaximum(255);
        s.box->setCursor(Qt::PointingHandCursor);
        Layout->place(s.box, QRectF(s.x, 421, 21, 38));
        ArrowSpinBox* box = s.box;
        // The index is copied at connection time, so the increment below does not change what this
        // box reports.
        connect(box, &ArrowSpinBox::stepped, this,
                [this, box, i = index] { emit spinStepped(i, box->value()); });
        ++index;
    }

    // The corner buttons draw in their own design units, so outline, picture (30 x 30 at
    // (4, 4)) and label follow the window's size.
    const auto corner = [Layout](CornerButton*& b, QRectF at, const char* picture) {
        b = new CornerButton(Layout);
        b->setDesignSize(at.size());
        // The swap button passes no picture; its face is the text that showMainColor gives it.
        if (picture) {
            b->setIcon(QIcon(PngPixmap(QString::fromLatin1(picture))));
            b->setIconSize(QSize(30, 30));
        }
        b->setCursor(Qt::PointingHandCursor);
        Layout->place(b, at);
    };
    corner(cbPick, QRectF(13, 28, 38, 38), ":/icons/pick.png");
    cbPick->setCheckable(true);
    corner(cbOptions, QRectF(66, 28, 38, 38), ":/icons/options.png");
    corner(cbSwap, QRectF(54, 106, 52, 26), nullptr);
    connect(cbSwap, &CornerButton::clicked, this, &ColorEditor::swapClicked);
    connect(cbPick, &CornerButton::clicked, this, &ColorEditor::pickClicked);
    connect(cbOptions, &CornerButton::clicked, this, &ColorEditor::optionsClicked);

    // The mixer follows the pointer over the main colour area. The badges' layout covers the
    // area: it must track the pointer too, or Qt drops the moves there instead of passing
    // them on to the area.
    slArea->setMouseTracking(true);
    // Converts from the area's pixels to the window's design units, each axis with its own factor.
    // If the area is 914 pixels wide for its 457 units, the factor is 0.5 and x = 200 becomes 129
    // + 100 = 229. A width or height of zero falls back to a factor of 1 instead of dividing by
    // it.
    connect(rMainColor, &ColorArea::mouseMoved, this, [this](QPointF Pos, qreal Width) {
        const QRectF area = m_layout->designRect(rMainColor);
        const qreal toDesignX = Width > 0 ? area.width() / Width : 1;
        const qreal toDesignY = rMainColor->height() > 0 ? area.height() / rMainColor->height() : 1;
        emit areaMouseMoved(
            Pos, Width, QPointF(area.x() + Pos.x() * toDesignX, area.y() + Pos.y() * toDesignY));
    });
    connect(rMainColor, &ColorArea::doubleClicked, this, &ColorEditor::areaDoubleClicked);
    connect(rMainColor, &ColorArea::entered, this, &ColorEditor::areaEntered);
    connect(rMainColor, &ColorArea::left, this, &ColorEditor::areaLeft);

    // Tab follows the controls as they stand: the pick and options buttons at the top, the
    // hexadecimal field, the switch below it, the other field, the sliders of either mode and
    // the spin boxes. (The window puts the palette row between the buttons and the fields.)
    QWidget* const tabOrder[] = {cbPick,
                                 cbOptions,
                                 edHex,
                                 cbSwap,
                                 edDec,
                                 tbRed,
                                 tbGreen,
                                 tbBlue,
                                 tbHue,
                                 tbSaturation,
                                 tbLightness,
                                 sbRedHue,
                                 sbGreenSaturation,
                                 sbBlueLightness};
    // Each call places one widget right after the previous one, so the pairs have to be chained
    // from first to last. Both slider sets can be in the chain because Tab skips hidden widgets.
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

// The resize is only observed: the base class's result is returned, so the area still handles the
// event itself.
bool ColorEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rMainColor && event->type() == QEvent::Resize)
        slArea->setGeometry(rMainColor->rect());
    return QObject::eventFilter(watched, event);
}

void ColorEditor::showMainColor(const MainColorView& v, bool rgb) {
    for (TrackBar* t : {tbRed, tbGreen, tbBlue})
        t->setVisible(rgb);
    for (TrackBar* t : {tbHue, tbSaturation, tbLightness})
        t->setVisible(!rgb);
    // The filter is settled before the text, so that a text in the new mode's form goes in under
    // its own filter. It is left alone when it has not changed.
    const QString filter = qs(v.decFilter);
    if (edDec->filter() != filter)
        edDec->setFilter(filter);
    edHex->setProgramText(qs(v.hex));
    edDec->setProgramText(qs(v.dec));
    lRgbHsl->setText(qs(v.modeLabel));
    cbSwap->setText(qs(v.swapText));
    const std::array<TrackBar*, 3> sliders =
        rgb ? std::array{tbRed, tbGreen, tbBlue} : std::array{tbHue, tbSaturation, tbLightness};
    const std::array<ArrowSpinBox*, 3> spins{sbRedHue, sbGreenSaturation, sbBlueLightness};
    for (std::size_t i = 0; i < 3; ++i) {
        sliders[i]->setValue(v.sliders[i]);
        // The maximum goes first: on the way from HSL to RGB, a blue of 200 must not arrive while
        // a lightness limit of 100 still stands.
        spins[i]->setMaximum(v.spinMax[i]);
        spins[i]->setValue(v.spins[i]);
    }
    nameModeControls(rgb);
}

void ColorEditor::setFillColor(TAlphaColor Color) {
    rMainColor->setFillColor(Color);
}

// The numbers and the gradient's ends are updated even during a pick session. Only the fill kind
// and the mixer badge's visibility are held back, so a later call with AreaTaken false brings them
// in line with the slot.
void ColorEditor::drawPaletteMarks(int MainSlot, int MixerSlot, TAlphaColor Start, TAlphaColor End,
                                   bool AreaTaken) {
    rPaletteNum->setNumber(MainSlot);
    rPaletteNum2->setNumber(MixerSlot);
    rMainColor->setGradientStart(Start);
    rMainColor->setGradientEnd(End);
    if (!AreaTaken) {
        rPaletteNum2->setVisible(MixerSlot != 0);
        rMainColor->setFillKind(MixerSlot != 0 ? ColorArea::FillKind::Gradient
                                               : ColorArea::FillKind::Solid);
    }
}

void ColorEditor::setFillKind(ColorArea::FillKind Kind) {
    rMainColor->setFillKind(Kind);
}

void ColorEditor::showPicture(const QImage& Picture) {
    rMainColor->setPicture(Picture);
}

void ColorEditor::setPickChecked(bool Checked) {
    cbPick->setChecked(Checked);
}

// For the pick session, during which drawPaletteMarks leaves this badge's visibility alone.
void ColorEditor::showMixerBadge(bool Shown) {
    rPaletteNum2->setVisible(Shown);
}

// Works on the field's state at this moment, so it has to be called for each opening. Delete
// follows copy because both need a text, selected or not.
void ColorEditor::prepareMenu(ColorEdit* Field, bool CanPaste) {
    mnEdCopy->setEnabled(!Field->text().isEmpty());
    mnEdDelete->setEnabled(mnEdCopy->isEnabled());
    mnEdPaste->setEnabled(CanPaste);
    mnEdCancel->setEnabled(true);
}

void ColorEditor::deleteInField(ColorEdit* F) {
    // Without a selection, del would remove just the character after the cursor, so the whole text
    // is replaced instead.
    if (F->hasSelectedText())
        F->del();
    else
        F->setProgramText({});
    // Done after either branch, so that the removal counts as the user's edit even where the text
    // was set by the program.
    F->markEdited();
}

// The glow is searched for by type among the field's direct children; a field without one is left
// unchanged.
void ColorEditor::setFieldError(ColorEdit* Field, bool IsError) {
    if (Glow* glow = Field->findChild<Glow*>(QString(), Qt::FindDirectChildrenOnly))
        glow->setError(IsError);
}

void ColorEditor::nameControls(bool Rgb) {
    SetAccessibleName(cbPick, QStringLiteral("Prendre une couleur à l'écran"));
    SetAccessibleName(cbOptions, QStringLiteral("Options"));
    SetAccessibleName(rMainColor, QStringLiteral("Couleur principale"));
    SetAccessibleName(rPaletteNum, QStringLiteral("Emplacement de la couleur principale"));
    SetAccessibleName(rPaletteNum2, QStringLiteral("Emplacement du mélangeur"));
    const std::pair<TrackBar*, const char*> sliders[] = {{tbRed, "Rouge"},
                                                         {tbGreen, "Vert"},
                                                         {tbBlue, "Bleu"},
                                                         {tbHue, "Teinte"},
                                                         {tbSaturation, "Saturation"},
                                                         {tbLightness, "Luminosité"}};
    // Read as UTF-8 because of the accent in the last name.
    for (auto [bar, text] : sliders)
        SetAccessibleName(bar, QString::fromUtf8(text));
    // Their thumbs go down as the colour's part grows: told as the part itself.
    for (TrackBar* bar : {tbRed, tbGreen, tbBlue})
        bar->setReportedReversed(true);
    tbHue->setValueUnit(Degrees);
    tbSaturation->setValueUnit(Percent);
    tbLightness->setValueUnit(Percent);
    SetAccessibleName(edHex, QStringLiteral("Couleur en RGB Hexa"));
    // Has to come after the sliders are named, since the spin boxes copy their names from them.
    nameModeControls(Rgb);
}

// Run at each showMainColor as well, because these controls change meaning with the mode: the
// first spin box is "Rouge" in RGB and "Teinte" in HSL. The names are read from the sliders, so
// they are right only once nameControls has run.
void ColorEditor::nameModeControls(bool Rgb) {
    const std::array<TrackBar*, 3> sliders =
        Rgb ? std::array{tbRed, tbGreen, tbBlue} : std::array{tbHue, tbSaturation, tbLightness};
    const std::array<ArrowSpinBox*, 3> spins{sbRedHue, sbGreenSaturation, sbBlueLightness};
    for (std::size_t i = 0; i < 3; ++i)
        SetAccessibleName(spins[i], sliders[i]->accessibleName());
    SetAccessibleName(edDec,
                      Rgb ? QStringLiteral("Couleur en RGB") : QStringLiteral("Couleur en HSL"));
    // Names the mode a click leads to, not the current one.
    SetAccessibleName(cbSwap,
                      Rgb ? QStringLiteral("Passer en HSL") : QStringLiteral("Passer en RGB"));
}

} // namespace tintaro
