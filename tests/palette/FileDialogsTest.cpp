// The file dialogs as the user answers them: they open in the folder given, a name saved
// without a suffix gets the palette's, and a cancelled dialog gives nothing.
#include "palette/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using tintaro::AskFileName;
using tintaro::FileUse;

namespace {

// Answers the next file dialog once it shows: what it opened on goes to shownFolder, then
// name is typed and accepted, or the dialog is cancelled when name is null.
void Answer(const QString& name, QString& shownFolder) {
    QTimer::singleShot(0, qApp, [name, &shownFolder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            Answer(name, shownFolder); // not shown yet
            return;
        }
        shownFolder = dialog->directory().absolutePath();
        if (name.isNull()) {
            dialog->reject();
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(name);
        static_cast<QDialog*>(dialog)->accept(); // public as a QDialog
    });
}

QString Ask(FileUse use, const QString& folder, const QString& name, QString& shownFolder) {
    // Qt's dialog keeps its history in the user's settings: here in a folder of the test's.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Answer(name, shownFolder);
    return AskFileName(nullptr, use, QStringLiteral("Exporter la palette"),
                       QStringLiteral("Palettes GIMP (*.gpl)"), folder, QStringLiteral("gpl"));
}

TEST(FileDialogs, SavingOpensInTheFolderAndAddsTheSuffix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {{"couleurs", "couleurs.gpl"},
                 {"couleurs.gpl", "couleurs.gpl"},
                 {"été 2026.txt", "été 2026.txt"}}; // a suffix of the user's own is kept
    for (const Case& c : cases) {
        QString shown;
        EXPECT_EQ(Ask(FileUse::Save, folder, QString::fromUtf8(c.typed), shown),
                  folder + QLatin1Char('/') + QString::fromUtf8(c.saved))
            << c.typed;
        EXPECT_EQ(shown, folder);
    }
    QString shown;
    EXPECT_TRUE(Ask(FileUse::Save, folder, QString(), shown).isNull()) << "cancelled";
}

TEST(FileDialogs, OpeningGivesAnExistingFileAsNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    QFile file(folder + QStringLiteral("/palette"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString shown;
    EXPECT_EQ(Ask(FileUse::Open, folder, QStringLiteral("palette"), shown), file.fileName());
    EXPECT_EQ(shown, folder);
}

} // namespace
