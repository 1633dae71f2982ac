// The palette menu's export and import items through the real window, its file dialogs
// answered by the test: the written file, a round trip, imports of palette files into the
// slots with the badge and the mixer following, and every refusal leaving the palette as it was.
#include "FormData.h"
#include "TestForm.h"

#include "core/GimpPalette.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <array>

#include <sys/stat.h>

using namespace tintaro::test;
using tintaro::ColorArea;
using tintaro::TAlphaColor;

namespace {
using Slots = std::array<TAlphaColor, 9>;

// Slot n goes to index n - 1, so the result compares directly with the colors of PaletteState. A
// button that differs is reported without stopping the copy.
Slots slotsOf(const TestForm& f) {
    Slots s;
    for (int n = 1; n <= 9; ++n) {
        s[std::size_t(n - 1)] = f.slot(n);
        // The button shows what the state holds.
        EXPECT_EQ(f->palette().Palette[n]->color(), f.slot(n)) << "slot " << n;
    }
    return s;
}

// A failed ASSERT leaves this helper, not the test that called it. Bytes still in QFile's buffer
// are written when its destructor closes the file on return, before the import reads it.
void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

// A file that cannot be opened reads as an empty array, so a missing export shows up as a content
// mismatch.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the palette menu on slot 1 and triggers Item, the file dialog answering Path.
void choose(TestForm& f, QAction* item, const QString& path) {
    // The answer is set first because the dialog is asked for inside trigger(), and the popup
    // comes before the check because it brings the items' enabled state up to date.
    f.answerFileDialogs(path);
    f->pmPalettePopup(f->palette().Palette[1]);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
}
} // namespace

TEST(PaletteFile, MenuEndsWithExportAndImport) {
    TestForm f(Saved({Red}));
    const QList<QAction*> items = f->palette().pmPalette->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(items[items.size() - 2]->text(), QString::fromUtf8("Exporter la palette…"));
    EXPECT_EQ(items[items.size() - 1]->text(), QString::fromUtf8("Importer une palette…"));
    // A null path answers the dialog as cancelled; the recorded list then shows that both dialogs
    // did open, in this order, with their title and filter.
    choose(f, f->palette().mnExport, {});
    choose(f, f->palette().mnImport, {});
    EXPECT_EQ(f.fileDialogs(), (QStringList{"Save: Exporter la palette | Palettes GIMP (*.gpl)",
                                            "Open: Importer une palette | Palettes GIMP (*.gpl)"}));
    EXPECT_EQ(f.slot(1), Red); // cancelled: nothing happens
}

TEST(PaletteFile, ExportWritesTheFileAndOnlyWhenSomeSlotIsFilled) {
    TestForm f(Saved({Red, Black, 0xFF0A0B0C}));
    // With a message already there, the empty one expected below shows that a successful export
    // clears it; the old content of the file shows likewise that it is replaced, not appended to.
    f->setMessage(QStringLiteral("x"));
    const QString path = QDir(f.folder()).filePath(QStringLiteral("palette.gpl"));
    writeFile(path, "old");
    choose(f, f->palette().mnExport, path);
    // Slot 2 is black, thus empty, and gets no line, so slot 3 follows slot 1 directly. The
    // numbers are padded to three places: 0x0A is written as 10 after one space.
    EXPECT_EQ(readFile(path), QByteArray("GIMP Palette\nName: palette\nColumns: 9\n"
                                         "255   0   0\t#FF 00 00\n"
                                         " 10  11  12\t#0A 0B 0C\n"));
    EXPECT_EQ(f->message(), QString());

    TestForm empty(Saved({}));
    empty->pmPalettePopup(empty->palette().Palette[1]);
    EXPECT_FALSE(empty->palette().mnExport->isEnabled());
    EXPECT_TRUE(empty->palette().mnImport->isEnabled());
}

