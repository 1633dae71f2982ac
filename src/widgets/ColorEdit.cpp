#include "widgets/ColorEdit.h"

#include "widgets/Glow.h"

#include <QKeyEvent>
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
} // namespace

ColorEdit::ColorEdit(QWidget* parent) : QLineEdit(parent), m_glow(new Glow(this)) {
    auto* validator = new FilterValidator(this);
    validator->setParent(this);
    setValidator(validator);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Light grey field with a dark edge and a light inner edge bottom and right; small
    // margins so the colour texts fit the field at every window size.
    setStyleSheet(QStringLiteral(
        "QLineEdit { background: #E0E0E0; color: black; border: 1px solid #555555;"
        " border-right-color: #F8F8F8; border-bottom-color: #F8F8F8; padding: 0px 1px;"
        " selection-background-color: rgba(38, 155, 218, 112); }"));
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
    if (t == this->text())
        return;
    setText(t);
    emit changed();
}

void ColorEdit::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_edited) {
        m_edited = false;
        emit changed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ColorEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit exited();
    if (m_edited) {
        m_edited = false;
        emit changed();
    }
}

} // namespace tintaro
