// Fixed texts of the editor that more than one piece shows.
#pragma once

namespace editor {

// The application name, also the caption of every message box.
inline constexpr const char kAppName[] = "Tevix";

// The main window's title.
inline constexpr const char kMainTitle[] = "Zeblor 外字エディタ";

// File messages, shown for the pattern file and for the print's temporary
// pattern file alike.
inline constexpr const char kMsgOpenFailed[] = "ファイルのオープンに失敗しました。";
inline constexpr const char kMsgWriteFailed[] = "ファイルの書き込みに失敗しました。";

}  // namespace editor
