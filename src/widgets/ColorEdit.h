#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <functional>
#include <optional>

namespace tintaro {

class Glow;

// A one-line field with a character filter and a length limit that hold for typed, pasted
// and program-set text alike. It reports the end of the user's edit (changed()): Enter
// pressed after an edit, or the focus lost after an edit (then after exited(), once it no
// longer has the focus). Not on every keystroke, and never for text the program sets. A
// popup menu opening over it is not leaving it: an edit survives the menu.
// Pasted text (keys, middle click, the standard menu) keeps only the characters that typing
// would enter, then the length limit cuts it as it cuts typed text.
// Its context menu is the form's (customContextMenuRequested) unless the policy is changed.
class ColorEdit final : public QLineEdit {
    Q_OBJECT
public:
    // How the user's edit ended.
    enum class Change {
        Confirmed, // Enter, the field keeping the focus
        Left,      // the focus went elsewhere
    };
    Q_ENUM(Change)

    explicit ColorEdit(QWidget* parent = nullptr);

    // Characters the field accepts; empty accepts every character.
    void setFilter(const QString& allowed);
    QString filter() const { return m_filter; }
    // Sets the text as the program: filtered and cut to the length limit; any edit under way
    // is dropped. Reports nothing.
    void setProgramText(const QString& text);
    // The filter and limit applied to any text.
    QString filtered(const QString& text) const;
    bool isEdited() const { return m_edited; }
    // Counts the current text as the user's, to be confirmed with Enter or on leaving.
    void markEdited() { m_edited = true; }
    Glow* glow() const { return m_glow; }
    // Where pasted text comes from: the clipboard or the selection (the middle button), none
    // when it holds no text; and whether the clipboard holds text. Qt's clipboard unless set;
    // the form sets a reader that never waits long for another program. With a source set,
    // the field's own menu (when its policy is the default one) is built here, in French,
    // since the toolkit's asks Qt's clipboard.
    using PasteSource = std::function<std::optional<QString>(QClipboard::Mode)>;
    void setPasteSource(PasteSource source, std::function<bool()> hasText) {
        m_pasteSource = std::move(source);
        m_canPaste = std::move(hasText);
    }

signals:
    void changed(tintaro::ColorEdit::Change how);
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Inserts the clipboard's text at the cursor, in place of the selection, as if typed.
    void pasteAsTyped(QClipboard::Mode mode);
    // The usual editing menu, its paste asking the paste source.
    QMenu* editMenu();

    QString m_filter;
    PasteSource m_pasteSource;
    std::function<bool()> m_canPaste;
    bool m_edited = false;
    Glow* m_glow;
};

} // namespace tintaro
