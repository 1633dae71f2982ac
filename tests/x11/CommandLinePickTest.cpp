// The real program picking from the command line: the colour under the pointer printed in each
// form, nothing on Escape, the exit statuses a script tells apart, the colour left in the
// clipboard after the program has gone, and one running Tintaro per settings file.
#include "ClipboardManager.h"
#include "ClipboardOwner.h"
#include "X11Support.h"

#include "Waits.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using tintaro::test::EventedProgram;
using tintaro::test::LimitMs;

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
        ASSERT_TRUE(CopyProgramApart(m_dir, m_exe, m_env));
        // A known colour under the pointer.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xsetroot"),
                                    {QStringLiteral("-solid"), QStringLiteral("#AB1234")}),
                  0);
        ASSERT_TRUE(xdotool({"mousemove", "40", "40"}));
    }

    std::unique_ptr<EventedProgram> start(const QStringList& args) {
        auto p = std::make_unique<EventedProgram>();
        p->start(m_exe, args, m_env);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    static bool windowShows() {
        return QTest::qWaitFor(
            [] {
                return xdotool({"search", "--onlyvisible", "--name", "^Tintaro$"});
            },
            LimitMs());
    }

    // Waits until session (the program that picks: the one started with --pick, or the one
    // it handed its pick to) has started its next pick, its keys taken, then presses key: the
    // session reads the pointer's pixel as it acts on it.
    static void press(EventedProgram& session, const char* key) {
        ASSERT_TRUE(session.waitForNext("pick-start"));
        ASSERT_TRUE(xdotool({"key", key}));
    }

    QString settings() const { return m_dir.filePath(QStringLiteral("tintaro.ini")); }

    // The processes running the program's copy: the background clipboard keepers once the
    // program itself has ended.
    std::vector<qint64> running() const {
        std::vector<qint64> pids;
        const QString exe = QFileInfo(m_exe).canonicalFilePath();
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 id = pid.toLongLong(&number);
            if (number &&
                QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == exe)
                pids.push_back(id);
        }
        return pids;
    }

    // Waits until no process runs the program's copy.
    bool noneRunning() const {
        return QTest::qWaitFor([this] { return running().empty(); }, LimitMs());
    }

    // What a real client pastes: xclip reading the clipboard as target.
    static QByteArray paste(const char* target = "UTF8_STRING") {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-t"),
                                              QString::fromLatin1(target)});
        if (!xclip.waitForFinished(LimitMs())) {
            xclip.kill();
            xclip.waitForFinished();
            return "(xclip did not finish)";
        }
        return xclip.readAllStandardOutput();
    }

    // A pick kept with Return; gives the program's exit status.
    int pickAndKeep(const QStringList& args, QByteArray* printed = nullptr) {
        auto tintaro = start(args);
        if (!windowShows())
            return -1;
        press(*tintaro, "Return");
        if (!tintaro->waitForFinished(LimitMs()))
            return -1;
        if (printed)
            *printed = tintaro->readAllStandardOutput();
        return tintaro->exitCode();
    }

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
        press(*tintaro, "Return");
        ASSERT_TRUE(tintaro->waitForFinished(LimitMs()));
        EXPECT_EQ(tintaro->exitCode(), 0);
        EXPECT_EQ(tintaro->readAllStandardOutput(), QByteArray(c.printed));
        // The settings were written before the end: they hold the colour picked.
        QFile file(settings());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("AB1234"));
    }
}

