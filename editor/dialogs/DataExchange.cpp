/*
 * Checks dialog entries and turns a failure into a string-table message tied to its control. An
 * empty result means the entry passed, so a caller can run checks in order and hand the first
 * failure to ReportExchangeFailure.
 */
#include "editor/dialogs/DataExchange.h"

#include <limits>
#include <string>

#include "editor/EditorTexts.h"
#include "editor/commands/Resources.h"
#include "platform/MessageBox.h"

namespace editor {

ExchangeResult CheckMaxChars(int controlId, std::string_view cp932, int maxBytes) {
    if (cp932.size() <= static_cast<std::size_t>(maxBytes)) {
        return std::nullopt;
    }
    return ExchangeFailure{
        controlId, FormatString(LoadString(IDP_PARSE_STRING_SIZE), std::to_string(maxBytes))};
}

ExchangeResult ParseUnsigned(int controlId, std::string_view text, int& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) {
        ++i;
    }
    long long v = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        v = v * 10 + (text[i] - '0');
        // Testing after each digit keeps v small enough that the next multiplication cannot
        // overflow long long. 2147483648 clears digits and so fails like text without a number.
        if (v > std::numeric_limits<int>::max()) {
            digits = 0;
            break;
        }
    }
    while (digits != 0 && i < text.size() && blank(text[i])) {
        ++i;
    }
    // Catches empty or blank text, a sign, and leftovers such as the x in "12 x". The caller's
    // value is left untouched on failure.
    if (digits == 0 || i != text.size()) {
        return ExchangeFailure{controlId, std::string(LoadString(IDP_PARSE_UINT))};
    }
    value = static_cast<int>(v);
    return std::nullopt;
}

ExchangeResult CheckRange(int controlId, int value, int first, int last) {
    if (value >= first && value <= last) {
        return std::nullopt;
    }
    return ExchangeFailure{controlId, FormatString(LoadString(IDP_PARSE_INT_RANGE),
                                                   std::to_string(first), std::to_string(last))};
}

void ReportExchangeFailure(const ExchangeFailure& failure) {
    platform::Messages().Show(kAppName, failure.message, platform::MsgIcon::Exclamation,
                              platform::MsgButtons::Ok);
}

}  // namespace editor
