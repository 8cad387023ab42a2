// INI files ("profiles") read and written the way the desktop's profile
// functions do it, so files written there and here mean the same thing.
//
// The core works on text already in memory: ScanIni splits it into lines and
// classifies them, and the Ini* functions answer questions about that text
// or return it edited. Profile is the thin layer that loads the file for each
// call (nothing is cached, as the callers expect) and saves it after a change.
// Every text here is code page 932 bytes; names compare without regard to the
// case of ASCII letters.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------
// Core: INI text in memory

enum class IniLineKind {
    Blank,    // nothing but blanks
    Comment,  // first non-blank byte is ';'
    Section,  // "[name]"
    Key,      // "name=value", or a bare "name" without '='
    Bad,      // '[' without a closing ']'
};

struct IniLine {
    IniLineKind kind;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes still on; empty without '='
    bool hasValue;           // a key line that holds '='
    std::size_t begin;       // offset of the line's first byte in the text
    std::size_t end;         // offset just past the line's line end
    int number;              // 1 for the first line
};

// Calls `visit` for every line of `text` in order; `visit` returns false to
// stop early. Returns the number of the first Bad line, or 0 when there is
// none. Bad lines are passed to `visit` and otherwise ignored, as the desktop
// does: a profile never fails to parse.
int ScanIni(std::string_view text, const std::function<bool(const IniLine&)>& visit);

// The value of `key` in `section`, quotes removed, or nothing when the section
// or the key is missing (a bare key without '=' counts as missing).
std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// The key lines of the first section named `section`, gathered in one scan
// for many lookups; `found` is false when there is no such section.
struct IniSection {
    bool found = false;
    std::vector<IniLine> keys;  // views into the scanned text
};
IniSection IniFindSection(std::string_view text, std::string_view section);

// The value of `key` in a gathered section, exactly as IniValue gives it.
std::optional<std::string> IniSectionValue(const IniSection& section, std::string_view key);

// Section names in file order, each once.
std::vector<std::string> IniSectionNames(std::string_view text);

// Key names of `section` in file order, or nothing when the section is missing.
std::optional<std::vector<std::string>> IniKeyNames(std::string_view text,
                                                    std::string_view section);

// `text` with `key` of `section` set to `value`: the key's line is rewritten
// in place, a new key goes after the section's last key, and a new section is
// appended at the end. Every other byte of the text stays as it was. Nothing
// when a name or the value cannot be written as one line (see IniWritable).
std::optional<std::string> IniSetValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

// `text` without the line of `key` in `section` (unchanged when absent).
std::string IniRemoveKey(std::string_view text, std::string_view section, std::string_view key);

// `text` without every section named `section`: the header and all lines up to
// the next header (unchanged when absent).
std::string IniRemoveSection(std::string_view text, std::string_view section);

// A section, key and value can be written when none holds a line break, the
// section no ']' and the key no '=', and neither name is blank or ends in a
// lone lead byte. Anything else would change the meaning of the lines around
// it.
bool IniWritable(std::string_view section, std::string_view key, std::string_view value);

// True when the names match as the profile functions compare them: trimmed,
// ASCII letters without regard to case, double-byte characters byte for byte.
bool IniNamesEqual(std::string_view a, std::string_view b);

// ---------------------------------------------------------------------------
// Files

enum class ProfileLoad { Ok, Missing, Failed };

// Where profile texts come from and go to. The real one is the file system;
// tests install platform::fakes::MemoryProfileFiles.
class ProfileFiles {
public:
    virtual ~ProfileFiles() = default;
    // Fills `text` with the whole file on Ok.
    virtual ProfileLoad Load(const std::string& path, std::string& text) = 0;
    // Replaces the file with `text`; false when it could not be written.
    virtual bool Save(const std::string& path, std::string_view text) = 0;
};

// The files in force: the file system until another is installed.
ProfileFiles& ProfileStorage();

// Installs `files` (not owned; nullptr restores the file system) and returns
// the one it replaces.
ProfileFiles* SetProfileStorage(ProfileFiles* files);

// One INI file, read afresh at every call.
class Profile {
public:
    explicit Profile(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }

    // The value of `key` in `section`, or `def` (its trailing blanks removed)
    // when the file, the section or the key is missing. Either is cut to
    // `size` - 1 bytes when longer, never inside a double-byte character:
    // `size` is the size of the caller's buffer with its terminating zero.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t size) const;

    // Section names; empty when the file is missing.
    std::vector<std::string> SectionNames() const;
    // Key names of `section`; empty when the file or the section is missing.
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Sets one key, creating the file and the section when needed and keeping
    // the rest of the file. False when the file exists but cannot be read,
    // cannot be written, or the names or value are not writable.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Remove one key or a whole section; true when nothing is left to remove.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    bool Edit(const std::function<std::optional<std::string>(std::string_view)>& change);

    std::string m_path;
};

// The path of `fileName` in the user's configuration folder
// ($XDG_CONFIG_HOME, else $HOME/.config, else the current folder).
std::string UserProfilePath(std::string_view fileName);

}  // namespace platform
