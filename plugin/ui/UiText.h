// Texts at the widget edge: the plug-in's texts are code page 932 bytes,
// its literals UTF-8, Qt's QString.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace lanvex::ui {

QString FromCp932(std::string_view cp932);
// A character that code page 932 cannot hold becomes '?'.
std::string ToCp932(const QString& text);
// The text as code page 932 only when those bytes come back as the very same
// text; nothing when a character has no code there, or has one that comes
// back as another character (the wave dash U+301C would come back as the
// full-width tilde U+FF5E, the yen sign as a backslash).
std::optional<std::string> ToCp932Exactly(const QString& text);
QString FromUtf8(const char* utf8);

}  // namespace lanvex::ui
