#pragma once
// What the window shows of a pick session over its other controls: the masks over the editor
// column (with the key legend at its foot) and over the palette row, and the frame around the
// pointer's magnified pixel on the colour area.

#include <QObject>

class QLabel;
class QWidget;

namespace tintaro {

class ScaledLayout;
class Shape;

class PickView final : public QObject {
    Q_OBJECT
public:
    // The masks on Layout, the window's (588 x 468 units), above every control made so far
    // but KeptAbove (the RGB/HSL switch, which stays usable); the centre frame on Area, the
    // colour area's layout (457 x 395 units). All hidden until a session shows them.
    PickView(ScaledLayout* Layout, ScaledLayout* Area, QWidget* KeptAbove, QObject* Owner);

    ScaledLayout* slMask = nullptr;  // over the editor column during a session
    Shape* rHelp = nullptr;          // the key legend's background, on slMask
    QLabel* lHelp = nullptr;         // the key legend
    ScaledLayout* slMaskP = nullptr; // over the palette row during a session
    QWidget* rCenter = nullptr;      // the frame around the pointer's magnified pixel

    // The centre frame's place for the capture size (29 x 25 when Large, else 15 x 13) and
    // the sample's: it frames the Sample x Sample cells around the pointer's.
    void placeCenter(bool Large, int Sample = 1);
    // The legend's line about the sample's size.
    void showSample(int Sample);
    // The masks and the centre frame, shown while a session runs.
    void showSession(bool Running);

private:
    ScaledLayout* m_area;
};

} // namespace tintaro
