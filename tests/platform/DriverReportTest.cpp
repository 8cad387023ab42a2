// What the kit makes of a print service's answers at the sizes a broken or
// hostile service can send: a driver description of tens of thousands of
// page sizes or fonts, a listing whose names collide by the thousand, lists
// of papers longer than the codes. Each is gone through at the cost of its
// length (or refused as too costly for the library), and what comes out is
// right: codes unique and in range, names distinct, fonts once each in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "platform/cups/DriverReport.h"
#include "platform/cups/PrinterCodes.h"
#include "tests/support/PpdTexts.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {

using platform::cups::DeclaredPaper;
using platform::cups::DeclaredSize;
using platform::cups::DriverPaper;
using platform::cups::DriverReport;
using Clock = std::chrono::steady_clock;
using kit_test::Attributes;
using kit_test::Fonts;
using kit_test::Groups;
using kit_test::kHead;
using kit_test::Lines;
using kit_test::Option;
using kit_test::PageSizes;

// A guard against an action without end, not a measure of speed: the
// kit's bound on waiting is about four seconds.
constexpr auto kBound = std::chrono::seconds(5);

// The queue's defaults as the listing gives them.
struct Destination {
    std::vector<cups_option_t> options;
    cups_dest_t dest{};
    Destination(std::initializer_list<std::pair<const char*, const char*>> values = {}) {
        for (const auto& [name, value] : values) {
            options.push_back({const_cast<char*>(name), const_cast<char*>(value)});
        }
        dest.name = const_cast<char*>("Acme");
        dest.num_options = static_cast<int>(options.size());
        dest.options = options.data();
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
};

// A report read within the guard.
std::optional<DriverReport> Read(const std::string& ppd, const Destination& queue = Destination()) {
    const Clock::time_point start = Clock::now();
    std::optional<DriverReport> report = platform::cups::ReadPpdReport(ppd, queue.dest);
    EXPECT_LT(Clock::now() - start, kBound);
    return report;
}

// Everything a report says, in one comparable line.
std::string Described(const std::optional<DriverReport>& r) {
    if (!r) {
        return "none";
    }
    std::string out;
    for (const DriverPaper& p : r->papers) {
        out += "[" + p.info.name + "|" + std::to_string(p.info.code) + "|" + p.keyword + "|" +
               std::to_string(p.extent.width) + "x" + std::to_string(p.extent.length) + "]";
    }
    for (const auto& s : r->sources) {
        out += "<" + s.info.name + "|" + std::to_string(s.info.code) + "|" + s.keyword + ">";
    }
    out += " copies " + std::to_string(r->maxCopies.value_or(-1));
    if (r->minExtent && r->maxExtent) {
        out += " extents " + std::to_string(r->minExtent->width) + "x" +
               std::to_string(r->minExtent->length) + " " + std::to_string(r->maxExtent->width) +
               "x" + std::to_string(r->maxExtent->length);
    }
    out += " default " + r->defaultPaper + " " + r->defaultSource;
    for (const auto& f : r->deviceFonts) {
        out += " {" + f.face + "}";
    }
    return out;
}

// Codes given once each, within the 16-bit range the block holds.
void ExpectUniqueCodesInRange(const std::vector<int16_t>& codes) {
    std::set<int16_t> seen;
    for (const int16_t code : codes) {
        EXPECT_GE(code, 1);
        EXPECT_LE(code, INT16_MAX);
        EXPECT_TRUE(seen.insert(code).second) << "code " << code << " given twice";
    }
}

TEST(CodeNumbering, CodesNeverRepeatNorLeaveTheirRangeAndThenRunOut) {
    // Classic numbers repeat, and one above the first other code is no
    // classic number at all.
    for (const int16_t firstOther : {int16_t{256}, int16_t{257}}) {
        platform::cups::CodeNumbering numbering(firstOther);
        std::vector<int16_t> codes;
        const int16_t classics[] = {0, 9, 9, 13, 300, 0};
        int items = 0;
        for (; items < 70000; ++items) {
            const std::optional<int16_t> code = numbering.Next(classics[items % 6]);
            if (!code) {
                break;
            }
            codes.push_back(*code);
        }
        ExpectUniqueCodesInRange(codes);
        // 9 and 13 once each, then every number from the first other one on.
        EXPECT_EQ(codes.size(), 2u + (INT16_MAX - firstOther + 1)) << firstOther;
        EXPECT_EQ(codes.back(), INT16_MAX);
        EXPECT_FALSE(numbering.Next(0)) << "the codes stay run out";
    }
}

TEST(PaperList, SixtyThousandSizesEndWhereTheCodesRunOut) {
    // Choices in the opposite order of their sizes, named in another case,
    // with an A4 now and then.
    const int count = 60000;
    std::vector<std::string> keywords;
    std::vector<DeclaredSize> sizes;
    for (int i = 0; i < count; ++i) {
        keywords.push_back("Size" + std::to_string(i));
    }
    for (int i = 0; i < count; ++i) {
        const bool a4 = i % 10000 == 0;
        sizes.push_back({keywords[i], a4 ? 595.0 : 100.0 + i % 500, a4 ? 842.0 : 1000.0 + i / 500});
    }
    std::vector<std::string> named;
    for (int i = count - 1; i >= 0; --i) {
        std::string upper = keywords[i];
        upper[0] = 's';
        named.push_back(upper);
    }
    std::vector<DeclaredPaper> choices;
    for (const std::string& keyword : named) {
        choices.push_back({keyword, {}});
    }
    choices.push_back({"Custom", "Custom size"});

    const Clock::time_point start = Clock::now();
    const std::vector<DriverPaper> papers = platform::cups::PaperList(choices, sizes, true);
    EXPECT_LT(Clock::now() - start, kBound);

    // One A4 under its classic number, the others and every other size
    // numbered on until the codes run out: the custom size at the end is
    // no longer offered either.
    ASSERT_EQ(papers.size(), 1u + (INT16_MAX - platform::cups::kFirstOtherPaperCode + 1));
    std::vector<int16_t> codes;
    for (std::size_t k = 0; k < papers.size(); ++k) {
        codes.push_back(papers[k].info.code);
        const int i = count - 1 - static_cast<int>(k);
        EXPECT_EQ(papers[k].keyword, named[k]);
        EXPECT_EQ(papers[k].info.name, named[k]);
        const platform::PaperExtent e =
            platform::cups::ExtentOfPoints(sizes[i].width, sizes[i].length);
        EXPECT_EQ(papers[k].extent.width, e.width) << named[k];
        EXPECT_EQ(papers[k].extent.length, e.length) << named[k];
    }
    ExpectUniqueCodesInRange(codes);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 9), 1);
}

