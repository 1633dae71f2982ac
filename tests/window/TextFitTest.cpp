// Every text of the window fits its box at the smallest, the default and a large window, in
// both modes, with no panel and with each panel open: measured with the fonts installed here.
#include "TestForm.h"

#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <sstream>

using namespace tintaro;
using namespace tintaro::test;

namespace {

// Gives the widget's class and, where one is set, its object name. The failure is raised inside
// report, whose source line is the same for every widget, so this text is what tells them apart.
std::string describe(const QWidget* w) {
    std::ostringstream out;
    out << w->metaObject()->className();
    if (!w->objectName().isEmpty())
        out << " " << w->objectName().toStdString();
    return out.str();
}

std::string show(const QRect& r) {
    std::ostringstream out;
    out << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ")";
    return out.str();
}

// Adds a failure without stopping the test, so one run lists every text that does not fit.
void report(const QWidget* w, const QString& text, QSize needed, QRect box) {
    ADD_FAILURE() << describe(w) << " \"" << text.toStdString() << "\" needs " << needed.width()
                  << " x " << needed.height() << ", has " << show(box);
}

// A text in Font laid out in Box with Alignment shows whole: its lines are no wider than
// the box, and the ink of a single line, placed as Qt places it, stays within the box's
// height (a line box taller than the glyphs may overhang); several lines need their full
// height.
void expectFits(const QWidget* w, const QString& text, const QFont& font, QRect box,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false) {
    const QFontMetrics fm(font);
    const int flags = int(alignment) | (wrap ? int(Qt::TextWordWrap) : 0);
    // The rectangle the text would need, which may be larger than the box: a word too long to wrap
    // makes it wider, too many lines make it higher.
    const QRect laid = fm.boundingRect(box, flags, text);
    if (wrap || text.contains(QLatin1Char('\n'))) {
        if (laid.width() > box.width() || laid.height() > box.height())
            report(w, text, laid.size(), box);
        return;
    }
    int lineTop = box.top() + (box.height() - fm.height()) / 2;
    if (alignment & Qt::AlignTop)
        lineTop = box.top();
    else if (alignment & Qt::AlignBottom)
        lineTop = box.bottom() + 1 - fm.height();
    // tightBoundingRect measures from the baseline, with negative y above it, so the ink is moved
    // down by the line's top plus the ascent. With the line at 8 and an ascent of 13 the baseline
    // is 21; capitals 9 high then cover 12 to 20, inside a box covering 10 to 21.
    const QRect ink = fm.tightBoundingRect(text).translated(0, lineTop + fm.ascent());
    // The width is judged by the advance, which includes the space around the glyphs, not by the
    // ink alone.
    const int advance = fm.horizontalAdvance(text);
    if (advance > box.width() || ink.top() < box.top() || ink.bottom() > box.bottom())
        report(w, text, QSize(advance, ink.height()), box);
}

// Measures against the label's contents less its margin on all four sides, with the label's own
// alignment and wrapping. An empty label passes, so a caller that expects a text has to make sure
// it is there.
void checkLabel(const QLabel* l) {
    if (l->text().isEmpty())
        return;
    const QRect box =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    expectFits(l, l->text(), l->font(), box, l->alignment(), l->wordWrap());
}

void checkEdit(const QLineEdit* ed) {
    QStyleOptionFrame opt;
    opt.initFrom(ed);
    // The style insets the contents by this line width; a field without a frame loses nothing to
    // it.
    opt.lineWidth = ed->hasFrame() ? ed->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // The field's own text area, less its text margins and the two pixels a line edit
    // always keeps on each side.
    const QMargins m = ed->textMargins();
    const QRect box = ed->style()
                          ->subElementRect(QStyle::SE_LineEditContents, &opt, ed)
                          .adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
    expectFits(ed, ed->text(), ed->font(), box, ed->alignment());
}

// A check box's or radio button's text beside its indicator, both inside the widget and
// apart from each other.
void checkIndicatorButton(const QAbstractButton* b, QStyle::SubElement contents,
                          QStyle::SubElement indicator) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    // The indicator is checked before the test for an empty text, so a button without a caption
    // must still show its mark whole.
    const QRect mark = b->style()->subElementRect(indicator, &opt, b);
    EXPECT_TRUE(b->rect().contains(mark))
        << describe(b) << " indicator " << show(mark) << " outside " << show(b->rect());
    if (b->text().isEmpty())
        return;
    // A style may return a contents rectangle that reaches past the widget, where text would be
    // cut off, so only the part inside the widget counts as room.
    QRect box = b->style()->subElementRect(contents, &opt, b).intersected(b->rect());
    EXPECT_FALSE(box.intersects(mark)) << describe(b) << " text over its indicator";
    expectFits(b, b->text(), b->font(), box);
}

