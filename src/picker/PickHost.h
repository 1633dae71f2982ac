#pragma once
// What a pick session needs of the window it runs for. The window implements it; a session run
// from elsewhere (a command line) gives its own.

#include "core/Color.h"

#include <QImage>
#include <QString>

#include <string>

namespace tintaro {

class PickHost {
public:
    PickHost() = default;
    PickHost(const PickHost&) = delete;
    PickHost& operator=(const PickHost&) = delete;

    // The current main colour.
    virtual TAlphaColor currentMainColor() const = 0;
    // Makes colour the main colour and refreshes every view of it.
    virtual void applyMainColor(TAlphaColor colour) = 0;
    // Stores colour in the palette, or says on the message line why not.
    virtual void storeInPalette(TAlphaColor colour) = 0;
    // The message line's text, and a new one (empty clears it).
    virtual std::string messageText() const = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The capture size chosen: 29 x 25 when true, else 15 x 13.
    virtual bool largeZone() const = 0;
    // The sample's size chosen, N of the N x N square (1 .. 11 odd; 1 is the pixel alone).
    virtual int sampleSize() const = 0;
    // The session's sample has this size: at its start, and after + or -. chosen: the user
    // changed it during the session, and it is the option from now on.
    virtual void showSample(int size, bool chosen) = 0;
    // A session starts (the masks, the centre frame and the pressed button show; the mixer's
    // badge hides) or ends (all of it back as before).
    virtual void showSession(bool running) = 0;
    // During a session: the magnifier's picture in the colour area, or the main colour while the
    // pointer is over the area.
    virtual void showMagnifier(bool shown) = 0;
    // The magnifier's new picture.
    virtual void showPicture(const QImage& picture) = 0;
    // The keys could not be taken: the error box, with the reason given.
    virtual void showKeysRefused(const QString& reason) = 0;

protected:
    ~PickHost() = default;
};

} // namespace tintaro
