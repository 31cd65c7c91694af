// Writes a file whole or not at all: the bytes go to a new file beside it, are flushed to the
// disk, and only then take the name. A failure (no such folder, no permission, a full disk, a
// name that is a folder) leaves any earlier file of that name as it was and no other file
// behind.
#pragma once

#include <string>
#include <string_view>

// 0 when the file holds the bytes, else the errno of the step that failed.
int WriteWholeFile(const std::string& path, std::string_view bytes);
