// The two colour text fields: Enter applies a typed colour, leaving the field restores it,
// and their menu copies, pastes, deletes and restores.
#include "window/TintaroMain.h"

#include "core/ColorReader.h"
#include "core/ColorText.h"
#include "core/PaletteRules.h"
#include "editor/ColorEditor.h"
#include "platform/ClipboardReader.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace tintaro;

void TTintaroMain::edChange(ColorEdit* Sender, bool Entered) {
    if (Entered) {
        // Which field sent the text decides how it is read: as hexadecimal from edHex, otherwise
        // by the current RGB or HSL mode. The field is also the target, so a colour that reads
        // well becomes the main colour.
        const bool ok =
            ApplyColorText(Sender->text(), Sender == m_editor->edHex, m_state.main.isRGB, Sender);
        SetErrorGlow(Sender, !ok);
    } else {
        RefreshFromMainColor();
    }
}

void TTintaroMain::pmEditPopup(ColorEdit* Sender) {
    // The menu items' signals do not say which field they are for, so their handlers take it from
    // here and do nothing while it is null.
    m_editMenuField = Sender;
    m_editor->prepareMenu(Sender, ClipboardHasText());
}

void TTintaroMain::mnEdCopyClick() {
    if (!m_editMenuField)
        return;
    // With no target the colour goes to the clipboard. Text that gives no colour leaves the
    // clipboard as it was.
    ApplyColorText(m_editMenuField->text(), m_editMenuField == m_editor->edHex, m_state.main.isRGB,
                   nullptr);
}

void TTintaroMain::mnEdPasteClick() {
    if (!m_editMenuField)
        return;
    const QString T = ReadClipboardText();
    // Empty also when the read failed and its message was just set; going on could replace that
    // message.
    if (!T.isEmpty())
        ApplyColorText(T, m_editMenuField == m_editor->edHex, m_state.main.isRGB, m_editMenuField);
}

void TTintaroMain::mnEdDeleteClick() {
    ColorEdit* F = m_editMenuField;
    if (!F)
        return;
    setMessage({});
    m_editor->deleteInField(F);
}

QString TTintaroMain::ReadClipboardText() {
    if (const std::optional<QString> text = clipboardReader().text())
        return *text;
    setMessage(QStringLiteral("Donnée incompatible dans le presse-papier"));
    return {};
}

bool TTintaroMain::ApplyColorText(const QString& Text, bool IsHex, bool IsRGB_, QObject* Target) {
    const ReadOutcome read = ReadColorText(Text.toStdString(), IsHex, IsRGB_);
    if (read.change == MessageChange::Show)
        setMessage(QString::fromStdString(read.message));
    else if (read.change == MessageChange::Clear)
        setMessage({});
    // The message is already updated here, so a failed reading can still say why.
    if (!read.color)
        return false;
    const TAlphaColor Value = *read.color;
    if (!Target) {
        setMessage({});
        // Hexadecimal is built as RGB even in HSL mode: IsRGB_ false with IsHex true passes true.
        QGuiApplication::clipboard()->setText(QString::fromStdString(
            BuildColorText(Value, IsHex, IsRGB_ || IsHex, m_state.clipboard)));
        return true;
    }
    if (qobject_cast<ColorEdit*>(Target)) {
        SetMainColor(Value, true);
        return true;
    }
    const auto* slot = qobject_cast<ColorButton*>(Target);
    if (!slot)
        return false;
    const PaletteOutcome outcome = ApplyColorToSlot(m_state, slot->tag(), Value);
    showPaletteOutcome(outcome);
    // A refused change still has its outcome shown, but returns false.
    return outcome.applied;
}
