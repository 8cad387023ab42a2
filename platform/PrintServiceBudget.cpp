#include "platform/PrintServiceBudget.h"

namespace platform {
namespace {

// The budget in force on this thread: the innermost that owns one.
thread_local PrintServiceBudget* t_current = nullptr;

}  // namespace

PrintServiceBudget::PrintServiceBudget(Kind kind) {
    if (kind == Join && t_current != nullptr) {
        return;
    }
    m_owns = true;
    m_outer = t_current;
    t_current = this;
}

PrintServiceBudget::~PrintServiceBudget() {
    if (m_owns) {
        t_current = m_outer;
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

}  // namespace platform
