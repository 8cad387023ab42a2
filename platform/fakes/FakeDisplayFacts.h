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
    DisplayAnswer AskXServer() override {
        asked.push_back("X");
        return xServer;
    }
    DisplayAnswer AskCompositor() override {
        asked.push_back("compositor");
        return compositor;
    }
    bool PluginInstalled(const std::string& name) override {
        asked.push_back("plug-in " + name);
        return plugins.count(name) != 0;
    }

    DisplayAnswer xServer;  // nobody answers, unless set
    DisplayAnswer compositor;
    std::set<std::string> plugins;   // Qt's names, in lower case
    std::vector<std::string> asked;  // "X", "compositor", "plug-in NAME"
};

}  // namespace platform::fakes
