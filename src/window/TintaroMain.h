#pragma once

#include "core/Color.h"
#include "core/ColorText.h"
#include "core/Settings.h"
#include "core/TintaroState.h"
#include "picker/PickHost.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QUrl;

namespace tintaro {
class ArrowSpinBox;
class Badge;
class Callout;
class ClipboardReader;
class ColorArea;
class ColorButton;
class ColorEdit;
class CornerButton;
class KeyCapture;
struct PaletteOutcome;
enum class FileUse;
class PickController;
class ScaledLayout;
class ScreenSource;
class Shape;
class SizeGrip;
class TitleBarButton;
class TrackBar;
} // namespace tintaro

// The form's controls are Tintaro's own widgets.
using tintaro::ArrowSpinBox, tintaro::Badge, tintaro::Callout, tintaro::ColorArea,
    tintaro::ColorButton, tintaro::ColorEdit, tintaro::CornerButton, tintaro::ScaledLayout,
    tintaro::Shape, tintaro::SizeGrip, tintaro::TitleBarButton, tintaro::TrackBar;

// The one window of Tintaro. It owns every control and all state; its methods are spread
// over window/ (frame, start and close, main colour, text fields, panels), palette/ and
// picker/ by subsystem.
class TTintaroMain final : public QWidget, private tintaro::PickHost {
    Q_OBJECT
public:
    // What the window needs of the world outside it, handed in once, when it is made. A part
    // left empty is the system's own: QApplication::beep, QDesktopServices::openUrl,
    // QMessageBox::critical, and the platform's screen, keys and clipboard, made by
    // PlatformFactory when first needed.
    struct Outside {
        Outside();
        Outside(Outside&&) noexcept;
        Outside& operator=(Outside&&) noexcept;
        ~Outside();
        std::function<void()> beep;                           // the settings could not be written
        std::function<void(const QUrl&)> openUrl;             // the About panel's link
        std::function<void(const QString& Text)> criticalBox; // a pick could not take the keys
        std::unique_ptr<tintaro::ScreenSource> screen;        // read by the pick session
        std::unique_ptr<tintaro::KeyCapture> keys;            // the six keys of a session
        std::unique_ptr<tintaro::ClipboardReader> clipboard;  // read by the menus and pastes
        std::optional<bool> placeKnown; // the window's place can be read (not on Wayland)
        // The desktop's file dialogs, QFileDialog::getSaveFileName and getOpenFileName: the
        // chosen path, empty when cancelled.
        std::function<QString(const QString& Title, const QString& Filter)> saveFileName;
        std::function<QString(const QString& Title, const QString& Filter)> openFileName;
    };

    // settingsPath: the settings file to use; empty picks the usual place (SettingsPath()).
    explicit TTintaroMain(const QString& settingsPath = {}, Outside World = {},
                          QWidget* parent = nullptr);
    ~TTintaroMain() override;

    // The settings file, as bytes: beside the executable (its name with ".ini") when the
    // folder is the user's alone and the program is not installed, else tintaro.ini in the
    // user's folder.
    static std::string SettingsPath();
    // The size the window takes for a proposed size: 5:4 within a tolerance, at least 320 x 256.
    static QSize SizeRule(QSize proposed);

    tintaro::TAlphaColor mainColor() const;
    bool isRgbMode() const { return m_state.main.isRGB; }
    QString message() const;
    // Shows text on the message line; empty clears it.
    void setMessage(const QString& text);
    // Everything the window shows and keeps; the controls are drawn from it.
    const tintaro::TintaroState& state() const { return m_state; }

    // Controls, public so the tests drive the real widgets.
    ScaledLayout* slResize = nullptr;
    Shape* rTitleBar = nullptr;
    QLabel* rLogo = nullptr;
    QLabel* lCaption = nullptr;
    QLabel* lMessage = nullptr;
    TitleBarButton* rAbout = nullptr;
    TitleBarButton* rMinimize = nullptr;
    TitleBarButton* rClose = nullptr;
    Shape* rBevelAbout = nullptr;
    SizeGrip* sizeGrip = nullptr;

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

    std::array<ColorButton*, 10> Palette{}; // indexed by slot number 1..9; [0] unused
    Callout* crInfo = nullptr;

    // Palette menu (palette/).
    QMenu* pmPalette = nullptr;
    QAction* mnCopyRGB = nullptr;
    QAction* mnCopyRGBH = nullptr;
    QAction* mnCopyHSL = nullptr;
    QAction* mnCopyPalette = nullptr;
    QAction* mnCopyPaletteH = nullptr;
    QAction* mnSep1 = nullptr;
    QAction* mnPasteRGB = nullptr;
    QAction* mnPasteRGBH = nullptr;
    QAction* mnPasteHSL = nullptr;
    QAction* mnSep2 = nullptr;
    QAction* mnReplace = nullptr;
    QAction* mnDelete = nullptr;
    QAction* mnEmpty = nullptr;
    QAction* mnAddGradient = nullptr;
    QAction* mnSep3 = nullptr;
    QAction* mnExport = nullptr; // the palette into a file
    QAction* mnImport = nullptr; // a palette file into the slots

