#pragma once
// A small title-bar button that draws its own glyph (question mark, minimise bar or close
// cross) over a fill that is transparent until its owner lights it up.

#include <QRgb>
#include <QWidget>

namespace tintaro {

class TitleBarButton final : public QWidget {
    Q_OBJECT
public:
    enum class Glyph { Help, Minimize, Close };

    explicit TitleBarButton(Glyph Kind, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }

    void setFillColor(QRgb Colour);
    QRgb fillColor() const { return m_fillColor; }
    void setGlyphColor(QRgb Colour);
    QRgb glyphColor() const { return m_glyphColor; }

    void setDesignSize(const QSizeF& Size);
    QSizeF designSize() const { return m_designSize; }

    QSize sizeHint() const override;

signals:
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph m_glyph;
    QRgb m_fillColor;
    QRgb m_glyphColor;
    QSizeF m_designSize;
    bool m_pressed = false;
};

} // namespace tintaro
