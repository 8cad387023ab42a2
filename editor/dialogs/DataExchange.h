// Reading a dialog's entries back when the user presses OK: the checks run
// in the dialog's exchange order and the first one that fails stops the
// exchange. The dialog then shows the message and stays open with the focus
// on the control that failed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editor {

struct ExchangeFailure {
    int controlId;
    std::string message;  // UTF-8, shown in the editor's message box
};

using ExchangeResult = std::optional<ExchangeFailure>;

// A text of at most `maxBytes` bytes (code page 932), else the size message.
ExchangeResult CheckMaxChars(int controlId, std::string_view cp932, int maxBytes);

// An unsigned decimal number, blanks around it allowed, that fits an int.
ExchangeResult ParseUnsigned(int controlId, std::string_view text, int& value);

// `value` within first..last, else the range message.
ExchangeResult CheckRange(int controlId, int value, int first, int last);

// Shows a failure in the editor's message box.
void ReportExchangeFailure(const ExchangeFailure& failure);

}  // namespace editor
