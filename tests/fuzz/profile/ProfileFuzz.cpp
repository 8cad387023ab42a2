// The profile (INI) reader and writer on any text.
//
// Input: a section name, a key name, a value and a default, each ended by a
// zero byte, then the file's text (which may hold zero bytes itself).
//
// Properties: a section gathered once answers every key as a lookup in the
// text does; a lookup through every buffer size gives the whole value or
// its longest prefix that fits, cut only between characters; a key that
// was written reads back as written; and writing or removing one key or
// section leaves every other key's value as it was.
#include <map>
#include <string>
#include <utility>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using platform::IniNamesEqual;

constexpr char kPath[] = "fuzz.ini";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// What a value written as `value` reads back as: blanks around it go, and
// so do matching quotes around what is left.
std::string ReadBackOf(std::string_view value) {
    std::string_view v = Trim(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

// Every value the text answers, by (section, key) as the names are listed.
using Values = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

Values AllValues(std::string_view text) {
    Values values;
    for (const std::string& section : platform::IniSectionNames(text)) {
        const auto keys = platform::IniKeyNames(text, section);
        FUZZ_CHECK(keys.has_value());
        for (const std::string& key : *keys) {
            values[{section, key}] = platform::IniValue(text, section, key);
        }
    }
    return values;
}

// True when every pair of `before` that `touched` does not name still
// answers the same in `after`.
template <typename Touched>
bool OthersKept(const Values& before, std::string_view after, Touched touched) {
    for (const auto& [names, value] : before) {
        if (!touched(names.first, names.second) &&
            platform::IniValue(after, names.first, names.second) != value) {
            return false;
        }
    }
    return true;
}

// The lookup through every buffer size up to one past the value's length.
void CheckBufferSizes(const platform::Profile& profile, const std::string& section,
                      const std::string& key, const std::string& def) {
    const std::string whole = profile.GetString(section, key, def, 1 << 20);
    FUZZ_CHECK(profile.GetString(section, key, def, 0).empty());
    for (std::size_t size = 1; size <= whole.size() + 1; ++size) {
        const std::string got = profile.GetString(section, key, def, size);
        FUZZ_CHECK(got.size() <= size - 1);
        FUZZ_CHECK(whole.compare(0, got.size(), got) == 0);
        if (whole.size() <= size - 1) {
            FUZZ_CHECK(got == whole);
        } else {
            // At most the half of a cut character is lost, and never a
            // character that would have fitted.
            FUZZ_CHECK(got.size() + 1 >= size - 1);
            FUZZ_CHECK(platform::Cp932FitLength(got, got.size()) == got.size());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kit_fuzz::FuzzInput input(data, size);
    const std::string section = input.Piece();
    const std::string key = input.Piece();
    const std::string value = input.Piece();
    const std::string def = input.Piece();
    const std::string text = input.Rest();

    platform::fakes::MemoryProfileFiles files;
    files.files[kPath] = text;
    platform::Profile profile(kPath);

    // Lookups agree with the listing of sections and keys, and with the
    // section gathered for many lookups.
    const Values before = AllValues(text);
    FUZZ_CHECK(platform::IniSectionValue(platform::IniFindSection(text, section), key) ==
               platform::IniValue(text, section, key));
    for (const auto& [names, v] : before) {
        FUZZ_CHECK(platform::IniSectionValue(platform::IniFindSection(text, names.first),
                                             names.second) == v);
    }
    FUZZ_CHECK(profile.SectionNames() == platform::IniSectionNames(text));
    for (const auto& [names, v] : before) {
        if (v) {
            FUZZ_CHECK(profile.GetString(names.first, names.second, def, v->size() + 1) == *v);
        }
    }
    CheckBufferSizes(profile, section, key, def);
    if (const auto first = before.begin(); first != before.end()) {
        CheckBufferSizes(profile, first->first.first, first->first.second, def);
    }

    // A write: read back as written, nothing else changed.
    const bool writable = platform::IniWritable(section, key, value);
    FUZZ_CHECK(profile.WriteString(section, key, value) == writable);
    const std::string written = files.files[kPath];
    if (writable) {
        FUZZ_CHECK(platform::IniValue(written, section, key) == ReadBackOf(value));
        FUZZ_CHECK(profile.GetString(section, key, def, value.size() + 1) == ReadBackOf(value));
        FUZZ_CHECK(OthersKept(before, written, [&](const std::string& s, const std::string& k) {
            return IniNamesEqual(s, section) && IniNamesEqual(k, key);
        }));
        // Writing the same again changes nothing.
        FUZZ_CHECK(platform::IniSetValue(written, section, key, value) == written);
    } else {
        FUZZ_CHECK(written == text);
    }

    // Removing the key: the others stay.
    files.files[kPath] = text;
    FUZZ_CHECK(profile.DeleteKey(section, key));
    const std::string withoutKey = files.files[kPath];
    FUZZ_CHECK(withoutKey.size() <= text.size());
    FUZZ_CHECK(OthersKept(before, withoutKey, [&](const std::string& s, const std::string& k) {
        return IniNamesEqual(s, section) && IniNamesEqual(k, key);
    }));

    // Removing the section: it is gone, the others stay.
    files.files[kPath] = text;
    FUZZ_CHECK(profile.DeleteSection(section));
    const std::string withoutSection = files.files[kPath];
    for (const std::string& s : platform::IniSectionNames(withoutSection)) {
        FUZZ_CHECK(!IniNamesEqual(s, section));
    }
    FUZZ_CHECK(OthersKept(before, withoutSection, [&](const std::string& s, const std::string&) {
        return IniNamesEqual(s, section);
    }));
    return 0;
}
