#pragma once

#include "core/Color.h"
#include "core/Settings.h"
#include "core/TintaroState.h"
#include "picker/PickHost.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QTimer;
class QUrl;

namespace tintaro {
class ClipboardReader;
class ColorButton;
class ColorEdit;
class ColorEditor;
class KeyCapture;
class Panels;
class PaletteRow;
class PickController;
class PickView;
class ScaledLayout;
class ScreenSource;
class SizeGrip;
class TitleBar;
struct PaletteOutcome;
} // namespace tintaro

// The one window of Tintaro. It owns the state and its parts (title bar, colour editor,
// palette row, panels, the pick session's view), applies the core's rules to what the parts
// report, then tells each part to draw.
class TTintaroMain final : public QWidget, private tintaro::PickHost {
    Q_OBJECT
public:
    // What the window needs of the world outside it, handed in once, when it is made. A part
    // left empty is the system's own: QApplication::beep, QDesktopServices::openUrl,
    // QMessageBox::critical, the desktop's file dialogs, and the platform's screen, keys and
    // clipboard, made by PlatformFactory when first needed.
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
        // The file dialogs: the chosen path for a title and a filter, empty when cancelled.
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

    // The parts, and the window's own layout and size grip.
    tintaro::TitleBar& titleBar() const { return *m_titleBar; }
    tintaro::ColorEditor& editor() const { return *m_editor; }
    tintaro::PaletteRow& palette() const { return *m_palette; }
    tintaro::Panels& panels() const { return *m_panels; }
    tintaro::PickView& pickView() const { return *m_pickView; }
    tintaro::ScaledLayout* slResize = nullptr;
    tintaro::SizeGrip* sizeGrip = nullptr;

    // Everything the window shows and keeps; the parts draw it.
    const tintaro::TintaroState& state() const { return m_state; }
    tintaro::TAlphaColor mainColor() const { return m_state.main.color; }
    bool isRgbMode() const { return m_state.main.isRGB; }
    bool zoom29() const { return m_state.zoom29; }
    bool pickRunning() const { return m_state.pick.running; }
    tintaro::TAlphaColor saveMainColor() const { return m_state.pick.saveMainColor; }
    bool fixedPick() const { return m_state.pick.fixedPick; }
    QString message() const;
    // Shows text on the message line; empty clears it.
    void setMessage(const QString& text);

    // What the user asks, applied through the core's rules.
    void SetMainColor(tintaro::TAlphaColor Value, bool UpdateTracks);
    void RefreshFromMainColor();
    void AddToPalette(tintaro::TAlphaColor Color);
    void SetMixerSlot(int Tag);
    // Reads a colour from Text and applies it: to the clipboard (no target), the main colour
    // (a text field) or a palette slot. True when a colour was applied.
    bool ApplyColorText(const QString& Text, bool IsHex, bool IsRGB, QObject* Target);
    // The clipboard's text; empty when it holds none (the message line then says so). Neither
    // question waits more than a moment on an owner that does not answer.
    QString ReadClipboardText();
    bool ClipboardHasText();
    // Menus: Sender is the field or slot the menu opens on.
    void pmEditPopup(tintaro::ColorEdit* Sender);
    void mnEdCopyClick();
    void mnEdPasteClick();
    void mnEdDeleteClick();
    void pmPalettePopup(tintaro::ColorButton* Sender);
    void mnPasteClick(QAction* Sender);
    void mnReplaceClick();
    void mnDeleteClick();
    void mnEmptyClick();

    // The pick session: its button, its tick, and each of the six keys the capture takes.
    void cbPickClick();
    void tPickTimer();
    void KeyboardHookProc(quint32 Key);
    // The session's controller, for a pick asked from outside the window (a command line).
    tintaro::PickController& pickController() { return *m_pick; }
    // Writes the settings now if they changed (a pick asked from outside has ended).
    void saveSettingsNow() { autoSave(); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void BuildControls();
    void FormCreate();
    void FormClose();
    void nameControls();
    void showMainColor();
    void drawPalette();
    void showPaletteOutcome(const tintaro::PaletteOutcome& Outcome);
    void setSlotColor(int Slot, tintaro::TAlphaColor Color);
    void SetErrorGlow(tintaro::ColorEdit* Field, bool IsError);
    void edChange(tintaro::ColorEdit* Sender, bool Entered);
    void rMainColorMouseMove(QPointF Pos, qreal Width, QPointF At);
    void rMainColorMouseEnter();
    void rMainColorMouseLeave();
    void optZoomChange();
    tintaro::ClipboardReader& clipboardReader();
    void pasteThroughReader(tintaro::ColorEdit* Field);
    tintaro::Settings currentSettings() const;
    void startAutoSave();
    void autoSave();
    // PickHost: what the session's controller asks of the window.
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

    Outside m_world; // the outside's functions; the platform's parts go to the controller
    std::shared_ptr<tintaro::ClipboardReader> m_clipboard; // handed in, or made when first asked
    tintaro::TintaroState m_state;
    std::string m_settingsPath; // bytes, as the system names the file
    tintaro::TitleBar* m_titleBar = nullptr;
    tintaro::ColorEditor* m_editor = nullptr;
    tintaro::PaletteRow* m_palette = nullptr;
    tintaro::Panels* m_panels = nullptr;
    tintaro::PickView* m_pickView = nullptr;
    std::unique_ptr<tintaro::PickController> m_pick;
    tintaro::ColorEdit* m_editMenuField = nullptr; // the field pmEdit was opened on
    // Settings written about a second after the last change, so that nothing is lost when the
    // program can't close normally (the X server gone, the window killed).
    static constexpr int AutoSaveDelayMs = 1000;
    QTimer* m_saveTimer = nullptr;
    tintaro::Settings m_written; // what the file holds since the last automatic save
    // Whether the platform reads the window's place, and the edges loaded at start, written
    // back unchanged where it cannot (Wayland).
    bool m_placeKnown = true;
    std::optional<long long> m_storedLeft, m_storedTop;
    bool m_closed = false;
    bool m_adjusting = false;
};
