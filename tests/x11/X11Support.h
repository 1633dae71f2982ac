#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>

// Runs xdotool and says whether it succeeded.
inline bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Qt's own X connection.
inline xcb_connection_t* qtConnection() {
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

// Waits until the server has handled every request Qt's connection sent so far.
inline void syncQtConnection() {
    xcb_connection_t* c = qtConnection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
