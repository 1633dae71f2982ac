// The real program picking from the command line: the colour under the pointer printed in each
// copy form, nothing on Escape, and one running Tintaro per settings file.
#include "X11Support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Who writes a settings file, seen from outside: every save makes a temporary file named
// ".tintaro.ini.tmpPID-N" beside it (PID the writer's process), then renames it over the file.
class SettingsWrites {
public:
    explicit SettingsWrites(const QString& dir) : m_fd(::inotify_init1(IN_NONBLOCK)) {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~SettingsWrites() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SettingsWrites(const SettingsWrites&) = delete;
    SettingsWrites& operator=(const SettingsWrites&) = delete;

    bool watching() const { return m_fd >= 0; }

    // Reads what happened so far: the writers' processes, and how many saves completed.
    void read() {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const QByteArray name(event->len ? event->name : "");
                const QByteArray prefix(".tintaro.ini.tmp");
                if ((event->mask & IN_CREATE) && name.startsWith(prefix))
                    writers.insert(name.mid(prefix.size()).split('-').front().toLongLong());
                if ((event->mask & IN_MOVED_TO) && name == "tintaro.ini")
                    ++saves;
                p += sizeof(inotify_event) + event->len;
            }
        }
    }

    std::set<qint64> writers;
    int saves = 0;

private:
    int m_fd;
};

// A copy of the program in a folder of its own keeps its settings beside it; its sockets go to
// a private runtime folder.
class CommandLinePick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_exe = m_dir.filePath(QStringLiteral("tintaro"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TINTARO_EXE), m_exe));
        const QString run = m_dir.filePath(QStringLiteral("run"));
        ASSERT_TRUE(QDir().mkdir(run));
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        // A known colour under the pointer.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xsetroot"),
                                    {QStringLiteral("-solid"), QStringLiteral("#AB1234")}),
                  0);
        ASSERT_TRUE(xdotool({"mousemove", "40", "40"}));
    }

    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(m_env);
        p->start(m_exe, args);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    static bool windowShows() {
        QElapsedTimer clock;
        clock.start();
        while (!xdotool({"search", "--onlyvisible", "--name", "^Tintaro$"})) {
            if (clock.elapsed() > 10000)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // Lets the session sample the pointer's pixel, then presses key.
    static void press(const char* key) {
        QTest::qWait(600);
        ASSERT_TRUE(xdotool({"key", key}));
    }

    QString settings() const { return m_dir.filePath(QStringLiteral("tintaro.ini")); }

    QTemporaryDir m_dir;
    QString m_exe;
    QProcessEnvironment m_env;
};

TEST_F(CommandLinePick, ReturnPrintsTheColourInEachForm) {
    struct Case {
        QStringList args;
        const char* printed;
    } cases[] = {
        {{"--pick"}, "#AB 12 34\n"}, // RGB Hexa, as the first start's options copy it
        {{"--pick", "--format", "hex"}, "#AB 12 34\n"},
        {{"--pick", "--format=rgb"}, "171,18,52\n"},
        {{"--pick", "--format", "hsl"}, "347,81,37\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile::remove(settings());
        auto tintaro = start(c.args);
        ASSERT_TRUE(windowShows());
        press("Return");
        ASSERT_TRUE(tintaro->waitForFinished(10000));
        EXPECT_EQ(tintaro->exitCode(), 0);
        EXPECT_EQ(tintaro->readAllStandardOutput(), QByteArray(c.printed));
        // The settings were written before the end: they hold the colour picked.
        QFile file(settings());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("AB1234"));
    }
}

TEST_F(CommandLinePick, EscapePrintsNothingAndFails) {
    auto tintaro = start({QStringLiteral("--pick")});
    ASSERT_TRUE(windowShows());
    press("Escape");
    ASSERT_TRUE(tintaro->waitForFinished(10000));
    EXPECT_EQ(tintaro->exitCode(), 1);
    EXPECT_TRUE(tintaro->readAllStandardOutput().isEmpty());
}

TEST_F(CommandLinePick, ASecondStartHandsItsPickToTheFirst) {
    auto first = start({});
    ASSERT_TRUE(windowShows());
    QTest::qWait(1500); // the first's start-up save is done

    SettingsWrites writes(m_dir.path());
    ASSERT_TRUE(writes.watching());
    auto second =
        start({QStringLiteral("--pick"), QStringLiteral("--format"), QStringLiteral("rgb")});
    press("Return");
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput(), QByteArray("171,18,52\n"));
    // The first one runs on, its settings holding the colour: it saved them before answering.
    EXPECT_EQ(first->state(), QProcess::Running);
    QFile file(settings());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("AB1234"));

    // A plain second start only brings the first to the front.
    auto third = start({});
    ASSERT_TRUE(third->waitForFinished(10000));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(third->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);

    // Every save since the second start was the first one's, whole; neither later start wrote.
    writes.read();
    EXPECT_GE(writes.saves, 1);
    EXPECT_EQ(writes.writers, std::set<qint64>{first->processId()});

    // Killed, the first leaves its socket behind: the next start takes it over.
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(5000));
    auto next = start({QStringLiteral("--pick")});
    ASSERT_TRUE(windowShows());
    press("Escape");
    ASSERT_TRUE(next->waitForFinished(10000));
    EXPECT_EQ(next->exitCode(), 1);
    const QByteArray err = next->readAllStandardError();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

} // namespace
