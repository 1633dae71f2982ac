/*
 * Builds the Qt accessibility interfaces through which assistive tools read and operate the
 * painted widgets. InstallAccessibility registers Factory, which picks an interface by class name
 * when Qt asks for one. The interfaces keep no copy of a value: they read it from the widget at
 * each call and send changes back through the widget's own methods or signals. A spin box makes up
 * two child buttons that have no widget, while a scaled layout filters its real children by the
 * property HideFromScreenReader sets.
 */
#include "widgets/Accessibility.h"

#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"
#include "widgets/SizeGrip.h"
#include "widgets/TitleBarButton.h"
#include "widgets/TrackBar.h"

#include <QAccessibleWidget>
#include <QLocale>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace tintaro {

namespace {

// Marks a widget left out of its layout's accessible children.
constexpr char DecorativeProperty[] = "tintaroDecorative";

// A number the French way: a decimal comma, no useless decimals ("171", "180,5").
QString FrenchNumber(double v) {
    // The 'g' format drops trailing zeros, and 12 significant digits hide binary rounding noise:
    // 0.1 + 0.2 comes out as "0,3".
    return QLocale(QLocale::French, QLocale::France).toString(v, 'g', 12);
}

// A push-button-like control: Press does what a click does.
class AccessibleButton : public QAccessibleWidget {
public:
    // The action is passed in, so one class serves widgets whose click is reported by different
    // signals.
    AccessibleButton(QWidget* w, std::function<void()> press)
        : QAccessibleWidget(w, QAccessible::Button), m_press(std::move(press)) {}
    QStringList actionNames() const override {
        // Press comes first, then whatever actions the base class offers, such as taking the
        // focus.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // A press on a disabled control goes to the base class like an unknown action, so m_press
        // never runs for it.
        if (name == pressAction() && widget()->isEnabled())
            m_press();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The callbacks given here capture a bare widget pointer, so they may only run while that
    // widget lives.
    std::function<void()> m_press;
};

// A palette swatch: pressed, it acts as a double-click; its menu opens under it.
class AccessibleSwatch final : public AccessibleButton {
public:
    // Emitting the signal directly needs no made-up mouse event, so the widget's own mouse
    // handlers are not involved.
    explicit AccessibleSwatch(ColorButton* b)
        : AccessibleButton(b, [b] { emit b->doubleClicked(); }) {}
    QStringList actionNames() const override {
        return AccessibleButton::actionNames() << showMenuAction();
    }
    void doAction(const QString& name) override {
        // Only the menu action is handled here; Press and the rest go on to AccessibleButton,
        // which checks that the swatch is enabled.
        if (name == showMenuAction()) {
            QWidget* w = widget();
            // No pointer position exists for this request, so the swatch's centre, in screen
            // coordinates, stands in for it. The cast holds because the constructor takes only a
            // ColorButton.
            emit static_cast<ColorButton*>(w)->menuRequested(w->mapToGlobal(w->rect().center()));
        } else {
            AccessibleButton::doAction(name);
        }
    }
};

// A slider for Qt: the widget base supplies name, place and state, and the value interface
// supplies the number and its range.
class AccessibleTrackBar final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleTrackBar(TrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the value interface is a second base class at its own address inside
        // the object, and a void pointer made straight from this would lead the caller to the
        // wrong base.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        // Value is spoken as text with its unit, whereas currentValue gives the bare number.
        if (t == QAccessible::Value)
            return FrenchNumber(bar()->reportedValue()) + bar()->valueUnit();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return bar()->reportedValue(); }
    // What an assistive technology sets is the user's move: reported like a drag.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        // The value arrives as a variant; one that does not convert to a number leaves ok false
        // and moves nothing. On a reversed bar it is mirrored within the range: from 0 to 100, a
        // request for 30 reaches moveTo as 70.
        const double v = value.toDouble(&ok);
        if (ok && bar()->isEnabled())
            bar()->moveTo(bar()->reportedReversed() ? bar()->minimum() + bar()->maximum() - v : v);
    }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->step(); }

