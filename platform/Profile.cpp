#include "platform/Profile.h"

#include "platform/FacilitySlot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/CodePage.h"
#include "platform/DocumentFile.h"

namespace platform {
namespace {

// Blanks trimmed from names and values: space, tab and the carriage return of
// a CR LF line end. No trail byte of a double-byte character is below 0x40,
// so trimming bytes from either end never cuts a character.
constexpr bool IsBlank(char c) {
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

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The offset of the last single byte `ch` in `s`, skipping the trail bytes of
// double-byte characters (']' is also the trail byte of some kana), or npos.
std::size_t FindLastSingle(std::string_view s, char ch) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            ++i;
        } else if (s[i] == ch) {
            found = i;
        }
    }
    return found;
}

// True when the last byte of `s` is a lead byte without its trail: written
// before "]" or "=", it would take that byte as its trail.
bool EndsInLoneLeadByte(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(s[i]))) {
            if (i + 1 == s.size()) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// A value in matching single or double quotes loses them; a lone quote, or
// quotes that differ, stay. Quotes are below 0x40, so never a trail byte.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The line end of `line` as it stands in the file: "\r\n", "\n" or none.
std::string_view LineEnd(std::string_view text, const IniLine& line) {
    std::string_view raw = text.substr(line.begin, line.end - line.begin);
    if (raw.ends_with("\r\n")) {
        return "\r\n";
    }
    return raw.ends_with('\n') ? "\n" : "";
}

// New lines follow the file's own convention; a new file gets CR LF, the
// convention of the desktop the files are shared with.
std::string_view NewLineEnd(std::string_view text) {
    if (text.find('\n') == std::string_view::npos || text.find("\r\n") != std::string_view::npos) {
        return "\r\n";
    }
    return "\n";
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Where a section stands in the text: its first occurrence only, as lookups
// stop there.
struct SectionSpot {
    bool found = false;
    std::size_t afterLastKey = 0;  // insertion point for a new key
    std::optional<IniLine> key;    // the first line of the asked key
};

SectionSpot Locate(std::string_view text, std::string_view section, std::string_view key) {
    SectionSpot spot;
    bool inside = false;
    ScanIni(text, [&](const IniLine& l) {
        if (l.kind == IniLineKind::Section) {
            if (inside) {
                return false;
            }
            if (IniNamesEqual(l.name, section)) {
                inside = spot.found = true;
                spot.afterLastKey = l.end;
            }
            return true;
        }
        if (!inside || l.kind != IniLineKind::Key || l.name.empty()) {
            return true;
        }
        spot.afterLastKey = l.end;
        if (!key.empty() && IniNamesEqual(l.name, key)) {
            spot.key = l;
            return false;
        }
        return true;
    });
    return spot;
}

}  // namespace

// ---------------------------------------------------------------------------
// Core

int ScanIni(std::string_view text, const std::function<bool(const IniLine&)>& visit) {
    int firstBad = 0;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Lines end at LF; the CR of CR LF is trimmed as a blank.
        const std::size_t lf = text.find('\n', pos);
        const std::size_t stop = lf == std::string_view::npos ? text.size() : lf;
        const std::string_view t = Trim(text.substr(pos, stop - pos));
        IniLine line{IniLineKind::Blank,
                     {},
                     {},
                     false,
                     pos,
                     lf == std::string_view::npos ? text.size() : lf + 1,
                     ++number};
        if (t.empty()) {
            line.kind = IniLineKind::Blank;
        } else if (t.front() == ';') {
            // Only a whole line is a comment; ';' after a value is part of it.
            line.kind = IniLineKind::Comment;
        } else if (t.front() == '[') {
            // The name runs to the last ']' of the line and is trimmed; bytes
            // after that ']' are ignored.
            const std::size_t close = FindLastSingle(t, ']');
            if (close == std::string_view::npos) {
                line.kind = IniLineKind::Bad;
                if (firstBad == 0) {
                    firstBad = number;
                }
            } else {
                line.kind = IniLineKind::Section;
                line.name = Trim(t.substr(1, close - 1));
            }
        } else {
            // The first '=' splits name from value ('=' is never a trail
            // byte). A line without '=' is a key without a value: it is
            // listed among the keys, but reading it gives the default.
            line.kind = IniLineKind::Key;
            const std::size_t eq = t.find('=');
            if (eq == std::string_view::npos) {
                line.name = t;
            } else {
                line.name = Trim(t.substr(0, eq));
                line.value = Trim(t.substr(eq + 1));
                line.hasValue = true;
            }
        }
        if (!visit(line)) {
            break;
        }
        pos = line.end;
    }
    return firstBad;
}

