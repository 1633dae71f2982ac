/*
 * Asks Qt's clipboard afresh at each call and keeps nothing, so the content may change between
 * hasText() and text().
 */
#include "platform/QtClipboardReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tintaro {

bool QtClipboardReader::hasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::optional<QString> QtClipboardReader::text() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<QString> QtClipboardReader::selectionText() {
    QClipboard* board = QGuiApplication::clipboard();
    // Platforms without a primary selection leave here, before a mode they lack is asked for.
    if (!board->supportsSelection())
        return std::nullopt;
    const QMimeData* data = board->mimeData(QClipboard::Selection);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

} // namespace tintaro
