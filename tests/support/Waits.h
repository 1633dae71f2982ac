#pragma once
// Waiting on what happens, never on the clock: the bound of every wait, and the real program
// run with its test events, which tell a test what it would otherwise guess by sleeping.

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <map>

namespace tintaro::test {

// The bound of a wait for something the program or a server must do: TINTARO_TEST_LIMIT
// seconds, 60 unless set, as in the shell scenarios. Only a fault reaches it: a slower machine
// merely waits longer.
inline int LimitMs() {
    static const int ms = [] {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("TINTARO_TEST_LIMIT", &ok);
        return ok && seconds > 0 ? seconds * 1000 : 60000;
    }();
    return ms;
}

// The real program, started with TINTARO_TEST_EVENTS=1 and TINTARO_PRINT_FIRST_PAINT=1: its
// standard error is read as it comes, the lines "tintaro-event: NAME" and "first-paint NS"
// (told as the event "first-paint") kept apart from the rest.
class EventedProgram : public QProcess {
public:
    void start(const QString& program, const QStringList& arguments,
               QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
        environment.insert(QStringLiteral("TINTARO_TEST_EVENTS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TINTARO_PRINT_FIRST_PAINT"), QStringLiteral("1"));
        setProcessEnvironment(environment);
        QProcess::start(program, arguments);
    }

    // How many times the program has told event so far.
    int told(const QByteArray& event) {
        read();
        return int(m_events.count(event));
    }

    // Waits until the program tells event once more than the times this was already asked for
    // it; false when it ended first, or after LimitMs().
    bool waitForNext(const QByteArray& event) {
        const int wanted = ++m_waited[event];
        (void)QTest::qWaitFor([&] { return told(event) >= wanted || state() == NotRunning; },
                              LimitMs());
        return told(event) >= wanted;
    }

    // What it wrote on standard error besides its test events.
    QByteArray otherErrors() {
        read();
        return m_other + m_partial;
    }

    // Every event told so far, in order.
    QByteArrayList events() {
        read();
        return m_events;
    }

private:
    void read() {
        m_partial += readAllStandardError();
        for (qsizetype end; (end = m_partial.indexOf('\n')) >= 0;) {
            const QByteArray line = m_partial.left(end);
            m_partial.remove(0, end + 1);
            if (line.startsWith("tintaro-event: "))
                m_events << line.mid(15);
            else if (line.startsWith("first-paint "))
                m_events << QByteArray("first-paint");
            else
                m_other += line + '\n';
        }
    }

    QByteArray m_partial, m_other;
    QByteArrayList m_events;
    std::map<QByteArray, int> m_waited;
};

} // namespace tintaro::test
