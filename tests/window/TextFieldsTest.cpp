#include "TestForm.h"

#include "widgets/ColorEdit.h"
#include "widgets/Glow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPushButton>

using namespace tintaro;
using namespace tintaro::test;

namespace {
// Replaces the field's text as a user would and confirms it with Enter.
void typeAndEnter(ColorEdit* ed, const QString& text) {
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
}
} // namespace

TEST_F(FormTest, EnterAppliesOrRefusesTheTypedText) {
    struct Case {
        bool hex, rgb;
        const char* typed;
        TAlphaColor want; // the main colour afterwards
        const char* message;
        const char* hexText;
        const char* decText; // the field typed in keeps its text on refusal
    } cases[] = {
        {true, true, "ff8000", 0xFFFF8000u, "", "FF 80 00", "255, 128, 000"},
        {true, true, "f80", 0xFFFF8800u, "", "FF 88 00", "255, 136, 000"},
        {false, true, "12", 0xFF0C0000u, "", "0C 00 00", "012, 000, 000"},
        {false, true, "256", 0xFFABCDEFu, "Nombre trop grand (256)", "AB CD EF", "256"},
        {false, true, " , ", 0xFFABCDEFu, "Pas de nombres", "AB CD EF", " , "},
        {true, true, "1FFF 0 0", 0xFFABCDEFu, "Nombre trop grand ($1FFF)", "1FFF 0 0",
         "171, 205, 239"},
        {false, false, "30° 100% 50%", 0xFFFF8000u, "", "FF 80 00", "030° 100% 050%"},
        {false, false, "0 150 50", 0xFFABCDEFu, "Nombre trop grand (150)", "AB CD EF", "0 150 50"},
    };
    for (const Case& c : cases) {
        QFile::remove(iniPath()); // every case starts on the first-start colour
        TTintaroMain& f = open();
        if (!c.rgb)
            f.editor().cbSwap->click();
        ColorEdit* ed = c.hex ? f.editor().edHex : f.editor().edDec;
        typeAndEnter(ed, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.mainColor(), c.want) << c.typed;
        EXPECT_EQ(f.message(), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(ed->glow()->isError(), *c.message != 0) << c.typed;
        EXPECT_EQ(f.editor().edHex->text(), QString::fromUtf8(c.hexText)) << c.typed;
        if (c.rgb || *c.message) {
            EXPECT_EQ(f.editor().edDec->text(), QString::fromUtf8(c.decText)) << c.typed;
        }
        closeForm();
    }
}

TEST_F(FormTest, LeavingAFieldRestoresIt) {
    TTintaroMain& f = open();
    auto* elsewhere = new QPushButton(&f);
    elsewhere->show();
    // A refused text: leaving the field restores both fields, the glow and the message.
    typeAndEnter(f.editor().edDec, QStringLiteral("256"));
    ASSERT_TRUE(f.editor().edDec->glow()->isError());
    elsewhere->setFocus();
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("171, 205, 239"));
    EXPECT_EQ(f.message(), QString());
    EXPECT_FALSE(f.editor().edDec->glow()->isError());
    // A valid text not confirmed is dropped.
    f.editor().edHex->setFocus();
    f.editor().edHex->selectAll();
    QTest::keyClicks(f.editor().edHex, QStringLiteral("112233"));
    elsewhere->setFocus();
    EXPECT_EQ(f.mainColor(), 0xFFABCDEFu);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("AB CD EF"));
    // Enter on a field not edited since the program wrote it does nothing.
    f.editor().edHex->setFocus();
    f.SetMainColor(0xFF010101u, true);
    QTest::keyClick(f.editor().edHex, Qt::Key_Return);
    EXPECT_EQ(f.mainColor(), 0xFF010101u);
    EXPECT_EQ(f.message(), QString());
}

TEST_F(FormTest, FieldFiltersHoldForTypedAndProgramText) {
    TTintaroMain& f = open();
    typeAndEnter(f.editor().edHex, QStringLiteral("#ff-80;00zz"));
    EXPECT_EQ(f.mainColor(), 0xFFFF8000u); // "#", "-", ";" and "z" never entered the field
    f.editor().edDec->setFocus();
    f.editor().edDec->selectAll();
    QTest::keyClicks(f.editor().edDec, QStringLiteral("1°2%3abc4567890123456789"));
    EXPECT_EQ(f.editor().edDec->text(),
              QStringLiteral("123456789012345")); // no ° or % in RGB; 15 at most
    f.editor().cbSwap->click();
    f.SetMainColor(0xFFFFFFFFu, true);
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("000° 000% 100%"));
}

TEST_F(FormTest, EditMenuCopiesPastesDeletesAndRestores) {
    TTintaroMain& f = open();
    QClipboard* clip = QGuiApplication::clipboard();

    // Copy reads the field's own text, in the format of the field and the mode.
    f.editor().cbSwap->click();
    f.editor().edDec->setText(QStringLiteral("030° 100% 050%"));
    f.pmEditPopup(f.editor().edDec);
    f.editor().mnEdCopy->trigger();
    EXPECT_EQ(clip->text(), QStringLiteral("30,100,50"));
    f.pmEditPopup(f.editor().edHex);
    f.editor().mnEdCopy->trigger();
    EXPECT_EQ(clip->text(), QStringLiteral("#AB CD EF"));

    // Paste makes the clipboard's colour the main colour.
    clip->setText(QStringLiteral("rgb(1, 2, 3)"));
    f.editor().cbSwap->click(); // back to RGB
    f.pmEditPopup(f.editor().edDec);
    EXPECT_TRUE(f.editor().mnEdPaste->isEnabled());
    f.editor().mnEdPaste->trigger();
    EXPECT_EQ(f.mainColor(), 0xFF010203u);

    // With a picture on the clipboard, paste is disabled; if it changes after the menu
    // opened, the paste says so and nothing else happens.
    f.pmEditPopup(f.editor().edDec);
    clip->setImage(QImage(4, 4, QImage::Format_RGB32));
    f.editor().mnEdPaste->trigger();
    EXPECT_EQ(f.message(), QStringLiteral("Donnée incompatible dans le presse-papier"));
    EXPECT_EQ(f.mainColor(), 0xFF010203u);
    f.pmEditPopup(f.editor().edDec);
    EXPECT_FALSE(f.editor().mnEdPaste->isEnabled());

    // Delete: a selection, or the whole text; the colour stays, the message goes.
    f.editor().edDec->setSelection(0, 5);
    f.pmEditPopup(f.editor().edDec);
    f.editor().mnEdDelete->trigger();
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("002, 003"));
    EXPECT_EQ(f.message(), QString());
    f.editor().edDec->deselect();
    f.pmEditPopup(f.editor().edDec);
    f.editor().mnEdDelete->trigger();
    EXPECT_EQ(f.editor().edDec->text(), QString());
    EXPECT_EQ(f.mainColor(), 0xFF010203u);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("01 02 03"));

    // Copy and delete are disabled on an empty field; cancel restores it.
    f.pmEditPopup(f.editor().edDec);
    EXPECT_FALSE(f.editor().mnEdCopy->isEnabled());
    EXPECT_FALSE(f.editor().mnEdDelete->isEnabled());
    EXPECT_TRUE(f.editor().mnEdCancel->isEnabled());
    f.editor().mnEdCancel->trigger();
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("001, 002, 003"));
}
