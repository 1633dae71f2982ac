#pragma once
// Where a frozen pick session's picture of the whole desktop comes from (the desktop portal's
// Screenshot, or a desktop's own interface): asked once a session, it answers once, later,
// without ever blocking the GUI thread.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace tintaro::portal {

class ScreenshotSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks for a picture of the whole desktop, whose logical bounds have the size desktop, and
    // returns at once. Exactly one of the signals follows within limitMs, unless cancel() comes
    // first. A request while one waits replaces it.
    virtual void request(QSize desktop, int limitMs) = 0;
    // Forgets the request waiting, if any: no signal follows.
    virtual void cancel() = 0;

    // What the message line says when a screenshot came but cannot be used.
    static QString unreadableNotice() { return QStringLiteral("Capture d'écran illisible"); }
    static QString wrongSizeNotice() {
        return QStringLiteral("Capture d'écran de taille inattendue");
    }

signals:
    // The picture, in Format_RGB32 and physical pixels.
    void taken(const QImage& picture);
    // No picture: the desktop refused or offers none (notice empty), or the one it gave cannot
    // be used (notice says why).
    void refused(const QString& notice);
    // No answer within the limit.
    void timedOut();
};

} // namespace tintaro::portal
