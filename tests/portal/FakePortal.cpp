/*
 * Makes the test's screenshot and runs the fake portal as a child process. The constructor blocks
 * until the child prints "ready" or ten seconds pass, so ready() must be checked before use. Its
 * standard output gathers in m_output, which lines() and waitForLine() search.
 */
#include "FakePortal.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

namespace tintaro::test {

QSize DesktopPixels() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return (QSizeF(s->virtualGeometry().size()) * s->devicePixelRatio()).toSize();
}

bool WriteShot(const QString& path) {
    QImage shot(DesktopPixels(), QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shot.setPixel(x, y, ShotColour(x, y));
    return shot.save(path);
}

FakePortal::FakePortal(const QStringList& options) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TINTARO_PYTHON),
                    QStringList{QStringLiteral(TINTARO_FAKE_PORTAL)} + options);
    m_ready = waitForLine(QStringLiteral("ready"), 10000);
}

FakePortal::~FakePortal() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QStringList FakePortal::lines() {
    // Reading empties the process's buffer, so the text is kept: a line that came before
    // waitForLine was called still matches.
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool FakePortal::waitForLine(const QString& text, int ms) {
    return QTest::qWaitFor([&] { return lines().contains(text); }, ms);
}

} // namespace tintaro::test
