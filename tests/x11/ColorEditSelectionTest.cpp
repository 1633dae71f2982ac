// A colour field on a real X server, where the middle button pastes the primary selection: the
// pasted text passes the field's filter and length limit as typed text does.
#include "widgets/ColorEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using tintaro::ColorEdit;

TEST(X11ColorEdit, MiddleClickPastesTheSelectionLikeTypedText) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run through scripts/with-xvfb";
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    const struct {
        const char* filter;
        int maxLength;
        const char* selection;
        const char* want;
    } cases[] = {
        {"0123456789 abcdefABCDEF", 10, "#12 34 56", "12 34 56"},
        {"0123456789 ,", 15, "rgb(255, 128, 100)", "255, 128, 100"},
        {"0123456789 ,", 15, "#xyz", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        QWidget window;
        window.resize(200, 40);
        auto* ed = new ColorEdit(&window);
        ed->setMaxLength(c.maxLength);
        ed->setFilter(QString::fromUtf8(c.filter));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.selection),
                                              QClipboard::Selection);
        QTest::mouseClick(window.windowHandle(), Qt::MiddleButton, {},
                          ed->mapTo(&window, ed->rect().center()));
        EXPECT_EQ(ed->text().toStdString(), std::string(c.want));
        EXPECT_EQ(ed->isEdited(), *c.want != 0);
    }
}
