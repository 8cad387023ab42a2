// Ends the test program when a call that must return at once blocks instead
// (an open of a FIFO, say), so that such a fault fails the run rather than
// stalling it. Nothing is measured: the limit is far beyond any real call.
#pragma once

#include <unistd.h>

namespace kit_test {

class HangGuard {
public:
    HangGuard() { ::alarm(120); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace kit_test
