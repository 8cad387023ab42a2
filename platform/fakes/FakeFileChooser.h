// Test double of the file dialogs: answers from scripted paths (then
// cancels) and records what was asked. Installs itself for its lifetime.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileChooser.h"

namespace platform::fakes {

class FakeFileChooser final : public FileChooser {
public:
    FakeFileChooser() : m_previous(SetFileChooser(this)) {}
    ~FakeFileChooser() override { SetFileChooser(m_previous); }
    FakeFileChooser(const FakeFileChooser&) = delete;
    FakeFileChooser& operator=(const FakeFileChooser&) = delete;

    std::optional<std::string> ChooseOpenPath(const std::string& title,
                                              const std::string&) override {
        titles.push_back(title);
        return Next();
    }
    std::optional<std::string> ChooseSavePath(const std::string& title, const std::string&,
                                              const std::string& current) override {
        titles.push_back(title);
        saveStarts.push_back(current);
        return Next();
    }

    std::optional<std::string> ChooseFile(const FileRequest& request) override {
        requests.push_back(request);
        return Next();
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> titles;
    std::vector<FileRequest> requests;    // what each ChooseFile asked for
    std::vector<std::string> saveStarts;  // the name each save dialog started from

private:
    std::optional<std::string> Next() {
        if (answers.empty()) {
            return std::nullopt;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    FileChooser* m_previous;
};

}  // namespace platform::fakes