TEST(PaperList, EachChoiceIsSizedByTheFirstSizeOfItsNameInAnyCase) {
    const std::vector<DeclaredSize> sizes = {
        {"A4", 595, 842}, {"a4", 612, 792}, {"Odd", 300, 300}, {"Flat", 0, 400}};
    const std::vector<DeclaredPaper> choices = {
        {"a4", "A4 Paper"}, {"ODD", {}}, {"Missing", {}}, {"Flat", {}}, {"Custom", {}}};
    const auto papers = platform::cups::PaperList(choices, sizes, false);
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[0].info.name, "A4 Paper");
    EXPECT_EQ(papers[0].info.code, 9);
    EXPECT_EQ(papers[1].info.name, "ODD");
    EXPECT_EQ(papers[1].extent.width, 1058);
}

TEST(DeviceFontList, TwoHundredThousandFacesEachOnceInTheirOrder) {
    // 50,000 faces named four times over, with faces CP932 cannot hold and
    // empty ones among them.
    std::vector<std::string> names;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 50000; ++i) {
            names.push_back(i % 1000 == 7   ? "\xED\x94\x84" + std::to_string(i)
                            : i % 1000 == 8 ? std::string()
                            : i % 1000 == 9 ? "明朝" + std::to_string(i)
                                            : "Face" + std::to_string(i));
        }
    }
    std::vector<const char*> faces;
    for (const std::string& name : names) {
        faces.push_back(name.c_str());
    }
    faces.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const auto fonts = platform::cups::DeviceFontList(faces);
    EXPECT_LT(Clock::now() - start, kBound);

    ASSERT_EQ(fonts.size(), 50000u - 100u);
    std::size_t k = 0;
    for (int i = 0; i < 50000; ++i) {
        if (i % 1000 == 7 || i % 1000 == 8) {
            continue;
        }
        const std::string face = i % 1000 == 9 ? platform::Utf8ToCp932("明朝") + std::to_string(i)
                                               : "Face" + std::to_string(i);
        ASSERT_EQ(fonts[k].face, face);
        EXPECT_EQ(fonts[k].kind, platform::FontKind::Device);
        ++k;
    }
}