bool IniNamesEqual(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (IsCp932LeadByte(ca) && i + 1 < a.size()) {
            // A double-byte character matches only itself: its trail byte
            // may look like an ASCII letter but must not be folded.
            if (ca != cb || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
            continue;
        }
        auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
        if (fold(ca) != fold(cb)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
    // The first section of that name answers alone, and in it the first key
    // of that name; later duplicates are never searched. Keys above the first
    // section header belong to no section.
    if (Trim(key).empty()) {
        return std::nullopt;
    }
    const SectionSpot spot = Locate(text, section, key);
    if (!spot.key || !spot.key->hasValue) {
        return std::nullopt;
    }
    return std::string(Unquote(spot.key->value));
}

IniSection IniFindSection(std::string_view text, std::string_view section) {
    IniSection found;
    ScanIni(text, [&](const IniLine& l) {
        if (l.kind == IniLineKind::Section) {
            if (found.found) {
                return false;
            }
            found.found = IniNamesEqual(l.name, section);
            return true;
        }
        if (found.found && l.kind == IniLineKind::Key && !l.name.empty()) {
            found.keys.push_back(l);
        }
        return true;
    });
    return found;
}

std::optional<std::string> IniSectionValue(const IniSection& section, std::string_view key) {
    if (Trim(key).empty()) {
        return std::nullopt;
    }
    for (const IniLine& l : section.keys) {
        if (IniNamesEqual(l.name, key)) {
            if (!l.hasValue) {
                return std::nullopt;
            }
            return std::string(Unquote(l.value));
        }
    }
    return std::nullopt;
}

std::vector<std::string> IniSectionNames(std::string_view text) {
    std::vector<std::string> names;
    ScanIni(text, [&](const IniLine& l) {
        if (l.kind != IniLineKind::Section) {
            return true;
        }
        for (const std::string& n : names) {
            if (IniNamesEqual(n, l.name)) {
                return true;
            }
        }
        names.emplace_back(l.name);
        return true;
    });
    return names;
}

std::optional<std::vector<std::string>> IniKeyNames(std::string_view text,
                                                    std::string_view section) {
    std::optional<std::vector<std::string>> names;
    ScanIni(text, [&](const IniLine& l) {
        if (l.kind == IniLineKind::Section) {
            if (names) {
                return false;
            }
            if (IniNamesEqual(l.name, section)) {
                names.emplace();
            }
        } else if (names && l.kind == IniLineKind::Key && !l.name.empty()) {
            names->emplace_back(l.name);
        }
        return true;
    });
    return names;
}

bool IniWritable(std::string_view section, std::string_view key, std::string_view value) {
    return !Trim(section).empty() && !Trim(key).empty() && !HasLineBreak(section) &&
           !HasLineBreak(key) && !HasLineBreak(value) &&
           FindLastSingle(section, ']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && Trim(key).front() != ';' &&
           Trim(key).front() != '[' && !EndsInLoneLeadByte(Trim(section)) &&
           !EndsInLoneLeadByte(Trim(key));
}

std::optional<std::string> IniSetValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
    if (!IniWritable(section, key, value)) {
        return std::nullopt;
    }
    section = Trim(section);
    key = Trim(key);
    const SectionSpot spot = Locate(text, section, key);
    std::string out;
    if (spot.key) {
        // Rewrite the key's line in place, keeping its spelling and line end.
        out.append(text.substr(0, spot.key->begin));
        out.append(spot.key->name).append("=").append(value);
        out.append(LineEnd(text, *spot.key));
        out.append(text.substr(spot.key->end));
        return out;
    }
    const std::string_view eol = NewLineEnd(text);
    if (spot.found) {
        out.append(text.substr(0, spot.afterLastKey));
        if (!out.empty() && out.back() != '\n') {
            out.append(eol);
        }
        out.append(key).append("=").append(value).append(eol);
        out.append(text.substr(spot.afterLastKey));
        return out;
    }
    // A new section goes at the end, after one blank line.
    out.assign(text);
    if (!out.empty()) {
        if (out.back() != '\n') {
            out.append(eol);
        }
        const std::string_view body = std::string_view(out).substr(0, out.size() - 1);
        const std::size_t lf = body.rfind('\n');
        if (!Trim(body.substr(lf == std::string_view::npos ? 0 : lf + 1)).empty()) {
            out.append(eol);
        }
    }
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(value).append(eol);
    return out;
}

std::string IniRemoveKey(std::string_view text, std::string_view section, std::string_view key) {
    if (Trim(key).empty()) {
        return std::string(text);
    }
    const SectionSpot spot = Locate(text, section, key);
    if (!spot.key) {
        return std::string(text);
    }
    std::string out(text.substr(0, spot.key->begin));
    out.append(text.substr(spot.key->end));
    return out;
}

std::string IniRemoveSection(std::string_view text, std::string_view section) {
    std::string out;
    bool dropping = false;
    ScanIni(text, [&](const IniLine& l) {
        if (l.kind == IniLineKind::Section) {
            dropping = IniNamesEqual(l.name, section);
        }
        if (!dropping) {
            out.append(text.substr(l.begin, l.end - l.begin));
        }
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------
// Files

namespace {

class DiskProfileFiles final : public ProfileFiles {
public:
    ProfileLoad Load(const std::string& path, std::string& text) override {
        // Without O_NONBLOCK the open of a FIFO would wait for a writer (a
        // regular file reads the same with it). Anything but a regular file
        // fails to load: reads then give their defaults, as for a missing
        // file, and a write does not replace it.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return errno == ENOENT || errno == ENOTDIR ? ProfileLoad::Missing : ProfileLoad::Failed;
        }
        struct stat st {};
        ProfileLoad result = ProfileLoad::Failed;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            text.clear();
            char buffer[8192];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    text.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0) {
                    result = ProfileLoad::Ok;
                    break;
                } else if (errno != EINTR) {
                    break;
                }
            }
        }
        ::close(fd);
        return result;
    }

    // Saved as a document is: through a symbolic link to the file it names
    // (a profile kept elsewhere stays where it is kept), keeping the file's
    // owner, mode and attributes, and never leaving half a profile behind.
    bool Save(const std::string& path, std::string_view text) override {
        std::error_code ec;
        const std::filesystem::path target(path);
        if (target.has_parent_path()) {
            std::filesystem::create_directories(target.parent_path(), ec);
        }
        std::unique_ptr<FileWriter> writer = PosixFiles().Create(path);
        if (!writer) {
            return false;
        }
        try {
            writer->Write(text.data(), text.size());
            writer->Commit();
        } catch (const FileException&) {
            return false;
        }
        return true;
    }
};

DiskProfileFiles g_disk;
constinit FacilitySlot<ProfileFiles> g_files{g_disk};

}  // namespace

ProfileFiles& ProfileStorage() {
    return g_files.Get();
}

ProfileFiles* SetProfileStorage(ProfileFiles* files) {
    return g_files.Set(files);
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view def,
                               std::size_t size) const {
    if (size == 0) {
        return {};
    }
    std::string text;
    std::optional<std::string> value;
    if (ProfileStorage().Load(m_path, text) == ProfileLoad::Ok) {
        value = IniValue(text, section, key);
    }
    // The default loses its trailing blanks, as the desktop does.
    const std::string_view result = value ? std::string_view(*value) : TrimRight(def);
    // Only a text that must be cut loses bytes: a lone lead byte at its end
    // stays when the whole text fits.
    if (result.size() <= size - 1) {
        return std::string(result);
    }
    return Cp932Cut(result, size - 1);
}

std::vector<std::string> Profile::SectionNames() const {
    std::string text;
    if (ProfileStorage().Load(m_path, text) != ProfileLoad::Ok) {
        return {};
    }
    return IniSectionNames(text);
}

std::vector<std::string> Profile::KeyNames(std::string_view section) const {
    std::string text;
    if (ProfileStorage().Load(m_path, text) != ProfileLoad::Ok) {
        return {};
    }
    return IniKeyNames(text, section).value_or(std::vector<std::string>{});
}

bool Profile::Edit(const std::function<std::optional<std::string>(std::string_view)>& change) {
    std::string text;
    const ProfileLoad loaded = ProfileStorage().Load(m_path, text);
    if (loaded == ProfileLoad::Failed) {
        return false;  // never overwrite a file that could not be read
    }
    const std::optional<std::string> changed = change(text);
    if (!changed) {
        return false;
    }
    if (*changed == text) {
        return true;  // nothing to do; a missing file is not created empty
    }
    return ProfileStorage().Save(m_path, *changed);
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return Edit([&](std::string_view text) { return IniSetValue(text, section, key, value); });
}

bool Profile::DeleteKey(std::string_view section, std::string_view key) {
    return Edit([&](std::string_view text) {
        return std::optional<std::string>(IniRemoveKey(text, section, key));
    });
}

bool Profile::DeleteSection(std::string_view section) {
    return Edit([&](std::string_view text) {
        return std::optional<std::string>(IniRemoveSection(text, section));
    });
}

std::string UserProfilePath(std::string_view fileName) {
    std::filesystem::path dir;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') {
        dir = xdg;
    } else if (home && home[0] != '\0') {
        dir = std::filesystem::path(home) / ".config";
    }
    return (dir / std::filesystem::path(fileName)).string();
}

}  // namespace platform
