// Every control of the window, made and put at its design place (588 x 468 units) inside
// the layout that stretches them with the window.
#include "window/TintaroMain.h"

#include "core/WindowGeometry.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/ControlLook.h"
#include "widgets/CornerButton.h"
#include "widgets/Png.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"
#include "widgets/SizeGrip.h"
#include "widgets/TitleBarButton.h"
#include "widgets/TrackBar.h"
#include "window/Fonts.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

using namespace tintaro;

namespace {
constexpr unsigned FrameStroke = look::FrameGrey;

QFont withPixelSize(QFont font, int px) {
    // The font arrives by value, so the caller's own font keeps its size. A pixel size doesn't
    // vary with the screen's dots per inch; Qt requires it to be above zero.
    font.setPixelSize(px);
    return font;
}

// The mouse attribute makes Qt deliver events as if the label weren't there. A press on the
// caption or the logo therefore lands on the title bar beneath and reaches rTitleBarMouseDown.
QLabel* label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A palette colour rather than a style sheet: style sheets cost the start-up their parser.
void textColor(QLabel* label, QRgb color) {
    // A copy is changed and set back, so the label's other palette roles stay as they were.
    // WindowText is the role a QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
}

QGraphicsDropShadowEffect* textShadow(QWidget* owner, qreal distance) {
    auto* e = new QGraphicsDropShadowEffect(owner);
    e->setColor(QColor(0, 0, 0, 178));                  // opacity 0.7
    // 0.7071 is both the sine and the cosine of 45 degrees, so the shadow falls equally right and
    // down: a distance of 2 gives about 1.41 on each axis.
    e->setOffset(distance * 0.7071, distance * 0.7071); // direction 45 degrees
    e->setBlurRadius(3);
    return e;
}
} // namespace

// The order of the calls matters. slResize comes first because the controls are made as its
// children, and among siblings Qt stacks a later child over an earlier one. Moving a call changes
// what covers what. nameControls runs last, when the controls made here exist.
void TTintaroMain::BuildControls() {
    slResize = new ScaledLayout(QSizeF(DesignWidth, DesignHeight), this);
    BuildFrame();
    BuildEditor();
    BuildPalette();
    BuildPicker();
    // The frame of the working area and the veil of the panels lie above the controls;
    // the size grip above everything, so it works in every state.
    rBevelAbout = new Shape(slResize);
    rBevelAbout->setStroke(QColor::fromRgba(FrameStroke), 2);
    rBevelAbout->setCutCorner(19);
    rBevelAbout->setDesignSize(QSizeF(588, 448));
    // This shape spans the whole working area above the controls, so it must stay out of hit
    // testing or it would stand between them and the pointer.
    rBevelAbout->setHitTest(false);
    // The title bar takes the first 20 units of height and the frame the other 448, which makes up
    // the 468 of the design.
    slResize->place(rBevelAbout, QRectF(0, 20, 588, 448));
    BuildPanels(); // the panels' layout on the veil (the panels come later), the palette menu
    sizeGrip = new SizeGrip(slResize);
    // The grip gets the same static rule that resizeEvent applies, so a size dragged here isn't
    // corrected a second time to something else.
    sizeGrip->setSizeRule(&TTintaroMain::SizeRule);
    slResize->place(sizeGrip, QRectF(566, 446, 22, 22));
    // The info bubble is drawn above everything and never takes the pointer.
    crInfo = new Callout(slResize);
    crInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    crInfo->hide();
    slResize->place(crInfo, QRectF(200, 50, 110, 50));
    nameControls();
}

void TTintaroMain::BuildFrame() {
    rTitleBar = new Shape(slResize);
    rTitleBar->setFill(QColor::fromRgba(look::FrameGrey));
    slResize->place(rTitleBar, QRectF(0, 0, 588, 20));
    connect(rTitleBar, &Shape::pressed, this, &TTintaroMain::rTitleBarMouseDown);
    // The window sees the bar's events in its eventFilter before the shape handles them, besides
    // receiving the pressed signal.
    rTitleBar->installEventFilter(this);

    rLogo = label({}, slResize);
    rLogo->setPixmap(PngPixmap(QStringLiteral(":/icons/logo.png")));
    // The pixmap stretches to the label's rectangle, so the logo grows and shrinks with the
    // window.
    rLogo->setScaledContents(true);
    slResize->place(rLogo, QRectF(4, 3, 28, 16));

    lCaption = label(QStringLiteral("Tintaro"), slResize);
    QFont caption = titleFont(20);
    caption.setItalic(true);
    lCaption->setFont(caption);
    textColor(lCaption, look::TitleBlue);
    lCaption->setGraphicsEffect(textShadow(lCaption, 2));
    slResize->place(lCaption, QRectF(50, 0, 100, 20));

    lMessage = label({}, slResize);
    lMessage->setAlignment(Qt::AlignCenter);
    lMessage->setFont(withPixelSize(QFont(), 12));
    textColor(lMessage, 0xFFA52A2A);
    // The message runs from 160 to 480, between the caption's end at 150 and the first button at
    // 498.
    slResize->place(lMessage, QRectF(160, 2, 320, 17));

    rAbout = new TitleBarButton(TitleBarButton::Glyph::Help, slResize);
    rMinimize = new TitleBarButton(TitleBarButton::Glyph::Minimize, slResize);
    rClose = new TitleBarButton(TitleBarButton::Glyph::Close, slResize);
    // The table copies the pointers, so it must come after the three buttons are made. The last
    // one ends at 560 + 28 = 588, the right edge of the design.
    const std::pair<TitleBarButton*, qreal> buttons[] = {
        {rAbout, 498}, {rMinimize, 528}, {rClose, 560}};
    for (auto [button, x] : buttons) {
        slResize->place(button, QRectF(x, 1, 28, 18));
        // The init-capture gives the lambda its own copy of the pointer; C++17 doesn't allow a
        // structured binding to be captured by name.
        connect(button, &TitleBarButton::entered, this,
                [this, b = button] { rSysBtnMouseEnter(b); });
        connect(button, &TitleBarButton::left, this, [this, b = button] { rSysBtnMouseLeave(b); });
    }
    connect(rMinimize, &TitleBarButton::clicked, this, &TTintaroMain::rMinimizeClick);
    connect(rClose, &TitleBarButton::clicked, this, &TTintaroMain::rCloseClick);
}

