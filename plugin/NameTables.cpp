/*
 * Searches the name tables row by row, from name to code or from code to name, until a match or
 * the row with a null name. Names are compared with a to z folded to capitals, whatever the
 * locale.
 */
#include "plugin/NameTables.h"

#include <cstring>

namespace lanvex {
namespace {

constexpr char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool EqualFolded(std::string_view a, const char* b) {
    std::size_t n = std::strlen(b);
    // Equal lengths keep A4 from matching A4SMALL and the index inside both strings.
    if (a.size() != n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

int FindNameCode(std::string_view name, NameCodeTable table, int16_t& code) {
    for (const NameCodeEntry* row = table; row->name != nullptr; ++row) {
        if (EqualFolded(name, row->name)) {
            code = row->code;
            return static_cast<int>(name.size());
        }
    }
    return -1;
}

std::string CodeToName(int16_t code, NameCodeTable table) {
    for (const NameCodeEntry* row = table; row->name != nullptr; ++row) {
        if (row->code == code) {
            return row->name;
        }
    }
    return std::to_string(code);
}

}  // namespace lanvex
