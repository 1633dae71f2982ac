// The options panel (the clipboard formats and the capture size) and the About panel, both
// over the working area under a translucent veil that keeps the pointer off the controls
// below while one of them is open.
#include "panels/Panels.h"

#include "core/AreaSample.h"
#include "core/BuildInfo.h"
#include "core/FrenchDate.h"
#include "widgets/ColorEdit.h"
#include "widgets/ControlLook.h"
#include "widgets/ControlStyle.h"
#include "widgets/DropShadow.h"
#include "widgets/Fonts.h"
#include "widgets/Glow.h"
#include "widgets/IndicatorStyle.h"
#include "widgets/Png.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

using namespace tintaro;

const char* const Panels::ProductPage = build::HomePage;

namespace {
constexpr QRgb VeilOpen = 0x80E0E0E0;
constexpr QRgb VeilClosed = 0x00000000;
constexpr QRgb PanelFill = look::WindowFace;
constexpr QRgb PanelStroke = 0xFF484848;
constexpr DropShadow PanelShadow{4, 45, 0.2, 0.5};
constexpr DropShadow TitleShadow{3, 45, 0.15, 0.7};

// Runs a function for every event of one object; true from it stops the event there.
class EventHook final : public QObject {
public:
    EventHook(QObject* target, std::function<bool(QEvent*)> handler)
        : QObject(target), m_handler(std::move(handler)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_handler(event); }

private:
    std::function<bool(QEvent*)> m_handler;
};

// A layout of design size that always covers its host widget.
ScaledLayout* layoutOn(QWidget* host, QSizeF design) {
    auto* layout = new ScaledLayout(design, host);
    layout->setGeometry(host->rect());
    new EventHook(host, [host, layout](QEvent* e) {
        if (e->type() == QEvent::Resize)
            layout->setGeometry(host->rect());
        return false;
    });
    return layout;
}

QFont pixelFont(int px, bool bold = false) {
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

QString colorStyle(QRgb color) {
    return QStringLiteral("color: %1").arg(QColor::fromRgb(color).name());
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A panel: a light grey rectangle with a dark outline and a soft shadow. The shadow comes
// from a twin drawn just below it, which shows and hides with it, so the panel's own
// controls are painted without an effect in between.
Shape* panel(ScaledLayout* on, QRectF rect) {
    auto* twin = new Shape(on);
    twin->setFill(QColor::fromRgba(PanelFill));
    twin->setHitTest(false);
    auto* shadow = new QGraphicsDropShadowEffect(twin);
    applyDropShadow(*shadow, PanelShadow, 1);
    twin->setGraphicsEffect(shadow);
    on->place(twin, rect);
    auto* p = new Shape(on);
    p->setFill(QColor::fromRgba(PanelFill));
    p->setStroke(QColor::fromRgba(PanelStroke), 1);
    on->place(p, rect);
    twin->hide();
    p->hide();
    new EventHook(p, [twin, shadow, on](QEvent* e) {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
            twin->setVisible(e->type() == QEvent::Show);
        } else if (e->type() == QEvent::Resize) {
            applyDropShadow(*shadow, PanelShadow, std::min(on->widthFactor(), on->heightFactor()));
        }
        return false;
    });
    return p;
}

// The red glow of a field or box whose option is wrong.
void errorGlow(QWidget* control, bool isError) {
    if (Glow* glow = control->findChild<Glow*>(QString(), Qt::FindDirectChildrenOnly))
        glow->setError(isError);
}

QFont aboutTitleFont() {
    QFont font = titleFont(28);
    font.setBold(true);
    font.setItalic(true);
    return font;
}
} // namespace

Panels::Panels(ScaledLayout* Layout, QWidget* Window, ClipboardOptions& Options, const bool& Zoom29,
               const int& Sample, std::function<void(ColorEdit*)> Field)
    : QObject(Window), m_window(Window), m_options(Options), m_zoom29(Zoom29), m_sample(Sample),
      m_field(std::move(Field)) {
    // The frame of the working area and the veil of the panels lie above the other controls.
    rBevelAbout = new Shape(Layout);
    rBevelAbout->setStroke(QColor::fromRgba(look::FrameGrey), 2);
    rBevelAbout->setCutCorner(19);
    rBevelAbout->setDesignSize(QSizeF(588, 448));
    rBevelAbout->setHitTest(false);
    Layout->place(rBevelAbout, QRectF(0, 20, 588, 448));
    // The panels sit on the veil: they take the pointer only while it does.
    slPanels = layoutOn(rBevelAbout, QSizeF(588, 448));
    connect(rBevelAbout, &Shape::clicked, this, &Panels::rBevelAboutClick);
    // The panels themselves are built when first opened: start-up doesn't pay for them.
}

void Panels::buildOptionsPanel() {
    if (pnOptions)
        return;
    ApplyControlStyle(slPanels);
    // Options.
    pnOptions = panel(slPanels, QRectF(141, 85, 402, 270));
    pnOptions->setObjectName(QStringLiteral("pnOptions"));
    pnOptions->installEventFilter(this);
    ScaledLayout* options = layoutOn(pnOptions, QSizeF(402, 270));
    const QFont plain = pixelFont(12);
    const QFont bold = pixelFont(12, true);
    const QFont small = pixelFont(11);

    optGbFmt = new QGroupBox(QStringLiteral("Formats de copie dans le presse-papiers"), options);
    optGbFmt->setFont(plain);
    options->place(optGbFmt, QRectF(8, 10, 385, 189));
    ScaledLayout* grid = layoutOn(optGbFmt, QSizeF(385, 189));
    const std::pair<const char*, qreal> headers[] = {
        {"RGB", 91}, {"RGB Hexa", 154}, {"HSL", 244}, {"Palette", 310}};
    for (auto [text, x] : headers)
        grid->place(plainLabel(QString::fromLatin1(text), grid, bold), QRectF(x, 15, 70, 17));
    const std::pair<const char*, qreal> rows[] = {
        {"Préfixes", 37}, {"Séparateurs", 68}, {"Suffixes", 100}, {"Avec zéros", 131}};
    for (auto [text, y] : rows)
        grid->place(plainLabel(QString::fromUtf8(text), grid, plain), QRectF(8, y + 2, 76, 17));

    // Each field edits one text of the clipboard options; the table gives its length.
    ClipboardOptions& o = m_options;
    const std::pair<ColorEdit**, std::string*> fields[3][4] = {
        {{&optRGBHeader, &o.rgb.header},
         {&optRGBHHeader, &o.rgbHex.header},
         {&optHSLHeader, &o.hsl.header},
         {&optPaletteHeader, &o.paletteHeader}},
        {{&optRGBSep, &o.rgb.sep},
         {&optRGBHSep, &o.rgbHex.sep},
         {&optHSLSep, &o.hsl.sep},
         {&optPaletteSep, &o.paletteSep}},
        {{&optRGBFooter, &o.rgb.footer},
         {&optRGBHFooter, &o.rgbHex.footer},
         {&optHSLFooter, &o.hsl.footer},
         {&optPaletteFooter, &o.paletteFooter}},
    };
    const qreal columnX[4] = {84, 159, 235, 309};
    const qreal rowY[3] = {37, 68, 100};
    QWidget* previous = nullptr;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            auto [control, text] = fields[r][c];
            auto* ed = new ColorEdit(grid);
            ed->setFont(plain);
            ed->setAccessibleName(QString::fromUtf8(rows[r].first) + QLatin1Char(' ') +
                                  QString::fromLatin1(headers[c].first));
            ed->setMaxLength(int(OptionTextLimit(o, *text)));
            ed->setContextMenuPolicy(Qt::DefaultContextMenu);
            m_field(ed);
            // The whole text is selected when the field gets the focus, also by a click.
            new EventHook(ed, [ed](QEvent* e) {
                if (e->type() == QEvent::FocusIn)
                    QTimer::singleShot(0, ed, [ed] { ed->selectAll(); });
                return false;
            });
            // What the user types (or pastes, cuts, undoes) is the option at once.
            connect(ed, &QLineEdit::textEdited, this,
                    [text = text](const QString& now) { *text = now.toStdString(); });
            m_optionTexts.push_back({ed, text});
            grid->place(ed, QRectF(columnX[c], rowY[r], 46, 22));
            *control = ed;
            if (previous)
                QWidget::setTabOrder(previous, ed);
            previous = ed;
        }

