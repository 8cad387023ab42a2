// Fixed texts of the editor that more than one piece shows.
#pragma once

namespace editor {

// The application name, also the caption of every message box.
inline constexpr const char kAppName[] = "Tevix";

// The main window's title.
inline constexpr const char kMainTitle[] = "Zeblor 外字エディタ";

}  // namespace editor
