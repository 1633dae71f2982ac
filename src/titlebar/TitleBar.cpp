#include "titlebar/TitleBar.h"

#include "core/TestEvents.h"
#include "widgets/Accessibility.h"
#include "widgets/AccessibleName.h"
#include "widgets/ControlLook.h"
#include "widgets/Fonts.h"
#include "widgets/Png.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"
#include "widgets/TitleBarButton.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace tintaro {

namespace {
constexpr unsigned TitleActive = 0xFFB0C4DE;
constexpr unsigned TitleInactive = look::FrameGrey;
constexpr unsigned CloseHover = 0xFFC40000;
constexpr unsigned ButtonHover = 0xE0E0E0E0;
// How far the pointer goes with the button held on the title bar before the window moves, in
// pixels: a click or a double-click made with a slightly shaking hand stays one.
constexpr int MoveThreshold = 4;
// How long a window manager has to show the window where it was first asked to be before the
// move is handed to it, in ms; and how many of the places asked for meanwhile are remembered.
constexpr int PlacementWaitMs = 300;
constexpr std::size_t PlacesKept = 64;

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A palette colour rather than a style sheet: style sheets cost the start-up their parser.
void textColor(QLabel* label, QRgb color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
}

QGraphicsDropShadowEffect* textShadow(QWidget* owner, qreal distance) {
    auto* e = new QGraphicsDropShadowEffect(owner);
    e->setColor(QColor(0, 0, 0, 178));                  // opacity 0.7
    e->setOffset(distance * 0.7071, distance * 0.7071); // direction 45 degrees
    e->setBlurRadius(3);
    return e;
}

} // namespace

TitleBar::TitleBar(ScaledLayout* Layout, QWidget* Window) : QObject(Window), m_window(Window) {
    rTitleBar = new Shape(Layout);
    rTitleBar->setFill(QColor::fromRgba(look::FrameGrey));
    Layout->place(rTitleBar, QRectF(0, 0, 588, 20));
    connect(rTitleBar, &Shape::pressed, this, &TitleBar::rTitleBarMouseDown);
    rTitleBar->installEventFilter(this);

    rLogo = titleLabel({}, Layout);
    rLogo->setPixmap(PngPixmap(QStringLiteral(":/icons/logo.png")));
    rLogo->setScaledContents(true);
    // The logo only decorates: a screen reader has nothing to say of it.
    HideFromScreenReader(rLogo);
    Layout->place(rLogo, QRectF(4, 3, 28, 16));

    lCaption = titleLabel(QStringLiteral("Tintaro"), Layout);
    QFont caption = titleFont(20);
    caption.setItalic(true);
    lCaption->setFont(caption);
    textColor(lCaption, look::TitleBlue);
    lCaption->setGraphicsEffect(textShadow(lCaption, 2));
    Layout->place(lCaption, QRectF(50, 0, 100, 20));

    lMessage = titleLabel({}, Layout);
    lMessage->setAlignment(Qt::AlignCenter);
    QFont messageFont;
    messageFont.setPixelSize(12);
    lMessage->setFont(messageFont);
    textColor(lMessage, 0xFFA52A2A);
    Layout->place(lMessage, QRectF(160, 2, 320, 17));

    rAbout = new TitleBarButton(TitleBarButton::Glyph::Help, Layout);
    rMinimize = new TitleBarButton(TitleBarButton::Glyph::Minimize, Layout);
    rClose = new TitleBarButton(TitleBarButton::Glyph::Close, Layout);
    const std::pair<TitleBarButton*, qreal> buttons[] = {
        {rAbout, 498}, {rMinimize, 528}, {rClose, 560}};
    for (auto [button, x] : buttons) {
        Layout->place(button, QRectF(x, 1, 28, 18));
        connect(button, &TitleBarButton::entered, this,
                [this, b = button] { rSysBtnMouseEnter(b); });
        connect(button, &TitleBarButton::left, this, [this, b = button] { rSysBtnMouseLeave(b); });
    }
    connect(rMinimize, &TitleBarButton::clicked, this, &TitleBar::minimizeClicked);
    connect(rClose, &TitleBarButton::clicked, this, &TitleBar::closeClicked);
    connect(rAbout, &TitleBarButton::clicked, this, &TitleBar::aboutClicked);
}

