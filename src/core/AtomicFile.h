#pragma once
// Replacing a file so that it is always whole: the old content or the new, never a mix.

#include <string>
#include <string_view>

namespace tintaro {

// Who may read a file that WriteFileAtomically creates.
enum class NewFileAccess {
    Private,  // its user only (0600): settings
    Document, // what the umask gives any new file (0666 & ~umask): a document the user shares
};

// Writes data to a temporary file in path's folder, flushes it to the disk and renames it
// over path; through a symbolic link of the user's (or root's), the link's target is
// replaced; a link of another user is refused. An existing file's permissions and owner are
// kept; a new file gets the mode access says. The temporary files that writers
// killed during a save left beside the file are removed. On any failure (folder missing or
// unwritable, disk full, file-size limit, path a folder or device, existing file without write
// permission for its owner, link of another user) the old file is left whole, the temporary file
// removed and false returned.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         NewFileAccess access = NewFileAccess::Private);

} // namespace tintaro
