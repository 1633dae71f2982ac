#pragma once
// The file a portal's screenshot answer names, read the safe way: only a regular file is opened
// for good (never a FIFO, a device or a terminal, so nothing waits on a writer and no stream is
// consumed), no larger than the desktop can need, read whole, then removed when it is the user's
// own regular file at that very path; then decoded, once its size fits the desktop. Reading and
// decoding run on a worker thread.

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

namespace tintaro::portal {

struct ShotFile {
    enum class Problem {
        None,       // picture holds the screenshot, as Format_RGB32
        Unreadable, // no such file, not a regular file, empty, too large, or a failed read
        NotPicture, // read, but not a picture
        WrongSize,  // a picture, but not one of this desktop (ShotScale gives 0)
    };
    Problem problem = Problem::Unreadable;
    QImage picture;
    bool removed = false; // the file is gone
};

// Reads path for a desktop with these logical bounds, on the calling thread.
ShotFile ReadShotFile(const QString& path, QSize desktop);
// The same on a worker thread of the global pool.
QFuture<ShotFile> ReadShotFileLater(const QString& path, QSize desktop);

} // namespace tintaro::portal
