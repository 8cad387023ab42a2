// Texts at the widget edge: the plug-in's texts are code page 932 bytes,
// its literals UTF-8, Qt's QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lanvex::ui {

QString FromCp932(std::string_view cp932);
// A character that code page 932 cannot hold becomes '?'.
std::string ToCp932(const QString& text);
QString FromUtf8(const char* utf8);

}  // namespace lanvex::ui