    // Options and About panels (window/Panels).
    ScaledLayout* slPanels = nullptr; // the panels' layout on the veil rBevelAbout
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

    // Pick session and magnifier (picker/).
    class QTimer* tPick = nullptr;   // the controller's 100 ms tick; runs during a session only
    ScaledLayout* slMask = nullptr;  // over the editor column during a session
    Shape* rHelp = nullptr;          // the key legend's background, on slMask
    QLabel* lHelp = nullptr;         // the key legend
    ScaledLayout* slMaskP = nullptr; // over the palette row during a session
    QWidget* rCenter = nullptr;      // the frame around the pointer's magnified pixel, on slArea

    // Handlers, named after the control and the event.
    void SetMainColor(tintaro::TAlphaColor Value, bool UpdateTracks);
    void RefreshFromMainColor();
    void SetPaletteNum(int Tag);
    void SetErrorGlow(QWidget* Control, bool IsError);
    void cbSwapClick();
    void tbTracking(TrackBar* Sender);
    void sbRedHueChange();
    void sbGreenSaturationChange();
    void sbBlueLightnessChange();
    // Entered: the user pressed Enter on an edit; otherwise the field was left with one.
    void edChange(ColorEdit* Sender, bool Entered);
    void edExit(ColorEdit* Sender);
    void pmEditPopup(ColorEdit* Sender);
    void mnEdCopyClick();
    void mnEdPasteClick();
    void mnEdDeleteClick();
    void mnEdCancelClick();
    // The clipboard's text; empty when it holds an empty text, or none (the message line then
    // says so).
    QString ReadClipboardText();
    // True when the clipboard offers text. Neither question waits more than a moment: an
    // owner that does not answer counts as holding no text.
    bool ClipboardHasText();
    // Reads a colour from Text and applies it: to the clipboard (no target), the main colour
    // (a text field) or a palette slot. True when a colour was applied.
    bool ApplyColorText(const QString& Text, bool IsHex, bool IsRGB, QObject* Target);
    void FormClose();
    void rMinimizeClick();
    void rCloseClick();
    void rSysBtnMouseEnter(TitleBarButton* Sender);
    void rSysBtnMouseLeave(TitleBarButton* Sender);
    void AddToPalette(tintaro::TAlphaColor Color);
    void ShowColorInfo(tintaro::TAlphaColor Color);
    // The bubble over slot 1..9: its colour's lines and its contrast with the main colour.
    void ShowSlotInfo(int Slot);
    void PaletteMouseEnter(ColorButton* Sender);
    void PaletteMouseLeave(ColorButton* Sender);
    void PaletteDblClick(ColorButton* Sender);
    void SetMixerSlot(int Tag);
    void rPaletteNum2DblClick();
    // The capture size chosen in the options: 29 x 25 when true, else 15 x 13.
    bool zoom29() const { return m_state.zoom29; }

    // Palette menu and mixer handlers (palette/).
    // Sender: the slot the menu is opened on; it stays the menu's slot until the next opening.
    void pmPalettePopup(ColorButton* Sender);
    void mnCopyClick(QAction* Sender);
    void mnCopyPaletteClick(QAction* Sender);
    void mnPasteClick(QAction* Sender);
    void mnReplaceClick();
    void mnDeleteClick();
    void mnEmptyClick();
    void mnAddGradientClick();
    void mnExportClick();
    void mnImportClick();
    // The file a palette is exported to or imported from, asked of the user; null if none.
    QString askPaletteFile(tintaro::FileUse Use, const QString& Title);
    // Pos in the area's own coordinates, Width its current width (both in pixels).
    void rMainColorMouseMove(QPointF Pos, qreal Width);
    void rMainColorDblClick();
    void rMainColorMouseEnter();
    void rMainColorMouseLeave();

    // Options and About panel handlers (window/Panels).
    void cbOptionsClick();
    void cbOkClick();
    void rAboutClick();
    void rBevelAboutClick();
    void lLinkClick();

