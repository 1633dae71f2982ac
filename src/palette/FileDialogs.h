#pragma once
// The desktop's file dialogs, as the window opens them for its files.

#include <QString>

class QWidget;

namespace tintaro {

enum class FileUse { Save, Open };

// A modal file dialog over parent, showing folder first; the chosen file's path, or null when
// cancelled. Saving, a name typed without a suffix gets suffix, and the dialog asks before it
// replaces the file of that full name.
QString AskFileName(QWidget* parent, FileUse use, const QString& title, const QString& filter,
                    const QString& folder, const QString& suffix);

} // namespace tintaro
