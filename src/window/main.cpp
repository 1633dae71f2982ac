#include "window/TintaroMain.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace {
// Without a display Qt would abort with a long message; say it in one line instead.
bool hasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    if (!hasDisplay()) {
        std::fputs("Tintaro : aucun affichage X11 (DISPLAY est vide) ; lancez-le depuis une "
                   "session graphique.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintaro"));
    // Links the window to its menu entry (org.tintaro.Tintaro.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tintaro.Tintaro"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tintaro-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    TTintaroMain form;
    form.show();
    return QApplication::exec();
}