TEST(ListedPrinterNames, TwentyThousandNamesThatBecomeOneAreNumberedInTheirOrder) {
    // Two Hangul syllables each, which CP932 lacks: every name is "??".
    const std::vector<std::string> queues = kit_test::CollidingQueueNames(20000);
    const Clock::time_point start = Clock::now();
    const std::vector<std::string> listed = platform::cups::ListedPrinterNames(queues);
    EXPECT_LT(Clock::now() - start, kBound);

    ASSERT_EQ(listed.size(), queues.size());
    EXPECT_EQ(listed[0], "??");
    for (std::size_t i = 1; i < listed.size(); ++i) {
        ASSERT_EQ(listed[i], "?\?(" + std::to_string(i + 1) + ")");
    }
}

// Naming a long listing is part of the wait on the service: once the time
// is up, there are no names, and the time is asked while the names are
// made, not only once they are.
TEST(ListedPrinterNames, AreNoneOnceTheTimeIsUp) {
    const std::vector<std::string> queues = kit_test::CollidingQueueNames(2000);
    int asked = 0;
    const auto upAfter = [&](int answers) {
        return [&asked, answers] { return ++asked <= answers; };
    };
    EXPECT_FALSE(platform::cups::ListedPrinterNames(queues, upAfter(0)));
    asked = 0;
    EXPECT_FALSE(platform::cups::ListedPrinterNames(queues, upAfter(3)));
    EXPECT_EQ(asked, 4);
    asked = 0;
    const auto listed = platform::cups::ListedPrinterNames(queues, upAfter(1000));
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, platform::cups::ListedPrinterNames(queues));
}

TEST(ListedPrinterNames, ANumberAnotherQueueHoldsIsPassedOver) {
    struct Case {
        std::vector<std::string> queues;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        // The second queue's own form takes "(2)" before the third asks.
        {{"ö", "é(2)", "ü", "ä"}, {"?", "?(2)", "?(3)", "?(4)"}},
        {{"é(2)", "ö", "ü"}, {"?(2)", "?", "?(3)"}},
        // A numbered form is itself a form that can be taken again.
        {{"ö(2)", "ü(2)", "ä", "é"}, {"?(2)", "?(2)(2)", "?", "?(3)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::cups::ListedPrinterNames(c.queues), c.listed) << c.queues[0];
    }
}

TEST(ListedPrinterNames, NamesListedTogetherAreEachListedAsAlone) {
    // Names of every kind, long and short, so that they meet the runs the
    // conversion takes at every place: CP932 characters of one and two
    // bytes, look-alikes, characters it lacks, bytes that start none, '?'.
    const std::string kinds[] = {"Acme",      "事務所",   "ｶﾀｶﾅ",         "波〜", "프린터", "📠",
                                 "a\xE3\x81", "\xFF\xFE", "\xE0\x80\x80", "x?y",  "Ω≒∵",    "¥"};
    std::vector<std::string> queues;
    for (int i = 0; i < 600; ++i) {
        std::string name = "q" + std::to_string(i);
        for (int k = 0; k <= i % 23; ++k) {
            name += kinds[(i * 7 + k * 5) % std::size(kinds)];
        }
        queues.push_back(name);
    }
    const std::vector<std::string> together = platform::cups::ListedPrinterNames(queues);
    ASSERT_EQ(together.size(), queues.size());
    for (std::size_t i = 0; i < queues.size(); ++i) {
        EXPECT_EQ(together[i], platform::cups::ListedPrinterNames({queues[i]})[0]) << queues[i];
    }
}

TEST(HeldInCp932, AsciiStandsAsItIs) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) {
        ascii += static_cast<char>(c);
    }
    EXPECT_EQ(platform::cups::HeldInCp932(ascii), platform::Utf8ToCp932(ascii));
    EXPECT_EQ(platform::cups::HeldInCp932(ascii), ascii);
}