    auto* indicators = new IndicatorStyle;
    indicators->setParent(pnOptions);
    auto check = [&](QCheckBox*& box, const QString& text, QRectF at, bool* option) {
        box = new QCheckBox(text, grid);
        box->setStyle(indicators);
        box->setFont(plain);
        grid->place(box, at);
        QWidget::setTabOrder(previous, box);
        previous = box;
        connect(box, &QCheckBox::clicked, this, [option](bool checked) { *option = checked; });
        m_optionBoxes.push_back({box, option});
    };
    check(optRGBZeros, {}, QRectF(89, 130, 26, 19), &o.rgb.zeros);
    check(optRGBHZeros, {}, QRectF(163, 130, 26, 19), &o.rgbHex.zeros);
    check(optHSLZeros, {}, QRectF(239, 130, 26, 19), &o.hsl.zeros);
    check(optPaletteVoid, QStringLiteral("Ignorer\nles vides"), QRectF(309, 130, 72, 30),
          &o.paletteVoid); // a little wider than 63 for wider fonts
    grid->setDesignFont(optPaletteVoid, small);
    optPaletteVoid->setAccessibleName(QStringLiteral("Ignorer les vides"));
    // Wider than 53 units, so the label isn't cut where the fonts round up in a small window.
    check(optHSLUnits, QStringLiteral("Unités"), QRectF(239, 157, 68, 19), &o.hslUnits);
    for (QCheckBox* box : {optRGBZeros, optRGBHZeros, optHSLZeros})
        new Glow(box);
    optRGBZeros->setAccessibleName(QStringLiteral("Avec zéros RGB"));
    optRGBHZeros->setAccessibleName(QStringLiteral("Avec zéros RGB Hexa"));
    optHSLZeros->setAccessibleName(QStringLiteral("Avec zéros HSL"));

