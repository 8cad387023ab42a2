/*
 * Decodes a binary IPP answer into a flat list of attributes and gives typed access to their
 * values. ReadIppMessage walks the bytes once through a Wire cursor, keeping track of the current
 * group, the attribute still open and the collection depth; a malformed sequence gives up the
 * whole message, not just a part. Values are stored as raw bytes: Text, Integer and Range
 * interpret them on demand by the attribute's tag, and give an empty or zero result when tag or
 * size does not fit.
 */
#include "platform/cups/IppMessage.h"

#include <utility>

namespace platform::cups {
namespace {

// Reads big-endian numbers and counted bytes off the front of a message.
class Wire {
public:
    explicit Wire(std::string_view bytes) : m_bytes(bytes) {}

    bool Byte(int& value) {
        if (m_bytes.empty()) {
            return false;
        }
        value = static_cast<unsigned char>(m_bytes.front());
        m_bytes.remove_prefix(1);
        return true;
    }
    // Takes `width` bytes or, on failure, none. Bytes 01 02 give 1 * 256 + 2 = 258. The width must
    // be at most 4, or the high bytes are shifted out.
    bool Number(std::size_t width, std::uint32_t& value) {
        if (m_bytes.size() < width) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | static_cast<unsigned char>(m_bytes[i]);
        }
        m_bytes.remove_prefix(width);
        return true;
    }
    // A 16-bit length and that many bytes.
    bool Counted(std::string_view& text) {
        std::uint32_t length = 0;
        if (!Number(2, length) || m_bytes.size() < length) {
            return false;
        }
        text = m_bytes.substr(0, length);
        m_bytes.remove_prefix(length);
        return true;
    }

private:
    std::string_view m_bytes;
};

// The caller checks that four bytes stand at `at`. FF FF FF FE gives -2: the bits are gathered
// unsigned and turned signed at the end.
std::int32_t Signed(std::string_view value, std::size_t at) {
    std::uint32_t n = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        n = (n << 8) | static_cast<unsigned char>(value[i]);
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

bool IppAttribute::IsText() const {
    return (tag >= 0x41 && tag <= 0x49) || tag == ipp_tag::kTextWithLanguage ||
           tag == ipp_tag::kNameWithLanguage;
}

bool IppAttribute::IsName() const {
    return tag == ipp_tag::kName || tag == ipp_tag::kNameWithLanguage;
}

std::string IppAttribute::Text(std::size_t i) const {
    if (i >= values.size() || !IsText()) {
        return {};
    }
    std::string_view text = values[i];
    if (tag == ipp_tag::kTextWithLanguage || tag == ipp_tag::kNameWithLanguage) {
        // A 16-bit length and the language, a 16-bit length and the text.
        Wire wire(text);
        std::string_view language;
        // The wire holds its own view of the value, so `text` can be overwritten with the part
        // after the language: 00 02 'e' 'n' 00 02 'A' '4' gives "A4".
        if (!wire.Counted(language) || !wire.Counted(text)) {
            return {};
        }
    }
    return std::string(text.substr(0, text.find('\0')));
}

bool IppAttribute::IsInteger() const {
    return tag == ipp_tag::kInteger || tag == ipp_tag::kEnum;
}

int IppAttribute::Integer(std::size_t i) const {
    if (i >= values.size()) {
        return 0;
    }
    const std::string& value = values[i];
    if ((tag == ipp_tag::kInteger || tag == ipp_tag::kEnum) && value.size() == 4) {
        return Signed(value, 0);
    }
    if (tag == ipp_tag::kBoolean && value.size() == 1) {
        return value[0] != 0 ? 1 : 0;
    }
    return 0;
}

std::pair<int, int> IppAttribute::Range(std::size_t i) const {
    if (i >= values.size() || tag != ipp_tag::kRange || values[i].size() != 8) {
        return {0, 0};
    }
    return {Signed(values[i], 0), Signed(values[i], 4)};
}

// The pointer leads into `attributes` and holds until that vector changes.
const IppAttribute* IppMessage::Find(std::string_view name) const {
    for (const IppAttribute& attr : attributes) {
        if (attr.name == name) {
            return &attr;
        }
    }
    return nullptr;
}

std::optional<IppMessage> ReadIppMessage(std::string_view bytes,
                                         std::chrono::steady_clock::time_point deadline) {
    // The clock is looked at once every so many tags: often enough that a
    // passed deadline costs no more than a moment's further reading.
    constexpr unsigned kTagsBetweenLooks = 4096;
    unsigned untilLook = kTagsBetweenLooks;
    Wire wire(bytes);
    IppMessage message;
    std::uint32_t version = 0;
    std::uint32_t status = 0;
    std::uint32_t id = 0;
    if (!wire.Number(2, version) || !wire.Number(2, status) || !wire.Number(4, id)) {
        return std::nullopt;
    }
    message.status = static_cast<int>(status);
    int group = 0;
    std::size_t groupNumber = 0;
    bool current = false;  // an attribute of this group takes further values
    int depth = 0;         // within a collection's members
    for (;;) {
        // The first look comes at the 4096th tag, so a shorter message is read whatever the
        // deadline.
        if (--untilLook == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
            untilLook = kTagsBetweenLooks;
        }
        int tag = 0;
        if (!wire.Byte(tag)) {
            return std::nullopt;
        }
        if (tag < 0x10) {
            if (tag == 0x03) {
                return depth == 0 ? std::optional<IppMessage>(std::move(message)) : std::nullopt;
            }
            if (depth != 0 || tag == 0x00) {
                return std::nullopt;
            }
            group = tag;
            ++groupNumber;
            current = false;
            continue;
        }
        std::string_view name;
        std::string_view value;
        if (tag == 0x7F || !wire.Counted(name) || !wire.Counted(value)) {
            return std::nullopt;
        }
        // Name and value were taken off above, so the reading stays in step while members are
        // skipped; the depth is counted because collections nest.
        if (depth > 0) {
            if (tag == ipp_tag::kBeginCollection) {
                ++depth;
            } else if (tag == ipp_tag::kEndCollection) {
                --depth;
            }
            continue;
        }
        if (tag == ipp_tag::kEndCollection) {
            return std::nullopt;
        }
        if (name.empty()) {
            // Keeps back() from an empty list, and a nameless value after a delimiter from joining
            // an attribute of the group before.
            if (!current) {
                return std::nullopt;
            }
            // The further value's own tag is not kept: it will be read by the tag of the first.
            message.attributes.back().values.emplace_back(value);
        } else {
            if (group == 0) {
                return std::nullopt;
            }
            IppAttribute& attr = message.attributes.emplace_back();
            attr.group = group;
            attr.groupNumber = groupNumber;
            attr.name = name;
            attr.tag = tag;
            attr.values.emplace_back(value);
            current = true;
        }
        // The collection's own value is stored before its members are skipped. `current` stays
        // set, so after the end tag another collection with an empty name becomes a further value.
        if (tag == ipp_tag::kBeginCollection) {
            depth = 1;
        }
    }
}

}  // namespace platform::cups
