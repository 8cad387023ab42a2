// The editor's message boxes: captioned with the application name, OK with
// the exclamation mark, or Yes/No with the question mark for the one
// question the editor asks.
#pragma once

#include <string_view>

#include "platform/MessageBox.h"

namespace editor {

void ShowEditorMessage(std::string_view text);

platform::MsgAnswer AskEditorQuestion(std::string_view text);

}  // namespace editor
