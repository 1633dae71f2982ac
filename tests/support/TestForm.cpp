/*
 * Runs the main window on a settings file in a temporary directory, with beeps, links, message
 * boxes and file dialogs recorded instead of shown. Whatever is written or set beforehand takes
 * effect at the next open(), which builds and shows the window. closeAndLoad() destroys that
 * window before it reads the file back. The window owns its screen source and key capture; the
 * pointers kept here are only borrowed and are cleared along with it.
 */
#include "TestForm.h"

#include "platform/ClipboardReader.h"
#include "platform/fake/FakeKeyCapture.h"
#include "platform/fake/FakeScreenSource.h"
#include "widgets/ColorButton.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <stdexcept>

namespace tintaro::test {

TestForm::TestForm(Platform platform) : m_platform(platform) {
    EXPECT_TRUE(m_dir.isValid());
}

TestForm::TestForm(const Settings& saved) : TestForm() {
    writeSettings(saved);
    open();
}

// Closes the window while the members its callbacks reach through this still exist.
TestForm::~TestForm() {
    closeForm();
}

QString TestForm::iniPath() const {
    return m_dir.filePath(QStringLiteral("tintaro.ini"));
}

void TestForm::writeIni(const QByteArray& text) {
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
}

QByteArray TestForm::readIni() const {
    QFile f(iniPath());
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestForm::writeSettings(const Settings& saved) {
    EXPECT_TRUE(SaveSettingsFile(iniPath().toStdString(), saved));
}

void TestForm::setClipboard(std::unique_ptr<ClipboardReader> reader) {
    m_clipboard = std::move(reader);
}

void TestForm::setKeyCapture(std::unique_ptr<KeyCapture> keys) {
    m_ownKeys = std::move(keys);
}

TTintaroMain& TestForm::open(std::optional<QPoint> topLeft) {
    // A window still open is destroyed before its successor is built, without the close() that
    // closeForm() calls first.
    m_form.reset();
    m_screen = nullptr;
    m_keys = nullptr;

    TTintaroMain::Outside world;
    world.beep = [this] { ++m_beeps; };
    world.openUrl = [this](const QUrl& url) { m_opened << url; };
    world.criticalBox = [this](const QString& text) { m_boxes << text; };
    world.saveFileName = [this](const QString& title, const QString& filter) {
        m_fileDialogs << QStringLiteral("Save: ") + title + QStringLiteral(" | ") + filter;
        return m_fileAnswer;
    };
    world.openFileName = [this](const QString& title, const QString& filter) {
        m_fileDialogs << QStringLiteral("Open: ") + title + QStringLiteral(" | ") + filter;
        return m_fileAnswer;
    };
    if (m_platform == Platform::Fake) {
        auto screen = std::make_unique<FakeScreenSource>();
        if (!m_desktop.isNull())
            screen->setPicture(m_desktop);
        auto keys = std::make_unique<FakeKeyCapture>();
        m_screen = screen.get();
        m_keys = keys.get(); // the window's from now on
        world.screen = std::move(screen);
        world.keys = std::move(keys);
    }
    // A capture set by the test wins over the fake. m_keys is cleared because the assignment
    // destroys the fake it points to. The move leaves m_ownKeys empty, so it serves one open() and
    // must be set again for the next.
    if (m_ownKeys) {
        m_keys = nullptr;
        world.keys = std::move(m_ownKeys);
    }
    // Handed over in the same way: a second open() gets a null reader unless another is set.
    world.clipboard = std::move(m_clipboard);
    world.placeKnown = m_placeKnown;

    m_form = std::make_unique<TTintaroMain>(iniPath(), std::move(world));
    if (topLeft)
        m_form->move(*topLeft);
    m_form->show();
    if (m_platform == Platform::Fake) {
        QApplication::setActiveWindow(m_form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    } else {
        // On a real server the focus is the server's to give, and the tests hand it to
        // other clients on purpose: the window is only shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
    return *m_form;
}

void TestForm::closeForm() {
    if (m_form)
        m_form->close();
    m_form.reset();
    m_screen = nullptr;
    m_keys = nullptr;
}

Settings TestForm::closeAndLoad() {
    closeForm();
    return LoadSettingsFile(iniPath().toStdString());
}

TTintaroMain& TestForm::form() const {
    if (!m_form)
        throw std::logic_error("no window is open");
    return *m_form;
}

QPoint TestForm::at(const QWidget* control, QPointF local) const {
    return control->mapTo(&form(), local.toPoint());
}

// QRectF keeps the half that QRect::center() would drop: a control 25 wide has its centre at 12.5,
// which at() rounds to 13.
QPoint TestForm::centreOf(const QWidget* control) const {
    return at(control, QRectF(control->rect()).center());
}

// Palette is indexed by the slot number itself, while Saved() puts slot 1 at index 0 of the
// settings.
TAlphaColor TestForm::slot(int n) const {
    return form().palette().Palette[n]->color();
}

} // namespace tintaro::test
