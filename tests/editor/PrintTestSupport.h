// A document and view ready to print, in a folder of the test's own (the
// temporary pattern file lands in the current folder), with message boxes
// recorded and the print state of the last test cleared.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/app/TevixApp.h"
#include "editor/view/PrintJob.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/support/TempDir.h"

namespace kit_test {

inline std::string Golden(const std::string& name) {
    return ReadFile(std::string(KIT_TEST_DATA) + "/print/" + name);
}

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        ASSERT_TRUE(doc.OnNewDocument());
        view = std::make_unique<editor::CTevixView>(doc);
        ASSERT_TRUE(view->InitLayout());
        editor::g_bPrintAborted = 0;
    }
    void TearDown() override {
        view.reset();
        std::filesystem::current_path(m_oldDir);
    }

    // Registers character n with one dot set.
    void Register(int n) {
        doc.Pattern(n)[0] = 0x80;
        doc.m_pRegistered[n] = 1;
    }

    bool TempFileExists() const {
        return std::filesystem::symlink_status(editor::kTempPatternFile).type() !=
               std::filesystem::file_type::not_found;
    }

    TempDir dir;
    platform::fakes::FakeMessageBox box;
    editor::CTevixApp app;  // keeps the printer choice
    editor::CTevixDoc doc;
    std::unique_ptr<editor::CTevixView> view;

private:
    std::filesystem::path m_oldDir;
};

}  // namespace kit_test
