// The window as a screen reader sees it: every control named in French with its role, the
// sliders and spin boxes holding the main colour's values, the slots named by their colour,
// and the changes of the main colour announced.
#include "FormData.h"
#include "TestForm.h"
#include "UserInput.h"
#include "support/AccessibleEvents.h"

#include "widgets/ArrowSpinBox.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/Shape.h"
#include "widgets/SizeGrip.h"
#include "widgets/TitleBarButton.h"
#include "widgets/TrackBar.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <vector>

using namespace tintaro;
using namespace tintaro::test;

namespace {

class AccessibleForm : public FormTest {
protected:
    void SetUp() override { ASSERT_TRUE(AccessibleEvents::available()); }

private:
    AccessibleEvents m_events;
};

QAccessibleInterface* Iface(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// Every interface under root that is shown, depth first.
void Walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        if (!c || c->state().invisible)
            continue;
        out.push_back(c);
        Walk(c, out);
    }
}

double Value(QObject* o) {
    return Iface(o)->valueInterface()->currentValue().toDouble();
}

// The shown controls a user acts on; each must have a name.
int CountNamedControls(TTintaroMain& f) {
    std::vector<QAccessibleInterface*> shown;
    Walk(Iface(&f), shown);
    int controls = 0;
    for (QAccessibleInterface* i : shown) {
        switch (i->role()) {
        case QAccessible::Button:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::EditableText:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
            ++controls;
            EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty())
                << "role " << i->role() << " object "
                << (i->object() ? i->object()->metaObject()->className() : "(arrow)");
            break;
        default:
            break;
        }
    }
    return controls;
}

TEST_F(AccessibleForm, EveryControlHasAFrenchNameAndItsRole) {
    TTintaroMain& f = open();
    // 3 title-bar buttons, 3 corner buttons, 9 slots, 3 sliders, 3 spin boxes and their 6
    // arrows, 2 fields, the size grip.
    EXPECT_EQ(CountNamedControls(f), 30);

    struct Expected {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    const Expected expected[] = {
        {&f, QAccessible::Window, "Tintaro"}, // a window, announced as one when it activates
        {f.editor().tbRed, QAccessible::Slider, "Rouge"},
        {f.editor().tbGreen, QAccessible::Slider, "Vert"},
        {f.editor().tbBlue, QAccessible::Slider, "Bleu"},
        {f.editor().sbRedHue, QAccessible::SpinBox, "Rouge"},
        {f.editor().sbBlueLightness, QAccessible::SpinBox, "Bleu"},
        {f.editor().edHex, QAccessible::EditableText, "Couleur en RGB Hexa"},
        {f.editor().edDec, QAccessible::EditableText, "Couleur en RGB"},
        {f.titleBar().rClose, QAccessible::Button, "Fermer"},
        {f.titleBar().rMinimize, QAccessible::Button, "Réduire"},
        {f.titleBar().rAbout, QAccessible::Button, "À propos de Tintaro"},
        {f.editor().cbPick, QAccessible::CheckBox, "Prendre une couleur à l'écran"},
        {f.editor().cbOptions, QAccessible::Button, "Options"},
        {f.editor().cbSwap, QAccessible::Button, "Passer en HSL"},
        {f.palette().Palette[1], QAccessible::Button, "Emplacement 1, vide"},
        // A grip has no role over AT-SPI ("unknown"): a button that resizes the window.
        {f.sizeGrip, QAccessible::Button, "Redimensionner la fenêtre"},
    };
    for (const Expected& e : expected) {
        QAccessibleInterface* i = Iface(e.control);
        ASSERT_NE(i, nullptr) << e.name;
        EXPECT_EQ(i->role(), e.role) << e.name;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(e.name));
    }
    ASSERT_EQ(Iface(f.editor().sbRedHue)->childCount(), 2);
    EXPECT_EQ(Iface(f.editor().sbRedHue)->child(0)->role(), QAccessible::Button);

    // The options panel: twelve fields, five boxes, two sizes and its button besides.
    f.editor().cbOptions->click();
    ASSERT_TRUE(f.panels().pnOptions && f.panels().pnOptions->isVisible());
    EXPECT_EQ(CountNamedControls(f), 30 + 12 + 5 + 2 + 1);
    EXPECT_EQ(Iface(f.panels().optRGBHSep)->text(QAccessible::Name),
              QStringLiteral("Séparateurs RGB Hexa"));
}

