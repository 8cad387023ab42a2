/*
 * Keeps the message box in force in a slot whose fallback prints caption and text as one line and
 * answers without waiting for anyone.
 */
#include "platform/MessageBox.h"

#include "platform/FacilitySlot.h"

#include <cstdio>

namespace platform {
namespace {

class StderrMessageBox final : public MessageBox {
public:
    MsgAnswer Show(std::string_view caption, std::string_view text, MsgIcon,
                   MsgButtons buttons) override {
        // A string_view need not end in a zero byte, so the precision bounds each read.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        // YesNo and YesNoCancel both give Yes here.
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
};

StderrMessageBox g_stderrBox;
constinit FacilitySlot<MessageBox> g_box{g_stderrBox};

}  // namespace

MessageBox& Messages() {
    return g_box.Get();
}

MessageBox* SetMessages(MessageBox* box) {
    return g_box.Set(box);
}

MessageBox& StandardErrorMessages() {
    return g_stderrBox;
}

}  // namespace platform
