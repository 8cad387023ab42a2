#include "plugin/pages/BrowseForFile.h"

#include <filesystem>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/FileChooser.h"

namespace lanvex {

int BrowseForFile(std::string& path, std::string_view defaultExtension,
                  std::span<const FileFilter> filters, bool createPrompt) {
    namespace fs = std::filesystem;
    platform::FileRequest request;
    std::error_code ec;
    const fs::path full =
        path.empty() ? fs::current_path(ec) : fs::absolute(platform::Cp932ToUtf8(path), ec);
    if (!ec) {
        const fs::path normal = full.lexically_normal();
        if (fs::is_regular_file(normal, ec)) {
            request.fileName = normal.filename().string();
            request.directory = normal.parent_path().string();
        } else if (fs::is_directory(normal, ec)) {
            request.directory = normal.string();
        } else {
            // A name typed for a file that is not there (yet): the chooser
            // starts in its folder, never in a folder of that name.
            request.directory = normal.parent_path().string();
        }
    }
    for (const FileFilter& f : filters) {
        request.filters.emplace_back(f.description, f.patterns);
    }
    request.defaultExtension = defaultExtension;
    request.promptToCreate = createPrompt;

    const std::optional<std::string> chosen = platform::FileDialogs().ChooseFile(request);
    path.clear();
    if (!chosen) {
        return 0;
    }
    // The pages hold their paths in code page 932; a name it cannot write
    // would come back as another name, so it is not taken.
    std::string cp932 = platform::Utf8ToCp932(*chosen);
    if (platform::Cp932ToUtf8(cp932) != *chosen) {
        return 0;
    }
    path = std::move(cp932);
    return 1;
}

}  // namespace lanvex
