#pragma once
// The fake desktop portal (fake-portal.py) run for one test on the test's private session bus.

#include <QProcess>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tintaro::test {

// The screenshot the tests hand the portal: each pixel's colour says where it is (up to
// 2047 x 2047), and none is black.
inline QRgb ShotColour(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, 0x80 | (x >> 8 & 7) << 3 | (y >> 8 & 7));
}
// The whole desktop as the portal gives it: every screen at its scale.
QSize DesktopPixels();
// Writes that screenshot, of the desktop's size, as a PNG at path.
bool WriteShot(const QString& path);

class FakePortal {
public:
    // Starts the portal with its options and waits until it owns its bus name.
    explicit FakePortal(const QStringList& options);
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    bool ready() const { return m_ready; }
    // What it printed so far, one line per call or Close.
    QStringList lines();
    // Waits until a line equal to text has come; false after ms.
    bool waitForLine(const QString& text, int ms = 3000);

private:
    QProcess m_process;
    QString m_output;
    bool m_ready = false;
};

} // namespace tintaro::test
