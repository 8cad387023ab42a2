// Test double of the window access: answers with `creatable` and counts the
// questions. Installs itself for its lifetime.
#pragma once

#include "plugin/WindowAccess.h"

namespace lanvex_test {

class FakeWindowAccess final : public lanvex::WindowAccess {
public:
    explicit FakeWindowAccess(bool canCreate = false)
        : creatable(canCreate), m_previous(lanvex::SetWindowAccess(this)) {}
    ~FakeWindowAccess() override { lanvex::SetWindowAccess(m_previous); }
    FakeWindowAccess(const FakeWindowAccess&) = delete;
    FakeWindowAccess& operator=(const FakeWindowAccess&) = delete;

    bool CanCreateWindows() override {
        ++asked;
        return creatable;
    }

    bool creatable;
    int asked = 0;

private:
    lanvex::WindowAccess* m_previous;
};

}  // namespace lanvex_test
