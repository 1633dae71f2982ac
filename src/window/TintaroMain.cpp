// The window's parts, made and put at their design places (588 x 468 units) inside the
// layout that stretches them with the window, and wired: what each part reports reaches a
// handler of the window, which applies a rule and tells the parts to draw.
#include "window/TintaroMain.h"

#include "core/WindowGeometry.h"
#include "editor/ColorEditor.h"
#include "palette/PaletteRow.h"
#include "panels/Panels.h"
#include "picker/PickController.h"
#include "picker/PickView.h"
#include "platform/ClipboardReader.h"
#include "platform/KeyCapture.h"
#include "platform/ScreenSource.h"
#include "titlebar/TitleBar.h"
#include "widgets/Accessibility.h"
#include "widgets/AccessibleName.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/ControlLook.h"
#include "widgets/CornerButton.h"
#include "widgets/ScaledLayout.h"
#include "widgets/SizeGrip.h"
#include "window/PickSide.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

using namespace tintaro;

WindowOutside::WindowOutside() = default;
WindowOutside::WindowOutside(WindowOutside&&) noexcept = default;
WindowOutside& WindowOutside::operator=(WindowOutside&&) noexcept = default;
WindowOutside::~WindowOutside() = default;

TTintaroMain::TTintaroMain(const QString& settingsPath, Outside World, QWidget* parent)
    : QWidget(parent), m_clipboard(std::move(World.clipboard)) {
    setObjectName(QStringLiteral("TintaroMain"));
    setWindowTitle(QStringLiteral("Tintaro"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(QPalette(QColor::fromRgba(look::WindowFace)));
    setAutoFillBackground(true);
    auto screen = std::move(World.screen);
    auto keys = std::move(World.keys);
    m_world = std::move(World);
    BuildControls();
    m_pick->setPlatform(std::move(screen), std::move(keys));
    makeKeeper(settingsPath, m_world.placeKnown);
    FormCreate();
}

TTintaroMain::~TTintaroMain() {
    dropKeeper();
    // The controls outlive the window's handlers and its parts: their last signals (the focus
    // leaving a field, the pointer leaving a slot) must reach neither any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    m_pick.reset();
    delete m_pickView;
    delete m_panels;
    delete m_palette;
    delete m_editor;
    delete m_titleBar;
}

void TTintaroMain::BuildControls() {
    slResize = new ScaledLayout(QSizeF(DesignWidth, DesignHeight), this);
    // Made in the order they stack, the first lowest.
    m_titleBar = new TitleBar(slResize, this);
    m_editor = new ColorEditor(slResize, this);
    m_palette = new PaletteRow(slResize, this, m_state, m_world.saveFileName, m_world.openFileName);
    m_pickSide = std::make_unique<PickSide>(*this);
    m_pick = std::make_unique<PickController>(*m_pickSide, m_state.pick);
    m_pickView = new PickView(slResize, m_editor->slArea, m_editor->cbSwap, this);
    // The frame of the working area and the panels' veil lie above the controls.
    m_panels = new Panels(slResize, this, m_state.clipboard, m_state.zoom29, m_state.sampleSize,
                          [this](ColorEdit* Field) { pasteThroughReader(Field); });
    // The size grip above everything, so it works in every state; the bubble above it, and
    // it never takes the pointer.
    sizeGrip = new SizeGrip(slResize);
    sizeGrip->setSizeRule(&TTintaroMain::SizeRule);
    slResize->place(sizeGrip, QRectF(566, 446, 22, 22));
    m_palette->buildBubble();

    connect(m_titleBar, &TitleBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(m_titleBar, &TitleBar::closeClicked, this, &QWidget::close);
    connect(m_titleBar, &TitleBar::aboutClicked, m_panels, &Panels::rAboutClick);

    ColorEditor& e = *m_editor;
    connect(&e, &ColorEditor::sliderMoved, this, [this](int Index, double Value) {
        SetMainColor(MoveMainSlider(m_state.main, Index, Value), false);
    });
    connect(&e, &ColorEditor::spinStepped, this, [this](int Index, int Value) {
        SetMainColor(SetMainSpinBox(m_state.main, Index, Value), false);
    });
    connect(&e, &ColorEditor::swapClicked, this, [this] {
        SwapMainMode(m_state.main);
        showMainColor();
    });
    connect(&e, &ColorEditor::fieldChanged, this, &TTintaroMain::edChange);
    connect(&e, &ColorEditor::fieldExited, this, [this] {
        if (!m_state.message.empty())
            RefreshFromMainColor();
    });
    connect(&e, &ColorEditor::fieldMenuRequested, this, &TTintaroMain::pmEditPopup);
    connect(e.mnEdCopy, &QAction::triggered, this, &TTintaroMain::mnEdCopyClick);
    connect(e.mnEdPaste, &QAction::triggered, this, &TTintaroMain::mnEdPasteClick);
    connect(e.mnEdDelete, &QAction::triggered, this, &TTintaroMain::mnEdDeleteClick);
    connect(e.mnEdCancel, &QAction::triggered, this, &TTintaroMain::RefreshFromMainColor);
    pasteThroughReader(e.edHex);
    pasteThroughReader(e.edDec);
    connect(&e, &ColorEditor::pickClicked, this, &TTintaroMain::cbPickClick);
    connect(&e, &ColorEditor::optionsClicked, m_panels, &Panels::cbOptionsClick);
    connect(&e, &ColorEditor::areaMouseMoved, this, &TTintaroMain::rMainColorMouseMove);
    connect(&e, &ColorEditor::areaDoubleClicked, this, [this] {
        if (!m_state.pick.running)
            showPaletteOutcome(AreaDoubleClick(m_state));
    });
    connect(&e, &ColorEditor::areaEntered, this, &TTintaroMain::rMainColorMouseEnter);
    connect(&e, &ColorEditor::areaLeft, this, &TTintaroMain::rMainColorMouseLeave);
    connect(&e, &ColorEditor::mixerBadgeDoubleClicked, this,
            [this] { showPaletteOutcome(MixerOff(m_state)); });

    PaletteRow& p = *m_palette;
    connect(&p, &PaletteRow::slotDoubleClicked, this,
            [this](int Slot) { showPaletteOutcome(SlotDoubleClick(m_state, Slot)); });
    connect(&p, &PaletteRow::menuRequested, this, &TTintaroMain::pmPalettePopup);
    connect(&p, &PaletteRow::messageShown, this, &TTintaroMain::setMessage);
    connect(&p, &PaletteRow::paletteRead, this, [this](const std::vector<TAlphaColor>& Colors) {
        showPaletteOutcome(ReplacePalette(m_state, Colors));
    });
    for (QAction* paste : {p.mnPasteRGB, p.mnPasteRGBH, p.mnPasteHSL})
        connect(paste, &QAction::triggered, this, [this, paste] { mnPasteClick(paste); });
    connect(p.mnReplace, &QAction::triggered, this, &TTintaroMain::mnReplaceClick);
    connect(p.mnDelete, &QAction::triggered, this, &TTintaroMain::mnDeleteClick);
    connect(p.mnEmpty, &QAction::triggered, this, &TTintaroMain::mnEmptyClick);
    connect(p.mnAddGradient, &QAction::triggered, this, [this] {
        if (m_palette->menuSlot() != 0)
            SetMixerSlot(m_palette->menuSlot());
    });

    connect(m_panels, &Panels::messageShown, this, &TTintaroMain::setMessage);
    connect(m_panels, &Panels::zoomChosen, this, [this](bool Large) {
        m_state.zoom29 = Large;
        optZoomChange();
    });
    connect(m_panels, &Panels::sampleChosen, this,
            [this](int Size) { m_state.sampleSize = Size; });
    connect(m_panels, &Panels::linkClicked, this, [this](const QUrl& Page) {
        if (m_world.openUrl)
            m_world.openUrl(Page);
        else
            QDesktopServices::openUrl(Page);
    });
    nameControls();

    // The palette row comes between the pick and options buttons and the fields, in the Tab
    // order as on screen. The window opens with the focus in the hexadecimal field, ready for
    // a colour typed at once.
    QWidget* previous = e.cbOptions;
    for (int n = 1; n <= 9; ++n) {
        QWidget::setTabOrder(previous, p.Palette[std::size_t(n)]);
        previous = p.Palette[std::size_t(n)];
    }
    QWidget::setTabOrder(previous, e.edHex);
    e.edHex->setFocus(Qt::OtherFocusReason);
}

// What a screen reader is told of the window: every control's French name, given by each
// part. The painted controls' roles and values come from widgets/Accessibility; the names
// that follow the state (the spin boxes and fields by mode, the slots by colour) are drawn
// with it.
void TTintaroMain::nameControls() {
    InstallAccessibility();
    setAccessibleName(QStringLiteral("Tintaro"));
    m_titleBar->nameControls();
    m_editor->nameControls(m_state.main.isRGB);
    SetAccessibleName(sizeGrip, QStringLiteral("Redimensionner la fenêtre"));
    SetAccessibleDescription(sizeGrip, QStringLiteral("Faire glisser ce coin avec la souris "
                                                      "agrandit ou réduit la fenêtre"));
    m_palette->nameSlots();
}