    // Pick session handlers (picker/).
    void cbPickClick();
    void tPickTimer();
    void optZoomChange();
    // The key capture hands each press of one of the six keys here; it is acted on at the
    // next tick.
    void KeyboardHookProc(quint32 Key);
    // The session's part of the pointer entering and leaving the colour area.
    void PickMouseEnter();
    void PickMouseLeave();
    // True while a pick session runs.
    bool pickRunning() const { return m_state.pick.running; }
    tintaro::TAlphaColor saveMainColor() const { return m_state.pick.saveMainColor; }
    bool fixedPick() const { return m_state.pick.fixedPick; }
    // The session's controller, for a pick asked from outside the window (a command line).
    tintaro::PickController& pickController() { return *m_pick; }
    // Writes the settings now if they changed (a pick asked from outside has ended).
    void saveSettingsNow() { autoSave(); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void BuildControls();
    void BuildFrame();
    void BuildEditor();
    void BuildPalette();
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void rTitleBarMouseDown(QMouseEvent* event);
    bool titleBarDrag(QMouseEvent* event);
    void sbChange(ArrowSpinBox* box, int Index);
    // Clears a message with the fields' red glows, then draws the main colour's views.
    void showMainColor();
    const tintaro::ClipboardOptions& clipboardOptions() const { return m_state.clipboard; }
    bool ApplyColorToSlot(tintaro::TAlphaColor Value, ColorButton* Slot);
    // Draws the palette's part of the state: the slots, the badge of the main colour's slot,
    // the mixer's badge and gradient, and the area's fill kind unless a pick session has it.
    void drawPalette();
    // After a palette rule: shows its message, draws the palette, sets its new main colour.
    void showPaletteOutcome(const tintaro::PaletteOutcome& Outcome);
    // Slot 1..9 takes Color, in the state and on its button.
    void setSlotColor(int Slot, tintaro::TAlphaColor Color);
    // The controls' names for a screen reader: all of them once built, then those that follow
    // the mode (RGB or HSL) and the slots' colours as they are drawn.
    void nameControls();
    void nameModeControls();
    void nameSlots();
    // The outside world's parts the window calls (Outside); empty ones are the system's.
    std::function<void()> beep;
    std::function<void(const QUrl&)> openUrl;
    std::function<void(const QString& Text)> criticalBox;
    std::function<QString(const QString& Title, const QString& Filter)> saveFileName;
    std::function<QString(const QString& Title, const QString& Filter)> openFileName;
    // Where the clipboard is read: the one handed in, else made at the first question.
    tintaro::ClipboardReader& clipboardReader();
    // Makes Field's own pastes (keys, middle button, its menu) go through clipboardReader().
    void pasteThroughReader(ColorEdit* Field);
    std::shared_ptr<tintaro::ClipboardReader> m_clipboard;

    // Settings written about a second after the last change, so that nothing is lost when the
    // program can't close normally (the X server gone, the window killed).
    static constexpr int AutoSaveDelayMs = 1000;
    tintaro::Settings currentSettings() const;
    void startAutoSave();
    void autoSave();
    class QTimer* m_saveTimer = nullptr;
    tintaro::Settings m_written; // what the file holds since the last automatic save
    // Whether the platform reads the window's place, and the edges loaded at start, written
    // back unchanged where it cannot (Wayland).
    bool m_placeKnown = true;
    std::optional<long long> m_storedLeft, m_storedTop;

    tintaro::TintaroState m_state;
    std::string m_settingsPath;           // bytes, as the system names the file
    ColorEdit* m_editMenuField = nullptr; // the field pmEdit was opened on
    bool m_closed = false;
    bool m_adjusting = false;
    QPoint m_dragOffset;
    bool m_dragArmed = false; // pressed on the title bar; the move waits for the pointer to go
    bool m_dragging = false;

    // Palette menu and mixer state (palette/).
    void BuildPaletteMenu();
    int m_menuSlot = 0; // the slot pmPalette was last opened on, 1..9; 0 before the first opening
    int m_infoSlot = 0; // the slot whose values the bubble shows, 1..9; 0 for none
    QString m_paletteFolder; // where the palette file dialogs open

    // Options and About state (window/Panels).
    void BuildPanels();
    // Draws the options of the state into the panel's controls, once it is built; each
    // control writes its option into the state as the user changes it.
    void drawOptions();
    std::vector<std::pair<ColorEdit*, std::string*>> m_optionTexts; // into m_state.clipboard
    std::vector<std::pair<QCheckBox*, bool*>> m_optionBoxes;
    void setVeil(bool Open);
    // The focus goes into a panel that shows and back where it was when the panel hides.
    void panelFocus(QWidget* Panel, bool Shown);
    QPointer<QWidget> m_focusBeforePanel;
    // Gives the menus and panels their common look; set when each first shows, since style
    // sheets are slow to set up at start.
    void applyControlStyle(QWidget* on);

    // Pick session (picker/): the controller runs it on m_state.pick and draws it here.
    void BuildPicker();
    std::unique_ptr<tintaro::PickController> m_pick;
    tintaro::TAlphaColor currentMainColor() const override;
    void applyMainColor(tintaro::TAlphaColor Colour) override;
    void storeInPalette(tintaro::TAlphaColor Colour) override;
    std::string messageText() const override;
    void showMessage(const std::string& Text) override;
    bool largeZone() const override;
    void showSession(bool Running) override;
    void showMagnifier(bool Shown) override;
    void showPicture(const QImage& Picture) override;
    void showKeysRefused(const QString& Reason) override;
};
