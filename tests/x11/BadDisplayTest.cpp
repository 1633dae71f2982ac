// The real program on displays it can't use: one French line and status 3 (no pick possible), never Qt's abort.
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(BadDisplay, OneLineAndStatusThree) {
    const QString server = qEnvironmentVariable("DISPLAY"); // the test's own Xvfb
    ASSERT_FALSE(server.isEmpty());
    // A screen suffix is cut off before another is added: ":99.0" becomes ":99", then ":99.3", so
    // the server itself can be reached and only the screen is missing.
    const QString base = server.section(QLatin1Char('.'), 0, 0);
    struct Case {
        QString display;
        const char* says;
    } cases[] = {
        {base + QStringLiteral(".3"), "écran"}, // a screen the server does not have
        {base + QStringLiteral(".1"), "écran"},
        {QStringLiteral(":99999"), "joindre"}, // no such server
        {QString(), "DISPLAY"},
    };
    QTemporaryDir dir;
    // Each display is tried twice, eight runs in all: with an empty QT_QPA_PLATFORM, which names
    // no platform, and with xcb forced.
    for (const char* platform : {"", "xcb"})
        for (const Case& c : cases) {
            QProcess tintaro;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), c.display);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
            // A Wayland display inherited from the tester's session would give the program another
            // way to start, and the X errors might not show.
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
            tintaro.setProcessEnvironment(env);
            tintaro.start(QStringLiteral(TINTARO_EXE), {});
            ASSERT_TRUE(tintaro.waitForFinished(10000)) << c.display.toStdString();
            const QString err = QString::fromUtf8(tintaro.readAllStandardError());
            // An abort ends as CrashExit, and the exit code means something only after a normal
            // exit, so both are checked.
            EXPECT_EQ(tintaro.exitStatus(), QProcess::NormalExit) << c.display.toStdString();
            EXPECT_EQ(tintaro.exitCode(), 3) << c.display.toStdString();
            // Counting exactly one newline also catches an extra line printed by Qt itself.
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
            EXPECT_TRUE(err.startsWith(QStringLiteral("Tintaro : "))) << err.toStdString();
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
            // With no platform asked for, either session's display would do: both are named.
            if (c.display.isEmpty() && !*platform) {
                EXPECT_TRUE(err.contains(QStringLiteral("WAYLAND_DISPLAY"))) << err.toStdString();
            }
        }
}

TEST(BadDisplay, AWaylandDisplayNobodyAnswersAtIsOneLineToo) {
    QTemporaryDir dir;
    QProcess tintaro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-gone"));
    // A relative Wayland display name is looked up in XDG_RUNTIME_DIR; pointing that at a new,
    // empty directory means no socket is found there.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    tintaro.setProcessEnvironment(env);
    tintaro.start(QStringLiteral(TINTARO_EXE), {});
    ASSERT_TRUE(tintaro.waitForFinished(10000));
    const QString err = QString::fromUtf8(tintaro.readAllStandardError());
    EXPECT_EQ(tintaro.exitCode(), 3);
    // The whole of stderr is compared, so a second line from Qt fails here without a separate
    // count.
    EXPECT_EQ(err, QStringLiteral("Tintaro : impossible de joindre l'affichage Wayland "
                                  "« wayland-gone ».\n"));
}
