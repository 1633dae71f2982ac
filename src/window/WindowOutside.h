#pragma once
// What the window needs of the world outside it, handed in once, when it is made. A part left
// empty is the system's own: QApplication::beep, QDesktopServices::openUrl,
// QMessageBox::critical, the desktop's file dialogs, and the platform's screen, keys and
// clipboard, made by PlatformFactory when first needed.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QUrl;

namespace tintaro {

class ClipboardReader;
class KeyCapture;
class ScreenSource;

struct WindowOutside {
    WindowOutside();
    WindowOutside(WindowOutside&&) noexcept;
    WindowOutside& operator=(WindowOutside&&) noexcept;
    ~WindowOutside();
    std::function<void()> beep;                           // the settings could not be written
    std::function<void(const QUrl&)> openUrl;             // the About panel's link
    std::function<void(const QString& Text)> criticalBox; // a pick could not take the keys
    std::unique_ptr<ScreenSource> screen;                 // read by the pick session
    std::unique_ptr<KeyCapture> keys;                     // the six keys of a session
    std::unique_ptr<ClipboardReader> clipboard;           // read by the menus and pastes
    std::optional<bool> placeKnown; // the window's place can be read (not on Wayland)
    // The file dialogs: the chosen path for a title and a filter, empty when cancelled.
    std::function<QString(const QString& Title, const QString& Filter)> saveFileName;
    std::function<QString(const QString& Title, const QString& Filter)> openFileName;
};

} // namespace tintaro
