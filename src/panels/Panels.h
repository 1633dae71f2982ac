#pragma once
// The options panel (the clipboard formats and the capture size) and the About panel, both
// over the working area under a translucent veil that keeps the pointer off the controls
// below while one of them is open. While a panel shows, the keyboard stays among its controls.

#include "core/Settings.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QUrl;
class QWidget;

namespace tintaro {

class ColorEdit;
class ScaledLayout;
class Shape;

class Panels final : public QObject {
    Q_OBJECT
public:
    // Builds the veil on Layout, the window's (588 x 468 units); the panels come when first
    // opened. Options are the window's clipboard options, which the fields edit as the user
    // types; Zoom29 the capture size it keeps, Sample the sample's size. Field is called on
    // each text field made, so that its pastes read the clipboard as the window's do.
    Panels(ScaledLayout* Layout, QWidget* Window, ClipboardOptions& Options, const bool& Zoom29,
           const int& Sample, std::function<void(ColorEdit*)> Field);

    Shape* rBevelAbout = nullptr;     // the veil, and the frame of the working area
    ScaledLayout* slPanels = nullptr; // the panels' layout on the veil
    Shape* pnOptions = nullptr;
    QGroupBox* optGbFmt = nullptr;
    ColorEdit* optRGBHeader = nullptr;
    ColorEdit* optRGBHHeader = nullptr;
    ColorEdit* optHSLHeader = nullptr;
    ColorEdit* optPaletteHeader = nullptr;
    ColorEdit* optRGBSep = nullptr;
    ColorEdit* optRGBHSep = nullptr;
    ColorEdit* optHSLSep = nullptr;
    ColorEdit* optPaletteSep = nullptr;
    ColorEdit* optRGBFooter = nullptr;
    ColorEdit* optRGBHFooter = nullptr;
    ColorEdit* optHSLFooter = nullptr;
    ColorEdit* optPaletteFooter = nullptr;
    QCheckBox* optRGBZeros = nullptr;
    QCheckBox* optRGBHZeros = nullptr;
    QCheckBox* optHSLZeros = nullptr;
    QCheckBox* optPaletteVoid = nullptr;
    QCheckBox* optHSLUnits = nullptr;
    QLabel* loptHelp = nullptr;
    QGroupBox* optGbZoom = nullptr;
    QRadioButton* optZoom15_13 = nullptr;
    QRadioButton* optZoom29_25 = nullptr;
    QGroupBox* optGbSample = nullptr;
    QComboBox* optSample = nullptr; // the sample's size, 1 x 1 to 11 x 11
    QPushButton* cbOk = nullptr;
    Shape* pnAbout = nullptr;
    QLabel* lTitle = nullptr;
    QLabel* rAboutIcon = nullptr;
    QLabel* lInfo = nullptr;
    QLabel* Desc = nullptr;
    QLabel* lLink = nullptr;
    // Each panel is built when it first opens; these build it earlier (tests reach the
    // controls through them). Both do nothing once the panel exists.
    void buildOptionsPanel();
    void buildAboutPanel();
    // The product's web page, the only address the About panel opens.
    static const char* const ProductPage;

    void cbOptionsClick();
    void cbOkClick();
    // The About button of the title bar: opens the About panel, or closes it when open.
    void rAboutClick();
    void rBevelAboutClick();
    // Draws the options into the panel's controls, once it is built.
    void drawOptions();
    // Escape closes the open panel as its own way of closing does; false when none is open.
    bool cancelKey();
    // Tab and Shift+Tab while a panel is open: the next or previous of its controls; false
    // when none is open.
    bool focusNextPrev(bool Next);

signals:
    // What the message line should say after "Ok" (empty clears it).
    void messageShown(const QString& Text);
    // The user chose the other capture size.
    void zoomChosen(bool Large);
    // The user chose another sample size (1 .. 11 odd).
    void sampleChosen(int Size);
    void linkClicked(const QUrl& Page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setVeil(bool Open);
    // The focus goes into a panel that shows and back where it was when the panel hides.
    void panelFocus(QWidget* Panel, bool Shown);
    QWidget* openPanel() const;

    QWidget* m_window;
    ClipboardOptions& m_options;
    const bool& m_zoom29;
    const int& m_sample;
    std::function<void(ColorEdit*)> m_field;
    std::vector<std::pair<ColorEdit*, std::string*>> m_optionTexts; // into m_options
    std::vector<std::pair<QCheckBox*, bool*>> m_optionBoxes;
    QPointer<QWidget> m_focusBeforePanel;
};

} // namespace tintaro
