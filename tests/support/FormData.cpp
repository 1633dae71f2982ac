/*
 * Builds settings for tests to start from and wraps the system clipboard, which keeps its content
 * between tests unless one sets it again.
 */
#include "FormData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tintaro::test {

Settings Saved(std::initializer_list<TAlphaColor> colors, TAlphaColor main, long long gradient) {
    Settings s;
    int i = 0;
    // Slot 1 lands at index 0; slots past the list keep their default.
    for (TAlphaColor c : colors)
        s.palette[i++] = c;
    s.mainColor = main;
    s.gradient = gradient;
    return s;
}

void setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

void setClipboardPicture() {
    // The clipboard takes ownership of data, so nothing deletes it here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace tintaro::test
