#pragma once
// What the window shows of a pick session besides its masks: the frame around the pointer's
// magnified pixel, and the test that spares the colour area a picture it already shows.

#include <QImage>
#include <QWidget>

namespace tintaro {

// The thin frame around the magnified block of the pointer's pixel: a border two units wide,
// drawn inside its bounds, shading from dark grey at the top to white at the bottom, with no
// fill; the pointer goes through it.
class PickFrame final : public QWidget {
public:
    explicit PickFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Hands the picture to the colour area only when it differs from the one shown.
bool SamePicture(const QImage& a, const QImage& b);

} // namespace tintaro
