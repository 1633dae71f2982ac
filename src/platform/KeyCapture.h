#pragma once

#include "core/PickKey.h"
#include "platform/ScreenSource.h"

#include <QObject>
#include <QString>

namespace tintaro {

// Takes six keys away from every application on the desktop while a pick session runs and
// hands each press to its owner on the GUI thread. Key releases, every other key and any key
// pressed with Alt still reach the window that has the focus.
class KeyCapture : public QObject {
    Q_OBJECT

public:
    // The six keys, as the core names them; a capture never hands over PickKey::None.
    using Key = PickKey;

    using QObject::QObject;

    // Takes the six keys. Returns true once all are taken (at once when already active). On
    // failure returns false, takes nothing and leaves a French reason in errorString().
    virtual bool start() = 0;
    // Gives every key back. Does nothing when not active; the destructor does it too.
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Why the last start failed; empty after a start that succeeded.
    QString errorString() const { return m_errorString; }
    // True when start() can never succeed on this desktop (no way to take the keys or read the
    // screen there): errorString() is then a short line for the window's message line.
    virtual bool unavailableHere() const { return false; }

    // The capture size the session will use (29 x 25 when true, else 15 x 13), told before each
    // start: a capture that draws the magnifier itself (a frozen screenshot) draws that zone.
    virtual void setLargeZone(bool large) { (void)large; }
    // The sample's size (N of the N x N square), told before each start and at each change: a
    // capture that draws the magnifier itself frames those cells.
    virtual void setSampleSize(int n) { (void)n; }

    // A capture that reads the screen itself while active (a Wayland overlay, a frozen
    // screenshot) gives that source here, owned by the capture; null: the platform's own.
    virtual ScreenSource* screen() { return nullptr; }

    // The key's name as the user reads it on a French keyboard: "Échap", "Entrée"...
    static QString keyName(Key key);

signals:
    // One press of a taken key, auto-repeats included. The receiver may call stop() or
    // deleteLater() but must not delete the capture directly.
    void keyPressed(tintaro::PickKey key);
    // One press of one of the six keys that could not be taken because another program held the
    // whole keyboard (an open menu, for one): that program received it too, and nothing here
    // could keep it from it. Sent instead of keyPressed, never as well; the same rules apply.
    void sharedKeyPressed(tintaro::PickKey key);
    // The desktop's own picker gave a colour (ARGB): it becomes the main colour and the session
    // ends keeping it, as Return would.
    void picked(quint32 argb);
    // The session cannot go on (a refusal, no answer, the compositor gone): it ends, back to the
    // colour it started from, and message goes to the message line.
    void failed(const QString& message);
    // The user cancelled the desktop's own picker: the session ends as Escape ends it, and
    // message goes to the message line.
    void cancelled(const QString& message);
    // A line for the message line while the session runs (what this desktop cannot do).
    void notice(const QString& message);

protected:
    void setErrorString(const QString& text) { m_errorString = text; }

private:
    QString m_errorString;
};

} // namespace tintaro
