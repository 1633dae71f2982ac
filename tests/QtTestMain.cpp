// main() of every Qt test program: one QApplication for all tests, on the offscreen
// platform unless the environment names another (the X11 tests ask for xcb).
#include "QtTestScreens.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // The offscreen screens a program asks for (window_tests: one 1920 x 1080 screen)
    // instead of the default 800 x 800.
    const QByteArray screens = tintaroTestScreens();
    const QByteArray platform =
        screens.isEmpty() ? QByteArray("offscreen") : "offscreen:configfile=" + screens;
    setenv("QT_QPA_PLATFORM", platform.constData(), 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        static const QByteArray dir = QDir::tempPath().toUtf8() + "/tintaro-test-runtime";
        QDir().mkpath(QString::fromUtf8(dir));
        QFile::setPermissions(QString::fromUtf8(dir), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", dir.constData(), 1);
    }
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
