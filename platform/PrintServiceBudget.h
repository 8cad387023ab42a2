// How long the program may wait on the print service. A host that calls a
// procedure, or a user who acts in a dialog, must never be held for long by
// a scheduler that has stopped answering: one procedure call or one dialog
// action waits on the service for a few seconds in all, and a query past
// that fails at once, as it does when no service runs. The next call or
// action starts afresh.
//
// A budget is opened for the calling thread by a PrintServiceBudget object
// and lasts as long as the object. Only the time spent waiting on the
// service counts, not the time a dialog waits for its user.
#pragma once

#include <chrono>

namespace platform {

// The waiting one budget allows, in all.
inline constexpr std::chrono::milliseconds kPrintServiceBudget{4000};

class PrintServiceBudget {
public:
    enum Kind {
        Join,   // the budget already open on this thread, else a new one
        Fresh,  // a new one for its own life (a dialog action inside a call)
    };

    explicit PrintServiceBudget(Kind kind = Join);
    ~PrintServiceBudget();
    PrintServiceBudget(const PrintServiceBudget&) = delete;
    PrintServiceBudget& operator=(const PrintServiceBudget&) = delete;

    // What the open budget has left; without one, a whole budget (each
    // query is then a call of its own).
    static std::chrono::milliseconds Remaining();

    // Takes `waited` from the open budget, if there is one.
    static void Spend(std::chrono::milliseconds waited);

private:
    PrintServiceBudget* m_outer = nullptr;
    bool m_owns = false;
    std::chrono::milliseconds m_left = kPrintServiceBudget;
};

}  // namespace platform
