#include "plugin/styles/StyleKeys.h"

#include <algorithm>
#include <optional>

#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace lanvex {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string DefaultOf(const StyleKeyEntry& row) {
    const std::string_view def = row.defaultText;
    return IsAscii(def) ? std::string(def) : platform::Utf8ToCp932(def);
}

// Bytes a row's buffer holds besides its terminator.
std::size_t Room(const StyleKeyEntry& row) {
    return row.size > 0 ? static_cast<std::size_t>(row.size - 1) : 0;
}

}  // namespace

std::vector<std::string> ReadProfileTexts(const std::string& path, std::string_view section,
                                          std::span<const StyleKeyEntry> table,
                                          std::vector<bool>* cut) {
    // One read and one scan of the file for the whole table.
    std::string text;
    platform::IniSection lines;
    if (platform::ProfileStorage().Load(path, text) == platform::ProfileLoad::Ok) {
        lines = platform::IniFindSection(text, section);
    }
    std::vector<std::string> values;
    values.reserve(table.size());
    if (cut) {
        cut->assign(table.size(), false);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const StyleKeyEntry& row = table[i];
        const std::optional<std::string> value = platform::IniSectionValue(lines, row.key);
        if (cut && value && value->size() > Room(row)) {
            (*cut)[i] = true;
        }
        values.push_back(platform::Cp932Cut(value ? *value : DefaultOf(row), Room(row)));
    }
    return values;
}

std::vector<std::string> ReadStyleKeys(const std::string& path, std::string_view section,
                                       std::span<const StyleKeyEntry> table,
                                       std::vector<bool>* cut) {
    std::vector<std::string> values = ReadProfileTexts(path, section, table, cut);
    // Only once every key has been read do the empty ones take their
    // defaults: a key written with nothing after "=" is no different from a
    // missing one.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (values[i].empty()) {
            values[i] = platform::Cp932Cut(DefaultOf(table[i]), Room(table[i]));
        }
    }
    return values;
}

char StyleFirstUpper(std::string_view text) {
    const char c = text.empty() ? '\0' : text.front();
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StyleYes(std::string_view text) {
    return StyleFirstUpper(text) != 'N';
}

bool StyleUpperY(std::string_view text) {
    return !text.empty() && text.front() == 'Y';
}

}  // namespace lanvex