void TTintaroMain::BuildEditor() {
    rMainColor = new ColorArea(slResize);
    // The area ends at 129 + 457 = 586 and 71 + 395 = 466, which leaves 2 units at the right and
    // at the bottom for the frame.
    slResize->place(rMainColor, QRectF(129, 71, 457, 395));
    // The badges (and the centre frame) sit on the area itself, in its own design units,
    // so the pointer over them is still over the area.
    slArea = new ScaledLayout(QSizeF(457, 395), rMainColor);
    rMainColor->installEventFilter(this);
    rPaletteNum = new Badge(slArea);
    slArea->place(rPaletteNum, QRectF(0, 0, 26, 26));
    rPaletteNum2 = new Badge(slArea);
    rPaletteNum2->setRoundedCorners(Corner::BottomLeft);
    rPaletteNum2->setCursor(Qt::PointingHandCursor);
    rPaletteNum2->hide();
    slArea->place(rPaletteNum2, QRectF(432, 0, 26, 26));
    connect(rPaletteNum2, &Badge::doubleClicked, this, &TTintaroMain::rPaletteNum2DblClick);

    const QFont textFont = fieldFont();
    edHex = new ColorEdit(slResize);
    edHex->setMaxLength(10);
    edHex->setFilter(QStringLiteral("0123456789 abcdefABCDEF"));
    edDec = new ColorEdit(slResize);
    // The longest usual text, "255, 255, 255", has 13 characters, so 15 leaves a little room for
    // spacing.
    edDec->setMaxLength(15);
    edDec->setFilter(QStringLiteral("0123456789 ,"));
    for (ColorEdit* ed : {edHex, edDec}) {
        ed->setFont(textFont);
        ed->setAlignment(Qt::AlignCenter);
        connect(ed, &ColorEdit::changed, this, [this, ed](ColorEdit::Change how) {
            edChange(ed, how == ColorEdit::Change::Confirmed);
        });
        pasteThroughReader(ed);
        connect(ed, &ColorEdit::exited, this, [this, ed] { edExit(ed); });
        connect(ed, &QWidget::customContextMenuRequested, this, [this, ed](const QPoint& at) {
            // pmEdit is made further down; the lambda reads the member when a menu is asked for,
            // by which time it exists. Both fields share this one menu, so pmEditPopup is told the
            // field before the menu appears. popup returns at once, and the chosen item runs its
            // own handler later.
            applyControlStyle(pmEdit);
            pmEditPopup(ed);
            pmEdit->popup(ed->mapToGlobal(at));
        });
    }
    slResize->place(edHex, QRectF(46, 76, 76, 22));
    slResize->place(edDec, QRectF(4, 140, 120, 22));
    setTabOrder(edHex, edDec);

    QFont bold = withPixelSize(QFont(), 11);
    bold.setBold(true);
    lRgbH = label(QStringLiteral("RGB H"), slResize);
    lRgbH->setFont(bold);
    slResize->place(lRgbH, QRectF(6, 78, 40, 16));
    lRgbHsl = label(QStringLiteral("RGB"), slResize);
    lRgbHsl->setFont(bold);
    slResize->place(lRgbHsl, QRectF(6, 122, 34, 16));

    pmEdit = new QMenu(this);
    mnEdCopy = pmEdit->addAction(QStringLiteral("Copier"), this, &TTintaroMain::mnEdCopyClick);
    mnEdPaste = pmEdit->addAction(QStringLiteral("Coller"), this, &TTintaroMain::mnEdPasteClick);
    mnEdDelete =
        pmEdit->addAction(QStringLiteral("Supprimer"), this, &TTintaroMain::mnEdDeleteClick);
    mnEdCancel = pmEdit->addAction(QStringLiteral("Annuler"), this, &TTintaroMain::mnEdCancelClick);

    // The bar is a reference to the window's member, so the table can be written before the
    // sliders exist and the loop below fills the members through it.
    struct Track {
        TrackBar*& bar;
        TrackBar::Kind kind;
        qreal x;
        double max, step;
        bool turned;
    };
    // Red and hue share x 13, green and saturation 51, blue and lightness 89. The RGB and HSL
    // sliders lie exactly over each other, one set for each mode.
    const Track tracks[] = {
        {tbRed, TrackBar::Kind::Red, 13, 255, 1, false},
        {tbGreen, TrackBar::Kind::Green, 51, 255, 1, false},
        {tbBlue, TrackBar::Kind::Blue, 89, 255, 1, false},
        {tbHue, TrackBar::Kind::Hue, 13, 360, 0.5, true},
        {tbSaturation, TrackBar::Kind::Alpha, 51, 100, 0.5, true},
        {tbLightness, TrackBar::Kind::BlackWhite, 89, 100, 0.5, true},
    };
    for (const Track& t : tracks) {
        t.bar = new TrackBar(t.kind, slResize);
        t.bar->setRange(0, t.max);
        t.bar->setStep(t.step);
        t.bar->setTurned(t.turned);
        t.bar->setCursor(Qt::PointingHandCursor);
        // 19 units wide, drawn 1.35 times wider about its centre.
        const qreal w = TrackBar::DesignWidth * TrackBar::WidthScale;
        // With 19 and 1.35, w is 25.65 and the shift is -3.325: the red slider runs from 9.675 to
        // 35.325, and its centre stays at 13 + 9.5 = 22.5.
        slResize->place(t.bar, QRectF(t.x + (TrackBar::DesignWidth - w) / 2, 166, w, 252));
        // The lambda outlives the table, so it captures a plain copy of the pointer and not the
        // entry t.
        TrackBar* bar = t.bar;
        connect(bar, &TrackBar::moved, this, [this, bar] { tbTracking(bar); });
    }

    // One spin box serves both modes of its column, so there are three boxes for six sliders. The
    // handler is a pointer to a member function, which connect takes as it is.
    struct Spin {
        ArrowSpinBox*& box;
        qreal x;
        void (TTintaroMain::*handler)();
    };
    const Spin spins[] = {{sbRedHue, 15, &TTintaroMain::sbRedHueChange},
                          {sbGreenSaturation, 53, &TTintaroMain::sbGreenSaturationChange},
                          {sbBlueLightness, 91, &TTintaroMain::sbBlueLightnessChange}};
    for (const Spin& s : spins) {
        s.box = new ArrowSpinBox(slResize);
        s.box->setMaximum(255);
        s.box->setCursor(Qt::PointingHandCursor);
        slResize->place(s.box, QRectF(s.x, 421, 21, 38));
        connect(s.box, &ArrowSpinBox::stepped, this, s.handler);
    }

    // The corner buttons draw in their own design units, so outline, picture (30 x 30 at
    // (4, 4)) and label follow the window's size.
    const auto corner = [this](CornerButton*& b, QRectF at, const char* picture) {
        b = new CornerButton(slResize);
        // The button's design size equals the rectangle it is placed in, so one unit inside it is
        // one unit of the window.
        b->setDesignSize(at.size());
        // A null picture makes a button without an icon, as for cbSwap.
        if (picture) {
            b->setIcon(QIcon(PngPixmap(QString::fromLatin1(picture))));
            b->setIconSize(QSize(30, 30));
        }
        b->setCursor(Qt::PointingHandCursor);
        slResize->place(b, at);
    };
    corner(cbPick, QRectF(13, 28, 38, 38), ":/icons/pick.png");
    // A click flips the checked state by itself; PickSide::showSession then sets it to match
    // whether a session is running, since one can also end from the keyboard.
    cbPick->setCheckable(true);
    corner(cbOptions, QRectF(66, 28, 38, 38), ":/icons/options.png");
    corner(cbSwap, QRectF(54, 106, 52, 26), nullptr);
    connect(cbSwap, &CornerButton::clicked, this, &TTintaroMain::cbSwapClick);
}

void TTintaroMain::BuildPalette() {
    // Slots count from 1 because 0 stands for no slot, as in mnPasteClick and the mixer. The tag
    // and the index in Palette must stay the same number: the handlers get the button and read its
    // slot from the tag.
    for (int n = 1; n <= 9; ++n) {
        auto* button = new ColorButton(slResize);
        button->setObjectName(QStringLiteral("cbPalette%1").arg(n));
        button->setTag(n);
        // The step of 51 leaves 13 units between buttons 38 wide. Slot 1 starts at 130, and slot 9
        // at 130 + 51 * 8 = 538, ending at 576 within the 588.
        slResize->place(button, QRectF(130 + 51 * (n - 1), 27, 38, 38));
        Palette[n] = button;
        // The pointer is captured by value, so each connection keeps the button of its own turn of
        // the loop.
        connect(button, &ColorButton::entered, this, [this, button] { PaletteMouseEnter(button); });
        connect(button, &ColorButton::left, this, [this, button] { PaletteMouseLeave(button); });
        connect(button, &ColorButton::doubleClicked, this,
                [this, button] { PaletteDblClick(button); });
    }
}
