#include "window/TintaroMain.h"

#include <QApplication>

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
    TTintaroMain form;
    form.show();
    return QApplication::exec();
}
