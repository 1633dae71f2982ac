#include "palette/FileDialogs.h"

#include <QFileDialog>

namespace tintaro {

QString AskFileName(QWidget* parent, FileUse use, const QString& title, const QString& filter,
                    const QString& folder, const QString& suffix) {
    QFileDialog dialog(parent, title, folder, filter);
    if (use == FileUse::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(suffix);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace tintaro
