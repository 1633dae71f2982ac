#include "widgets/ColorEdit.h"

#include "widgets/ControlLook.h"
#include "widgets/Glow.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QValidator>

namespace tintaro {

namespace {
// Refuses any text holding a character outside the field's filter.
class FilterValidator final : public QValidator {
public:
    explicit FilterValidator(const ColorEdit* edit) : QValidator(nullptr), m_edit(edit) {}
    State validate(QString& input, int&) const override {
        return m_edit->filtered(input) == input ? Acceptable : Invalid;
    }

private:
    const ColorEdit* m_edit;
};

// The paste item of the toolkit's standard menu: named in later toolkit versions, known by its
// (translated) text before.
bool isPasteItem(const QAction* item) {
    return item->objectName() == QLatin1String("edit-paste") ||
           item->text().startsWith(QLineEdit::tr("&Paste"));
}
} // namespace

ColorEdit::ColorEdit(QWidget* parent) : QLineEdit(parent), m_glow(new Glow(this)) {
    auto* validator = new FilterValidator(this);
    validator->setParent(this);
    setValidator(validator);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Light grey field with a dark edge and a light inner edge bottom and right; small
    // margins so the colour texts fit the field at every window size.
    setStyleSheet(
        QStringLiteral(
            "QLineEdit { background: %1; color: black; border: 1px solid #555555;"
            " border-right-color: #F8F8F8; border-bottom-color: #F8F8F8; padding: 0px 1px;"
            " selection-background-color: rgba(38, 155, 218, 112); }")
            .arg(QColor::fromRgb(look::WindowFace).name()));
    setTextMargins(0, 0, 0, 0);
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

void ColorEdit::setFilter(const QString& allowed) {
    m_filter = allowed;
    setProgramText(text());
}

QString ColorEdit::filtered(const QString& text) const {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (m_filter.isEmpty() || m_filter.contains(c))
            out.append(c);
    return out.left(maxLength());
}

void ColorEdit::setProgramText(const QString& text) {
    const QString t = filtered(text);
    m_edited = false;
    if (t != this->text())
        setText(t);
}

void ColorEdit::pasteAsTyped(QClipboard::Mode mode) {
    // Typing never enters a control character (tab, line break) nor one outside the filter;
    // the rest goes in as a typed run would, so the limit counts only what is kept.
    const QString pasted = m_pasteSource ? m_pasteSource(mode).value_or(QString())
                                         : QGuiApplication::clipboard()->text(mode);
    QString kept;
    for (const QChar c : pasted)
        if (c.category() != QChar::Other_Control && (m_filter.isEmpty() || m_filter.contains(c)))
            kept.append(c);
    if (!kept.isEmpty())
        insert(kept);
}

void ColorEdit::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_edited) {
        m_edited = false;
        emit changed(Change::Confirmed);
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // Ctrl+Shift+Insert pastes the selection where the system has one, as in other fields.
        const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                               event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteAsTyped(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ColorEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection at the point pressed.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteAsTyped(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void ColorEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The toolkit's own menu, its paste item going through the same rule.
    QPointer<QMenu> menu = m_pasteSource ? editMenu() : createStandardContextMenu();
    if (!menu)
        return;
    for (QAction* item : menu->actions())
        if (isPasteItem(item)) {
            disconnect(item, nullptr, this, nullptr);
            connect(item, &QAction::triggered, this,
                    [this] { pasteAsTyped(QClipboard::Clipboard); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu* ColorEdit::editMenu() {
    auto* menu = new QMenu(this);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    const auto add = [menu](const QString& text, const char* name, QKeySequence::StandardKey key,
                            bool enabled, auto slot) {
        QAction* item = menu->addAction(text, slot);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(key);
        item->setEnabled(enabled);
        return item;
    };
    add(QStringLiteral("Annuler"), "edit-undo", QKeySequence::Undo, editable && isUndoAvailable(),
        [this] { undo(); });
    add(QStringLiteral("Rétablir"), "edit-redo", QKeySequence::Redo, editable && isRedoAvailable(),
        [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("Couper"), "edit-cut", QKeySequence::Cut, editable && selected,
        [this] { cut(); });
    add(QStringLiteral("Copier"), "edit-copy", QKeySequence::Copy, selected, [this] { copy(); });
    add(QStringLiteral("Coller"), "edit-paste", QKeySequence::Paste,
        editable && (!m_canPaste || m_canPaste()), [this] { pasteAsTyped(QClipboard::Clipboard); });
    add(QStringLiteral("Supprimer"), "edit-delete", QKeySequence::Delete, editable && selected,
        [this] { del(); });
    menu->addSeparator();
    add(QStringLiteral("Tout sélectionner"), "select-all", QKeySequence::SelectAll,
        !text().isEmpty(), [this] { selectAll(); });
    return menu;
}

void ColorEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup (a menu) opening while the field keeps the focus: the user has not left it, and
    // the focus comes back to it when the popup closes.
    if (event->reason() == Qt::PopupFocusReason && hasFocus())
        return;
    emit exited();
    if (m_edited) {
        m_edited = false;
        emit changed(Change::Left);
    }
}

} // namespace tintaro