TEST_F(AccessibleForm, SlidersFollowTheMainColourAndAnnounceIt) {
    TTintaroMain& f = open();
    typeText(f.editor().edHex, QStringLiteral("12 34 56"));
    QTest::keyClick(f.editor().edHex, Qt::Key_Return);
    ASSERT_EQ(f.mainColor(), 0xFF123456u);
    AccessibleEvents::clear();
    typeText(f.editor().edHex, QStringLiteral("AB CD EF"));
    QTest::keyClick(f.editor().edHex, Qt::Key_Return);
    ASSERT_EQ(f.mainColor(), 0xFFABCDEFu);

    QAccessibleInterface* red = Iface(f.editor().tbRed);
    EXPECT_EQ(red->valueInterface()->currentValue().toDouble(), 171.0);
    EXPECT_EQ(red->valueInterface()->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(red->valueInterface()->maximumValue().toDouble(), 255.0);
    EXPECT_EQ(red->text(QAccessible::Value), QStringLiteral("171"));
    EXPECT_EQ(Value(f.editor().tbGreen), 205.0);
    EXPECT_EQ(Value(f.editor().tbBlue), 239.0);
    EXPECT_EQ(Value(f.editor().sbRedHue), 171.0);

    // Announced once each, with the new value.
    for (auto [control, value] : {std::pair<QObject*, double>{f.editor().tbRed, 171},
                                  {f.editor().tbBlue, 239},
                                  {f.editor().sbRedHue, 171},
                                  {f.editor().sbBlueLightness, 239}}) {
        EXPECT_EQ(AccessibleEvents::valuesOf(control), std::vector<double>{value})
            << control->metaObject()->className();
    }

    // The same colour again announces nothing.
    AccessibleEvents::clear();
    typeText(f.editor().edHex, QStringLiteral("ABCDEF"));
    QTest::keyClick(f.editor().edHex, Qt::Key_Return);
    EXPECT_TRUE(AccessibleEvents::valuesOf(f.editor().tbRed).empty());

    // In HSL the sliders and spin boxes are the hue (degrees), saturation and lightness.
    f.editor().cbSwap->click();
    QAccessibleInterface* hue = Iface(f.editor().tbHue);
    EXPECT_EQ(hue->text(QAccessible::Name), QStringLiteral("Teinte"));
    EXPECT_EQ(hue->valueInterface()->maximumValue().toDouble(), 360.0);
    EXPECT_EQ(hue->valueInterface()->currentValue().toDouble(), f.editor().tbHue->value());
    EXPECT_EQ(hue->text(QAccessible::Value),
              QLocale(QLocale::French).toString(f.editor().tbHue->value(), 'g', 12) +
                  QStringLiteral(" degrés"));
    EXPECT_EQ(Iface(f.editor().sbRedHue)->text(QAccessible::Name), QStringLiteral("Teinte"));
    EXPECT_EQ(Iface(f.editor().sbBlueLightness)->text(QAccessible::Name),
              QStringLiteral("Luminosité"));
    EXPECT_EQ(Iface(f.editor().edDec)->text(QAccessible::Name), QStringLiteral("Couleur en HSL"));
    EXPECT_EQ(Iface(f.editor().cbSwap)->text(QAccessible::Name), QStringLiteral("Passer en RGB"));
}

TEST_F(AccessibleForm, SlotsAreNamedByTheirColour) {
    writeSettings(Saved({0xFFABCDEF, 0xFF102030}));
    TTintaroMain& f = open();
    EXPECT_EQ(Iface(f.palette().Palette[1])->text(QAccessible::Name),
              QStringLiteral("Emplacement 1, AB CD EF"));
    EXPECT_EQ(Iface(f.palette().Palette[2])->text(QAccessible::Name),
              QStringLiteral("Emplacement 2, 10 20 30"));
    EXPECT_EQ(Iface(f.palette().Palette[3])->text(QAccessible::Name),
              QStringLiteral("Emplacement 3, vide"));

    f.AddToPalette(0xFF0A0B0C);
    EXPECT_EQ(Iface(f.palette().Palette[3])->text(QAccessible::Name),
              QStringLiteral("Emplacement 3, 0A 0B 0C"));
    f.mnEmptyClick();
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(Iface(f.palette().Palette[n])->text(QAccessible::Name),
                  QStringLiteral("Emplacement %1, vide").arg(n));
}

// What the bubble says of a filled slot, its contrast with the main colour included, a screen
// reader says as the slot's description, and it follows both colours.
TEST_F(AccessibleForm, FilledSlotsDescribeTheirValuesAndContrast) {
    writeSettings(Saved({0xFFFFFFFF, 0xFF767676}, Black));
    TTintaroMain& f = open();
    const auto description = [&f](int n) {
        return Iface(f.palette().Palette[std::size_t(n)])->text(QAccessible::Description);
    };
    // White against black: 21:1. The grey 767676 is the lightest that keeps 4,5:1 with white.
    EXPECT_EQ(description(1), QStringLiteral("RGB Hexa FF FF FF ; RGB 255, 255, 255 ; "
                                             "HSL 0° 0% 100% ; Contraste 21,0:1 AAA avec la "
                                             "couleur principale"));
    EXPECT_TRUE(description(2).startsWith(QStringLiteral("RGB Hexa 76 76 76 ; RGB 118, 118, 118")))
        << description(2).toStdString();
    EXPECT_TRUE(description(3).isEmpty()) << "an empty slot: its name says so";

    // The main colour changes: every filled slot's contrast with it follows.
    f.SetMainColor(0xFFFFFFFF, true);
    EXPECT_TRUE(
        description(1).endsWith(QStringLiteral("Contraste 1,0:1 avec la couleur principale")))
        << description(1).toStdString();
    EXPECT_TRUE(
        description(2).endsWith(QStringLiteral("Contraste 4,5:1 AA avec la couleur principale")))
        << description(2).toStdString();
    // The slot's colour changes.
    f.mnEmptyClick();
    EXPECT_TRUE(description(1).isEmpty());
}

// The title bar's logo only decorates: it is nowhere in the tree, not even where it stands.
// The message line keeps its name, empty or not, and tells its text as its description.
TEST_F(AccessibleForm, LogoIsLeftOutAndTheMessageLineIsNamed) {
    TTintaroMain& f = open();
    QLabel* logo = f.titleBar().rLogo;
    QLabel* line = f.titleBar().lMessage;
    std::vector<QAccessibleInterface*> shown;
    Walk(Iface(&f), shown);
    const auto inTree = [&shown](const QObject* o) {
        return std::any_of(shown.begin(), shown.end(),
                           [o](QAccessibleInterface* i) { return i->object() == o; });
    };
    ASSERT_TRUE(logo->isVisible());
    EXPECT_FALSE(inTree(logo));
    QAccessibleInterface* layout = Iface(logo->parentWidget());
    const QPoint logoCentre = logo->mapToGlobal(logo->rect().center());
    QAccessibleInterface* there = layout->childAt(logoCentre.x(), logoCentre.y());
    EXPECT_TRUE(!there || there->object() != logo);
    // The logo's neighbours are all still there, each once.
    EXPECT_TRUE(inTree(f.titleBar().lCaption));
    EXPECT_TRUE(inTree(f.titleBar().rClose));
    for (int i = 0; i < layout->childCount(); ++i)
        EXPECT_EQ(layout->indexOfChild(layout->child(i)), i);

    ASSERT_TRUE(inTree(line));
    QAccessibleInterface* message = Iface(line);
    EXPECT_EQ(message->role(), QAccessible::StaticText);
    const QString said = QStringLiteral("Couleur noire pas affectable à la palette");
    for (const QString& text : {QString(), said, QString()}) {
        f.setMessage(text);
        EXPECT_EQ(message->text(QAccessible::Name), QStringLiteral("Message"));
        EXPECT_EQ(message->text(QAccessible::Description), text);
        EXPECT_EQ(line->text(), text);
    }
}

// The pick legend's symbols are told in words; the grip says what dragging it does.
TEST_F(AccessibleForm, LegendAndGripAreToldInWords) {
    TTintaroMain& f = open();
    QAccessibleInterface* legend = Iface(f.pickView().lHelp);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->text(QAccessible::Name), QStringLiteral("Touches de la prise de couleur"));
    const QString said = legend->text(QAccessible::Description);
    for (const char* words : {"² (la touche à gauche du 1) ajoute la couleur à la palette",
                              "Retour arrière termine en gardant la couleur et l'ajoute",
                              "Tabulation retient la couleur", "Entrée termine en gardant",
                              "Espace fige ou libère la zone", "Échap termine et revient"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(words))) << words;
    EXPECT_TRUE(f.pickView().lHelp->text().startsWith(QStringLiteral("\u00B2     palette")))
        << "the legend on screen stays as it is";
    EXPECT_FALSE(Iface(f.sizeGrip)->text(QAccessible::Description).isEmpty());
}

} // namespace
