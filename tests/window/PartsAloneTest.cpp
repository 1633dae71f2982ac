// The colour editor and the panels built alone, each on a layout of its own with no window
// around it: what the user does comes out as the part's signals, and drawing what the part is
// given comes out as nothing.
#include "QStringPrint.h"
#include "UserInput.h"

#include "core/MainColorRules.h"
#include "core/Settings.h"
#include "editor/ColorEditor.h"
#include "panels/Panels.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"
#include "widgets/TrackBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tintaro;

namespace {

// A bare window of the design size with one layout covering it, the way the main window
// gives its parts their place.
struct Host {
    QWidget window;
    ScaledLayout* layout;
    Host() {
        window.resize(588, 468);
        layout = new ScaledLayout(QSizeF(588, 468), &window);
        layout->setGeometry(window.rect());
    }
    void show() {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Every signal of the editor, counted.
std::vector<std::unique_ptr<QSignalSpy>> spyOnAll(ColorEditor& e) {
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const auto add = [&](auto signal) {
        spies.push_back(std::make_unique<QSignalSpy>(&e, signal));
    };
    add(&ColorEditor::sliderMoved);
    add(&ColorEditor::spinStepped);
    add(&ColorEditor::swapClicked);
    add(&ColorEditor::pickClicked);
    add(&ColorEditor::optionsClicked);
    add(&ColorEditor::fieldChanged);
    add(&ColorEditor::fieldExited);
    add(&ColorEditor::fieldMenuRequested);
    add(&ColorEditor::areaMouseMoved);
    add(&ColorEditor::areaDoubleClicked);
    add(&ColorEditor::mixerBadgeDoubleClicked);
    return spies;
}

int reports(const std::vector<std::unique_ptr<QSignalSpy>>& spies) {
    int n = 0;
    for (const auto& spy : spies)
        n += int(spy->count());
    return n;
}

} // namespace

TEST(ColorEditorAlone, DrawingTheMainColourReportsNothingBack) {
    Host h;
    ColorEditor editor(h.layout, &h.window);
    h.show();
    editor.edHex->setFocus(); // the focus on a field, as after typing in it
    const auto spies = spyOnAll(editor);
    MainColorState main;
    ApplyMainColor(main, 0xFF336699u, true);
    editor.showMainColor(ViewMainColor(main), true);
    EXPECT_EQ(editor.edHex->text(), QStringLiteral("33 66 99"));
    EXPECT_EQ(editor.sbGreenSaturation->value(), 0x66);
    EXPECT_TRUE(editor.tbRed->isVisible());
    SwapMainMode(main);
    editor.showMainColor(ViewMainColor(main), false);
    EXPECT_TRUE(editor.tbHue->isVisible());
    EXPECT_FALSE(editor.tbRed->isVisible());
    EXPECT_EQ(editor.sbRedHue->maximum(), 360);
    EXPECT_EQ(editor.lRgbHsl->text(), QStringLiteral("HSL"));
    editor.drawPaletteMarks(3, 5, 0xFF336699u, 0xFF000000u, false);
    EXPECT_EQ(reports(spies), 0);
}

TEST(ColorEditorAlone, SlidersAndSpinBoxesReportTheirPlaceAndValue) {
    Host h;
    ColorEditor editor(h.layout, &h.window);
    h.show();
    MainColorState main;
    ApplyMainColor(main, 0xFF336699u, true);
    editor.showMainColor(ViewMainColor(main), true);
    QSignalSpy moved(&editor, &ColorEditor::sliderMoved);
    QSignalSpy stepped(&editor, &ColorEditor::spinStepped);
    const std::pair<TrackBar*, int> bars[] = {
        {editor.tbRed, 0}, {editor.tbGreen, 1}, {editor.tbBlue, 2}};
    for (auto [bar, index] : bars) {
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
            const double before = bar->value();
            bar->setFocus();
            QTest::keyClick(bar, key);
            ASSERT_FALSE(moved.isEmpty()) << index;
            const QList<QVariant> last = moved.takeLast();
            EXPECT_EQ(last.at(0).toInt(), index);
            // The thumb's place as the slider gives it; the window's rule reads the colour.
            EXPECT_EQ(last.at(1).toDouble(), bar->value());
            EXPECT_NE(bar->value(), before);
        }
    }
    const std::pair<ArrowSpinBox*, int> spins[] = {
        {editor.sbRedHue, 0}, {editor.sbGreenSaturation, 1}, {editor.sbBlueLightness, 2}};
    for (auto [box, index] : spins) {
        const int before = box->value();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        ASSERT_FALSE(stepped.isEmpty()) << index;
        const QList<QVariant> last = stepped.takeLast();
        EXPECT_EQ(last.at(0).toInt(), index);
        EXPECT_EQ(last.at(1).toInt(), before + 1);
    }
}

TEST(PanelsAlone, OptionsEditTheOptionsGivenAndOkSaysWhatIsWrong) {
    Host h;
    ClipboardOptions options;
    bool zoom29 = false;
    int sample = 1;
    std::vector<ColorEdit*> fields; // each text field, handed out as it is made
    Panels panels(h.layout, &h.window, options, zoom29, sample,
                  [&fields](ColorEdit* field) { fields.push_back(field); });
    QObject::connect(&panels, &Panels::zoomChosen, [&zoom29](bool large) { zoom29 = large; });
    QSignalSpy messages(&panels, &Panels::messageShown);
    QSignalSpy zooms(&panels, &Panels::zoomChosen);
    h.show();
    EXPECT_EQ(panels.pnOptions, nullptr); // built when first opened
    panels.cbOptionsClick();
    ASSERT_NE(panels.pnOptions, nullptr);
    EXPECT_TRUE(panels.pnOptions->isVisible());
    EXPECT_EQ(fields.size(), 12u);

    test::typeText(panels.optRGBHeader, QStringLiteral("rgb("));
    test::clickTo(panels.optHSLUnits, true);
    EXPECT_EQ(options.rgb.header, "rgb(");
    EXPECT_TRUE(options.hslUnits);
    panels.optZoom29_25->click();
    panels.optZoom29_25->click(); // already the size: not told again
    EXPECT_EQ(zooms.count(), 1);
    EXPECT_TRUE(zoom29);
    // The sample's size, chosen from the keyboard as from the list; a size set elsewhere (the
    // keys of a session) shows when the panel is drawn.
    QObject::connect(&panels, &Panels::sampleChosen, [&sample](int size) { sample = size; });
    EXPECT_EQ(panels.optSample->currentData().toInt(), 1);
    panels.optSample->setFocus();
    QTest::keyClick(panels.optSample, Qt::Key_Down);
    QTest::keyClick(panels.optSample, Qt::Key_Down);
    EXPECT_EQ(sample, 5);
    EXPECT_EQ(panels.optSample->currentText(), QStringLiteral("5 × 5"));
    sample = 11;
    panels.drawOptions();
    EXPECT_EQ(panels.optSample->currentData().toInt(), 11);
    QTest::keyClick(panels.optSample, Qt::Key_Down); // the last already
    EXPECT_EQ(sample, 11);

    test::typeText(panels.optRGBSep, {});
    EXPECT_EQ(options.rgb.sep, "");
    panels.cbOk->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), QStringLiteral("Options invalides"));
    EXPECT_TRUE(panels.pnOptions->isVisible());
    test::typeText(panels.optRGBSep, QStringLiteral(";"));
    panels.cbOk->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.takeFirst().at(0).toString(), QString());
    EXPECT_FALSE(panels.pnOptions->isVisible());
}
