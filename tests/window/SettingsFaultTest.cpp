// Settings files that are broken, huge or cannot be written: the window starts on sound
// values, and closing loses nothing that was there.
#include "TestForm.h"
#include "UserInput.h"

#include "core/Settings.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QRadioButton>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

using namespace tintaro;
using namespace tintaro::test;

namespace {
QByteArray randomBytes(int n, quint32 seed) {
    QByteArray bytes(n, '\0');
    QRandomGenerator gen(seed);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}
} // namespace

TEST_F(FormTest, BrokenSettingsFilesStartSoundAndAreRewrittenWhole) {
    const QByteArray all = "[Window]\nLeft=10\nTop=20\nWidth=600\n[Colors]\nMain=112233\nIsRGB=0\n"
                           "Palette=112233,445566,\n[Options]\nRGBSep=;\n";
    struct Case {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"random bytes", randomBytes(64 * 1024, 7)},
        {"10 MB of random bytes", randomBytes(10 * 1024 * 1024, 11)},
        {"2000-character value", "[Colors]\nMain=" + QByteArray(2000, 'A') +
                                     "\n[Options]\nRGBSep=" + QByteArray(2000, ';') + "\n"},
        {"every key missing", "[Window]\n[Colors]\n[Options]\n"},
        {"every key doubled", all + all},
        {"no line ends", "[Window] Left=10 Top=20"},
        {"NUL bytes", QByteArray("[Colors]\nMain=11\0"
                                 "2233\n",
                                 21)},
    };
    for (const Case& c : cases) {
        writeIni(c.file);
        TTintaroMain& form = open();
        const QRect place = form.geometry();
        const TAlphaColor main = form.mainColor();
        EXPECT_GE(place.width(), 320) << c.what;
        EXPECT_EQ(main >> 24, 0xFFu) << c.what;
        closeForm();
        // What was shown is what the rewritten file holds, and it reads back the same.
        const Settings saved = LoadSettingsFile(iniPath().toStdString());
        EXPECT_EQ(saved.mainColor, main) << c.what;
        EXPECT_EQ(saved.width, place.width()) << c.what;
        EXPECT_EQ(saved.left, place.left()) << c.what;
        TTintaroMain& again = open();
        EXPECT_EQ(again.mainColor(), main) << c.what;
        EXPECT_EQ(again.geometry(), place) << c.what;
        closeForm();
        QFile::remove(iniPath());
    }
}

TEST_F(FormTest, SettingsThatCannotBeWrittenBeepAndLeaveTheOldFile) {
    const QByteArray old = "[Colors]\nMain=123456\n";

    // The disk is full: the file may not grow (a file-size limit stands in for it).
    writeIni(old);
    TTintaroMain& form = open();
    form.SetMainColor(0xFF654321u, true);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    closeForm();
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(readIni(), old);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("tintaro.ini")});

    // The folder is gone by the time the window closes.
    TestForm gone;
    gone.open();
    ASSERT_TRUE(QDir(gone.folder()).removeRecursively());
    gone.closeForm();
    EXPECT_EQ(gone.beeps(), 1);
    EXPECT_FALSE(QFile::exists(gone.iniPath()));
}

// A hand-edited option text longer than its field: cut to the field's length from the start,
// in the state, the copies, the field and the file, whether the options panel was opened or
// not. An edit in the panel is in the state at once, copied so and written at close as the
// state holds it.
TEST_F(FormTest, OptionsAreTheStateBeforeAndAfterThePanelOpens) {
    const QByteArray file = "[Options]\nRGBHHeader=abcdefghij\nRGBHSep=--------\nZoom=2\n";
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel);
        writeIni(file);
        TTintaroMain& form = open();
        const auto copyHex = [&] {
            EXPECT_TRUE(form.ApplyColorText(QStringLiteral("AB CD EF"), true, true, nullptr));
            return QGuiApplication::clipboard()->text();
        };
        if (panel)
            form.panels().cbOptionsClick();
        EXPECT_EQ(form.state().clipboard.rgbHex.header, "abcdef");
        EXPECT_EQ(form.state().clipboard.rgbHex.sep, "------");
        EXPECT_TRUE(form.state().zoom29);
        EXPECT_TRUE(form.state().zoom29);
        EXPECT_EQ(copyHex(), QStringLiteral("abcdefAB------CD------EF"));
        if (panel) {
            EXPECT_EQ(form.panels().optRGBHHeader->text(), QStringLiteral("abcdef"));
            EXPECT_EQ(form.panels().optRGBHSep->text(), QStringLiteral("------"));
            EXPECT_TRUE(form.panels().optZoom29_25->isChecked());
            for (ColorEdit* ed : {form.panels().optRGBHeader, form.panels().optRGBHHeader,
                                  form.panels().optPaletteFooter})
                EXPECT_EQ(ed->maxLength(), 6);

            typeText(form.panels().optRGBHSep, QStringLiteral(":"));
            clickTo(form.panels().optRGBHZeros, false);
            clickTo(form.panels().optHSLUnits, true);
            clickTo(form.panels().optZoom15_13, true);
            EXPECT_EQ(form.state().clipboard.rgbHex.sep, ":");
            EXPECT_FALSE(form.state().clipboard.rgbHex.zeros);
            EXPECT_TRUE(form.state().clipboard.hslUnits);
            EXPECT_FALSE(form.state().zoom29);
            EXPECT_FALSE(form.state().zoom29);
            EXPECT_EQ(copyHex(), QStringLiteral("abcdefAB:CD:EF"));
            // What the program writes into a field is no edit of the user's.
            form.panels().optRGBHSep->setText(QStringLiteral("x"));
            EXPECT_EQ(form.state().clipboard.rgbHex.sep, ":");
        }
        closeForm();
        const QByteArray written = readIni();
        EXPECT_TRUE(written.contains("RGBHHeader=abcdef\n"));
        EXPECT_TRUE(written.contains(panel ? "RGBHSep=:\n" : "RGBHSep=------\n"));
        EXPECT_TRUE(written.contains(panel ? "RGBHZeros=0\n" : "RGBHZeros=1\n"));
        EXPECT_TRUE(written.contains(panel ? "Zoom=1\n" : "Zoom=2\n"));
    }
}
