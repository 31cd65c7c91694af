// Writes a file whole or not at all (the export, the profile): the bytes go to a new file
// beside it, are flushed to the disk, and only then take the name. A failure (no such folder,
// no permission, a full disk, a name that is a folder) leaves any earlier file of that name as
// it was and no other file behind.
//
// A link at the name is followed, and stays a link, unless it lies in a sticky folder that
// everyone may write (the temporary folder) and neither this process's user nor the folder's
// owner owns it (EACCES), or it leads to nothing (ENOENT): such a link is neither followed nor
// replaced. A file that is replaced keeps its owner and group where this process may give
// them, and its permission bits but never set-user-ID or set-group-ID; a new file gets what the
// umask leaves of 0666. The name gets a new file: other hard links of the old one keep the old
// bytes, and its extended attributes (ACLs, security labels) are not carried over.
#pragma once

#include <string>
#include <string_view>

// 0 when the file holds the bytes, else the errno of the step that failed.
int WriteWholeFile(const std::string& path, std::string_view bytes);