// The style places the label by the title and alignment in the option, so both are filled in
// before asking. Cutting the result to the widget makes a title that runs past the group box fail.
void checkGroupBox(const QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = g->alignment();
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    expectFits(g, g->title(), g->font(), label.intersected(g->rect()));
}

// The room is what the style leaves inside the button's frame, not the whole button.
void checkPushButton(const QPushButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect box = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    expectFits(b, b->text(), b->font(), box);
}

// A closed list's text, each item's in turn, in its field beside the arrow.
void checkComboBox(const QComboBox* c) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    const QRect box =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    // Every item is measured, not just the current one, since any of them can become the text
    // shown.
    for (int i = 0; i < c->count(); ++i)
        expectFits(c, c->itemText(i), c->font(), box);
}

// The button itself supplies the font and the box of its text, so this check goes through no style
// option.
void checkCornerButton(const CornerButton* b) {
    if (b->text().isEmpty())
        return;
    expectFits(b, b->text(), b->textFont(), b->textBox(), Qt::AlignCenter);
}

// Every text shown in the window.
void checkTexts(const TTintaroMain& f) {
    // findChildren goes through all levels of children. A panel's texts are left out while it is
    // hidden, so the test has to open each panel and call this again. A widget of a class not
    // named in the branches passes unmeasured; a new kind of text widget needs its own branch.
    for (const QWidget* w : f.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&f))
            continue;
        if (auto* l = qobject_cast<const QLabel*>(w))
            checkLabel(l);
        else if (auto* ed = qobject_cast<const QLineEdit*>(w))
            checkEdit(ed);
        else if (auto* c = qobject_cast<const QCheckBox*>(w))
            checkIndicatorButton(c, QStyle::SE_CheckBoxContents, QStyle::SE_CheckBoxIndicator);
        else if (auto* r = qobject_cast<const QRadioButton*>(w))
            checkIndicatorButton(r, QStyle::SE_RadioButtonContents,
                                 QStyle::SE_RadioButtonIndicator);
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            checkGroupBox(g);
        else if (auto* p = qobject_cast<const QPushButton*>(w))
            checkPushButton(p);
        else if (auto* cb = qobject_cast<const CornerButton*>(w))
            checkCornerButton(cb);
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            checkComboBox(c);
    }
}

} // namespace