TEST(ReadPpdReport, ADescriptionTooCostlyForTheLibraryIsRefusedAndOneWithinIsRead) {
    struct Case {
        const char* what;
        std::string ppd;
        bool read;
    };
    const Case cases[] = {
        {"1,000 page sizes", PageSizes(1000), true},
        {"60,000 page sizes", PageSizes(60000), false},
        {"1,001 sizes by their dimensions alone",
         Lines(1001, [](int i) { return "*PaperDimension D" + std::to_string(i) + ": \"1 1\"\n"; }),
         false},
        {"1,900 fonts", Fonts(1900), true},
        {"200,000 fonts", Fonts(200000), false},
        {"an option of 1,999 choices", Option("InputSlot", 1999), true},
        {"an option of 2,001 choices", Option("InputSlot", 2001), false},
        {"500 options", Lines(500, [](int i) { return Option("Opt" + std::to_string(i), 2); }),
         true},
        {"501 options", Lines(501, [](int i) { return Option("Opt" + std::to_string(i), 2); }),
         false},
        {"100 groups", Groups(100), true},
        {"101 groups", Groups(101), false},
        {"4,990 attributes", Attributes(4990), true},
        {"5,001 attributes", Attributes(5001), false},
        {"5,001 lines without a keyword", Lines(5001, [](int) { return "* x: \"1\"\n"; }), false},
        // Seven options, 750 lines each: as choices they cost little, but
        // the library reads lines of its own keywords as attributes.
        {"5,250 choices of seven options",
         Lines(7, [](int k) { return Option("Opt" + std::to_string(k), 750); }), true},
        {"5,250 lines of seven options named as the library's own keywords",
         Lines(7,
               [](int k) {
                   const char* const own[] = {"Font",         "cupsFilter", "Product",
                                              "Manufacturer", "ModelName",  "Protocols",
                                              "PCFileName"};
                   return Option(own[k], 750);
               }),
         false},
        {"20 patch files",
         Lines(20, [](int i) { return "*JobPatchFile " + std::to_string(i) + ": \"%\"\n"; }), true},
        {"21 patch files",
         Lines(21, [](int i) { return "*JobPatchFile " + std::to_string(i) + ": \"%\"\n"; }),
         false},
        {"200,000 constraints and translations, which the kit never reads",
         Option("InputSlot", 2) +
             Lines(200000,
                   [](int i) {
                       return i % 2 ? "*UIConstraints: *InputSlot C0 *InputSlot C1\n"
                                    : "*ja.Translation acme" + std::to_string(i) + "/設定: \"\"\n";
                   }),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(kHead + c.ppd).has_value(), c.read) << c.what;
    }
}

TEST(ReadPpdReport, AQueueDefaultMediaOfManyPartsIsNoneAQueueHolds) {
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    std::string many = "iso_a4_210x297mm";
    for (int i = 0; i < 16; ++i) {
        many += ",tray-1";
    }
    EXPECT_TRUE(Read(ppd, Destination{{"media", "na_letter_8.5x11in,tray-1"}}));
    EXPECT_FALSE(Read(ppd, Destination{{"media", many.c_str()}}));
}

// The PPD as a file, read by the library itself.
bool LibraryReads(const std::string& ppd) {
    kit_test::TempDir folder;
    const std::string path = folder.File("alone.ppd");
    kit_test::WriteFile(path, ppd);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_file_t* file = ppdOpenFile(path.c_str());
    const bool read = file != nullptr;
    ppdClose(file);
#pragma GCC diagnostic pop
    return read;
}

