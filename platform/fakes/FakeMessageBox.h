// Test double of the message box: records every box and answers from a
// script (then with the first button). Installs itself for its lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace platform::fakes {

struct ShownBox {
    std::string caption;
    std::string text;
    MsgIcon icon;
    MsgButtons buttons;
};

class FakeMessageBox final : public MessageBox {
public:
    FakeMessageBox() : m_previous(SetMessages(this)) {}
    ~FakeMessageBox() override { SetMessages(m_previous); }
    FakeMessageBox(const FakeMessageBox&) = delete;
    FakeMessageBox& operator=(const FakeMessageBox&) = delete;

    MsgAnswer Show(std::string_view caption, std::string_view text, MsgIcon icon,
                   MsgButtons buttons) override {
        shown.push_back({std::string(caption), std::string(text), icon, buttons});
        if (!answers.empty()) {
            MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }

    // The text of the last box, or "" when none was shown.
    std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }

    std::vector<ShownBox> shown;
    std::deque<MsgAnswer> answers;

private:
    MessageBox* m_previous;
};

}  // namespace platform::fakes
