// The real program on an X server of its own that goes away: what the user changed a few
// seconds before is in the settings file, although the program could not close normally.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An Xvfb of this test's own, killed when the test wants or at its end.
class OwnServer final {
public:
    // Leaves the display name empty on failure, which the caller must check. With -displayfd 1
    // Xvfb picks a free display number itself and writes it to its standard output once it accepts
    // clients; a line "7" becomes ":7".
    OwnServer() {
        m_xvfb.setProgram(QStringLiteral("Xvfb"));
        // Without -noreset the server would reset each time its last client disconnects, as a lone
        // xdotool call does.
        m_xvfb.setArguments(
            {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-noreset", "-nolisten", "tcp"});
        m_xvfb.start();
        if (!m_xvfb.waitForStarted())
            return;
        QElapsedTimer clock;
        clock.start();
        // Waits for a complete line, since the number may arrive in pieces, and gives up after
        // about 20 seconds.
        while (!m_xvfb.canReadLine() && clock.elapsed() < 20000)
            m_xvfb.waitForReadyRead(200);
        const QByteArray line = m_xvfb.readLine().trimmed();
        if (!line.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(line);
    }
    ~OwnServer() { kill(); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    QString display() const { return m_display; }
    // Runs again from the destructor after the test has called it; the state check makes that
    // second call do nothing.
    void kill() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(5000);
        }
    }

private:
    QProcess m_xvfb;
    QString m_display;
};

// DISPLAY is changed for the child process only. A search that matches no window exits with a
// non-zero code, so false also means "not there yet" to a caller that polls.
bool xdotoolOn(const QString& display, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST(ServerGone, ChangesMadeSecondsBeforeAreKept) {
    OwnServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir dir; // the user's own folder: the settings stay beside the program
    const QString exe = dir.filePath(QStringLiteral("tintaro"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TINTARO_EXE), exe));
    const QString ini = dir.filePath(QStringLiteral("tintaro.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Starts at IsRGB=1, so that a 0 found at the end must come from the click.
        f.write("[Colors]\nMain=123456\nIsRGB=1\n");
    }
    QDir(dir.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Declared after the server and the folder, so it is destroyed first: if an assertion returns
    // early, the program is killed before its folder is removed.
    QProcess tintaro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    // An inherited value could start the program on another platform plugin, with no window on
    // this server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    tintaro.setProcessEnvironment(env);
    tintaro.start(exe, {});
    ASSERT_TRUE(tintaro.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!xdotoolOn(server.display(), {"search", "--name", "^Tintaro$"})) {
        ASSERT_LT(clock.elapsed(), 10000) << "no window";
        QTest::qWait(100);
    }
    QTest::qWait(300);

    // The mode button: design (54, 106) 52 x 26; the window is 480 x 384 at (480, 270).
    const int x = 480 + (54 + 26) * 480 / 588, y = 270 + (106 + 13) * 384 / 468;
    // Clicks the button's centre, (545, 367): 80 * 480 / 588 gives 65 and 119 * 384 / 468 gives
    // 97. Multiplying first matters, as 480 / 588 alone is 0 in integers.
    ASSERT_TRUE(xdotoolOn(server.display(),
                          {"mousemove", QString::number(x), QString::number(y), "click", "1"}));
    QTest::qWait(3000);
    server.kill();
    // Only the end of the process is required, not a clean exit code.
    ASSERT_TRUE(tintaro.waitForFinished(10000));

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("IsRGB=0\n")) << text.constData();
    EXPECT_TRUE(text.contains("Main=123456\n")) << text.constData();
}
