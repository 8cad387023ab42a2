/*
 * Checks INI text handling first on strings and then on files. The IniText tests read values, list
 * names, scan lines and edit, where a set returns the whole new text, or nothing when the write is
 * refused. The Profile tests apply the same rules behind a path, on an in-memory fake and on real
 * files, links and a FIFO. Text is CP932 bytes, so several cases turn on a trail byte that looks
 * like an ASCII bracket or letter.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/CodePage.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;

// The listing tests depend on the order and spelling of these lines, so a line added to the first
// [Style1] also changes the key list expected there. The second [style1] must stay out of sight of
// the reads.
constexpr const char* kStyle =
    "; style file\r\n"
    "Orphan=above every section\r\n"
    "[Style1]\r\n"
    "  PrintType =  KVWIN32  \r\n"
    "Device=\"Y \"\r\n"
    "Quoted='a b'\r\n"
    "Mixed=\"a'\r\n"
    "Lone=\"\r\n"
    "Empty=\r\n"
    "Bare\r\n"
    "Semi=x ;not a comment\r\n"
    ";Hidden=1\r\n"
    "TextPrint=Y\r\n"
    "Eq=a=b\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "PrintType=D\r\n"
    "[style1]\r\n"
    "Late=never seen\r\n";

TEST(IniText, ValuesAsTheProfileReadFindsThem) {
    struct Case {
        const char* section;
        const char* key;
        // An optional tells a key with an empty value from a missing one: Empty gives "", Bare
        // gives nullopt.
        std::optional<std::string> want;
    } cases[] = {
        {"Style1", "PrintType", "KVWIN32"},  // names and value trimmed
        {"STYLE1", "printtype", "KVWIN32"},  // case ignored
        {" Style1 ", "TextPrint  ", "Y"},    // asked names trimmed too
        {"Style1", "Device", "Y "},          // quotes removed, blanks inside kept
        {"Style1", "Quoted", "a b"},         // single quotes too
        {"Style1", "Mixed", "\"a'"},         // quotes that differ stay
        {"Style1", "Lone", "\""},            // a lone quote stays
        {"Style1", "Empty", ""},             // present but empty
        {"Style1", "Bare", std::nullopt},    // no '=': reads as missing
        {"Style1", "Semi", "x ;not a comment"},
        {"Style1", ";Hidden", std::nullopt},  // comment lines are no keys
        {"Style1", "Eq", "a=b"},              // split at the first '='
        {"Other", "PrintType", "D"},          // header name trimmed
        {"Style1", "Late", std::nullopt},     // only the first section of a name
        {"Style1", "Orphan", std::nullopt},   // keys above every header
        {"Style1", "Missing", std::nullopt},
        {"Nowhere", "PrintType", std::nullopt},
        {"Style1", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniValue(kStyle, c.section, c.key), c.want) << c.section << "/" << c.key;
    }
}

TEST(IniText, DoubleByteNamesAreNeverFoldedOrSplit) {
    // 835D is a kana whose trail byte is ']'; 8341 and 8361 differ only in a
    // trail byte that looks like 'A' / 'a'.
    const std::string text = "[\x83\x5D]\n\x83\x41=1\n[x]\n";
    EXPECT_EQ(IniSectionNames(text), (std::vector<std::string>{"\x83\x5D", "x"}));
    EXPECT_EQ(IniValue(text, "\x83\x5D", "\x83\x41"), "1");
    EXPECT_EQ(IniValue(text, "\x83\x5D", "\x83\x61"), std::nullopt);
    // Here a real ']' follows the double-byte character and would close the header early, so the
    // name is refused; the same character alone is accepted.
    EXPECT_FALSE(
        IniWritable("\x83\x5D"
                    "]",
                    "k", "v"));
    EXPECT_TRUE(IniWritable("\x83\x5D", "k", "v"));
}

TEST(IniText, ScanReportsTheFirstBadLineAndCoversEveryByte) {
    const std::string text = "[a]\nk=v\n[broken\n[b]\r\nx";
    std::string joined;
    std::vector<IniLineKind> kinds;
    // The result is the one-based number of the first bad line, 3 for "[broken", and 0 when there
    // is none. The scan goes on past that line, as the five recorded kinds show.
    EXPECT_EQ(ScanIni(text,
                      [&](const IniLine& l) {
                          // A line's range includes its line ending, so the ranges joined together
                          // give back the text byte for byte, with \n and \r\n left as they were.
                          joined.append(text.substr(l.begin, l.end - l.begin));
                          kinds.push_back(l.kind);
                          return true;
                      }),
              3);
    EXPECT_EQ(joined, text);
    // The last line, "x", has neither '=' nor a line ending and still counts as a Key, not as Bad.
    EXPECT_EQ(kinds,
              (std::vector<IniLineKind>{IniLineKind::Section, IniLineKind::Key, IniLineKind::Bad,
                                        IniLineKind::Section, IniLineKind::Key}));
    EXPECT_EQ(ScanIni("[a]\nk=v\n", [](const IniLine&) { return true; }), 0);
}

TEST(IniText, ListsSectionsOnceAndKeysOfTheFirstSection) {
    // The second [style1] differs in case alone and is folded into the first, whose spelling is
    // the one reported.
    EXPECT_EQ(IniSectionNames(kStyle), (std::vector<std::string>{"Style1", "Other"}));
    // Bare is listed although IniValue reads it as missing, so a listed key need not have a value.
    EXPECT_EQ(IniKeyNames(kStyle, "style1"),
              (std::vector<std::string>{"PrintType", "Device", "Quoted", "Mixed", "Lone", "Empty",
                                        "Bare", "Semi", "TextPrint", "Eq"}));
    // A section without keys gives an empty list, a section that does not exist gives nullopt.
    EXPECT_EQ(IniKeyNames("[a]\n[b]\nk=1\n", "a"), std::vector<std::string>{});
    EXPECT_EQ(IniKeyNames(kStyle, "Nowhere"), std::nullopt);
}

// Replacing a value rewrites its whole line: " K = old ;x" becomes "K=new", which keeps the file's
// spelling of the key but loses the blanks and the ";x", since that was part of the value.
TEST(IniText, EditsChangeOnlyTheirOwnLines) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        std::string after;
    } cases[] = {
        {"replace in place", "; c\r\n[A]\r\n K = old ;x\r\nz=1\r\n", "a", "k",
         "; c\r\n[A]\r\nK=new\r\nz=1\r\n"},
        {"new key after the last key", "[A]\nx=1\n\n[B]\n", "A", "k", "[A]\nx=1\nk=new\n\n[B]\n"},
        {"new key into an empty last section", "[A]", "A", "k", "[A]\r\nk=new\r\n"},
        {"new section after a blank line", "[A]\nx=1", "B", "k", "[A]\nx=1\n\n[B]\nk=new\n"},
        {"no second blank line", "[A]\r\n\r\n", "B", "k", "[A]\r\n\r\n[B]\r\nk=new\r\n"},
        {"new file", "", "B", "k", "[B]\r\nk=new\r\n"},
    };
    // New lines take the line ending the text already uses, and \r\n when it has none, as with
    // "[A]" or an empty file. A last line without an ending gets one first, so "[A]\nx=1" grows to
    // "[A]\nx=1\n\n[B]\nk=new\n".
    for (const Case& c : cases) {
        EXPECT_EQ(IniSetValue(c.before, c.section, c.key, "new"), c.after) << c.name;
    }
    // The whole name has to match, so k2 stays, and so does the k of section B.
    EXPECT_EQ(IniRemoveKey("[A]\nk=1\nk2=2\n[B]\nk=3\n", "a", "K"), "[A]\nk2=2\n[B]\nk=3\n");
    // Both [A] and [a] go, though reads see just the first. If the second were left behind, it
    // would become the first, and its k=4 would suddenly be read.
    EXPECT_EQ(IniRemoveSection("x=0\n[A]\nk=1\n;c\n[B]\nk=3\n[a]\nk=4\n", "A"), "x=0\n[B]\nk=3\n");
}

TEST(IniText, RefusesWritesThatWouldForgeOtherLines) {
    // Names and values go into the text unescaped, so whatever could end a line, a header or a key
    // early is refused. 8E is a lead byte: after "ab\x8e" the closing ']' would be read as its
    // trail byte. The blank in "ab\x8e " does not help, because names are trimmed.
    for (auto [s, k, v] : {std::tuple{"A", "k", "x\n[Other]"},
                           {"A]", "k", "v"},
                           {"A", "k=1", "v"},
                           {"", "k", "v"},
                           {"A", " ", "v"},
                           {"A", ";k", "v"},
                           {"A\r", "k", "v"},
                           {"ab\x8e", "k", "v"},  // a lone lead byte takes the ']'
                           {"ab\x8e ", "k", "v"},
                           {"A", "k\x8e", "v"}}) {
        EXPECT_EQ(IniSetValue("[A]\n", s, k, v), std::nullopt) << s << "/" << k << "/" << v;
    }
    // A whole double-byte character may end a name, even one whose trail
    // byte is ']'.
    for (const char* name : {"\x83\x5D", "a\x8A\x4F"}) {
        const std::optional<std::string> text = IniSetValue("", name, name, "v");
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(IniValue(*text, name, name), "v") << name;
    }
}

// Texts assembled from awkward fragments: whatever the text, setting a key
// makes it readable with that value and leaves every other value alone.
TEST(IniText, SetThenReadHoldsOnAssembledTexts) {
    // "[" is a header that never closes, which the scan counts as a Bad line; "=x" is a line with
    // nothing before its '='.
    const char* fragments[] = {"[A]",   "[a ]", "[B]", "[", "k=1", " K = 2 ",    "k",
                               "j='q'", ";k=3", "",    " ", "=x",  "\x83\x5D=4", "[\x83\x5D]"};
    const char* ends[] = {"\n", "\r\n", ""};
    // The fixed seed gives the same 400 texts on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int lines = static_cast<int>(rng() % 8);
        for (int i = 0; i < lines; ++i) {
            text += fragments[rng() % std::size(fragments)];
            // The empty ending, index 2, can be drawn for the last line alone. Anywhere else it
            // would fuse two fragments, such as "[A]" and "k=1", into one line.
            text += ends[rng() % (i + 1 == lines ? 3 : 2)];
        }
        const char* section = (rng() % 2) ? "A" : "B";
        const std::optional<std::string> j = IniValue(text, "B", "j");
        const std::optional<std::string> after = IniSetValue(text, section, "k", "v v");
        ASSERT_TRUE(after) << text;
        EXPECT_EQ(IniValue(*after, section, "k"), "v v") << text;
        if (section[0] == 'A') {
            // j is looked up in B, so a write to A must leave it as it was, whether that was a
            // value or nullopt.
            EXPECT_EQ(IniValue(*after, "B", "j"), j) << text;
        }
        // ScanIni returns just the first bad line, so the callback counts them all. The comma
        // expression adds 0 or 1 to n and then returns true, which keeps the scan going.
        auto badLines = [](std::string_view t) {
            int n = 0;
            ScanIni(t, [&](const IniLine& l) { return n += l.kind == IniLineKind::Bad, true; });
            return n;
        };
        // An edit may neither add a malformed line nor quietly mend or drop one.
        EXPECT_EQ(badLines(*after), badLines(text)) << text;
    }
}

TEST(Profile, ReadsGiveTheDefaultCutToTheBuffer) {
    // The fake is never passed to Profile; it replaces the disk while it is alive, so it has to be
    // made before the first read and outlive the last.
    fakes::MemoryProfileFiles files;
    files.files["s.ini"] = "[S]\nk=" + Utf8ToCp932("A外字") + "\nlone=ab\x8e\n";
    files.unreadable.insert("locked.ini");
    Profile style("s.ini");
    struct Case {
        const char* path;
        const char* key;
        std::string def;
        // The size counts one byte for a terminating zero, as a C buffer would. The value A外字 is 1
        // + 2 + 2 = 5 bytes, so 6 holds it whole; 5 leaves room for 4 bytes and gives the 3 of A外,
        // and 3 leaves room for 2 and gives just A. Sizes 1 and 0 hold nothing.
        std::size_t size;
        std::string want;
    } cases[] = {
        {"s.ini", "k", "d", 99, Utf8ToCp932("A外字")},
        {"s.ini", "k", "d", 6, Utf8ToCp932("A外字")},
        {"s.ini", "k", "d", 5, Utf8ToCp932("A外")},  // 4 bytes would split 字
        {"s.ini", "k", "d", 3, "A"},
        {"s.ini", "k", "d", 1, ""},
        {"s.ini", "k", "d", 0, ""},
        {"s.ini", "lone", "d", 99, "ab\x8e"},  // a lone lead byte that fits is kept
        {"s.ini", "lone", "d", 4, "ab\x8e"},
        {"s.ini", "lone", "d", 3, "ab"},
        {"s.ini", "none", "def  ", 99, "def"},  // a default loses trailing blanks
        {"s.ini", "none", "default", 4, "def"},
        {"missing.ini", "k", "d", 99, "d"},
        {"locked.ini", "k", "d", 99, "d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Profile(c.path).GetString("s", c.key, c.def, c.size), c.want)
            << c.path << " " << c.key << " " << c.size;
    }
    EXPECT_EQ(style.SectionNames(), std::vector<std::string>{"S"});
    EXPECT_EQ(style.KeyNames("S"), (std::vector<std::string>{"k", "lone"}));
    // Here a missing section gives an empty list, so unlike with IniKeyNames it cannot be told
    // from a section without keys.
    EXPECT_TRUE(style.KeyNames("T").empty());
    EXPECT_TRUE(Profile("missing.ini").SectionNames().empty());
}

TEST(Profile, WritesCreateWhatIsMissingAndNeverClobberAnUnreadableFile) {
    fakes::MemoryProfileFiles files;
    Profile ini("m.ini");
    EXPECT_TRUE(ini.DeleteSection("Recent File List"));
    EXPECT_EQ(files.saves, 0);  // nothing to delete: no empty file appears
    EXPECT_TRUE(ini.WriteString("Recent File List", "File1", "/a/b.dat"));
    EXPECT_TRUE(ini.WriteString("Recent File List", "File2", "/c.dat"));
    EXPECT_EQ(files.files["m.ini"], "[Recent File List]\r\nFile1=/a/b.dat\r\nFile2=/c.dat\r\n");
    EXPECT_TRUE(ini.DeleteKey("recent file list", "file1"));
    EXPECT_EQ(ini.GetString("Recent File List", "File1", "", 261), "");
    EXPECT_EQ(ini.GetString("Recent File List", "File2", "", 261), "/c.dat");
    EXPECT_FALSE(ini.WriteString("Recent File List", "File3", "evil\n[x]"));

    // A save that fails has to reach the caller as false.
    files.failSaves = true;
    EXPECT_FALSE(ini.WriteString("Recent File List", "File3", "/d.dat"));
    files.failSaves = false;

    files.files["locked.ini"] = "[A]\nk=1\n";
    files.unreadable.insert("locked.ini");
    const int saves = files.saves;
    // A write starts from the old text. If an unreadable file were taken for an empty one, saving
    // would replace its contents with the new key alone, so the write has to fail before it saves,
    // which the unchanged count shows.
    EXPECT_FALSE(Profile("locked.ini").WriteString("A", "k", "2"));
    EXPECT_EQ(files.saves, saves);
}

TEST(Profile, DiskFilesRoundTripAndCreateTheirFolder) {
    // The process id keeps runs that overlap apart, and the removal below clears what an earlier
    // run with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("profile_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "conf" / "morvane.ini").string();
    // Neither dir nor its conf folder exists yet, so the first read falls back to the default and
    // the first write has to make both.
    Profile ini(path);
    EXPECT_EQ(ini.GetString("Recent File List", "File1", "none", 261), "none");
    ASSERT_TRUE(ini.WriteString("Recent File List", "File1", "/x/y.dat"));
    ASSERT_TRUE(ini.WriteString("Settings", "PreviewPages", "1"));
    EXPECT_EQ(ini.GetString("recent file list", "file1", "", 261), "/x/y.dat");
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(),
              "[Recent File List]\r\nFile1=/x/y.dat\r\n\r\n[Settings]\r\nPreviewPages=1\r\n");
    // A single entry means that saving leaves no temporary file beside the profile.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "conf"), {}), 1);
    std::filesystem::remove_all(dir);
}

// A profile kept elsewhere and linked into the configuration folder, as
// dotfile managers keep it: a write goes to the file the link names, which
// is made when it is missing, and the link stays a link.
TEST(Profile, AWriteThroughALinkReachesTheFileItNames) {
    kit_test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("dotfiles").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("conf").c_str(), 0755), 0);
    struct Case {
        const char* link;  // in conf/
        std::string to;
        const char* file;  // what it names
        bool exists;
    };
    // A relative link target is resolved from the folder that holds the link, so "../dotfiles"
    // starts from conf and not from the working directory.
    const Case cases[] = {
        {"absolute.ini", dir.File("dotfiles/absolute.ini"), "dotfiles/absolute.ini", true},
        {"relative.ini", "../dotfiles/relative.ini", "dotfiles/relative.ini", true},
        {"dangling.ini", "../dotfiles/dangling.ini", "dotfiles/dangling.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = dir.File(std::string("conf/") + c.link);
        ASSERT_EQ(::symlink(c.to.c_str(), link.c_str()), 0);
        if (c.exists) {
            kit_test::WriteFile(dir.File(c.file), "[A]\r\nk=1\r\n");
        }
        ASSERT_TRUE(Profile(link).WriteString("A", "k", "2"));
        // The replaced and the newly made file end up with the same text, so one expectation
        // serves all three cases.
        EXPECT_EQ(kit_test::ReadFile(dir.File(c.file)), "[A]\r\nk=2\r\n");
        struct stat st {};
        // lstat looks at the link itself; stat would follow it and report a regular file even
        // where the link is intact.
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    // Three links and three targets, so no write left an extra file in either folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("conf")), {}), 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("dotfiles")), {}), 3);
}

// A profile that is a FIFO reads as missing, at once, and is not replaced.
TEST(Profile, AFifoReadsAsMissing) {
    kit_test::TempDir dir;
    const std::string path = dir.File("morvane.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the guard has to stand before the first read.
    kit_test::HangGuard guard;
    Profile ini(path);
    EXPECT_EQ(ini.GetString("Recent File List", "File1", "none", 261), "none");
    EXPECT_TRUE(ini.SectionNames().empty());
    // Reads treat the FIFO as missing, but a write must not, or it would put a new file in its
    // place.
    EXPECT_FALSE(ini.WriteString("Recent File List", "File1", "/x/y.dat"));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Profile, UserProfileLivesInTheConfigurationFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards old
    // tells just whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(UserProfilePath("morvane.ini"), "/tmp/cfg/morvane.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // only an absolute path counts
    // HOME has to be set for this test, as a std::string cannot be made from a null pointer.
    EXPECT_EQ(UserProfilePath("morvane.ini"),
              std::string(std::getenv("HOME")) + "/.config/morvane.ini");
    // A variable that was unset is unset again, not left as an empty string.
    old ? ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

namespace {

TEST(IniText, AGatheredSectionAnswersAsIniValueDoes) {
    const std::string text =
        "Top=above every section\r\n"
        "[S]\r\n"
        "A=1\r\n"
        "a=second A\r\n"
        "Bare\r\n"
        "Q=\"quoted\"\r\n"
        "Empty=\r\n"
        "[Other]\r\n"
        "B=other\r\n"
        "[s]\r\n"
        "B=a later S is never read\r\n";
    // The section is gathered once and then asked for many keys. The name is trimmed and matched
    // without regard to case, so " s " finds [S].
    const platform::IniSection s = platform::IniFindSection(text, " s ");
    EXPECT_TRUE(s.found);
    for (const char* key : {"A", "a", "Bare", "Q", "Empty", "B", "Top", "", "  "}) {
        // IniValue supplies the expected answers, so the two ways of reading cannot drift apart on
        // repeated keys, bare keys, quotes or keys of other sections.
        EXPECT_EQ(platform::IniSectionValue(s, key), platform::IniValue(text, "S", key)) << key;
    }
    const platform::IniSection none = platform::IniFindSection(text, "Missing");
    EXPECT_FALSE(none.found);
    // A section that was not found can still be asked and has no value for the key.
    EXPECT_FALSE(platform::IniSectionValue(none, "A"));
}

}  // namespace
