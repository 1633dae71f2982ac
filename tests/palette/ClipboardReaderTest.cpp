// The menus of the fields and of the slots learn what the clipboard holds from the platform's
// clipboard reader (the one that gives up on an owner that does not answer), never from Qt's
// clipboard behind its back.
#include "FormData.h"
#include "TestForm.h"

#include "platform/fake/FakeClipboardReader.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"

#include <QAction>

namespace {

using namespace tintaro::test;

TEST(ClipboardReader, TheMenusAndPastesAskTheReader) {
    struct Case {
        const char* what;
        std::optional<QString> readerText; // none: as when the owner does not answer
        bool qtPicture;                    // what Qt's own clipboard holds: a picture, or text
        bool enabled;
        tintaro::TAlphaColor pasted; // 0: nothing pasted, the message says why
    };
    const Case cases[] = {
        {"the owner does not answer", std::nullopt, false, false, 0},
        {"the reader has text", QStringLiteral("0 128 255"), true, true, 0xFF0080FF},
    };
    const QString incompatible = QStringLiteral("Donnée incompatible dans le presse-papier");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f;
        f.writeSettings(Saved({Red}, Orange));
        auto reader = std::make_unique<tintaro::FakeClipboardReader>();
        tintaro::FakeClipboardReader& fake = *reader;
        fake.setText(c.readerText);
        f.setClipboard(std::move(reader));
        f.open();
        if (c.qtPicture)
            setClipboardPicture();
        else
            setClipboardText(QStringLiteral("1 2 3"));

        f->pmEditPopup(f->editor().edDec);
        EXPECT_EQ(f->editor().mnEdPaste->isEnabled(), c.enabled);
        f->mnEdPasteClick(); // chosen while the menu showed it enabled, or not
        EXPECT_EQ(f->mainColor(), c.pasted ? c.pasted : Orange);
        EXPECT_EQ(f->message(), c.pasted ? QString() : incompatible);

        f->SetMainColor(Orange, true);
        f->pmPalettePopup(f->palette().Palette[5]);
        for (QAction* paste :
             {f->palette().mnPasteRGB, f->palette().mnPasteRGBH, f->palette().mnPasteHSL})
            EXPECT_EQ(paste->isEnabled(), c.enabled) << paste->text().toStdString();
        f->mnPasteClick(f->palette().mnPasteRGB);
        EXPECT_EQ(f.slot(5), c.pasted ? c.pasted : Black);
        EXPECT_EQ(f->message(), c.pasted ? QString() : incompatible);
        EXPECT_EQ(fake.questions(), 4);
    }
}

} // namespace
