#include "palette/PaletteRow.h"

#include "core/ColorText.h"
#include "core/Contrast.h"
#include "widgets/AccessibleName.h"
#include "widgets/Callout.h"
#include "widgets/ColorButton.h"
#include "widgets/ControlStyle.h"
#include "widgets/ScaledLayout.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace tintaro {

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

// The bubble's heights in design units: one line ("Vide"), a colour's three lines, and the
// slot's four (its contrast with the main colour below them).
constexpr qreal OneLine = 28, ThreeLines = 50, FourLines = 64;

// The gap between a slot's lower edge and the tip of the bubble hanging below it.
constexpr qreal BelowGap = 2;

// Sets the bubble's text and the height of its body (the pointer on the top side adds its
// length), its top-left corner and width unchanged.
void fillBubble(ScaledLayout* Layout, Callout* Bubble, const std::string& Text, qreal Height) {
    const QRectF at = Layout->designRect(Bubble);
    if (Bubble->pointerSide() == Callout::Side::Top)
        Height += Callout::PointerLength;
    Layout->place(Bubble, QRectF(at.x(), at.y(), at.width(), Height));
    Bubble->setText(QString::fromStdString(Text));
}

} // namespace

PaletteRow::PaletteRow(ScaledLayout* Layout, QWidget* Window, const TintaroState& State,
                       FileAnswer SaveFile, FileAnswer OpenFile)
    : QObject(Window), m_layout(Layout), m_window(Window), m_state(State),
      m_saveFile(std::move(SaveFile)), m_openFile(std::move(OpenFile)) {
    for (int n = 1; n <= 9; ++n) {
        auto* button = new ColorButton(Layout);
        button->setObjectName(QStringLiteral("cbPalette%1").arg(n));
        button->setTag(n);
        Layout->place(button, QRectF(130 + 51 * (n - 1), 27, 38, 38));
        Palette[n] = button;
        connect(button, &ColorButton::entered, this, [this, button] { PaletteMouseEnter(button); });
        connect(button, &ColorButton::left, this, [this, button] { PaletteMouseLeave(button); });
        connect(button, &ColorButton::doubleClicked, this,
                [this, button] { emit slotDoubleClicked(button->tag()); });
        connect(button, &ColorButton::stepRequested, this, [this, n](int Step) {
            Palette[std::size_t(std::clamp(n + Step, 1, 9))]->setFocus(
                Step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        });
        connect(button, &ColorButton::focusChanged, this,
                [this, button](bool Focused) { PaletteFocus(button, Focused); });
    }
    for (int n = 1; n < 9; ++n)
        QWidget::setTabOrder(Palette[n], Palette[n + 1]);

    pmPalette = new QMenu(Window);
    pmPalette->setObjectName(QStringLiteral("pmPalette"));
    struct Item {
        QAction*& action;
        const char* name;
        int tag;
        const char* text;
        void (PaletteRow::*handler)(QAction*);
        void (PaletteRow::*plain)();
    };
    const Item items[] = {
        {mnCopyRGB, "mnCopyRGB", 1, "Copier (RGB)", &PaletteRow::mnCopyClick, nullptr},
        {mnCopyRGBH, "mnCopyRGBH", 2, "Copier (RGB Hexa)", &PaletteRow::mnCopyClick, nullptr},
        {mnCopyHSL, "mnCopyHSL", 0, "Copier (HSL)", &PaletteRow::mnCopyClick, nullptr},
        {mnCopyPalette, "mnCopyPalette", 1, "Copier la palette (RGB)",
         &PaletteRow::mnCopyPaletteClick, nullptr},
        {mnCopyPaletteH, "mnCopyPaletteH", 2, "Copier la palette (RGB Hexa)",
         &PaletteRow::mnCopyPaletteClick, nullptr},
        {mnSep1, "mnSep1", 0, nullptr, nullptr, nullptr},
        {mnPasteRGB, "mnPasteRGB", 1, "Coller (RGB)", nullptr, nullptr},
        {mnPasteRGBH, "mnPasteRGBH", 2, "Coller (RGB Hexa)", nullptr, nullptr},
        {mnPasteHSL, "mnPasteHSL", 0, "Coller (HSL)", nullptr, nullptr},
        {mnSep2, "mnSep2", 0, nullptr, nullptr, nullptr},
        {mnReplace, "mnReplace", 0, "Remplacer", nullptr, nullptr},
        {mnDelete, "mnDelete", 0, "Supprimer", nullptr, nullptr},
        {mnEmpty, "mnEmpty", 0, "Vider la palette", nullptr, nullptr},
        {mnAddGradient, "mnAddGradient", 0, "Ajouter au mélangeur", nullptr, nullptr},
        {mnSep3, "mnSep3", 0, nullptr, nullptr, nullptr},
        {mnExport, "mnExport", 0, "Exporter la palette…", nullptr, &PaletteRow::mnExportClick},
        {mnImport, "mnImport", 0, "Importer une palette…", nullptr, &PaletteRow::mnImportClick},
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
            ApplyControlStyle(pmPalette);
            emit menuRequested(slot);
            pmPalette->popup(at);
        });
    }
}

void PaletteRow::buildBubble() {
    // The info bubble is drawn above everything and never takes the pointer.
    crInfo = new Callout(m_layout);
    crInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    crInfo->hide();
    m_layout->place(crInfo, QRectF(200, 50, 110, 50));
}

void PaletteRow::draw() {
    for (int n = 1; n <= 9; ++n)
        Palette[n]->setColor(m_state.palette.colors[std::size_t(n - 1)]);
    nameSlots();
    // The bubble over a slot follows its colour and the main colour while it shows.
    if (m_infoSlot != 0)
        ShowSlotInfo(m_infoSlot);
}

