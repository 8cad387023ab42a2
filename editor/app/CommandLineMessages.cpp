/*
 * Turns a request for a message box into one line on standard error followed by the end of the
 * program.
 */
#include "editor/app/CommandLineMessages.h"

#include <cstdio>
#include <cstdlib>

#include "editor/app/CommandLineJob.h"

namespace editor {

platform::MsgAnswer CommandLineMessages::Show(std::string_view, std::string_view text,
                                              platform::MsgIcon, platform::MsgButtons buttons) {
    std::fputs(CommandLineErrorLine(text).c_str(), stderr);
    m_end(kNotPrintedStatus);
    // Reached only when m_end returns; the answer then depends on which buttons were asked for.
    switch (buttons) {
        case platform::MsgButtons::YesNo:
            return platform::MsgAnswer::No;
        case platform::MsgButtons::YesNoCancel:
            return platform::MsgAnswer::Cancel;
        case platform::MsgButtons::Ok:
            break;
    }
    return platform::MsgAnswer::Ok;
}

void CommandLineMessages::EndAtOnce(int status) {
    // Standard error is unbuffered; standard output may hold something.
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers, so the flush has to come first.
    std::_Exit(status);
}

}  // namespace editor
