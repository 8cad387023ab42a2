// Modal message boxes. Behaviour code asks through `platform::Messages()`;
// the program installs the real box at start-up and tests install a fake.
// Texts are UTF-8: a box is shown, never stored.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class MsgIcon { None, Exclamation, Question, Warning, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MsgAnswer Show(std::string_view caption, std::string_view text, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// The box in force. Until one is installed, a box that writes to standard
// error and answers with the first button (OK or Yes).
MessageBox& Messages();

// Installs `box` (not owned; nullptr restores the standard-error box) and
// returns the one it replaces.
MessageBox* SetMessages(MessageBox* box);

// The standard-error box itself, for a box that falls back to it where no
// window can be shown.
MessageBox& StandardErrorMessages();

}  // namespace platform
