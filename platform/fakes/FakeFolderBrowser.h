// Test double of the folder browser: answers from scripted folders (then
// cancels) and records where each browse started. Installs itself for its
// lifetime.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/FolderBrowser.h"

namespace platform::fakes {

class FakeFolderBrowser final : public FolderBrowser {
public:
    FakeFolderBrowser() : m_previous(SetFolderBrowser(this)) {}
    ~FakeFolderBrowser() override { SetFolderBrowser(m_previous); }
    FakeFolderBrowser(const FakeFolderBrowser&) = delete;
    FakeFolderBrowser& operator=(const FakeFolderBrowser&) = delete;

    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& start) override {
        titles.push_back(title);
        starts.push_back(start);
        if (answers.empty()) {
            return std::nullopt;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> titles;
    std::vector<std::string> starts;

private:
    FolderBrowser* m_previous;
};

}  // namespace platform::fakes