void TitleBar::setActive(bool Active) {
    rTitleBar->setFill(QColor::fromRgba(Active ? TitleActive : TitleInactive));
}

void TitleBar::showMessage(const QString& Text) {
    lMessage->setText(Text);
    // A label's text is its name for a screen reader; the line keeps one name, empty or not,
    // and its text is what it describes.
    SetAccessibleDescription(lMessage, Text);
}

void TitleBar::nameControls() {
    SetAccessibleName(lMessage, QStringLiteral("Message"));
    SetAccessibleName(rAbout, QStringLiteral("À propos de Tintaro"));
    SetAccessibleName(rMinimize, QStringLiteral("Réduire"));
    SetAccessibleName(rClose, QStringLiteral("Fermer"));
}

void TitleBar::rTitleBarMouseDown(QMouseEvent* event) {
    m_dragArmed = false;
    m_dragging = false;
    // The left button alone moves the window: not with another button, a modifier key, or
    // as the second press of a double-click.
    if (event->type() == QEvent::MouseButtonDblClick || event->buttons() != Qt::LeftButton ||
        event->modifiers() != Qt::NoModifier)
        return;
    // The move starts once the pointer has gone a few pixels with the button held, not on
    // the press: a window manager's move takes the pointer and its release, and a click or a
    // double-click must stay one.
    m_dragArmed = true;
    m_dragOffset = event->globalPosition().toPoint() - m_window->pos();
}

// A move of the pointer with the button held on the title bar: true when it is the window's.
bool TitleBar::titleBarDrag(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    if (m_dragging) {
        followPointer(event);
        return true;
    }
    if (!m_dragArmed)
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragArmed = false;
        return false;
    }
    const QPoint pressedAt = m_window->pos() + m_dragOffset;
    if ((at - pressedAt).manhattanLength() < MoveThreshold)
        return true;
    m_dragArmed = false;
    // A Wayland client cannot place its window: the compositor moves it from here on.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        m_window->windowHandle() && m_window->windowHandle()->startSystemMove()) {
        TestEvent("window-move");
        return true;
    }
    // Elsewhere the window places itself where the pointer says, from the press: a window
    // manager's move would start from the pointer's place now, a few pixels after the press,
    // and leave the window that far behind.
    m_dragging = true;
    m_placed = false;
    m_asked.clear();
    m_placing.start();
    followPointer(event);
    return true;
}

void TitleBar::followPointer(QMouseEvent* event) {
    if (!m_placed) {
        // Where the window stood when the event happened, as the display server saw it.
        const QPoint stood = (event->globalPosition() - event->scenePosition()).toPoint();
        m_placed = std::find(m_asked.begin(), m_asked.end(), stood) != m_asked.end();
        // A window manager that does not let the window place itself (it keeps it where it
        // is, or puts it elsewhere): the move is its own from here on.
        if (!m_placed && m_placing.hasExpired(PlacementWaitMs) && m_window->windowHandle() &&
            m_window->windowHandle()->startSystemMove()) {
            m_dragging = false;
            return;
        }
    }
    const QPoint frame = event->globalPosition().toPoint() - m_dragOffset;
    m_window->move(frame);
    if (!m_placed) {
        // The places asked for, as the window's inside (its frame's border aside).
        if (m_asked.size() == PlacesKept)
            m_asked.erase(m_asked.begin());
        m_asked.push_back(frame + (m_window->geometry().topLeft() - m_window->pos()));
    }
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rTitleBar) {
        if (event->type() == QEvent::MouseMove && titleBarDrag(static_cast<QMouseEvent*>(event)))
            return true;
        if (event->type() == QEvent::MouseButtonRelease && (m_dragArmed || m_dragging)) {
            m_dragArmed = false;
            m_dragging = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TitleBar::rSysBtnMouseEnter(TitleBarButton* Sender) {
    Sender->setFillColor(Sender == rClose ? CloseHover : ButtonHover);
}

void TitleBar::rSysBtnMouseLeave(TitleBarButton* Sender) {
    Sender->setFillColor(0x00000000);
}

} // namespace tintaro