private:
    TrackBar* bar() const { return static_cast<TrackBar*>(widget()); }
};

// Declared ahead because the arrow and the box use each other; the arrow's methods that call the
// box are defined after the box's class.
class AccessibleSpinBox;

// One arrow of a spin box, a button without a widget of its own.
class AccessibleArrow final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleArrow(AccessibleSpinBox* box, int index) : m_box(box), m_index(index) {}
    bool isValid() const override;
    // With no object behind it, Qt cannot find or delete this interface through a widget. The box
    // registers it by id and removes it instead.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        // There is no widget to carry an accessibleName, so the arrow supplies its own name.
        if (t == QAccessible::Name)
            return m_index == 0 ? QStringLiteral("Augmenter") : QStringLiteral("Diminuer");
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Not owned. The box deletes its arrows in its destructor, so this pointer stays good for as
    // long as the arrow exists.
    AccessibleSpinBox* m_box;
    int m_index; // 0: the upper arrow (adds one), 1: the lower one
};

// The arrows are made on first request and then kept, so each index answers with the same
// interface for the box's whole life.
class AccessibleSpinBox final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSpinBox(ArrowSpinBox* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}
    ~AccessibleSpinBox() override {
        // Qt's registry owns the arrows, so they are deleted by id and not with delete. An id of 0
        // means that arrow was never asked for.
        for (QAccessible::Id id : m_arrows)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // Fixed at two, whether or not the arrows exist yet; child makes them when needed.
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index > 1)
            return nullptr;
        // A reference into the array, so the id registered below is remembered for the next call.
        QAccessible::Id& id = m_arrows[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new AccessibleArrow(const_cast<AccessibleSpinBox*>(this), index));
        return QAccessible::accessibleInterface(id);
    }
    // Compares with registered arrows only, without making new ones: an arrow not yet made cannot
    // be the one passed in.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < 2; ++i)
            if (m_arrows[std::size_t(i)] &&
                QAccessible::accessibleInterface(m_arrows[std::size_t(i)]) == child)
                return i;
        return -1;
    }
    // The point is in screen coordinates, as are the rectangles from arrowRect.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < 2; ++i)
            if (arrowRect(i).contains(x, y))
                return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(box()->value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return box()->value(); }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const int v = value.toInt(&ok);
        // Goes through stepBy because setValue alone would not emit stepped. From 40, a request
        // for 55 becomes 15 steps; a request for 150 with a maximum of 100 ends at 100, since
        // setValue limits it.
        if (ok && box()->isEnabled())
            box()->stepBy(v - box()->value());
    }
    QVariant maximumValue() const override { return box()->maximum(); }
    // Matches the lower limit of 0 that ArrowSpinBox::setValue applies.
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // The arrow's place on the screen: the upper or lower half.
    QRect arrowRect(int index) const {
        // The lower half takes the odd pixel, so no row is left out: a height of 39 gives 19 above
        // and 20 below.
        const QRect r = rect();
        const int half = r.height() / 2;
        return index == 0 ? QRect(r.x(), r.y(), r.width(), half)
                          : QRect(r.x(), r.y() + half, r.width(), r.height() - half);
    }
    void press(int index) {
        // The enabled check sits here because an arrow passes its press on without testing the
        // state.
        if (box()->isEnabled())
            box()->stepBy(index == 0 ? 1 : -1);
    }

private:
    ArrowSpinBox* box() const { return static_cast<ArrowSpinBox*>(widget()); }
    // Mutable because child, which Qt declares const, fills the ids in; 0 stands for an arrow not
    // yet registered.
    mutable std::array<QAccessible::Id, 2> m_arrows{};
};

bool AccessibleArrow::isValid() const {
    // The arrow has no object to test, so it is valid exactly as long as the box is.
    return m_box->isValid();
}
QAccessibleInterface* AccessibleArrow::parent() const {
    return m_box;
}
QRect AccessibleArrow::rect() const {
    return m_box->arrowRect(m_index);
}
QAccessible::State AccessibleArrow::state() const {
    QAccessible::State s;
    // Only these two flags carry over. Others, such as focus, belong to the box, and copying them
    // would make both arrows claim them.
    const QAccessible::State box = m_box->state();
    s.invisible = box.invisible;
    s.disabled = box.disabled;
    return s;
}
void AccessibleArrow::doAction(const QString& name) {
    // Other action names are ignored, as Press is the only one offered.
    if (name == pressAction())
        m_box->press(m_index);
}