TEST(ReadPpdReport, LinesLeftOutFailTheDescriptionWhereTheLibraryWould) {
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    const std::string cases[] = {
        "*UIConstraints: *InputSlot Manual *PageSize Legal",
        "*UIConstraints: *InputSlot",
        "*UIConstraints: *InputSlotWithANameThatRunsOnPastFortyCharacters",
        "*NonUIConstraints: \"\"",
        "*UIConstraints *InputSlot Manual",
        "*UIConstraints: \"*InputSlot Manual\n*PageSize Legal\"",
        "*cupsUIConstraints acme: \"*InputSlot Manual *PageSize Legal\"",
        "*ja.Translation PageSize/" + std::string(300, 'x') + ": \"\"",
        "*ja.Translation PageSize/" + std::string(200, 'x') + ": \"\"",
        "*ja.Translation Page\x01Size/x: \"\"",
        "*ja.Translation PageSize/ok\x01: \"\"",
        "*ja.Translation PageSize/ok\tok: \"\"",
        "*ja.Translation PageSize/x: \"one\ntwo\"",
        "*ja.Translation \xC3\xA9/x: \"\"",
        "*ja." + std::string(38, 'K') + ": \"\"",
        "*ja." + std::string(37, 'K') + ": \"\"",
        "*APPrinterPreset " + std::string(41, 'p') + ": \"*InputSlot Manual\"",
        "*APPrinterPreset " + std::string(40, 'p') + ": \"*InputSlot Manual\"",
        "*cupsMandatory: \"" + std::string(200, 'm') + "\n" + std::string(256, 'm') + "\"",
        "*cupsMandatory: \"" + std::string(200, 'm') + "\n" + std::string(250, 'm') + "\"",
    };
    for (const std::string& line : cases) {
        const std::string text = ppd + line + "\n";
        EXPECT_EQ(Read(text).has_value(), LibraryReads(text)) << line;
    }
    // The cases hold both outcomes.
    EXPECT_TRUE(LibraryReads(ppd + cases[0] + "\n"));
    EXPECT_FALSE(LibraryReads(ppd + cases[1] + "\n"));
}

TEST(ReadPpdReport, LinesLeftOutChangeNothingTheKitReads) {
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    const std::string extra =
        "*ja.Translation InputSlot/給紙: \"\"\n"
        "*ja.InputSlot Manual/手差し: \"\"\n"
        "*UIConstraints: *InputSlot Manual *PageSize Legal\n"
        "*NonUIConstraints: *PageSize Legal *InputSlot Manual\n"
        "*cupsUIConstraints acme: \"*InputSlot Manual *PageSize Legal\"\n"
        "*APPrinterPreset Gray/Gray: \"*InputSlot Manual *PageSize Legal\"\n"
        "*cupsIPPFinishings 4/staple: \"*PageSize Legal\"\n"
        "*cupsMandatory: \"media sides\"\n";
    const Destination queue{{"media", "na_letter_8.5x11in"}, {"sides", "one-sided"}};
    const std::string plain = Described(Read(ppd, queue));
    ASSERT_NE(plain, "none");
    EXPECT_EQ(Described(Read(ppd + extra, queue)), plain);
    // The default paper is the queue's, not the PPD's.
    EXPECT_NE(plain.find("default Letter Tray1"), std::string::npos) << plain;
}

