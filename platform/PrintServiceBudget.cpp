#include "platform/PrintServiceBudget.h"

namespace platform {
namespace {

// The budget in force on this thread: the innermost that owns one.
thread_local PrintServiceBudget* t_current = nullptr;
// The call: the outermost budget open on this thread.
thread_local PrintServiceBudget* t_call = nullptr;

}  // namespace

PrintServiceBudget::PrintServiceBudget(Kind kind) {
    if (kind == Join && t_current != nullptr) {
        return;
    }
    m_owns = true;
    m_outer = t_current;
    t_current = this;
    if (t_call == nullptr) {
        t_call = this;
    }
}

PrintServiceBudget::~PrintServiceBudget() {
    if (!m_owns) {
        return;
    }
    t_current = m_outer;
    if (t_call == this) {
        t_call = nullptr;
        // Freed while the call is gone: what the memory does on its way out
        // (closing a connection) opens no second call.
        m_memory.reset();
    }
}

std::chrono::milliseconds PrintServiceBudget::Remaining() {
    return t_current ? t_current->m_left : kPrintServiceBudget;
}

void PrintServiceBudget::Spend(std::chrono::milliseconds waited) {
    if (t_current == nullptr || waited.count() <= 0) {
        return;
    }
    t_current->m_left =
        waited >= t_current->m_left ? std::chrono::milliseconds{0} : t_current->m_left - waited;
}

PrintServiceMemory* PrintServiceBudget::CallMemory(const void* owner) {
    if (t_call == nullptr || t_call->m_memoryOwner != owner) {
        return nullptr;
    }
    return t_call->m_memory.get();
}

PrintServiceMemory* PrintServiceBudget::KeepForCall(const void* owner,
                                                    std::unique_ptr<PrintServiceMemory>& memory) {
    if (t_call == nullptr) {
        return nullptr;
    }
    t_call->m_memory = std::move(memory);
    t_call->m_memoryOwner = owner;
    return t_call->m_memory.get();
}

}  // namespace platform
