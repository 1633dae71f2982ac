#pragma once
// A main window on its own settings file in a temporary folder, shown and active so that
// focus and keys behave as for a user.

#include "window/TintaroMain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class FormTest : public ::testing::Test {
protected:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("tintaro.ini")); }

    void writeIni(const QByteArray& text) {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QByteArray readIni() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A new window on the settings file, shown and active.
    TTintaroMain& open() {
        m_form = std::make_unique<TTintaroMain>(iniPath());
        m_form->beep = [this] { ++m_beeps; };
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    // Closes the window as the close button does; its settings are written.
    void closeForm() {
        if (m_form)
            m_form->close();
        m_form.reset();
    }

    void TearDown() override { closeForm(); }

    QTemporaryDir m_dir;
    std::unique_ptr<TTintaroMain> m_form;
    int m_beeps = 0;
};
