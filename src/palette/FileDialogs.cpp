#include "palette/FileDialogs.h"

#include "core/TestEvents.h"

#include <QEvent>
#include <QFileDialog>

namespace tintaro {

namespace {

// Tells a whole-program test when the dialog has the keyboard in Qt's own view, not only in
// the display server's: keys sent before that reach no box of it.
class ActiveWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            TestEvent("file-dialog-active");
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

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
    ActiveWatch watch;
    if (TestEventsWanted())
        dialog.installEventFilter(&watch);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace tintaro