TEST(PaletteFile, ExportIntoAMissingFolderIsRefused) {
    TestForm f(Saved({Red}));
    const QString path = QDir(f.folder()).filePath(QStringLiteral("nowhere/palette.gpl"));
    choose(f, f->palette().mnExport, path);
    EXPECT_EQ(f->message(), QString::fromUtf8("Palette non enregistrée"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PaletteFile, RoundTripGivesTheSameNineSlots) {
    // 0xFF010000 and 0xFF000001 are one step away from black and must still count as filled.
    const Slots full = {0xFF123456, 0xFFFFFFFF, 0xFF010000, 0xFFABCDEF, 0xFF000001,
                        Orange,     Green,      Blue,       0xFF7F7F7F};
    const Slots gaps = {Black, Red, Black, Black, Green, Black, Black, Black, Blue};
    for (const Slots& saved : {full, gaps}) {
        TestForm from(Saved({saved[0], saved[1], saved[2], saved[3], saved[4], saved[5], saved[6],
                             saved[7], saved[8]}));
        const QString path = QDir(from.folder()).filePath(QStringLiteral("p.gpl"));
        choose(from, from->palette().mnExport, path);

        // The file lies in the first window's folder, so that window stays in scope until the
        // import is done.
        TestForm into(Saved({Red, Green, Blue}, Orange));
        choose(into, into->palette().mnImport, path);
        EXPECT_EQ(into->message(), QString());
        Slots expected;
        // n advances on filled slots alone: gaps has its colours at indexes 1, 4 and 8, and they
        // land at 0, 1 and 2 with black after them.
        std::size_t n = 0;
        expected.fill(Black);
        for (TAlphaColor c : saved)
            if (c != Black)
                expected[n++] = c; // the empty slots close up
        EXPECT_EQ(slotsOf(into), expected);
    }
}

TEST(PaletteFile, ImportFillsTheSlotsAndTheBadgeAndMixerFollow) {
    struct Case {
        const char* what;
        QByteArray text;
        tintaro::Settings saved;
        Slots after;
        int badge;
        int mixer;
        TAlphaColor end; // 0: not checked
    };
    // Slots beyond the file's colours are emptied, not kept. The badge is the slot holding the
    // main colour, 0 when none does, as in the first row, where the main colour is the default of
    // Saved. The mixer keeps its slot number through an import, and its gradient takes the new
    // colour of that slot.
    const Case cases[] = {
        {"as GIMP writes it: the rest of the slots emptied",
         "GIMP Palette\nName: Plage\nColumns: 4\n#\n# Exported from GIMP\n#\n"
         "255 0 0\tRouge\n  0 255   0\tVert\n",
         Saved({Blue, Orange, Blue - 1, Blue - 2}),
         {Red, Green, Black, Black, Black, Black, Black, Black, Black},
         0,
         0,
         0},
        {"the main colour comes in: its badge shows",
         "GIMP Palette\r\n1 2 3\r\n255 128 0\r\n",
         Saved({Red}, Orange),
         {0xFF010203, Orange, Black, Black, Black, Black, Black, Black, Black},
         2,
         0,
         0},
        {"the mixer's slot takes the file's colour: the gradient ends in it",
         "GIMP Palette\n0 0 255 bleu\n255 0 0 rouge\n",
         Saved({Green, Orange}, 0xFF101010, 2),
         {Blue, Red, Black, Black, Black, Black, Black, Black, Black},
         0,
         2,
         Red},
        {"more than nine colours, black skipped: the first nine others",
         [] {
             // The black line takes no slot, so of the 12 colours after it the first nine, 1 0 0
             // to 9 0 0, fill slots 1 to 9 and the last three are dropped.
             QByteArray t = "GIMP Palette\n0 0 0\tNoir\n";
             for (int i = 1; i <= 12; ++i)
                 t += QByteArray::number(i) + " 0 0\n";
             return t;
         }(),
         Saved({}),
         {0xFF010000, 0xFF020000, 0xFF030000, 0xFF040000, 0xFF050000, 0xFF060000, 0xFF070000,
          0xFF080000, 0xFF090000},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        f->setMessage(QStringLiteral("x"));
        const QString path = QDir(f.folder()).filePath(QStringLiteral("in.gpl"));
        writeFile(path, c.text);
        choose(f, f->palette().mnImport, path);
        EXPECT_EQ(f->message(), QString());
        EXPECT_EQ(slotsOf(f), c.after);
        EXPECT_EQ(f->editor().rPaletteNum->number(), c.badge);
        EXPECT_EQ(f->editor().rPaletteNum2->number(), c.mixer);
        EXPECT_EQ(f->editor().rMainColor->fillKind() == ColorArea::FillKind::Gradient,
                  c.mixer != 0);
        if (c.end != 0) {
            EXPECT_EQ(f->editor().rMainColor->gradientEnd(), c.end);
        }
    }
}

TEST(PaletteFile, EveryRefusalLeavesThePaletteAsItWas) {
    struct Case {
        const char* what;
        QByteArray text; // written at the chosen path unless null
        const char* chosen;
        const char* message;
    };
    // This is 20 bytes over the limit: 13 for the first line and 7 after the filler. The filler is
    // a comment line and a valid colour follows, so the size is the one reason to refuse it.
    const QByteArray tooLarge =
        "GIMP Palette\n" + QByteArray(int(tintaro::GimpPaletteMaxBytes), '#') + "\n1 2 3\n";
    const Case cases[] = {
        {"not a GIMP palette", "#FF8000\n", "in.gpl", "Pas une palette GIMP"},
        {"no colour", "GIMP Palette\nName: x\n0 0 0\n", "in.gpl", "Aucune couleur dans la palette"},
        {"a number out of range", "GIMP Palette\n1 2 3\n1 2 256\n", "in.gpl",
         "Nombre hors de 0 à 255 (ligne 3)"},
        {"a malformed line", "GIMP Palette\n1 2 3\nrouge\n", "in.gpl",
         "Ligne incomprise (ligne 3)"},
        {"a missing file", QByteArray(), "missing.gpl", "Fichier illisible"},
        {"a folder", QByteArray(), ".", "Fichier illisible"},
        {"a named pipe nobody writes to: never waited on", QByteArray(), "fifo.gpl",
         "Fichier illisible"},
        {"a file whose reading fails", QByteArray(), "/proc/self/mem", "Fichier illisible"},
        {"a file over a mebibyte", tooLarge, "in.gpl", "Fichier trop grand pour une palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The main colour is in slot 2 and the mixer on slot 1, so both badges start on a number
        // that a partly applied import could change.
        TestForm f(Saved({Red, Green}, Green, 1));
        // filePath joins a relative name to the folder, so "." gives the folder itself, but
        // returns an absolute path as it is: /proc/self/mem can be opened, yet reading from its
        // start fails.
        const QString path = QDir(f.folder()).filePath(QString::fromLatin1(c.chosen));
        if (!c.text.isNull())
            writeFile(path, c.text);
        // Opening a pipe for reading normally blocks until a writer comes, and none does here: an
        // import that waited would hang the test.
        if (QByteArray(c.chosen) == "fifo.gpl") {
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const tintaro::PaletteState before = f->state().palette;
        choose(f, f->palette().mnImport, path);
        EXPECT_EQ(f->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(f->state().palette.colors, before.colors);
        EXPECT_EQ(f->state().palette.mixerSlot, before.mixerSlot);
        EXPECT_EQ(slotsOf(f), before.colors);
        EXPECT_EQ(f->editor().rPaletteNum->number(), 2);
        EXPECT_EQ(f->editor().rPaletteNum2->number(), 1);
    }
}
