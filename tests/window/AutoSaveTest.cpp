// The settings are written about a second after each change of the state, whatever made it,
// without waiting for the window to close; a pick session's ticks never write, and what the
// session leaves is written once it has ended.
#include "TestForm.h"
#include "Waits.h"

#include "platform/fake/FakeKeyCapture.h"
#include "widgets/ColorButton.h"
#include "widgets/CornerButton.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <utility>

#include <sys/stat.h>

using namespace tintaro;
using namespace tintaro::test;

namespace {
// The file's identity: a save replaces it with a new file.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Whatever the window's showing changed is written now, with nothing of it left to come: its
// events handled, the change written at once rather than a second later.
void writtenAsShown(TTintaroMain& form) {
    QCoreApplication::processEvents();
    form.saveSettingsNow();
}
} // namespace

TEST_F(FormTest, ChangesAreWrittenSoonButNeverDuringAPick) {
    writeIni("[Colors]\nMain=123456\n");
    QImage desktop(64, 64, QImage::Format_RGB32);
    desktop.fill(QColor(0x33, 0x66, 0x99));
    setDesktop(desktop);
    TTintaroMain& form = open();

    QTest::mouseClick(form.editor().cbSwap, Qt::LeftButton);
    ASSERT_FALSE(form.state().main.isRGB);
    EXPECT_FALSE(readIni().contains("IsRGB=0")) << "written on the change itself";
    EXPECT_TRUE(QTest::qWaitFor([&] { return readIni().contains("IsRGB=0"); }, LimitMs()));

    const ino_t before = inodeOf(iniPath());
    QTest::mouseClick(form.editor().cbPick, Qt::LeftButton);
    ASSERT_TRUE(form.state().pick.running);
    // The main colour taken from the screen; then, as no event tells of a write that does not
    // happen, the session runs on past the writer's one-second delay after that change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.mainColor() == 0xFF336699u; }, LimitMs()));
    QTest::qWait(1500);
    EXPECT_EQ(form.mainColor(), 0xFF336699u);
    EXPECT_EQ(inodeOf(iniPath()), before) << "written during the pick";
    ASSERT_TRUE(keys()->press(KeyCapture::Key::Return));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.state().pick.running; }, LimitMs()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readIni().contains("Main=336699"); }, LimitMs()));
}

// A change chosen in a menu, a window of its own, is written as soon as one made in the window.
TEST_F(FormTest, AChangeFromAMenuIsWrittenSoon) {
    writeIni("[Colors]\nMain=123456\nPalette=112233,\n");
    TTintaroMain& form = open();
    writtenAsShown(form);
    ASSERT_TRUE(readIni().contains("112233"));
    form.pmPalettePopup(form.palette().Palette[1]);
    form.palette().pmPalette->popup(form.palette().Palette[1]->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.palette().pmPalette));
    ASSERT_TRUE(form.palette().mnEmpty->isEnabled());
    QTest::mouseClick(form.palette().pmPalette, Qt::LeftButton, {},
                      form.palette().pmPalette->actionGeometry(form.palette().mnEmpty).center());
    ASSERT_EQ(form.palette().Palette[1]->color(), EmptyColor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !readIni().contains("112233"); }, LimitMs()));
}

// What changes the state without any input in the window (a palette imported through the
// file dialog, a colour set from outside) is written about a second later all the same.
TEST_F(FormTest, ChangesWithoutInputInTheWindowAreWrittenSoon) {
    writeIni("[Colors]\nMain=123456\n");
    const QString first = QDir(folder()).filePath(QStringLiteral("first.gpl"));
    const QString second = QDir(folder()).filePath(QStringLiteral("second.gpl"));
    for (const auto& [path, line] : {std::pair{first, "17 34 51\n"}, {second, "68 85 102\n"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("GIMP Palette\nName: p\n#\n") + line);
    }
    TTintaroMain& form = open();
    writtenAsShown(form);

    // Two imports in a row, each accepted in its dialog: no event reaches the window.
    for (const QString& path : {first, second}) {
        answerFileDialogs(path);
        form.palette().mnImport->trigger();
    }
    ASSERT_EQ(slot(1), 0xFF445566u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return readIni().contains("Palette=445566,"); }, LimitMs()))
        << readIni().constData();

    // A colour handed in from outside the window, the event loop left idle.
    form.SetMainColor(0xFF0A0B0Cu, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return readIni().contains("Main=0A0B0C"); }, LimitMs()))
        << readIni().constData();
}
