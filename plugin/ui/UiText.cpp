/*
 * Converts between QString and code page 932 by way of UTF-8 strings, the form the platform's
 * converters take and return.
 */
#include "plugin/ui/UiText.h"

#include "platform/CodePage.h"

namespace lanvex::ui {

QString FromCp932(std::string_view cp932) {
    return QString::fromStdString(platform::Cp932ToUtf8(cp932));
}

std::string ToCp932(const QString& text) {
    return platform::Utf8ToCp932(text.toStdString());
}

std::optional<std::string> ToCp932Exactly(const QString& text) {
    std::string cp932 = ToCp932(text);
    if (FromCp932(cp932) != text) {
        return std::nullopt;
    }
    return cp932;
}

QString FromUtf8(const char* utf8) {
    // A null pointer gives an empty text.
    return QString::fromUtf8(utf8 ? utf8 : "");
}

}  // namespace lanvex::ui
