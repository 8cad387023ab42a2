// The message box of a print from the command line. Such a print shows no
// window, and nobody may be there to read or answer a box: it runs from a
// script or a remote shell, often without a display. So whatever the
// document reader, or anything else on the print's way, would say in a box
// becomes one line on standard error, and the program ends at once with
// kNotPrintedStatus, since nothing was printed and nothing more will be.
#pragma once

#include "platform/MessageBox.h"

namespace editor {

class CommandLineMessages final : public platform::MessageBox {
public:
    // How the program ends with an exit status; it does not return.
    using EndProgram = void (*)(int status);

    explicit CommandLineMessages(EndProgram end = EndAtOnce) : m_end(end) {}

    // Writes "morvane: TEXT" as one line (the caption is the program's, and
    // the line names it already) and ends the program. Should the end
    // return, as a test's does, the box counts as declined: OK, No or
    // Cancel.
    platform::MsgAnswer Show(std::string_view caption, std::string_view text,
                             platform::MsgIcon icon, platform::MsgButtons buttons) override;

    // Ends the process with `status` without unwinding: the box may be
    // asked for deep inside a reader or a window being made, which must not
    // go on, and a print that ends here has sent nothing and changed
    // nothing that would be saved.
    [[noreturn]] static void EndAtOnce(int status);

private:
    EndProgram m_end;
};

}  // namespace editor
