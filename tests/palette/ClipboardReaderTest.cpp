// The menus of the fields and of the slots learn what the clipboard holds from the platform's
// clipboard reader (the one that gives up on an owner that does not answer), never from Qt's
// clipboard behind its back.
#include "FormFixture.h"

#include "platform/fake/FakeClipboardReader.h"

#include <QAction>

namespace {

using namespace fixture;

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
        Form f(Saved({Red}, Orange));
        auto reader = std::make_unique<tintaro::FakeClipboardReader>();
        tintaro::FakeClipboardReader& fake = *reader;
        fake.setText(c.readerText);
        f.w->setClipboardReader(std::move(reader));
        if (c.qtPicture)
            setClipboardPicture();
        else
            setClipboardText(QStringLiteral("1 2 3"));

        f.w->pmEditPopup(f.w->edDec);
        EXPECT_EQ(f.w->mnEdPaste->isEnabled(), c.enabled);
        f.w->mnEdPasteClick(); // chosen while the menu showed it enabled, or not
        EXPECT_EQ(f.w->mainColor(), c.pasted ? c.pasted : Orange);
        EXPECT_EQ(f.w->message(), c.pasted ? QString() : incompatible);

        f.w->SetMainColor(Orange, true);
        f.w->pmPalettePopup(f.w->Palette[5]);
        for (QAction* paste : {f.w->mnPasteRGB, f.w->mnPasteRGBH, f.w->mnPasteHSL})
            EXPECT_EQ(paste->isEnabled(), c.enabled) << paste->text().toStdString();
        f.w->mnPasteClick(f.w->mnPasteRGB);
        EXPECT_EQ(f.slot(5), c.pasted ? c.pasted : Black);
        EXPECT_EQ(f.w->message(), c.pasted ? QString() : incompatible);
        EXPECT_EQ(fake.questions(), 4);
    }
}

} // namespace
