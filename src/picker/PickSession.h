#pragma once
// The state of the screen picker that lives beside the window: where the screen is read
// from, where the six keys come from, the magnifier's picture and the capture values.

#include "core/CaptureLayout.h"
#include "platform/KeyCapture.h"
#include "platform/ScreenSource.h"

#include <QImage>
#include <QWidget>

#include <memory>

class TTintaroMain;

struct TPickSession {
    // Hands the platform objects in; either may be null to keep the one already there (or to
    // let the first session make it). Call it between sessions.
    void setPlatform(TTintaroMain& Form, std::unique_ptr<tintaro::ScreenSource> NewScreen,
                     std::unique_ptr<tintaro::KeyCapture> NewKeys);

    // The platform layer: the window's own (TTintaroMain::Outside), else made by
    // PlatformFactory at the first session.
    std::unique_ptr<tintaro::ScreenSource> Screen;
    tintaro::KeyCapture* Keys = nullptr; // a child of the window

    // Physical pixels per logical unit, read from the screen at each start.
    float ScreenScale = 1.0f;
    // The desktop in physical pixels, read at each start.
    tintaro::ISize ScreenSize;
    // The zone's top-left corner on the screen; never negative after a capture, and kept from
    // one session to the next.
    tintaro::IPoint PickPos;
    // The magnifier's picture: made at the start of a session, dropped at its end.
    QImage DestBmp;

    // Whether the key waiting for the next tick reached another program as well, because that
    // program held the whole keyboard.
    bool KeyShared = false;
    // Once a key reached another program too, the message line says so; it keeps saying it
    // while the session runs, until a key is taken again.
    bool ShowShared = false;
};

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
