#pragma once
// Accessibility turned on as a screen reader's bridge turns it on, on any platform (offscreen
// too), with the value changes that the controls announce recorded while it lives.

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

namespace tintaro::test {

class AccessibleEvents {
public:
    struct ValueChange {
        QObject* object;
        double value;
    };

    AccessibleEvents() {
        changes().clear();
        m_previous = QAccessible::installUpdateHandler(&record);
        if (QPlatformAccessibility* a = platform())
            a->setActive(true);
    }
    ~AccessibleEvents() {
        if (QPlatformAccessibility* a = platform())
            a->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        changes().clear();
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // False where the platform has no accessibility at all.
    static bool available() { return platform() != nullptr; }
    static void clear() { changes().clear(); }
    // The values announced for o, in order.
    static std::vector<double> valuesOf(const QObject* o) {
        std::vector<double> values;
        for (const ValueChange& c : changes())
            if (c.object == o)
                values.push_back(c.value);
        return values;
    }

private:
    static QPlatformAccessibility* platform() {
        QPlatformIntegration* p = QGuiApplicationPrivate::platformIntegration();
        return p ? p->accessibility() : nullptr;
    }
    static std::vector<ValueChange>& changes() {
        static std::vector<ValueChange> all;
        return all;
    }
    static void record(QAccessibleEvent* event) {
        if (event->type() == QAccessible::ValueChanged)
            changes().push_back(
                {event->object(),
                 static_cast<QAccessibleValueChangeEvent*>(event)->value().toDouble()});
    }
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace tintaro::test
