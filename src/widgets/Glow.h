#pragma once

#include <QObject>

class QGraphicsDropShadowEffect;
class QWidget;

namespace tintaro {

// The glow around a text field or check box: blue while the control has the focus, red and
// shown even without the focus while the control is marked wrong.
class Glow final : public QObject {
    Q_OBJECT
public:
    // Attaches itself to target (as its graphics effect and event filter); owned by target.
    explicit Glow(QWidget* target);

    void setError(bool isError);
    bool isError() const { return m_error; }
    bool isShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QWidget* m_target;
    QGraphicsDropShadowEffect* m_effect;
    bool m_error = false;
    bool m_focused = false;
};

} // namespace tintaro
