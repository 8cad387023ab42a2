/*
 * Moves values between a page's controls and its state, and converts the numbers and fractions of
 * style texts. Edits are read strictly, so that a page can refuse a wrong one, while style texts
 * go through strtol and give a number whatever they hold. Nothing is kept between calls: texts,
 * ticks and selections live in the PageControls passed in.
 */
#include "plugin/pages/FieldOperations.h"

#include <cstdlib>
#include <string>

#include "platform/CodePage.h"

namespace lanvex {

bool IsAllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int16_t LeadingNumber(std::string_view text) {
    const std::string copy(text);  // strtol needs a terminator
    const long v = std::strtol(copy.c_str(), nullptr, 10);
    // strtol itself stops at the ends of long, so even a huge number lands on the right side here:
    // "99999" gives 32767.
    if (v > INT16_MAX) {
        return INT16_MAX;
    }
    if (v < INT16_MIN) {
        return INT16_MIN;
    }
    return static_cast<int16_t>(v);
}

bool ReadNumberField(const PageControls& page, int id, int16_t& value) {
    // Set before the checks, so each failing return leaves -1, which WriteNumberField shows as an
    // empty edit.
    value = -1;
    if (!page.TextHeld(id)) {
        return false;
    }
    const std::string text = page.Text(id);
    if (!IsAllDigits(text)) {
        return false;
    }
    // Leading zeros are harmless; the value alone decides whether it fits,
    // so a long run of digits can never wrap into a small number.
    long v = 0;
    for (char c : text) {
        v = v * 10 + (c - '0');
        // Tested after each digit, so v never passes 327679 and cannot overflow: "32768" fails at
        // its last digit.
        if (v > INT16_MAX) {
            return false;
        }
    }
    value = static_cast<int16_t>(v);
    return true;
}

void WriteNumberField(PageControls& page, int id, int16_t value) {
    if (value == -1) {
        page.SetText(id, "");
        return;
    }
    // A negative value shows as its unsigned 32-bit form, as the number
    // conversion of the edits has always shown it.
    page.SetText(id, std::to_string(static_cast<uint32_t>(static_cast<int32_t>(value))));
}

std::string ReadCharField(const PageControls& page, int id) {
    const std::string text = page.Text(id);
    if (text.size() == 1) {
        return text;
    }
    // A lead byte is only half of a two-byte character, so it must not be cut off and kept alone.
    if (text.empty() || platform::IsCp932LeadByte(static_cast<unsigned char>(text[0]))) {
        return {};
    }
    return text.substr(0, 1);
}

int FirstTextNotHeld(const PageControls& page, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (!page.TextHeld(id)) {
            return id;
        }
    }
    return -1;
}

void WriteTextField(PageControls& page, int id, std::string_view text) {
    page.SetText(id, text);
}

std::string ReadTextField(const PageControls& page, int id, std::size_t maxBytes) {
    return platform::Cp932Cut(page.Text(id), maxBytes);
}

namespace {

// One part of a fraction: -1 when it is empty or not a number.
int16_t FractionPart(std::string_view part) {
    const int16_t v = LeadingNumber(part);
    // LeadingNumber gives 0 both for a zero and for no number, so the first character decides: "0"
    // stays 0, "abc" becomes -1.
    return (v == 0 && (part.empty() || part.front() != '0')) ? int16_t{-1} : v;
}

}  // namespace

void ParseFraction(std::string_view text, int16_t& numerator, int16_t& denominator) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        numerator = FractionPart(text);
        denominator = -1;
        return;
    }
    numerator = FractionPart(text.substr(0, slash));
    // Only the first slash splits; the number ends at a second one, so "1/2/3" gives 1 and 2.
    denominator = FractionPart(text.substr(slash + 1));
}

std::string FormatFraction(int16_t numerator, int16_t denominator) {
    std::string out;
    if (numerator != -1) {
        out = std::to_string(numerator);
    }
    if (denominator != -1) {
        out += '/' + std::to_string(denominator);
    }
    return out;
}

int FindComboText(const PageControls& page, int id, std::string_view text) {
    const int count = page.ItemCount(id);
    for (int i = 0; i < count; ++i) {
        if (page.ItemText(id, i) == text) {
            return i;
        }
    }
    return -1;
}

int SelectComboText(PageControls& page, int id, std::string_view text) {
    const int index = FindComboText(page, id, text);
    if (index >= 0) {
        page.Select(id, index);
    }
    return index;
}

void CheckRadioButton(PageControls& page, int first, int last, int id) {
    // The group's ids must be consecutive; an `id` outside first..last leaves them all unticked.
    for (int b = first; b <= last; ++b) {
        page.SetChecked(b, b == id);
    }
}

}  // namespace lanvex
