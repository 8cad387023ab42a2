// The pages' file chooser: an open dialog that starts on the path already
// entered.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lanvex {

struct FileFilter {
    const char* description;  // UTF-8
    const char* patterns;
};

// Runs the open dialog starting on `path` (code page 932): its folder, and
// its name when it names a file. Returns 1 with the chosen path in `path`,
// or 0 with `path` emptied when the user cancels or the chosen path cannot
// be written in code page 932. Without `createPrompt` the file must exist.
int BrowseForFile(std::string& path, std::string_view defaultExtension,
                  std::span<const FileFilter> filters, bool createPrompt);

}  // namespace lanvex
