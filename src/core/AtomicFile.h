#pragma once
// Replacing a file so that it is always whole: the old content or the new, never a mix.

#include <string>
#include <string_view>

namespace tintaro {

// Writes data to a temporary file in path's folder, flushes it to the disk and renames it
// over path; through a symbolic link, the link's target is replaced. An existing file's
// permissions and owner are kept. On any failure (folder missing or unwritable, disk full,
// file-size limit, path a folder or device, existing file without write permission for its
// owner) the old file is left whole, the temporary file removed and false returned.
bool WriteFileAtomically(const std::string& path, std::string_view data);

} // namespace tintaro