TEST_F(CommandLinePick, TheStylesheetFormsArePrintedAsTheyAre) {
    struct Case {
        const char* form;
        const char* printed;
    } cases[] = {
        {"css-hex", "#ab1234\n"},
        {"css-rgb", "rgb(171 18 52)\n"},
        {"css-hsl", "hsl(347 81% 37%)\n"},
        {"oklch", "oklch(0.477 0.182 17.7)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QByteArray printed;
        EXPECT_EQ(pickAndKeep({"--pick", "--format", c.form}, &printed), 0);
        EXPECT_EQ(printed, QByteArray(c.printed));
    }
}

TEST_F(CommandLinePick, CopyLeavesTheColourInTheClipboardUntilAnotherProgramTakesIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing (scripts/install-deps test)";
    // The keepers tell what they did in the log named in their environment.
    const QString log = m_dir.filePath(QStringLiteral("keeper.log"));
    m_env.insert(QStringLiteral("TINTARO_KEEPER_LOG"), log);
    QByteArray printed;
    ASSERT_EQ(pickAndKeep({"--pick", "--copy", "--format", "css-hex"}, &printed), 0);
    EXPECT_EQ(printed, QByteArray("#ab1234\n")); // printed as well
    // The program has gone; its background keeper owns the clipboard, under a name of its own.
    ASSERT_EQ(running().size(), 1u);
    QFile comm(QStringLiteral("/proc/%1/comm").arg(running().front()));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll(), QByteArray("tintaro-keeper\n"));
    EXPECT_EQ(paste(), QByteArray("#ab1234"));
    EXPECT_EQ(paste("STRING"), QByteArray("#ab1234"));
    EXPECT_EQ(paste("TEXT"), QByteArray("#ab1234"));
    EXPECT_TRUE(paste("TARGETS").contains("UTF8_STRING"));
    // A second pick's keeper takes the clipboard from the first, which ends.
    ASSERT_EQ(pickAndKeep({"--pick", "--copy", "--format", "rgb"}), 0);
    EXPECT_EQ(paste(), QByteArray("171,18,52"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return running().size() == 1u; }, LimitMs()))
        << running().size() << " running";
    // Another program takes the clipboard: the keeper ends, and the next start is not held up.
    ClipboardOwner other("autre");
    ASSERT_TRUE(other.owns());
    EXPECT_TRUE(noneRunning());
    EXPECT_EQ(paste(), QByteArray("autre"));
    // Each keeper's lines, in order: the text, the clipboard, the pastes, why it ended.
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRegularExpression stamped(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} tintaro-keeper\[(\d+)\] (.*)$)"));
    std::vector<std::pair<QString, QByteArrayList>> keepers; // in the order they first spoke
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = stamped.match(QString::fromUtf8(line));
        if (!m.hasMatch()) {
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
            continue;
        }
        auto keeper = std::find_if(keepers.begin(), keepers.end(),
                                   [&](const auto& k) { return k.first == m.captured(1); });
        if (keeper == keepers.end())
            keeper = keepers.insert(keepers.end(), {m.captured(1), {}});
        keeper->second.push_back(m.captured(2).toUtf8());
    }
    const QByteArray ended = QByteArray("fin : un autre programme a pris le presse-papier");
    ASSERT_EQ(keepers.size(), 2u);
    EXPECT_EQ(keepers[0].second,
              (QByteArrayList{"texte reçu (7 octets)", "presse-papier gardé (CLIPBOARD)",
                              "collé : UTF8_STRING", "collé : STRING", "collé : TEXT", ended}));
    EXPECT_EQ(keepers[1].second,
              (QByteArrayList{"texte reçu (9 octets)", "presse-papier gardé (CLIPBOARD)",
                              "collé : UTF8_STRING", ended}));
}

TEST_F(CommandLinePick, CopyHandsTheColourToARunningClipboardManager) {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing (scripts/install-deps test)";
    ClipboardManager manager;
    ASSERT_TRUE(manager.running());
    ASSERT_EQ(pickAndKeep({"--pick", "--copy", "--format", "oklch"}), 0);
    EXPECT_EQ(manager.saved(), QByteArray("oklch(0.477 0.182 17.7)"));
    EXPECT_TRUE(manager.sawTargets());
    // The manager holds it now: no background process of the program stays.
    EXPECT_TRUE(noneRunning());
    EXPECT_EQ(paste(), QByteArray("oklch(0.477 0.182 17.7)"));
}

TEST_F(CommandLinePick, AManagerThatRefusesOrHangsLeavesTheKeeperInCharge) {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is missing (scripts/install-deps test)";
    for (auto behaviour :
         {ClipboardManager::Behaviour::Refuses, ClipboardManager::Behaviour::NeverAnswers}) {
        SCOPED_TRACE(int(behaviour));
        ClipboardManager manager(behaviour);
        ASSERT_TRUE(manager.running());
        ASSERT_EQ(pickAndKeep({"--pick", "--copy", "--format", "css-hex"}), 0);
        EXPECT_EQ(manager.asked(), 1);
        EXPECT_EQ(running().size(), 1u);
        EXPECT_EQ(paste(), QByteArray("#ab1234"));
        ClipboardOwner other("autre");
        EXPECT_TRUE(noneRunning());
    }
}

TEST_F(CommandLinePick, ExitStatusesTellTheOutcomesApart) {
    struct Case {
        QStringList args;
        bool fullOutput; // standard output on /dev/full
        bool noDisplay;
        int status;
    } cases[] = {
        {{"--help"}, false, true, 0},          {{"--version"}, false, true, 0},
        {{"--help"}, true, true, 4},           {{"--version"}, true, true, 4},
        {{"--pick", "--nope"}, true, true, 2}, {{"--copy"}, false, true, 2},
        {{"--pick"}, false, true, 3},          {{"--pick", "--copy"}, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + (c.fullOutput ? " >/dev/full" : ""));
        QProcess p;
        QProcessEnvironment env = m_env;
        if (c.noDisplay) {
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        }
        p.setProcessEnvironment(env);
        if (c.fullOutput)
            p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(m_exe, c.args);
        ASSERT_TRUE(p.waitForFinished(LimitMs()));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status);
        // A failure says why on standard error.
        EXPECT_EQ(p.readAllStandardError().isEmpty(), c.status == 0);
    }
    EXPECT_TRUE(noneRunning());
}

