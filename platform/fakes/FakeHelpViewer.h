// Test double of the help viewer: records the paths (and contexts) asked for and answers
// with `result`. Installs itself for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "platform/HelpViewer.h"

namespace platform::fakes {

class FakeHelpViewer final : public HelpViewer {
public:
    FakeHelpViewer() : m_previous(SetHelpViewer(this)) {}
    ~FakeHelpViewer() override { SetHelpViewer(m_previous); }
    FakeHelpViewer(const FakeHelpViewer&) = delete;
    FakeHelpViewer& operator=(const FakeHelpViewer&) = delete;

    bool ShowIndex(const std::string& path) override {
        shown.push_back(path);
        return result;
    }

    bool ShowContext(const std::string& path, int context) override {
        shown.push_back(path);
        contexts.push_back(context);
        return result;
    }

    bool result = true;
    std::vector<std::string> shown;
    std::vector<int> contexts;  // one per ShowContext

private:
    HelpViewer* m_previous;
};

}  // namespace platform::fakes
