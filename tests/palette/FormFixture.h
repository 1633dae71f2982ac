#pragma once
// A window started from a settings file of the test's own, in a temporary folder.

#include "core/Settings.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "window/TintaroMain.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace fixture {

inline constexpr tintaro::TAlphaColor Red = 0xFFFF0000;
inline constexpr tintaro::TAlphaColor Green = 0xFF00FF00;
inline constexpr tintaro::TAlphaColor Blue = 0xFF0000FF;
inline constexpr tintaro::TAlphaColor Orange = 0xFFFF8000;
inline constexpr tintaro::TAlphaColor Black = tintaro::EmptyColor;

// Settings with these slot colours (slot 1 first, the rest empty), main colour and mixer slot.
inline tintaro::Settings Saved(std::initializer_list<tintaro::TAlphaColor> colors,
                               tintaro::TAlphaColor main = 0xFFABCDEF, long long gradient = 0) {
    tintaro::Settings s;
    int i = 0;
    for (tintaro::TAlphaColor c : colors)
        s.palette[i++] = c;
    s.mainColor = main;
    s.gradient = gradient;
    return s;
}

struct Form {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TTintaroMain> w;
    QList<QUrl> opened;
    int beeps = 0;

    explicit Form(const tintaro::Settings& saved = tintaro::Settings{}) {
        path = dir.filePath(QStringLiteral("tintaro.ini"));
        EXPECT_TRUE(tintaro::SaveSettingsFile(path.toStdString(), saved));
        start();
    }
    void start() {
        w = std::make_unique<TTintaroMain>(path);
        w->beep = [this] { ++beeps; };
        w->openUrl = [this](const QUrl& url) { opened << url; };
    }
    // Closes the window (saving the settings) and reads back what the file holds.
    tintaro::Settings closeAndLoad() {
        w->close();
        return tintaro::LoadSettingsFile(path.toStdString());
    }
    bool show() {
        w->show();
        return QTest::qWaitForWindowExposed(w.get());
    }
    // A point of a control in window coordinates.
    QPoint at(const QWidget* control, QPointF local) const {
        return control->mapTo(w.get(), local.toPoint());
    }
    QPoint centreOf(const QWidget* control) const {
        return at(control, QRectF(control->rect()).center());
    }
    tintaro::TAlphaColor slot(int n) const { return w->Palette[n]->color(); }
};

inline void setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
inline QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}
// Something that is not text: a picture.
inline void setClipboardPicture() {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace fixture
