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
//
// The outermost budget open on a thread is the call: a procedure call with
// the dialog it runs, or the listing of the editor's print dialog. Fresh
// budgets inside it are the call's actions, each with its own waiting. What
// a printer system learnt from the service during the call (its connection,
// the queues, a printer's description) it keeps with the call, so that the
// call asks the service each thing once; it is freed when the call ends,
// and the next call asks again.
#pragma once

#include <chrono>
#include <memory>

namespace platform {

// The waiting one budget allows, in all.
inline constexpr std::chrono::milliseconds kPrintServiceBudget{4000};

// What a printer system keeps for one call.
class PrintServiceMemory {
public:
    virtual ~PrintServiceMemory() = default;
};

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

    // What `owner` keeps for the call in force: nullptr without an open
    // budget, or before `owner` keeps anything.
    static PrintServiceMemory* CallMemory(const void* owner);

    // Gives `memory` to the call in force, for `owner` (what another owner
    // kept is freed). Without an open budget nothing is taken and the result
    // is nullptr; otherwise the memory now kept.
    static PrintServiceMemory* KeepForCall(const void* owner,
                                           std::unique_ptr<PrintServiceMemory>& memory);

private:
    PrintServiceBudget* m_outer = nullptr;
    bool m_owns = false;
    std::chrono::milliseconds m_left = kPrintServiceBudget;
    // Held by the call (the outermost budget) alone.
    const void* m_memoryOwner = nullptr;
    std::unique_ptr<PrintServiceMemory> m_memory;
};

}  // namespace platform
