// Test double of Qt's platform plug-ins: the names in `installed` are
// installed, in any case, and nothing else is.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "platform/DisplayPlatform.h"

namespace platform::fakes {

class FakePlatformPlugins final : public PlatformPlugins {
public:
    explicit FakePlatformPlugins(std::set<std::string> names = {}) : installed(std::move(names)) {}

    bool Installed(const std::string& name) const override {
        return installed.count(PlatformName(name)) != 0;
    }

    std::set<std::string> installed;  // in lower case
};

}  // namespace platform::fakes