TEST(ReadDestinationReport, MediaAndSourcesPastTheCodesAreNotOffered) {
    platform::cups::ServiceQueue queue("Raw");
    for (int i = 0; i < 60000; ++i) {
        queue.support().media.push_back("om_x" + std::to_string(i) + "_" + std::to_string(10 + i) +
                                        "x20mm");
        queue.support().sources.push_back(i % 3 ? "tray-" + std::to_string(i) : "tray-1");
    }
    queue.support().media.insert(queue.support().media.begin() + 5, "iso_a4_210x297mm");
    // The custom range comes last, far past the codes.
    queue.support().media.push_back("custom_min_50x60mm");
    queue.support().media.push_back("custom_max_300x400mm");

    const Clock::time_point start = Clock::now();
    const DriverReport report = platform::cups::ReadDestinationReport(queue);
    EXPECT_LT(Clock::now() - start, kBound);

    std::vector<int16_t> codes;
    for (const DriverPaper& p : report.papers) {
        codes.push_back(p.info.code);
    }
    ExpectUniqueCodesInRange(codes);
    // A4, as many others as there are codes, then the custom size.
    ASSERT_EQ(report.papers.size(),
              1u + (INT16_MAX - platform::cups::kFirstOtherPaperCode + 1) + 1);
    EXPECT_EQ(report.papers[5].info.code, 9);
    EXPECT_EQ(report.papers.back().info.code, platform::cups::kCustomPaperCode);
    ASSERT_TRUE(report.minExtent);
    EXPECT_EQ(report.minExtent->width, 500);
    EXPECT_EQ(report.maxExtent->length, 4000);

    codes.clear();
    for (const auto& s : report.sources) {
        codes.push_back(s.info.code);
    }
    ExpectUniqueCodesInRange(codes);
    EXPECT_EQ(report.sources.front().info.code, 1);
    EXPECT_EQ(codes.back(), INT16_MAX);
}

// Through the kit's printer system, from a service of our own whose one
// queue, Acme, has the PPD given: the query on a thread of its own, as
// libcups reads CUPS_SERVER once a thread.
class CostlyDescription : public ::testing::Test {
protected:
    template <typename Query>
    auto Ask(const std::string& ppd, Query query) {
        kit_test::ScriptedServer server(folder.path().string(),
                                        kit_test::ScriptedServer::Fault::None,
                                        kit_test::ScriptedServer::Fault::None, ppd);
        EXPECT_TRUE(server.ok());
        kit_test::ScopedEnv env("CUPS_SERVER", server.address());
        decltype(query(printers)) answer{};
        std::thread([&] {
            const Clock::time_point start = Clock::now();
            answer = query(printers);
            EXPECT_LT(Clock::now() - start, kBound);
        }).join();
        return answer;
    }

    kit_test::TempDir folder;
    platform::CupsPrinterSystem printers;
};

TEST_F(CostlyDescription, APrinterWhoseDescriptionIsTooCostlyIsAsWithoutAService) {
    const auto capabilities = [](platform::PrinterSystem& p) { return p.Capabilities("Acme"); };
    const auto fonts = [](platform::PrinterSystem& p) { return p.Fonts("Acme"); };
    EXPECT_FALSE(Ask(kHead + PageSizes(60000), capabilities));
    EXPECT_FALSE(Ask(kHead + Fonts(200000), fonts));
    // The listing does not depend on it.
    EXPECT_TRUE(Ask(kHead + Fonts(200000),
                    [](platform::PrinterSystem& p) { return p.LocalPrinters(2).ok; }));
}

TEST_F(CostlyDescription, ADriverWithManyConstraintsIsReadAsWithoutThem) {
    const auto capabilities = [](platform::PrinterSystem& p) { return p.Capabilities("Acme"); };
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    const auto plain = Ask(ppd, capabilities);
    ASSERT_TRUE(plain && plain->papers && plain->sources);
    const auto constrained =
        Ask(ppd + Lines(20000,
                        [](int i) {
                            return i % 2 ? "*UIConstraints: *InputSlot Manual *PageSize Legal\n"
                                         : "*UIConstraints: *PageSize Legal *InputSlot Manual\n";
                        }),
            capabilities);
    ASSERT_TRUE(constrained && constrained->papers && constrained->sources);
    ASSERT_EQ(constrained->papers->size(), plain->papers->size());
    for (std::size_t i = 0; i < plain->papers->size(); ++i) {
        EXPECT_EQ((*constrained->papers)[i].name, (*plain->papers)[i].name);
        EXPECT_EQ((*constrained->papers)[i].code, (*plain->papers)[i].code);
    }
    EXPECT_EQ(constrained->sources->size(), plain->sources->size());
    EXPECT_EQ(constrained->maxCopies, plain->maxCopies);
}

}  // namespace
