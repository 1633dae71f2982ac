#pragma once
// The palette row: the nine slots, the bubble that tells a colour's values, the slots' menu,
// and the palette files the menu writes and reads. It draws the palette of the state it is
// given and reports what the user asked; the window applies the palette's rules.

#include "core/Color.h"
#include "core/PaletteRules.h"
#include "core/TintaroState.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tintaro {

class Callout;
class ColorButton;
class ScaledLayout;
enum class FileUse;

class PaletteRow final : public QObject {
    Q_OBJECT
public:
    // A file dialog's answer for a title and a filter: the chosen path, empty when cancelled.
    using FileAnswer = std::function<QString(const QString& Title, const QString& Filter)>;

    // Builds the slots and the menu on Layout, the window's (588 x 468 units), drawn from
    // State. SaveFile and OpenFile stand for the desktop's file dialogs when given.
    PaletteRow(ScaledLayout* Layout, QWidget* Window, const TintaroState& State,
               FileAnswer SaveFile, FileAnswer OpenFile);

    std::array<ColorButton*, 10> Palette{}; // indexed by slot number 1..9; [0] unused
    Callout* crInfo = nullptr;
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

    // The bubble, above every other control: made last.
    void buildBubble();
    // Draws the slots, their names for a screen reader, and the bubble over a slot.
    void draw();
    // The menu opens on Slot (1..9) with these items enabled; it stays the menu's slot until
    // the next opening.
    void showMenuItems(int Slot, const PaletteMenuItems& Items);
    int menuSlot() const { return m_menuSlot; }
    // The mixer's blend under the pointer, At in the window's design units.
    void showBlend(QPointF At, TAlphaColor Blend);
    void showBubble();
    void hideBubble();
    void ShowColorInfo(TAlphaColor Color);
    // The bubble over slot 1..9: its colour's lines and its contrast with the main colour.
    void ShowSlotInfo(int Slot);
    // The slots' names for a screen reader, from their colours, and the descriptions of the
    // filled ones: the bubble's values and contrast with the main colour, in words.
    void nameSlots();
    static QString SlotDescription(TAlphaColor Slot, TAlphaColor Main);
    void mnCopyClick(QAction* Sender);
    void mnCopyPaletteClick(QAction* Sender);
    void mnExportClick();
    void mnImportClick();
    // The file a palette is exported to or imported from, asked of the user; null if none.
    QString askPaletteFile(FileUse Use, const QString& Title);

signals:
    void slotDoubleClicked(int Slot);
    // The slot's menu is about to open; the window says which items it enables.
    void menuRequested(ColorButton* Slot);
    // What the message line should say (empty clears it).
    void messageShown(const QString& Text);
    // A palette file was read: its colours, for the slots.
    void paletteRead(const std::vector<TAlphaColor>& Colors);

private:
    void PaletteMouseEnter(ColorButton* Sender);
    void PaletteMouseLeave(ColorButton* Sender);
    // The bubble of the slot with the keyboard's focus, hanging below it.
    void showBubbleBelow(ColorButton* Sender);
    void PaletteFocus(ColorButton* Sender, bool Focused);

    ScaledLayout* m_layout;
    QWidget* m_window;
    const TintaroState& m_state;
    FileAnswer m_saveFile, m_openFile;
    int m_menuSlot = 0; // the slot pmPalette was last opened on, 1..9; 0 before the first opening
    int m_infoSlot = 0; // the slot whose values the bubble shows, 1..9; 0 for none
    QString m_paletteFolder; // where the palette file dialogs open
};

} // namespace tintaro
