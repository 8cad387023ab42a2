#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

bool IsUtf8Continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// How many bytes at `src` one replacement stands for when the conversion
// stops there. Only bytes that can belong to the stopped sequence go with
// it, so a character after a bad or cut sequence is never lost with it.
std::size_t Utf8BadLength(const unsigned char* src, std::size_t left) {
    const unsigned char lead = src[0];
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 1;
    std::size_t n = 1;
    while (n < length && n < left && IsUtf8Continuation(src[n])) {
        ++n;
    }
    return n;
}

std::size_t Cp932BadLength(const unsigned char* src, std::size_t left) {
    const bool trail =
        left >= 2 && ((src[1] >= 0x40 && src[1] <= 0x7E) || (src[1] >= 0x80 && src[1] <= 0xFC));
    return IsCp932LeadByte(src[0]) && trail ? 2 : 1;
}

// A conversion descriptor kept open for the thread's life: opening one
// costs far more than converting a name, and a listing converts thousands.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Back in its initial state, whatever the last conversion stopped on.
    iconv_t Fresh() {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

bool IsAscii(std::string_view in) {
    for (const char c : in) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// One conversion through `converter`. `replacement` stands in for each
// input sequence the target cannot represent or the source does not
// encode; `badLength` says how long that sequence is. ASCII is the same
// bytes in both encodings and is taken as it stands.
std::string Convert(Converter& converter, std::string_view in, std::string_view replacement,
                    std::size_t (*badLength)(const unsigned char*, std::size_t)) {
    if (IsAscii(in)) {
        return std::string(in);
    }
    iconv_t cd = converter.Fresh();
    std::string out;
    out.reserve(in.size() * 2 + 4);
    char buffer[256];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: an unconvertible or truncated sequence.
        out.append(replacement);
        const std::size_t skip = badLength(reinterpret_cast<const unsigned char*>(src), srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    return out;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return Convert(converter, utf8, "?", &Utf8BadLength);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    return Convert(converter, cp932, "\xEF\xBF\xBD", &Cp932BadLength);
}

std::size_t Cp932FitLength(std::string_view cp932, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < cp932.size()) {
        std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        if (i + width > maxBytes || i + width > cp932.size()) {
            break;
        }
        i += width;
    }
    return i;
}

}  // namespace platform