TEST_F(CommandLinePick, AColourThatCannotBePrintedFailsWithStatus4) {
    auto tintaro = std::make_unique<EventedProgram>();
    tintaro->setStandardOutputFile(QStringLiteral("/dev/full"));
    tintaro->start(m_exe, {QStringLiteral("--pick")}, m_env);
    ASSERT_TRUE(windowShows());
    press(*tintaro, "Return");
    ASSERT_TRUE(tintaro->waitForFinished(LimitMs()));
    EXPECT_EQ(tintaro->exitCode(), 4);
    EXPECT_TRUE(tintaro->otherErrors().contains("sortie standard"));
    // The colour was kept all the same: the settings hold it.
    QFile file(settings());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("AB1234"));
}

TEST_F(CommandLinePick, ARunningTintaroThatDoesNotAnswerIsStatus3) {
    // Something listens where the running Tintaro would, and hangs up without a word.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_env.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
    const QString path =
        tintaro::InstanceSocketPath(tintaro::FindInstanceFolder().path, settings().toStdString());
    qputenv("XDG_RUNTIME_DIR", runtime);
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(path));
    QObject::connect(&mute, &QLocalServer::newConnection, [&mute] {
        while (QLocalSocket* s = mute.nextPendingConnection()) {
            s->readAll();
            s->disconnectFromServer();
        }
    });
    auto tintaro = start({QStringLiteral("--pick")});
    // The event loop runs meanwhile: the listener hangs up on the program.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tintaro->state() == QProcess::NotRunning; }, LimitMs()));
    EXPECT_EQ(tintaro->exitCode(), 3);
    EXPECT_TRUE(tintaro->otherErrors().contains("n'a pas répondu"));
}

TEST_F(CommandLinePick, EscapePrintsNothingAndFails) {
    auto tintaro = start({QStringLiteral("--pick")});
    ASSERT_TRUE(windowShows());
    press(*tintaro, "Escape");
    ASSERT_TRUE(tintaro->waitForFinished(LimitMs()));
    EXPECT_EQ(tintaro->exitCode(), 1);
    EXPECT_TRUE(tintaro->readAllStandardOutput().isEmpty());
    // With --copy, nothing is left behind either.
    auto copying = start({QStringLiteral("--pick"), QStringLiteral("--copy")});
    ASSERT_TRUE(windowShows());
    press(*copying, "Escape");
    ASSERT_TRUE(copying->waitForFinished(LimitMs()));
    EXPECT_EQ(copying->exitCode(), 1);
    EXPECT_TRUE(noneRunning());
}

TEST_F(CommandLinePick, ASecondStartHandsItsPickToTheFirst) {
    auto first = start({});
    ASSERT_TRUE(windowShows());

    SettingsWrites writes(m_dir.path());
    ASSERT_TRUE(writes.watching());
    auto second =
        start({QStringLiteral("--pick"), QStringLiteral("--format"), QStringLiteral("rgb")});
    ASSERT_TRUE(first->waitForNext("pick-start"));
    // The saves counted are the session's from here on: none during it, one at its end with
    // whatever the first's start-up left unwritten.
    writes.read();
    writes.saves = 0;
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(second->waitForFinished(LimitMs()));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput(), QByteArray("171,18,52\n"));
    // The first one runs on, its settings holding the colour: it saved them before answering.
    EXPECT_EQ(first->state(), QProcess::Running);
    QFile file(settings());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("AB1234"));

    // Handed over with --copy, the colour reaches the clipboard all the same, and stays there.
    if (!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        auto copying = start({QStringLiteral("--pick"), QStringLiteral("--copy"),
                              QStringLiteral("--format"), QStringLiteral("css-rgb")});
        press(*first, "Return");
        ASSERT_TRUE(copying->waitForFinished(LimitMs()));
        EXPECT_EQ(copying->exitCode(), 0);
        EXPECT_EQ(copying->readAllStandardOutput(), QByteArray("rgb(171 18 52)\n"));
        EXPECT_EQ(paste(), QByteArray("rgb(171 18 52)"));
        // The running Tintaro holds it: no background keeper was needed.
        EXPECT_EQ(running(), std::vector<qint64>{first->processId()});
    }

    // A plain second start only brings the first to the front.
    auto third = start({});
    ASSERT_TRUE(third->waitForFinished(LimitMs()));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(third->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);

    // Every save since the second start was the first one's, whole; neither later start wrote.
    writes.read();
    EXPECT_GE(writes.saves, 1);
    EXPECT_EQ(writes.writers, std::set<qint64>{first->processId()});

    // Killed, the first leaves its socket behind: the next start takes it over.
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(LimitMs()));
    auto next = start({QStringLiteral("--pick")});
    ASSERT_TRUE(windowShows());
    press(*next, "Escape");
    ASSERT_TRUE(next->waitForFinished(LimitMs()));
    EXPECT_EQ(next->exitCode(), 1);
    const QByteArray err = next->otherErrors();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

} // namespace
