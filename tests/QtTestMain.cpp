// main() of every Qt test program: one QApplication for all tests, on the offscreen
// platform unless the environment names another (the X11 tests ask for xcb).
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
#ifdef TINTARO_TEST_SCREENS
    // One 1920 x 1080 screen (or what the file describes) instead of the default 800 x 800.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TINTARO_TEST_SCREENS, 0);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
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
