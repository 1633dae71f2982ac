#pragma once
// Changes made to a field or a box the way a user makes them: typed keys and clicks, which
// send the controls' user signals (textEdited, clicked), not the program's setters.

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace tintaro::test {

// Replaces the field's text by typing it over the whole selection; an empty text deletes it.
inline void typeText(QLineEdit* field, const QString& text) {
    field->selectAll();
    if (text.isEmpty() && field->hasSelectedText())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// Clicks the box or radio button when it is not already as wanted.
inline void clickTo(QAbstractButton* box, bool checked) {
    if (box->isChecked() != checked)
        box->click();
}

} // namespace tintaro::test
