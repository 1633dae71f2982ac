// The palette's context menu: copy a slot or the whole palette as text, paste a colour into
// a slot, replace, delete, empty the palette, and point the mixer at a slot.
#include "window/TintaroMain.h"

#include "core/ColorText.h"
#include "core/PaletteRules.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

using namespace tintaro;

namespace {
// The text form a copy or paste item stands for: 1 RGB, 2 RGB Hexa, 0 HSL.
int formOf(const QAction* item) {
    return item ? item->data().toInt() : 1;
}
bool isHexForm(int form) {
    return form == 2;
}
bool isRgbForm(int form) {
    return form > 0;
}
} // namespace

void TTintaroMain::BuildPaletteMenu() {
    pmPalette = new QMenu(this);
    pmPalette->setObjectName(QStringLiteral("pmPalette"));
    struct Item {
        QAction*& action;
        const char* name;
        int tag;
        const char* text;
        void (TTintaroMain::*handler)(QAction*);
        void (TTintaroMain::*plain)();
    };
    const Item items[] = {
        {mnCopyRGB, "mnCopyRGB", 1, "Copier (RGB)", &TTintaroMain::mnCopyClick, nullptr},
        {mnCopyRGBH, "mnCopyRGBH", 2, "Copier (RGB Hexa)", &TTintaroMain::mnCopyClick, nullptr},
        {mnCopyHSL, "mnCopyHSL", 0, "Copier (HSL)", &TTintaroMain::mnCopyClick, nullptr},
        {mnCopyPalette, "mnCopyPalette", 1, "Copier la palette (RGB)",
         &TTintaroMain::mnCopyPaletteClick, nullptr},
        {mnCopyPaletteH, "mnCopyPaletteH", 2, "Copier la palette (RGB Hexa)",
         &TTintaroMain::mnCopyPaletteClick, nullptr},
        {mnSep1, "mnSep1", 0, nullptr, nullptr, nullptr},
        {mnPasteRGB, "mnPasteRGB", 1, "Coller (RGB)", &TTintaroMain::mnPasteClick, nullptr},
        {mnPasteRGBH, "mnPasteRGBH", 2, "Coller (RGB Hexa)", &TTintaroMain::mnPasteClick, nullptr},
        {mnPasteHSL, "mnPasteHSL", 0, "Coller (HSL)", &TTintaroMain::mnPasteClick, nullptr},
        {mnSep2, "mnSep2", 0, nullptr, nullptr, nullptr},
        {mnReplace, "mnReplace", 0, "Remplacer", nullptr, &TTintaroMain::mnReplaceClick},
        {mnDelete, "mnDelete", 0, "Supprimer", nullptr, &TTintaroMain::mnDeleteClick},
        {mnEmpty, "mnEmpty", 0, "Vider la palette", nullptr, &TTintaroMain::mnEmptyClick},
        {mnAddGradient, "mnAddGradient", 0, "Ajouter au mélangeur", nullptr,
         &TTintaroMain::mnAddGradientClick},
        {mnSep3, "mnSep3", 0, nullptr, nullptr, nullptr},
        {mnExport, "mnExport", 0, "Exporter la palette…", nullptr, &TTintaroMain::mnExportClick},
        {mnImport, "mnImport", 0, "Importer une palette…", nullptr, &TTintaroMain::mnImportClick},
    };
    for (const Item& item : items) {
        QAction* action = item.text ? pmPalette->addAction(QString::fromUtf8(item.text))
                                    : pmPalette->addSeparator();
        action->setObjectName(QString::fromLatin1(item.name));
        action->setData(item.tag);
        item.action = action;
        if (item.handler)
            connect(action, &QAction::triggered, this,
                    [this, action, h = item.handler] { (this->*h)(action); });
        else if (item.plain)
            connect(action, &QAction::triggered, this, item.plain);
    }
    for (int n = 1; n <= 9; ++n) {
        ColorButton* slot = Palette[n];
        connect(slot, &ColorButton::menuRequested, this, [this, slot](QPoint at) {
            // The menu takes the pointer: that counts as leaving the slot, so its bubble goes
            // now rather than linger, with values the menu may change, once the menu closes.
            PaletteMouseLeave(slot);
            applyControlStyle(pmPalette);
            pmPalettePopup(slot);
            pmPalette->popup(at);
        });
    }
    // The mixer follows the pointer over the main colour area. The badges' layout covers the
    // area: it must track the pointer too, or Qt drops the moves there instead of passing
    // them on to the area.
    slArea->setMouseTracking(true);
    connect(rMainColor, &ColorArea::mouseMoved, this, &TTintaroMain::rMainColorMouseMove);
    connect(rMainColor, &ColorArea::doubleClicked, this, &TTintaroMain::rMainColorDblClick);
    connect(rMainColor, &ColorArea::entered, this, &TTintaroMain::rMainColorMouseEnter);
    connect(rMainColor, &ColorArea::left, this, &TTintaroMain::rMainColorMouseLeave);
}

void TTintaroMain::pmPalettePopup(ColorButton* Sender) {
    m_menuSlot = Sender->tag();
    const PaletteMenuItems items = PaletteMenuFor(m_state, m_menuSlot, ClipboardHasText());
    mnDelete->setEnabled(items.remove);
    mnReplace->setEnabled(items.replace);
    mnAddGradient->setEnabled(items.addToMixer);
    mnEmpty->setEnabled(items.empty);
    mnExport->setEnabled(items.empty); // an empty palette gives a file that cannot be imported
    for (QAction* paste : {mnPasteRGB, mnPasteRGBH, mnPasteHSL})
        paste->setEnabled(items.paste);
}

void TTintaroMain::mnCopyClick(QAction* Sender) {
    if (m_menuSlot == 0)
        return;
    const int form = formOf(Sender);
    setMessage({});
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        BuildColorText(m_state.palette.colors[std::size_t(m_menuSlot - 1)], isHexForm(form),
                       isRgbForm(form), clipboardOptions())));
}

void TTintaroMain::mnCopyPaletteClick(QAction* Sender) {
    setMessage({});
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        PaletteText(m_state.palette.colors, isHexForm(formOf(Sender)), clipboardOptions())));
}

void TTintaroMain::mnPasteClick(QAction* Sender) {
    if (m_menuSlot == 0)
        return;
    const QString text = ReadClipboardText();
    if (text.isEmpty())
        return;
    const int form = formOf(Sender);
    ApplyColorText(text, isHexForm(form), isRgbForm(form), Palette[m_menuSlot]);
}

void TTintaroMain::mnReplaceClick() {
    showPaletteOutcome(ReplaceSlot(m_state, m_menuSlot));
}

void TTintaroMain::mnDeleteClick() {
    showPaletteOutcome(DeleteSlot(m_state, m_menuSlot));
}

void TTintaroMain::mnEmptyClick() {
    showPaletteOutcome(EmptyPalette(m_state));
}

void TTintaroMain::mnAddGradientClick() {
    if (m_menuSlot != 0)
        SetMixerSlot(m_menuSlot);
}
