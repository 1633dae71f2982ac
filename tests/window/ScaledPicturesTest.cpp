// The corner buttons' pictures and the options' check-box and radio indicators grow and
// shrink with the window, as the texts do.
#include "TestForm.h"

#include "../widgets/PaintedWidgetProbe.h"
#include "widgets/CornerButton.h"

#include <QCheckBox>
#include <QRadioButton>

using tintaro::test::FormTest;

namespace {

// The box around the pixels where two pictures of the same size differ.
QRect difference(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!probe::near(a.pixel(x, y), b.pixel(x, y), 24))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box around the pixels of the checked mark's blue.
QRect blue(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (probe::near(image.pixel(x, y), 0xFF388FFF, 40))
                box |= QRect(x, y, 1, 1);
    return box;
}

struct Measured {
    double picture[2]; // cbPick, cbOptions: the picture's width over the button's
    double box, round; // checked indicators' height over their widget's
};

} // namespace

TEST_F(FormTest, PicturesAndIndicatorsFollowTheWindowsSize) {
    std::vector<Measured> seen;
    for (const int width : {320, 480, 1100}) {
        SCOPED_TRACE(width);
        writeIni(QStringLiteral("[Window]\nWidth=%1\nLeft=100\nTop=100\n").arg(width).toUtf8());
        TTintaroMain& f = open();
        ASSERT_EQ(f.width(), width);
        Measured m{};
        int i = 0;
        for (CornerButton* b : {f.editor().cbPick, f.editor().cbOptions}) {
            const QImage with = probe::render(*b);
            const QIcon icon = b->icon();
            b->setIcon(QIcon());
            const QImage without = probe::render(*b);
            b->setIcon(icon);
            const QRect picture = difference(with, without);
            ASSERT_FALSE(picture.isEmpty());
            // Centred in the button.
            EXPECT_NEAR(picture.center().x(), b->width() / 2.0, 1.5 + b->width() * 0.05);
            EXPECT_NEAR(picture.center().y(), b->height() / 2.0, 1.5 + b->height() * 0.05);
            m.picture[i++] = double(picture.width()) / b->width();
        }

        f.panels().cbOptionsClick();
        QApplication::processEvents();
        f.panels().optRGBZeros->setChecked(true);
        f.panels().optZoom15_13->setChecked(true);
        const QRect box = blue(probe::render(*f.panels().optRGBZeros));
        const QRect round = blue(probe::render(*f.panels().optZoom15_13));
        ASSERT_FALSE(box.isEmpty());
        ASSERT_FALSE(round.isEmpty());
        m.box = double(box.height()) / f.panels().optRGBZeros->height();
        m.round = double(round.height()) / f.panels().optZoom15_13->height();
        EXPECT_LE(box.height(), f.panels().optRGBZeros->height()) << "indicator cut";
        EXPECT_LE(round.height(), f.panels().optZoom15_13->height()) << "indicator cut";
        seen.push_back(m);
        closeForm();
    }
    // The same share of its control at every size, within a pixel's rounding at the smallest.
    for (size_t s = 1; s < seen.size(); ++s) {
        SCOPED_TRACE(s);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(seen[s].picture[i], seen[0].picture[i], 0.1) << "picture " << i;
            EXPECT_GT(seen[s].picture[i], 0.4) << "picture " << i << " lost in its button";
        }
        EXPECT_NEAR(seen[s].box, seen[0].box, 0.15);
        EXPECT_NEAR(seen[s].round, seen[0].round, 0.15);
    }
}
