// The application object without windows: documents, titles, the close
// question, the recent-file list and help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/app/TevixApp.h"
#include "platform/fakes/FakeFileChooser.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/MemoryProfileFiles.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// The fakes are never handed to the application; they take effect by existing. Members are built
// in declaration order, so the boxes, file chooser and profile store stand before `app` is
// constructed and outlive it on the way down.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        // The test's own name is part of the folder, so tests of this fixture that run at the same
        // time in separate processes don't share files. gtest sets the current test before it
        // builds the fixture, so the name is available here.
        dir = fs::temp_directory_path() /
              ("morvane-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~AppTest() override { fs::remove_all(dir); }

    std::string WriteFile(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    // Sixteen bytes: 0x18, then fifteen zeros. Explicit lengths are used because the zeros would
    // end a plain C string.
    std::string Header() { return std::string("\x18", 1) + std::string(15, '\0'); }

    fs::path dir;
    platform::fakes::FakeMessageBox boxes;
    platform::fakes::FakeFileChooser files;
    platform::fakes::MemoryProfileFiles profiles;
    CTevixApp app;
    // Refers into `app`, so it has to stay declared after it.
    DocumentManager& docs = app.Documents();
};

// The number in a title counts documents created, not documents open: with Tevix1 closed, the next
// is still Tevix2.
TEST_F(AppTest, NewDocumentsCountOnAfterAClose) {
    CTevixDoc* first = docs.NewDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(docs.Title(*first), "Tevix1");
    docs.CloseDocument(first);
    CTevixDoc* second = docs.NewDocument();
    EXPECT_EQ(docs.Title(*second), "Tevix2");
    EXPECT_EQ(docs.Documents().size(), 1u);
}

TEST_F(AppTest, OpenTakesTheFileNameAndFindsAnOpenFileByAnyPath) {
    std::string path = WriteFile("glyphs.dat", Header());
    CTevixDoc* doc = docs.OpenDocument(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(docs.Title(*doc), "glyphs.dat");
    // The extra "." spells the same file differently; the lookup must still return the same
    // document object.
    EXPECT_EQ(docs.FindDocument((dir / "." / "glyphs.dat").string()), doc);
    EXPECT_EQ(docs.Recent().Entries(), std::vector<std::string>{path});
}

TEST_F(AppTest, ABadHeaderIsRefusedWithTheReadersMessage) {
    // The good header with its first two bytes swapped, still 16 bytes long, so the content and
    // not the length is what gets refused.
    std::string path = WriteFile("bad.dat", std::string("\0\x18", 2) + std::string(14, '\0'));
    EXPECT_EQ(docs.OpenDocument(path), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "データの誤りです。");
    EXPECT_EQ(boxes.shown[0].caption, "Tevix");
    EXPECT_TRUE(docs.Documents().empty());
    EXPECT_TRUE(docs.Recent().Entries().empty());
}

TEST_F(AppTest, TheCloseQuestionSavesOnYesAndKeepsTheDocumentOnCancel) {
    CTevixDoc* doc = docs.NewDocument();
    EXPECT_TRUE(docs.SaveModified(*doc));  // not modified: no question
    EXPECT_TRUE(boxes.shown.empty());

    doc->SetModifiedFlag();
    // Answers are used up in order, one per question. After No the document still counts as
    // modified, which is why the later calls ask again.
    boxes.answers = {platform::MsgAnswer::Cancel, platform::MsgAnswer::No};
    EXPECT_FALSE(docs.SaveModified(*doc));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Tevix1 への変更を保存しますか?");
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_TRUE(docs.SaveModified(*doc));  // No

    // Yes, then the file dialog is cancelled: the document stays open.
    // The dialog offers the document's title as the name.
    boxes.answers = {platform::MsgAnswer::Yes};
    // No file answer is queued, which the fake chooser treats as a cancelled dialog.
    EXPECT_FALSE(docs.SaveModified(*doc));
    EXPECT_EQ(files.saveStarts, std::vector<std::string>{"Tevix1"});

    // Yes with a name: nothing registered, so the header alone is written.
    std::string target = (dir / "saved.dat").string();
    boxes.answers = {platform::MsgAnswer::Yes};
    files.answers = {target};
    EXPECT_TRUE(docs.SaveModified(*doc));
    EXPECT_EQ(fs::file_size(target), 16u);
    EXPECT_EQ(docs.Title(*doc), "saved.dat");
    EXPECT_EQ(docs.Recent().Entries(), std::vector<std::string>{target});
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AppTest, RecentFilesKeepTheLastFourNewestFirstAcrossARestart) {
    // After "e" the list is e, d, c, b, with "a" pushed out. Adding "c" again moves it to the
    // front instead of duplicating it, giving c, e, d, b.
    for (const char* name : {"a", "b", "c", "d", "e", "c"}) {
        docs.Recent().Add("/files/" + std::string(name));
    }
    const std::vector<std::string> expected = {"/files/c", "/files/e", "/files/d", "/files/b"};
    EXPECT_EQ(docs.Recent().Entries(), expected);
    EXPECT_EQ(docs.Recent().MenuText(0), "&1 /files/c");
    app.SaveStdProfileSettings();

    // A second application object reads what the first one wrote, because both use the same
    // in-memory profile store.
    CTevixApp restarted;
    restarted.LoadStdProfileSettings();
    EXPECT_EQ(restarted.Documents().Recent().Entries(), expected);
    const std::string& ini = profiles.files.at(app.m_pszProfileName);
    EXPECT_NE(ini.find("[Recent File List]"), std::string::npos);
    EXPECT_NE(ini.find("File1=/files/c"), std::string::npos);
    EXPECT_NE(ini.find("File4=/files/b"), std::string::npos);
}

TEST_F(AppTest, RecentFileNamesAreStoredInCodePage932) {
    docs.Recent().Add("/files/外字&.dat");
    // The menu text doubles the ampersand so that it shows as a character instead of marking a
    // shortcut key; the stored path keeps a single one.
    EXPECT_EQ(docs.Recent().MenuText(0), "&1 /files/外字&&.dat");
    app.SaveStdProfileSettings();
    const std::string& ini = profiles.files.at(app.m_pszProfileName);
    EXPECT_NE(ini.find("File1=/files/\x8a\x4f\x8e\x9a&.dat"), std::string::npos);
    CTevixApp restarted;
    restarted.LoadStdProfileSettings();
    EXPECT_EQ(restarted.Documents().Recent().Entries()[0], "/files/外字&.dat");
}

// The list read after a restart is the list written: a path the profile
// cannot give back whole is not remembered, so the menu never offers a
// different file.
TEST_F(AppTest, RecentFilesComeBackWholeOrAreNotRemembered) {
    const std::string longest = "/" + std::string(258, 'x');  // 259 bytes
    // 1 + 129 * 2 = 259 bytes in code page 932, but 388 in UTF-8. Being remembered shows that the
    // limit applies to the stored form.
    const std::string fullWidth = "/" + [] {
        std::string s;
        for (int i = 0; i < 129; ++i) {
            s += "外";  // two bytes each in code page 932
        }
        return s;
    }();
    struct Case {
        std::string path;
        bool remembered;
    };
    const Case cases[] = {
        {longest, true},
        {fullWidth, true},
        {longest + "y", false},
        {fullWidth + "y", false},
        {"/files/blank ", false},
        {"/files/tab\t", false},
        {"/files/two\nlines", false},
        {"\"/quoted\"", false},
        {"/files/inner blank.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RecentFileList& recent = docs.Recent();
        while (!recent.Entries().empty()) {
            recent.Remove(0);
        }
        // Gives the list a known front entry, so `front()` is valid and differs from the case's
        // path when that path is refused.
        recent.Add("/files/kept");
        recent.Add(c.path);
        const std::vector<std::string> written = recent.Entries();
        EXPECT_EQ(written.front() == c.path, c.remembered);
        app.SaveStdProfileSettings();
        CTevixApp restarted;
        restarted.LoadStdProfileSettings();
        EXPECT_EQ(restarted.Documents().Recent().Entries(), written);
    }
}

TEST_F(AppTest, HelpOpensTheIndexOrSaysItCouldNot) {
    // Created after the application, so the viewer has to be looked up when help is requested, not
    // when `app` is built.
    platform::fakes::FakeHelpViewer help;
    app.OnHelpIndex();
    EXPECT_EQ(help.shown, std::vector<std::string>{"SUPPORT/MORVANE.CHM"});
    EXPECT_TRUE(boxes.shown.empty());
    help.result = false;
    app.OnHelpIndex();
    EXPECT_EQ(boxes.LastText(), "ヘルプの起動に失敗しました。");
}

}  // namespace
}  // namespace editor