void PaletteRow::showMenuItems(int Slot, const PaletteMenuItems& items) {
    m_menuSlot = Slot;
    mnDelete->setEnabled(items.remove);
    mnReplace->setEnabled(items.replace);
    mnAddGradient->setEnabled(items.addToMixer);
    mnEmpty->setEnabled(items.empty);
    mnExport->setEnabled(items.empty); // an empty palette gives a file that cannot be imported
    for (QAction* paste : {mnPasteRGB, mnPasteRGBH, mnPasteHSL})
        paste->setEnabled(items.paste);
}

void PaletteRow::mnCopyClick(QAction* Sender) {
    if (m_menuSlot == 0)
        return;
    const int form = formOf(Sender);
    emit messageShown({});
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        BuildColorText(m_state.palette.colors[std::size_t(m_menuSlot - 1)], isHexForm(form),
                       isRgbForm(form), m_state.clipboard)));
}

void PaletteRow::mnCopyPaletteClick(QAction* Sender) {
    emit messageShown({});
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        PaletteText(m_state.palette.colors, isHexForm(formOf(Sender)), m_state.clipboard)));
}

void PaletteRow::showBlend(QPointF At, TAlphaColor Blend) {
    // The bubble's right edge, where its pointer is, stands 2 units left of the mouse and
    // its top 8 units above it.
    crInfo->setPointer(Callout::Side::Right);
    const QRectF bubble = m_layout->designRect(crInfo);
    m_layout->place(crInfo, QRectF(At.x() - 112, At.y() - 8, bubble.width(), bubble.height()));
    ShowColorInfo(Blend);
}

void PaletteRow::showBubble() {
    crInfo->show();
    crInfo->raise();
}

void PaletteRow::hideBubble() {
    crInfo->hide();
}

void PaletteRow::ShowColorInfo(TAlphaColor Color) {
    m_infoSlot = 0;
    fillBubble(m_layout, crInfo, ColorInfoText(Color), Color == EmptyColor ? OneLine : ThreeLines);
}

void PaletteRow::ShowSlotInfo(int Slot) {
    const TAlphaColor color = m_state.palette.colors[std::size_t(Slot - 1)];
    fillBubble(m_layout, crInfo, SlotInfoText(color, m_state.main.color),
               color == EmptyColor ? OneLine : FourLines);
    m_infoSlot = Slot;
}

void PaletteRow::PaletteMouseEnter(ColorButton* Sender) {
    crInfo->setPointer(Callout::Side::Right);
    ShowSlotInfo(Sender->tag());
    const QRectF button = m_layout->designRect(Sender);
    const QRectF at = m_layout->designRect(crInfo);
    m_layout->place(crInfo, QRectF(button.x() - 100, 50, at.width(), at.height()));
    crInfo->show();
    crInfo->raise();
}

void PaletteRow::showBubbleBelow(ColorButton* Sender) {
    // Below the slot, over the main colour area, its pointer up at the slot's centre: beside
    // the slot it would hide the hexadecimal field next to the row, or the slot's own focus
    // ring. It stays within the row's span, so inside the window.
    const QRectF button = m_layout->designRect(Sender);
    const qreal first = m_layout->designRect(Palette[1]).left();
    const qreal last = m_layout->designRect(Palette[9]).right();
    const qreal width = m_layout->designRect(crInfo).width();
    const qreal x =
        std::clamp(button.center().x() - width / 2, first, std::max(first, last - width));
    crInfo->setPointer(Callout::Side::Top, button.center().x() - x);
    ShowSlotInfo(Sender->tag());
    const QRectF at = m_layout->designRect(crInfo);
    m_layout->place(crInfo, QRectF(x, button.bottom() + BelowGap, width, at.height()));
    crInfo->show();
    crInfo->raise();
}

void PaletteRow::PaletteMouseLeave(ColorButton*) {
    m_infoSlot = 0;
    crInfo->hide();
}

void PaletteRow::PaletteFocus(ColorButton* Sender, bool Focused) {
    // The keyboard's way to the bubble: it shows for the focused slot as for the pointed one,
    // though below it, where it stays clear of the slot and of the field Tab reaches next.
    if (Focused)
        showBubbleBelow(Sender);
    else if (m_infoSlot == Sender->tag())
        PaletteMouseLeave(Sender);
}

void PaletteRow::nameSlots() {
    for (int n = 1; n <= 9; ++n) {
        const TAlphaColor c = m_state.palette.colors[std::size_t(n - 1)];
        const QString what =
            c == EmptyColor ? QStringLiteral("vide") : QString::fromStdString(HexText(c));
        SetAccessibleName(Palette[n], QStringLiteral("Emplacement %1, %2").arg(n).arg(what));
        SetAccessibleDescription(Palette[n], SlotDescription(c, m_state.main.color));
    }
}

QString PaletteRow::SlotDescription(TAlphaColor Slot, TAlphaColor Main) {
    if (Slot == EmptyColor)
        return {};
    // The bubble's lines, each said with what it is: the copy forms' names, and what the
    // contrast is measured against.
    const QStringList lines =
        QString::fromStdString(SlotInfoText(Slot, Main)).split(QStringLiteral("\r\n"));
    if (lines.size() != 4)
        return lines.join(QStringLiteral(" ; "));
    return QStringLiteral("RGB Hexa %1 ; RGB %2 ; HSL %3 ; %4 avec la couleur principale")
        .arg(lines[0], lines[1], lines[2], lines[3]);
}

} // namespace tintaro