    // Backslash and letter as typed in the fields, not control characters.
    loptHelp = plainLabel(QStringLiteral("\\t : tabulation,  \\r : retour ligne"), grid, small);
    loptHelp->setStyleSheet(colorStyle(look::HelpBlue));
    // Wider than 163 units so the whole line shows in fonts wider than the usual one; it
    // still ends before the "Unités" box.
    grid->place(loptHelp, QRectF(11, 160, 224, 17));

    optGbZoom = new QGroupBox(QStringLiteral("Pixels de capture"), options);
    optGbZoom->setFont(plain);
    options->place(optGbZoom, QRectF(8, 213, 164, 46));
    ScaledLayout* zoom = layoutOn(optGbZoom, QSizeF(164, 46));
    optZoom15_13 = new QRadioButton(QStringLiteral("15 x 13"), zoom);
    optZoom29_25 = new QRadioButton(QStringLiteral("29 x 25"), zoom);
    for (QRadioButton* radio : {optZoom15_13, optZoom29_25}) {
        radio->setStyle(indicators);
        radio->setFont(plain);
        QWidget::setTabOrder(previous, radio);
        previous = radio;
    }
    // A little wider than 62 and 61 units, for the same reason.
    zoom->place(optZoom15_13, QRectF(14, 16, 74, 19));
    zoom->place(optZoom29_25, QRectF(91, 16, 70, 19));
    for (QRadioButton* size : {optZoom15_13, optZoom29_25})
        connect(size, &QRadioButton::clicked, this, [this, large = size == optZoom29_25] {
            if (m_zoom29 != large)
                emit zoomChosen(large);
        });

    // The sample: the pixel under the pointer, or the mean of a square around it.
    optGbSample = new QGroupBox(QStringLiteral("Pixels moyennés"), options);
    optGbSample->setFont(plain);
    options->place(optGbSample, QRectF(180, 213, 138, 46));
    ScaledLayout* sample = layoutOn(optGbSample, QSizeF(138, 46));
    optSample = new QComboBox(sample);
    optSample->setFont(plain);
    for (int n = SmallestSample; n <= LargestSample; n += 2)
        optSample->addItem(QStringLiteral("%1 × %1").arg(n), n);
    optSample->setAccessibleName(QStringLiteral("Pixels moyennés"));
    optSample->setAccessibleDescription(QStringLiteral(
        "La couleur prise est le pixel sous le pointeur, ou la moyenne, en lumière linéaire, du "
        "carré de pixels qui l'entoure"));
    sample->place(optSample, QRectF(10, 16, 120, 22));
    QWidget::setTabOrder(previous, optSample);
    previous = optSample;
    connect(optSample, &QComboBox::activated, this, [this](int index) {
        const int n = optSample->itemData(index).toInt();
        if (n != m_sample)
            emit sampleChosen(n);
    });

    cbOk = new QPushButton(QStringLiteral("Ok"), options);
    cbOk->setFont(plain);
    cbOk->setCursor(Qt::PointingHandCursor);
    options->place(cbOk, QRectF(329, 233, 50, 22));
    QWidget::setTabOrder(previous, cbOk);
    connect(cbOk, &QPushButton::clicked, this, &Panels::cbOkClick);
    new Glow(cbOk); // its focus shows as the fields' does
    drawOptions();
}

