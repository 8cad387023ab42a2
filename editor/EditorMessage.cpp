/*
 * Sends the editor's messages and its yes/no question to the box that platform::Messages()
 * returns, adding the caption and icon; only the question returns an answer.
 */
#include "editor/EditorMessage.h"

#include "editor/EditorTexts.h"

namespace editor {

void ShowEditorMessage(std::string_view text) {
    platform::Messages().Show(kAppName, text, platform::MsgIcon::Exclamation,
                              platform::MsgButtons::Ok);
}

platform::MsgAnswer AskEditorQuestion(std::string_view text) {
    return platform::Messages().Show(kAppName, text, platform::MsgIcon::Question,
                                     platform::MsgButtons::YesNo);
}

}  // namespace editor
