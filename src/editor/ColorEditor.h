#pragma once
// The colour editor: the main colour's area with its two badges, the two text fields and their
// menu, the sliders and spin boxes of RGB or HSL, the switch between them, and the buttons that
// start a pick and open the options. It draws what it is given and reports what the user did.

#include "core/Color.h"
#include "core/MainColorRules.h"
#include "widgets/ColorArea.h"

#include <QObject>
#include <QPointF>

#include <array>

class QAction;
class QEvent;
class QImage;
class QLabel;
class QMenu;
class QWidget;

namespace tintaro {

class ArrowSpinBox;
class Badge;
class ColorEdit;
class CornerButton;
class ScaledLayout;
class TrackBar;

class ColorEditor final : public QObject {
    Q_OBJECT
public:
    // Builds the controls on Layout, the window's (588 x 468 units); Window owns the menu.
    ColorEditor(ScaledLayout* Layout, QWidget* Window);

    ColorArea* rMainColor = nullptr;
    ScaledLayout* slArea = nullptr; // the badges' layout on the colour area
    Badge* rPaletteNum = nullptr;
    Badge* rPaletteNum2 = nullptr;
    TrackBar* tbRed = nullptr;
    TrackBar* tbGreen = nullptr;
    TrackBar* tbBlue = nullptr;
    TrackBar* tbHue = nullptr;
    TrackBar* tbSaturation = nullptr;
    TrackBar* tbLightness = nullptr;
    ArrowSpinBox* sbRedHue = nullptr;
    ArrowSpinBox* sbGreenSaturation = nullptr;
    ArrowSpinBox* sbBlueLightness = nullptr;
    CornerButton* cbSwap = nullptr;
    CornerButton* cbPick = nullptr;
    CornerButton* cbOptions = nullptr;
    QLabel* lRgbH = nullptr;
    QLabel* lRgbHsl = nullptr;
    ColorEdit* edHex = nullptr;
    ColorEdit* edDec = nullptr;
    QMenu* pmEdit = nullptr;
    QAction* mnEdCopy = nullptr;
    QAction* mnEdPaste = nullptr;
    QAction* mnEdDelete = nullptr;
    QAction* mnEdCancel = nullptr;

    // The main colour's views: the fields, the sliders of the mode, the spin boxes, the
    // mode's label and the switch, with the names a screen reader gives them.
    void showMainColor(const MainColorView& View, bool Rgb);
    void setFillColor(TAlphaColor Color);
    // The badges and the mixer's gradient: MainSlot holds the main colour (0 none), the
    // mixer runs to End from slot MixerSlot (0 off). The area's fill and the mixer's badge
    // follow unless AreaTaken (a pick session has them).
    void drawPaletteMarks(int MainSlot, int MixerSlot, TAlphaColor Start, TAlphaColor End,
                          bool AreaTaken);
    // A pick session: what the area shows, the picture, the pressed button, and the
    // mixer's badge or not.
    void setFillKind(ColorArea::FillKind Kind);
    void showPicture(const QImage& Picture);
    void setPickChecked(bool Checked);
    void showMixerBadge(bool Shown);
    // The edit menu about to open on Field: copy and delete need a text, paste a clipboard's.
    void prepareMenu(ColorEdit* Field, bool CanPaste);
    // The menu's "Supprimer": the selection, or the whole text, goes; what is left waits for
    // Enter, or is dropped on leaving the field.
    void deleteInField(ColorEdit* Field);
    // The red glow of a field whose text is no colour.
    void setFieldError(ColorEdit* Field, bool IsError);
    // The controls' names for a screen reader, those that follow the mode for Rgb or HSL.
    void nameControls(bool Rgb);

signals:
    void sliderMoved(int Index, double Value);
    void spinStepped(int Index, int Value);
    void swapClicked();
    void pickClicked();
    void optionsClicked();
    // Entered: the user pressed Enter on the field; otherwise it was left with an edit.
    void fieldChanged(ColorEdit* Field, bool Entered);
    void fieldExited(ColorEdit* Field);
    void fieldMenuRequested(ColorEdit* Field);
    // The pointer over the area: Pos in its own pixels, Width its width, At in the window's
    // design units.
    void areaMouseMoved(QPointF Pos, double Width, QPointF At);
    void areaDoubleClicked();
    void areaEntered();
    void areaLeft();
    void mixerBadgeDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameModeControls(bool Rgb);
    ScaledLayout* m_layout;
};

} // namespace tintaro
