#pragma once
// The main window as every form test builds it: on a settings file of its own in a temporary
// folder, shown and (on the fake platform) active so that focus and keys behave as for a user,
// with its outside world handed in at once (TTintaroMain::Outside). The beeps, opened links and
// error boxes are recorded; the screen and the keys are fakes unless the test runs on the real
// platform; the clipboard is the platform's unless the test hands a reader in.

#include "QStringPrint.h"

#include "core/Settings.h"
#include "editor/ColorEditor.h"
#include "palette/PaletteRow.h"
#include "panels/Panels.h"
#include "picker/PickController.h"
#include "picker/PickView.h"
#include "titlebar/TitleBar.h"
#include "window/TintaroMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tintaro {
class ArrowSpinBox;
class Badge;
class Callout;
class ColorArea;
class ColorButton;
class ColorEdit;
class CornerButton;
class ScaledLayout;
class Shape;
class SizeGrip;
class TitleBarButton;
class TrackBar;
class ClipboardReader;
class FakeKeyCapture;
class FakeScreenSource;
class KeyCapture;
} // namespace tintaro

// The window's controls are Tintaro's own widgets; tests name their types plainly.
using tintaro::ArrowSpinBox, tintaro::Badge, tintaro::Callout, tintaro::ColorArea,
    tintaro::ColorButton, tintaro::ColorEdit, tintaro::CornerButton, tintaro::ScaledLayout,
    tintaro::Shape, tintaro::SizeGrip, tintaro::TitleBarButton, tintaro::TrackBar;

namespace tintaro::test {

class TestForm {
public:
    enum class Platform {
        Fake, // an in-memory screen and keys the test drives
        Real, // the platform's own, made by the window when first needed (the X11 tests)
    };

    explicit TestForm(Platform platform = Platform::Fake);
    // Opens a window at once on a settings file that holds saved.
    explicit TestForm(const Settings& saved);
    // Closes the window still open, as its close button does.
    ~TestForm();
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;

    QString folder() const { return m_dir.path(); }
    QString iniPath() const;
    void writeIni(const QByteArray& text);
    QByteArray readIni() const;
    void writeSettings(const Settings& saved);

    // For the next open(): the desktop of the fake screen, a clipboard reader of the test's own.
    void setDesktop(const QImage& picture) { m_desktop = picture; }
    void setClipboard(std::unique_ptr<ClipboardReader> reader);
    // For the next open(): a key capture of the test's own instead of the fake keys (keys() is
    // then null); the fake screen stays, read only while the capture lends no screen of its own.
    void setKeyCapture(std::unique_ptr<KeyCapture> keys);
    // For the next open(): whether the platform reads the window's place (false as on Wayland);
    // empty leaves it to the platform.
    void setPlaceKnown(std::optional<bool> known) { m_placeKnown = known; }
    // What the file dialogs answer from now on (empty: cancelled); they never show.
    void answerFileDialogs(const QString& path) { m_fileAnswer = path; }

    // A new window on the settings file, placed at topLeft if given, shown and, on the fake
    // platform, active (on a real server, only exposed: the focus is the server's). A window
    // still open is dropped first without being closed (its settings are not written).
    TTintaroMain& open(std::optional<QPoint> topLeft = std::nullopt);
    // Closes the window as its close button does (its settings are written) and drops it.
    void closeForm();
    // Closes the window and reads back what the file holds.
    Settings closeAndLoad();

    TTintaroMain& form() const;
    TTintaroMain* operator->() const { return &form(); }
    bool isOpen() const { return m_form != nullptr; }

    // The fakes the window now open was given; null on the real platform.
    FakeScreenSource* screen() const { return m_screen; }
    FakeKeyCapture* keys() const { return m_keys; }
    // What reached the outside world since the fixture was made.
    int beeps() const { return m_beeps; }
    const QList<QUrl>& openedUrls() const { return m_opened; }
    const QStringList& errorBoxes() const { return m_boxes; }
    // Each file dialog opened, as "Save: title | filter" or "Open: title | filter".
    const QStringList& fileDialogs() const { return m_fileDialogs; }

    // A point of a control in window coordinates.
    QPoint at(const QWidget* control, QPointF local) const;
    QPoint centreOf(const QWidget* control) const;
    // The colour of palette slot n (1..9).
    TAlphaColor slot(int n) const;

private:
    Platform m_platform;
    QTemporaryDir m_dir;
    QImage m_desktop;
    std::unique_ptr<ClipboardReader> m_clipboard;
    std::unique_ptr<KeyCapture> m_ownKeys;
    std::optional<bool> m_placeKnown;
    std::unique_ptr<TTintaroMain> m_form;
    FakeScreenSource* m_screen = nullptr;
    FakeKeyCapture* m_keys = nullptr;
    int m_beeps = 0;
    QList<QUrl> m_opened;
    QStringList m_boxes;
    QString m_fileAnswer;
    QStringList m_fileDialogs;
};

// The gtest fixture of the tests that open one window at a time.
class FormTest : public ::testing::Test, public TestForm {};

} // namespace tintaro::test
