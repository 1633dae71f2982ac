#pragma once
// The fake desktop portal (fake-portal.py) run for one test on the test's private session bus.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tintaro::test {

class FakePortal {
public:
    // Starts the portal with its options and waits until it owns its bus name.
    explicit FakePortal(const QStringList& options);
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    bool ready() const { return m_ready; }
    // What it printed so far, one line per call or Close.
    QStringList lines();
    // Waits until a line equal to text has come; false after ms.
    bool waitForLine(const QString& text, int ms = 3000);

private:
    QProcess m_process;
    QString m_output;
    bool m_ready = false;
};

} // namespace tintaro::test
