#include "core/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintaro {

namespace {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// While alive, going past the file-size limit fails a write with EFBIG instead of ending
// the program with SIGXFSZ.
class FileSizeSignalIgnored final {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = ::sigaction(SIGXFSZ, &ignore, &m_old) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (m_saved)
            ::sigaction(SIGXFSZ, &m_old, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_old {};
    bool m_saved = false;
};

// The temporary files of base are named ".BASE.tmpPID-N", PID the writer's process.
std::string temporaryPrefix(const std::string& base) {
    return "." + base + ".tmp";
}

// The writer's process id in a temporary file's name, or 0 when name is not one of base's.
pid_t writerOf(std::string_view name, const std::string& base) {
    const std::string prefix = temporaryPrefix(base);
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size())
        return 0;
    long long pid = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == dash)
            continue;
        if (name[i] < '0' || name[i] > '9')
            return 0;
        if (i < dash && (pid = pid * 10 + (name[i] - '0')) > 0x7FFFFFFF)
            return 0;
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporary files of base in dir whose writer no longer runs (killed during a
// save): only regular files of this user, never a running writer's.
void removeStaleTemporaries(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = writerOf(e->d_name, base);
        if (pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue; // running, or someone else's process
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// A new, empty file beside target, named after it, with mode (the umask applies); -1 on
// failure.
int createTemporary(const std::string& dir, const std::string& base, mode_t mode,
                    std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + "/" + temporaryPrefix(base) + std::to_string(::getpid()) + "-" +
               std::to_string(++counter);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, NewFileAccess access) {
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Planted by someone else, it could make us overwrite any file of ours.
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return false;
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        // A file made read-only stays as it is, even for a user who could replace it.
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) || ::access(target.c_str(), W_OK) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    removeStaleTemporaries(dir, base);
    std::string tmp;
    // The kernel takes the umask off a new file's mode, as for any file the user makes.
    const int fd =
        createTemporary(dir, base, access == NewFileAccess::Document ? 0666 : 0600, tmp);
    if (fd < 0)
        return false;
    bool ok = true;
    if (exists) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only a privileged user may give the file to someone else; it stays ours.
        }
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    {
        const FileSizeSignalIgnored guard;
        ok = ok && writeAll(fd, data);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Makes the rename itself durable; the new file is already whole either way.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace tintaro
