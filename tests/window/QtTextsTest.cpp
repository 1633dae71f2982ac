// Qt's own words in the window speak French: a colour field's menu, the palette file dialogs.
#include "app/QtTexts.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the visible words alone: the "&" of the mnemonic goes, and so does the shortcut after the
// tab, so "&Copier\tCtrl+C" becomes "Copier".
QStringList Words(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* a : actions)
        if (!a->isSeparator())
            out << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return out;
}

TEST(QtTexts, TheFieldMenuAndTheFileDialogSpeakFrench) {
    std::unique_ptr<QTranslator> french(tintaro::UseFrenchQtTexts(*qApp));
    ASSERT_NE(french, nullptr) << "Qt's French translation not found (qt6-translations-l10n)";

    QLineEdit field(QStringLiteral("AB CD EF"));
    // The menu is made after the translator is installed, because its texts are translated as it
    // is created.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    const QStringList words = Words(menu->actions());
    for (const char* word : {"Copier", "Coller", "Tout sélectionner"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(word))) << words.join(", ").toStdString();

    QFileDialog dialog(nullptr, QStringLiteral("Exporter la palette"));
    // Only Qt's own dialog has its buttons and labels as child widgets; a native one would leave
    // nothing to find below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Saving mode gives the accept button the word for Save instead of Open.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList shown;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        shown << b->text().remove(QLatin1Char('&'));
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        shown << l->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(shown.contains(QStringLiteral("Enregistrer"))) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Annuler"))) << shown.join(", ").toStdString();

    // Takes the translator out while it is still alive, so later tests in this process do not run
    // in French.
    QCoreApplication::removeTranslator(french.get());
}

} // namespace