// Opens a fresh form for each of the 3 widths in each of the 2 modes, six in all. 320 is the
// narrowest width accepted from the settings file. Within one form the panels are checked in turn,
// each put away before the next is opened, so that their texts are measured separately.
TEST_F(FormTest, EveryTextFitsItsBoxAtEverySizeInBothModesWithEachPanel) {
    const int widths[] = {320, 480, 1100};
    for (const int width : widths)
        for (const bool rgb : {true, false}) {
            SCOPED_TRACE(testing::Message() << width << (rgb ? " RGB" : " HSL"));
            // Orange: "030° 100% 050%" in HSL, as wide as any HSL text of three digits.
            writeIni(QStringLiteral("[Window]\nWidth=%1\nLeft=100\nTop=100\n[Colors]\n"
                                    "Main=FF8000\nIsRGB=%2\n")
                         .arg(width)
                         .arg(rgb ? 1 : 0)
                         .toUtf8());
            TTintaroMain& f = open();
            // Both assertions guard the measurements: if the width, mode or colour from the file
            // were not taken, the checks would run on another window or on shorter texts and prove
            // nothing.
            ASSERT_EQ(f.width(), width);
            ASSERT_EQ(f.editor().edDec->text(),
                      rgb ? QStringLiteral("255, 128, 000") : QStringLiteral("030° 100% 050%"));
            {
                SCOPED_TRACE("no panel");
                checkTexts(f);
            }
            // A session's key legend, with the longest sample line.
            for (const int sample : {1, 11}) {
                SCOPED_TRACE(testing::Message() << "session legend, sample " << sample);
                // The sample is set before the session legend is shown, and the events are
                // processed so that pending layout is done before the label is measured. Only the
                // legend is checked here; the other texts were measured above.
                f.pickView().showSample(sample);
                f.pickView().showSession(true);
                QApplication::processEvents();
                checkLabel(f.pickView().lHelp);
                f.pickView().showSession(false);
            }
            {
                SCOPED_TRACE("options");
                // Opened and closed by the handlers of the panel's own buttons; the events in
                // between let it take its final size before its texts are measured.
                f.panels().cbOptionsClick();
                QApplication::processEvents();
                checkTexts(f);
                f.panels().cbOkClick();
            }
            {
                SCOPED_TRACE("About");
                f.panels().rAboutClick();
                QApplication::processEvents();
                checkTexts(f);
                f.panels().rAboutClick();
            }
            // Closing saves this form's width and mode, so it must come before the next round's
            // writeIni.
            closeForm();
        }
}

// The list is written out by hand, so a message added to the program is measured only once it is
// added here too. Numbers stand at their widest, such as nine digits for a number that is too
// large.
TEST_F(FormTest, EveryMessageFitsTheMessageLineAtTheSmallestSize) {
    // Each text the message line can show, with the widest number it can hold.
    const QString messages[] = {
        QStringLiteral("Couleur noire pas affectable à la palette"),
        QStringLiteral("Plus de place dans la palette"),
        QStringLiteral("Couleur déjà dans la palette (9)"),
        QStringLiteral("Couleur déjà affectée"),
        QStringLiteral("Couleur du mélangeur"),
        QStringLiteral("Donnée incompatible dans le presse-papier"),
        QStringLiteral("Pas de nombres"),
        QStringLiteral("Nombre trop grand (999999999)"),
        QStringLiteral("Un autre programme a aussi reçu la touche"),
        QStringLiteral("Aucun moyen de capturer l'écran ici"),
        QStringLiteral("Le compositeur a fermé la loupe"),
        QStringLiteral("Connexion au compositeur perdue"),
        QStringLiteral("Ni loupe ni touches sur ce bureau"),
        QStringLiteral("Capture impossible : pas de bus D-Bus"),
        QStringLiteral("Le bureau n'a pas répondu à temps"),
        QStringLiteral("Capture impossible sur ce bureau"),
        QStringLiteral("Capture annulée"),
        QStringLiteral("Pas une palette GIMP"),
        QStringLiteral("Aucune couleur dans la palette"),
        QStringLiteral("Nombre hors de 0 à 255 (ligne 9999999)"),
        QStringLiteral("Ligne incomprise (ligne 9999999)"),
        QStringLiteral("Fichier illisible"),
        QStringLiteral("Fichier trop grand pour une palette"),
        QStringLiteral("Palette non enregistrée"),
    };
    writeIni("[Window]\nWidth=320\nLeft=100\nTop=100\n");
    TTintaroMain& f = open();
    ASSERT_EQ(f.width(), 320);
    for (const QString& text : messages) {
        SCOPED_TRACE(text.toStdString());
        f.setMessage(text);
        // The label must hold the whole text: a shortened one could fit, and an empty one would be
        // skipped by checkLabel, and either would pass wrongly.
        ASSERT_EQ(f.titleBar().lMessage->text(), text);
        checkLabel(f.titleBar().lMessage);
    }
}
