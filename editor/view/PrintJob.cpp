#include "editor/view/PrintJob.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/CodePage.h"

namespace editor {

PrintParameterBlock g_printParams;
platform::LibraryHandle g_hAuxLib = nullptr;
platform::LibraryHandle g_hDriverLib = nullptr;
std::string g_szIniPath;
char g_szPrintTitle[kPrintTitleSize] = {};
char g_szDriverSpec[kDriverSpecSize] = {};
std::uint8_t g_bPrintAborted = 0;

namespace {

ssize_t SystemWrite(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
TempFileWriteHook g_write = &SystemWrite;

// Reads the file's lines as a line reader with a buffer of `capacity`
// bytes would: up to capacity - 1 bytes, ending after a line feed. A zero
// byte ends the text as the string functions of the lookup would see it.
class LineReader {
public:
    explicit LineReader(std::string_view data) : m_data(data) {}

    bool Next(std::string& line, std::size_t capacity) {
        if (m_pos >= m_data.size() || capacity < 2) {
            return false;
        }
        std::size_t max = std::min(capacity - 1, m_data.size() - m_pos);
        std::string_view rest = m_data.substr(m_pos, max);
        std::size_t lf = rest.find('\n');
        std::size_t n = lf == std::string_view::npos ? rest.size() : lf + 1;
        line.assign(rest.substr(0, n));
        m_pos += n;
        if (std::size_t zero = line.find('\0'); zero != std::string::npos) {
            line.resize(zero);
        }
        return true;
    }

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
};

void StripLeadingBlank(std::string& text) {
    if (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
}

bool EndsWithContinuation(const std::string& line) {
    return line.size() >= 3 && line.compare(line.size() - 3, 3, "+\r\n") == 0;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void StripLeadingBlank(char* text) {
    if (text && text[0] == ' ') {
        std::memmove(text, text + 1, std::strlen(text + 1) + 1);
    }
}

int IniLookup(std::string_view file, const char* section, const char* key, char* out, int outSize) {
    if (!section || !key) {
        return 0;
    }
    const std::string header = std::string("[") + section + "]";
    if (header.size() >= kIniSectionHeaderSize) {
        return 0;  // longer than any line the reader can hold
    }
    LineReader reader(file);
    std::string line;
    for (;;) {
        if (!reader.Next(line, kIniReadSize)) {
            return 0;
        }
        StripLeadingBlank(line);
        if (line.find(header) != std::string::npos) {
            break;
        }
    }

    const std::size_t keyLength = std::strlen(key);
    for (;;) {
        if (!reader.Next(line, kIniReadSize)) {
            return 0;
        }
        // Continuation lines replace the "+" and the line end; the joined
        // line never grows past the line buffer.
        std::string further;
        while (EndsWithContinuation(line)) {
            std::size_t at = line.size() - 3;
            std::size_t room = kIniLineSize - at;
            if (!reader.Next(further, std::min(room, kIniReadSize))) {
                break;
            }
            line.resize(at);
            line += further;
        }
        StripLeadingBlank(line);
        if (line.size() <= keyLength || line.compare(0, keyLength, key) != 0 ||
            (line[keyLength] != '=' && !IsWhiteSpace(line[keyLength]))) {
            continue;
        }
        std::size_t eq = line.find('=', keyLength);
        if (eq == std::string::npos) {
            return 0;
        }
        if (!out || outSize <= 0) {
            return 0;
        }
        // The blank after "=" and the line end are dropped before the value
        // is fitted to out, so a value that fits arrives whole.
        std::string_view value = std::string_view(line).substr(eq + 1);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        value = value.substr(0, value.find('\r'));
        std::size_t n = platform::Cp932FitLength(value, static_cast<std::size_t>(outSize) - 1);
        std::memset(out, 0, static_cast<std::size_t>(outSize));
        std::memcpy(out, value.data(), n);
        return static_cast<int>(n);
    }
}

extern "C" int IniReadCallback(std::int32_t, const char* section, const char* key, char* out,
                               int outSize) {
    std::ifstream in(g_szIniPath, std::ios::binary);
    if (g_szIniPath.empty() || !in) {
        return -2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return IniLookup(text.str(), section, key, out, outSize);
}

std::optional<std::string> BuildDriverSpec(char separator, std::string_view printer,
                                           int printerType) {
    std::string spec = "KVDRV32";
    std::string sep = separator ? std::string(1, separator) : std::string();
    spec += sep;
    spec += printer;
    spec += sep;
    if (printerType >= 0 && printerType < static_cast<int>(std::size(kPrinterTypeCodes))) {
        spec += kPrinterTypeCodes[printerType];
    }
    if (spec.size() >= kDriverSpecSize) {
        return std::nullopt;
    }
    return spec;
}

TempFileWriteHook SetTempFileWriteHook(TempFileWriteHook hook) {
    TempFileWriteHook old = g_write;
    g_write = hook ? hook : &SystemWrite;
    return old == &SystemWrite ? nullptr : old;
}

int WriteTempPatternFile(const char* name, const std::string& bytes) {
    // Whatever stands under the name (a stale file, or a link someone
    // planted) is removed, not followed; the new file must be ours alone.
    // If it cannot be removed, the exclusive create below refuses.
    (void)::unlink(name);
    int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = g_write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        ok = false;
    }
    if (!ok) {
        ::unlink(name);
        return -2;
    }
    return 0;
}

}  // namespace editor
