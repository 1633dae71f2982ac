#pragma once

#include "core/TintaroState.h"
#include "window/WindowOutside.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QAction;

namespace tintaro {
class ColorButton;
class ColorEdit;
class ColorEditor;
class Panels;
class PaletteRow;
class PickController;
class PickView;
class ScaledLayout;
class SizeGrip;
class TitleBar;
struct PaletteOutcome;
} // namespace tintaro

// The one window of Tintaro. It owns the state and its parts (title bar, colour editor,
// palette row, panels, the pick session's view), applies the core's rules to what the parts
// report, then has the parts draw.
class TTintaroMain final : public QWidget {
    Q_OBJECT
public:
    using Outside = tintaro::WindowOutside;
    // settingsPath: the settings file to use; empty picks the usual place (SettingsPath()).
    explicit TTintaroMain(const QString& settingsPath = {}, Outside World = {},
                          QWidget* parent = nullptr);
    ~TTintaroMain() override;
    // The settings file, as bytes: beside the executable (its name with ".ini") when the
    // folder is the user's alone and the program is not installed, else in the user's folder.
    static std::string SettingsPath();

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
    QString message() const;
    void setMessage(const QString& text); // empty clears the message line

    // What the user asks, applied through the core's rules.
    void SetMainColor(tintaro::TAlphaColor Value, bool UpdateTracks);
    void RefreshFromMainColor();
    void AddToPalette(tintaro::TAlphaColor Color);
    void SetMixerSlot(int Tag);
    // Reads a colour from Text and applies it: to the clipboard (no target), the main colour
    // (a text field) or a palette slot. True when a colour was applied.
    bool ApplyColorText(const QString& Text, bool IsHex, bool IsRGB, QObject* Target);
    // The menus, opened on a field or a slot, and their items.
    void pmEditPopup(tintaro::ColorEdit* Sender);
    void mnEdPasteClick();
    void pmPalettePopup(tintaro::ColorButton* Sender);
    void mnPasteClick(QAction* Sender);
    void mnDeleteClick();
    void mnEmptyClick();
    // The pick session: its button, its tick, and its controller for a pick asked from
    // outside the window (a command line).
    void cbPickClick();
    void tPickTimer();
    tintaro::PickController& pickController() { return *m_pick; }
    // Writes the settings now if they changed (a pick asked from outside has ended).
    void saveSettingsNow();
    // Closes the window when a signal's number (one byte) arrives on fd, served off the GUI
    // thread (the settings written at once; the process ends by the signal after a second).
    void closeOnSignals(int fd);
    // The display server went away: writes what the settings should hold, from any thread.
    void displayLost();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class PickSide; // what a pick session asks of the window (window/PickSide.h)
    class Keeper;   // the settings file, loaded at start and written (window/StartClose.cpp)
    static QSize SizeRule(QSize proposed); // 5:4 within a tolerance, at least 320 x 256
    void makeKeeper(const QString& Path, std::optional<bool> PlaceKnown);
    void dropKeeper(); // first when the window goes: it looks at the state
    // The state has just changed: the settings are handed to the keeper before anything is
    // drawn, as drawing may wait on the display server.
    void stateChanged();
    void BuildControls();
    void nameControls();
    void FormCreate();
    void showMainColor();
    void drawPalette();
    void showPaletteOutcome(const tintaro::PaletteOutcome& Outcome);
    void SetErrorGlow(tintaro::ColorEdit* Field, bool IsError);
    void edChange(tintaro::ColorEdit* Sender, bool Entered);
    void rMainColorMouseMove(QPointF Pos, qreal Width, QPointF At);
    void rMainColorMouseEnter();
    void rMainColorMouseLeave();
    void optZoomChange();
    tintaro::ClipboardReader& clipboardReader();
    QString ReadClipboardText();
    bool ClipboardHasText();
    void pasteThroughReader(tintaro::ColorEdit* Field);
    void mnEdCopyClick();
    void mnEdDeleteClick();
    void mnReplaceClick();

    Outside m_world; // its functions; the screen and keys go to the pick controller
    std::shared_ptr<tintaro::ClipboardReader> m_clipboard; // handed in, or made when first asked
    tintaro::TintaroState m_state;
    Keeper* m_keeper = nullptr;
    tintaro::TitleBar* m_titleBar = nullptr;
    tintaro::ColorEditor* m_editor = nullptr;
    tintaro::PaletteRow* m_palette = nullptr;
    tintaro::Panels* m_panels = nullptr;
    tintaro::PickView* m_pickView = nullptr;
    std::unique_ptr<PickSide> m_pickSide;
    std::unique_ptr<tintaro::PickController> m_pick;
    tintaro::ColorEdit* m_editMenuField = nullptr; // the field pmEdit was opened on
    bool m_adjusting = false;
};
