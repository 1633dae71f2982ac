#include "platform/portal/ScreenshotFile.h"

#include "platform/portal/ShotGeometry.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tintaro::portal {

namespace {

// The whole of a regular file of at most limit bytes, and its identity; false for anything else.
bool ReadRegular(const QByteArray& path, qint64 limit, QByteArray& bytes, struct stat& st) {
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then refused.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= limit;
    if (ok) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        ok = done == bytes.size();
    }
    ::close(fd);
    return ok;
}

// Removes path when it still names the file read (not a link to it, not one put in its place)
// and that file is the user's own. A failure leaves it; nothing else is touched.
bool RemoveRead(const QByteArray& path, const struct stat& read) {
    struct stat now {};
    if (read.st_uid != ::geteuid() || ::lstat(path.constData(), &now) != 0 ||
        !S_ISREG(now.st_mode) || now.st_dev != read.st_dev || now.st_ino != read.st_ino)
        return false;
    return ::unlink(path.constData()) == 0;
}

} // namespace

ShotFile ReadShotFile(const QString& path, QSize desktop) {
    ShotFile out;
    const QByteArray name = QFile::encodeName(path);
    QByteArray bytes;
    struct stat st {};
    if (name.isEmpty() || !ReadRegular(name, ShotFileLimit(desktop), bytes, st))
        return out;
    out.removed = RemoveRead(name, st);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    if (!reader.canRead() || !size.isValid()) {
        out.problem = ShotFile::Problem::NotPicture;
        return out;
    }
    if (ShotScale(size, desktop) == 0) {
        out.problem = ShotFile::Problem::WrongSize;
        return out;
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        out.problem = ShotFile::Problem::NotPicture;
        return out;
    }
    if (picture.size() != size) {
        out.problem = ShotFile::Problem::WrongSize;
        return out;
    }
    out.picture = picture.format() == QImage::Format_RGB32
                      ? std::move(picture)
                      : picture.convertToFormat(QImage::Format_RGB32);
    out.problem = ShotFile::Problem::None;
    return out;
}

QFuture<ShotFile> ReadShotFileLater(const QString& path, QSize desktop) {
    auto promise = std::make_shared<QPromise<ShotFile>>();
    QFuture<ShotFile> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, desktop] {
        promise->addResult(ReadShotFile(path, desktop));
        promise->finish();
    });
    return future;
}

} // namespace tintaro::portal
