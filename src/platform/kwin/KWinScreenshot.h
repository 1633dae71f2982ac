#pragma once
// One screenshot from KWin's own screenshot interface (org.kde.KWin.ScreenShot2), without the
// cursor and in physical pixels. KWin answers only programs whose installed desktop file names
// the interface in X-KDE-DBUS-Restricted-Interfaces; any other gets an error at once, and the
// caller takes another way. The picture comes through a pipe of ours, read as it fills without
// blocking the GUI thread; the call's reply describes it.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariantMap>

class QSocketNotifier;

namespace tintaro::kwin {

// A call of KWin's screenshot interface: `method` with its arguments, then the options every
// capture of ours takes (no cursor, physical pixels), then a copy of writeFd, the pipe KWin
// writes the picture to.
QDBusMessage ScreenshotCall(const QString& method, QVariantList arguments, int writeFd);

class KWinScreenshot final : public QObject {
    Q_OBJECT

public:
    explicit KWinScreenshot(const QDBusConnection& bus, QObject* parent = nullptr);
    ~KWinScreenshot() override;

    // The default limit for the whole capture, reply and picture.
    static constexpr int Limit = 5000; // ms

    // Asks for every screen (CaptureWorkspace) or a rectangle of the desktop in logical
    // coordinates (CaptureArea) and returns at once; false, with nothing following, when the
    // bus cannot pass the pipe or a capture is already running. Otherwise exactly one of
    // captured and failed follows, unless the object is destroyed or cancel() is called first.
    bool captureWorkspace(int limitMs = Limit);
    bool captureArea(const QRect& area, int limitMs = Limit);
    // Drops a running capture; nothing follows.
    void cancel();
    bool isRunning() const { return m_readFd >= 0 || m_waitingReply; }

signals:
    // The picture, RGB32, in physical pixels.
    void captured(const QImage& picture);
    // KWin refused (a program it does not trust), failed, answered with a picture that cannot be
    // read, or did not finish within the limit; `reason` is for the log, not for the user.
    void failed(const QString& reason);

private:
    bool call(const QString& method, const QVariantList& arguments, int limitMs);
    void onReply(const QVariantMap& metadata);
    void onReadable();
    void finishIfComplete();
    void fail(const QString& reason);
    void closePipe();

    QDBusConnection m_bus;
    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_raw;
    QVariantMap m_metadata;
    bool m_waitingReply = false;
    bool m_gotReply = false;
    bool m_pipeClosed = false;
    quint64 m_generation = 0; // tells replies of a dropped capture apart
    QTimer m_limit;
};

} // namespace tintaro::kwin