void Panels::buildAboutPanel() {
    if (pnAbout)
        return;
    ApplyControlStyle(slPanels);
    const QFont plain = pixelFont(12);
    const QFont bold = pixelFont(12, true);
    pnAbout = panel(slPanels, QRectF((588 - 272) / 2.0, (448 - 208) / 2.0, 272, 208));
    pnAbout->setObjectName(QStringLiteral("pnAbout"));
    pnAbout->installEventFilter(this);
    // A click on the panel outside the link closes it, as a click on the veil does.
    connect(pnAbout, &Shape::clicked, this, &Panels::rBevelAboutClick);
    ScaledLayout* about = layoutOn(pnAbout, QSizeF(272, 208));

    lTitle = plainLabel(QStringLiteral("Tintaro"), about, aboutTitleFont());
    // Centred across; from the top, since the font's line is taller than the box and a
    // centred line would cut the tops of the capitals.
    lTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lTitle->setStyleSheet(colorStyle(look::TitleBlue));
    auto* titleShadow = new QGraphicsDropShadowEffect(lTitle);
    applyDropShadow(*titleShadow, TitleShadow, 1);
    lTitle->setGraphicsEffect(titleShadow);
    about->place(lTitle, QRectF(15, 8, 236, 30));

    rAboutIcon = plainLabel({}, about, plain);
    rAboutIcon->setPixmap(PngPixmap(QStringLiteral(":/icons/tintaro-256.png")));
    rAboutIcon->setScaledContents(true);
    about->place(rAboutIcon, QRectF(15, 44, 80, 80));

    lInfo = plainLabel({}, about, bold);
    lInfo->setAlignment(Qt::AlignCenter);
    about->place(lInfo, QRectF(103, 46, 148, 80));

    Desc = plainLabel(
        QStringLiteral("Cet utilitaire permet de récupérer des couleurs à l'écran ou d'en "
                       "créer pour être utilisées dans d'autres programmes."),
        about, plain);
    Desc->setWordWrap(true);
    Desc->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    about->place(Desc, QRectF(10, 130, 252, 50));

    lLink = plainLabel(QString::fromLatin1(ProductPage), about, pixelFont(14));
    lLink->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    lLink->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lLink->setStyleSheet(colorStyle(look::TitleBlue));
    lLink->setCursor(Qt::PointingHandCursor);
    about->place(lLink, QRectF(0, 182, 272, 22));
    // The link keeps its clicks: they open the page and never reach the panel.
    new EventHook(lLink, [this](QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && lLink->rect().contains(m->position().toPoint()))
                emit linkClicked(QUrl(QString::fromLatin1(ProductPage)));
            return true;
        }
        default:
            return false;
        }
    });
}

void Panels::setVeil(bool Open) {
    rBevelAbout->setFill(QColor::fromRgba(Open ? VeilOpen : VeilClosed));
    rBevelAbout->setHitTest(Open);
}

void Panels::cbOptionsClick() {
    buildOptionsPanel();
    drawOptions();
    setVeil(true);
    pnOptions->show();
}

void Panels::cbOkClick() {
    if (!pnOptions)
        return;
    const ClipboardOptions& o = m_options;
    const bool rgbEmpty = o.rgb.sep.empty();
    const bool hslEmpty = o.hsl.sep.empty();
    const bool hexWrong = o.rgbHex.sep.empty() && !o.rgbHex.zeros;
    errorGlow(optRGBSep, rgbEmpty);
    errorGlow(optHSLSep, hslEmpty);
    errorGlow(optRGBHSep, hexWrong);
    errorGlow(optRGBHZeros, hexWrong);
    if (!rgbEmpty && !hslEmpty && !hexWrong) {
        emit messageShown({});
        pnOptions->hide();
        setVeil(false);
    } else {
        emit messageShown(QStringLiteral("Options invalides"));
    }
}

void Panels::rAboutClick() {
    if (pnAbout && pnAbout->isVisibleTo(m_window)) {
        rBevelAboutClick();
    } else if (!pnOptions || !pnOptions->isVisibleTo(m_window)) {
        buildAboutPanel();
        // Rebuilt at each opening. The version and the month are the release's, as the build
        // names them; the system line names the platform the program runs on.
        lInfo->setText(QStringLiteral("Utilitaire gratuit\nVersion %1.%2\n")
                           .arg(build::VersionMajor)
                           .arg(build::VersionMinor) +
                       QStringLiteral("Linux ") + QString::number(QSysInfo::WordSize) +
                       QStringLiteral(" bits") + QStringLiteral("\n") +
                       QString::fromStdString(FrenchMonthYear(build::ReleaseDate)) +
                       QStringLiteral("\n") + QStringLiteral("Par l'équipe Tintaro"));
        setVeil(true);
        pnAbout->show();
    }
}

void Panels::rBevelAboutClick() {
    if (!pnAbout || !pnAbout->isVisibleTo(m_window))
        return;
    setVeil(false);
    pnAbout->hide();
}

void Panels::drawOptions() {
    if (!pnOptions)
        return;
    for (auto [ed, text] : m_optionTexts)
        ed->setText(QString::fromStdString(*text));
    for (auto [box, option] : m_optionBoxes)
        box->setChecked(*option);
    (m_zoom29 ? optZoom29_25 : optZoom15_13)->setChecked(true);
    const int index = optSample->findData(m_sample);
    optSample->setCurrentIndex(index >= 0 ? index : 0);
}
