// The palette row built alone on a state of the test's own: it draws the slots it is given,
// and a palette file read or refused comes out as its signals, the state left to the window.
#include "QStringPrint.h"

#include "core/GimpPalette.h"
#include "core/TintaroState.h"
#include "palette/PaletteRow.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tintaro;

namespace {

// Builds a PaletteRow in a bare window, without the main form, and tests drawing, import and
// export through its signals. The row works on the state held here, so a test changes that state
// after construction and the row sees it at the next draw or export. Both file dialogs are
// replaced by one function that records the title and returns the prepared answer. That function
// captures this object's address, so a RowAlone must stay where it was built.
struct RowAlone {
    QTemporaryDir dir;
    QWidget window;
    TintaroState state;
    // Read when the dialog is called, so it must be set before the trigger; empty means the user
    // cancelled.
    QString answer; // what the file dialogs answer
    QStringList asked;
    PaletteRow* row;
    RowAlone() {
        window.resize(588, 468);
        auto* layout = new ScaledLayout(QSizeF(588, 468), &window);
        const auto dialog = [this](const QString& title, const QString&) {
            asked << title;
            return answer;
        };
        row = new PaletteRow(layout, &window, state, dialog, dialog);
        row->buildBubble();
    }
    QString file(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

} // namespace

// State colours count from 0 and slots from 1, so colors[4] shows in Palette[5]. An untouched
// entry draws as EmptyColor and is announced as "vide".
TEST(PaletteRowAlone, DrawsTheSlotsOfTheStateItIsGiven) {
    RowAlone r;
    r.state.palette.colors[0] = 0xFFFF0000u;
    r.state.palette.colors[4] = 0xFF123456u;
    r.row->draw();
    EXPECT_EQ(r.row->Palette[1]->color(), 0xFFFF0000u);
    EXPECT_EQ(r.row->Palette[5]->color(), 0xFF123456u);
    EXPECT_EQ(r.row->Palette[2]->color(), EmptyColor);
    EXPECT_EQ(r.row->Palette[5]->accessibleName(), QStringLiteral("Emplacement 5, 12 34 56"));
    EXPECT_EQ(r.row->Palette[2]->accessibleName(), QStringLiteral("Emplacement 2, vide"));
}

TEST(PaletteRowAlone, AFileReadOrRefusedIsReportedAndTheStateLeftAlone) {
    RowAlone r;
    QSignalSpy read(r.row, &PaletteRow::paletteRead);
    QSignalSpy messages(r.row, &PaletteRow::messageShown);
    const TintaroState before = r.state;

    r.answer = r.file("two.gpl", "GIMP Palette\n255 0 0 Rouge\n0 0 255\n");
    r.row->mnImport->trigger();
    // Has to stop the test on failure, since takeFirst needs an entry. Taking it also empties the
    // spy, so later checks see only new signals.
    ASSERT_EQ(read.count(), 1);
    EXPECT_EQ(read.takeFirst().at(0).value<std::vector<TAlphaColor>>(),
              (std::vector<TAlphaColor>{0xFFFF0000u, 0xFF0000FFu}));
    EXPECT_TRUE(messages.isEmpty());

    r.answer = r.file("bad.gpl", "not a palette\n");
    r.row->mnImport->trigger();
    EXPECT_TRUE(read.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_FALSE(messages.takeFirst().at(0).toString().isEmpty());

    r.answer.clear(); // cancelled: nothing at all
    r.row->mnImport->trigger();
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // Three titles for three triggers: the cancelled import did open its dialog.
    EXPECT_EQ(r.asked, QStringList(3, QStringLiteral("Importer une palette")));
    // Importing only reports the colours; even the valid file must not have touched the state.
    EXPECT_EQ(r.state.palette.colors, before.palette.colors);
}

// Exports to a file and reads it back with ReadGimpPalette, so the colours are compared rather
// than the exact text.
TEST(PaletteRowAlone, ExportWritesThePaletteOfTheState) {
    RowAlone r;
    r.state.palette.colors[0] = 0xFF00FF00u;
    r.state.palette.colors[2] = 0xFF804020u;
    QSignalSpy messages(r.row, &PaletteRow::messageShown);
    r.answer = r.dir.filePath(QStringLiteral("out.gpl"));
    r.row->mnExport->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), QString()); // written: the line is cleared
    QFile f(r.answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The view points into text, which must therefore outlive the call.
    const GimpPaletteRead back = ReadGimpPalette(std::string_view(text.constData(), text.size()));
    EXPECT_EQ(back.refusal, "");
    // Slots 1 and 3 were filled and two colours come back: the empty slot between them is not
    // written, so positions are not kept.
    EXPECT_EQ(back.colors, (std::vector<TAlphaColor>{0xFF00FF00u, 0xFF804020u}));
}