// The number a badge shows is its value.
class AccessibleBadge final : public QAccessibleWidget {
public:
    explicit AccessibleBadge(Badge* b) : QAccessibleWidget(b, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            // Zero gives an empty text, matching the badge, which draws no number for 0.
            const int n = static_cast<Badge*>(widget())->number();
            return n ? QString::number(n) : QString();
        }
        return QAccessibleWidget::text(t);
    }
};

// A scaled layout: a plain container whose decorations are not among its children, so that a
// screen reader neither lists nor visits them.
class AccessibleLayout final : public QAccessibleWidget {
public:
    // No role is given, so the interface keeps Qt's default one for a plain widget.
    explicit AccessibleLayout(ScaledLayout* layout) : QAccessibleWidget(layout) {}
    // The count, child and indexOfChild all work from the list shown returns, so their indices
    // agree: with children A, a hidden logo and B, B is child 1 and not 2.
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = shown();
        return index >= 0 && std::size_t(index) < children.size() ? children[std::size_t(index)]
                                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> children = shown();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] == child)
                return int(i);
        return -1;
    }

private:
    // Qt's children of the widget, the decorations left out.
    std::vector<QAccessibleInterface*> shown() const {
        // Built afresh on each call, so children added, removed or marked later are taken into
        // account without any cache to refresh.
        std::vector<QAccessibleInterface*> children;
        // The base class must be named in these calls: the overrides in this class call shown, and
        // using them here would recurse without end.
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            // Interfaces without an object, and objects on which the property was never set, count
            // as shown, since a missing property reads as false.
            if (c && !(c->object() && c->object()->property(DecorativeProperty).toBool()))
                children.push_back(c);
        }
        return children;
    }
};

// The widget check comes first because the branches below cast the object without testing it
// again. Class names are compared whole, with their namespace, as Qt's meta-object system reports
// them.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("tintaro::TrackBar"))
        return new AccessibleTrackBar(static_cast<TrackBar*>(object));
    if (className == QLatin1String("tintaro::ArrowSpinBox"))
        return new AccessibleSpinBox(static_cast<ArrowSpinBox*>(object));
    if (className == QLatin1String("tintaro::ColorButton"))
        return new AccessibleSwatch(static_cast<ColorButton*>(object));
    if (className == QLatin1String("tintaro::TitleBarButton")) {
        auto* b = static_cast<TitleBarButton*>(object);
        return new AccessibleButton(b, [b] { emit b->clicked(); });
    }
    if (className == QLatin1String("tintaro::Badge")) {
        auto* b = static_cast<Badge*>(object);
        return new AccessibleBadge(b);
    }
    if (className == QLatin1String("tintaro::ScaledLayout"))
        return new AccessibleLayout(static_cast<ScaledLayout*>(object));
    // Only the role differs from Qt's default here, so the stock interface is enough.
    if (className == QLatin1String("tintaro::ColorArea"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    // A grip has no role of its own over AT-SPI (it would say "unknown"): it is a button that
    // resizes the window, named so by its owner.
    if (className == QLatin1String("tintaro::SizeGrip"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Button);
    // A window built on a plain widget (our frameless one) is a window, not a bare client
    // area, so a screen reader says which window came to the front.
    if (className == QLatin1String("QWidget") && static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    // Null tells Qt that this factory has no answer, and it goes on to look elsewhere.
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // The initialiser of a local static runs on the first call only, which keeps Factory from
    // being registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void HideFromScreenReader(QWidget* Decoration) {
    // A dynamic property works on any widget without changing its class. It is read by
    // AccessibleLayout, so it counts only for direct children of a scaled layout.
    Decoration->setProperty(DecorativeProperty, true);
}

} // namespace tintaro
