// Test double of the facts a platform's choice rests on: the display
// servers answer as set, the plug-ins in `plugins` are installed, and every
// question is recorded in the order it was asked.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/DisplayPlatform.h"

namespace platform::fakes {

class FakeDisplayFacts final : public DisplayFacts {
public:
    bool XServerAnswers() override {
        asked.push_back("X");
        return xServerAnswers;
    }
    bool CompositorAnswers() override {
        asked.push_back("compositor");
        return compositorAnswers;
    }
    bool PluginInstalled(const std::string& name) override {
        asked.push_back("plug-in " + name);
        return plugins.count(name) != 0;
    }

    bool xServerAnswers = false;
    bool compositorAnswers = false;
    std::set<std::string> plugins;   // Qt's names, in lower case
    std::vector<std::string> asked;  // "X", "compositor", "plug-in NAME"
};

}  // namespace platform::fakes
