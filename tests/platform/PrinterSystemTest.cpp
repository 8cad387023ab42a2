/*
 * Feeds a plain text description of printers to ParsePrinterDescription and checks what the
 * resulting object answers when asked for listings, fonts, capabilities, current settings or a
 * print job. A printer line opens a printer, and the lines below it describe that printer until
 * the next one. One test goes through the process-wide Printers() instead, which an environment
 * variable and SetPrinters both steer, so it has to undo both before it ends. Names are compared
 * as CP932 bytes, while fixed sizes are compared as plain integers.
 */
#include "platform/PrinterSystem.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using platform::ParsePrinterDescription;

TEST(PrinterSystem, DescriptionListsPrintersInFileOrder) {
    auto sys = ParsePrinterDescription(
        "# two printers\n"
        "printer = Zeta\n"
        "driver=ZD\n"
        "port=LPT1:\r\n"
        "\n"
        "printer=Alpha 外字\n"
        "comment=second\n"
        "default=Alpha 外字\n"
        "nonsense line\n");
    auto level2 = sys.LocalPrinters(2);
    ASSERT_TRUE(level2.ok);
    ASSERT_EQ(level2.printers.size(), 2u);
    EXPECT_EQ(level2.printers[0].name, "Zeta");
    EXPECT_EQ(level2.printers[0].driver, "ZD");
    EXPECT_EQ(level2.printers[0].port, "LPT1:");
    EXPECT_EQ(level2.printers[1].name, "Alpha \x8A\x4F\x8E\x9A");  // CP932
    EXPECT_EQ(level2.printers[1].comment, "second");
    EXPECT_EQ(sys.DefaultPrinter(), "Alpha \x8A\x4F\x8E\x9A");
    auto level1 = sys.LocalPrinters(1);
    ASSERT_TRUE(level1.ok);
    EXPECT_EQ(level1.printers[0].name, "Zeta");
    // The same printer gave "ZD" at level 2, so a caller that needs the driver has to ask for
    // level 2.
    EXPECT_EQ(level1.printers[0].driver, "");
}

TEST(PrinterSystem, DescriptionCanMakeListingsFail) {
    // The error line stands below printer=P yet fails the whole level 1 listing, while level 2
    // still answers.
    auto sys = ParsePrinterDescription("printer=P\nlevel1-error=5\n");
    EXPECT_FALSE(sys.LocalPrinters(1).ok);
    EXPECT_EQ(sys.LocalPrinters(1).error, 5);
    EXPECT_TRUE(sys.LocalPrinters(2).ok);
    EXPECT_FALSE(sys.LocalPrinters(3).ok);
    // With no default line the result is an empty optional, not an empty name.
    EXPECT_FALSE(ParsePrinterDescription("").DefaultPrinter().has_value());
}

TEST(PrinterSystem, DescriptionPrintsNothingAndSaysThereIsNoService) {
    // Even its own printers and its default: a list has no service behind it.
    auto sys = ParsePrinterDescription("printer=P\ndefault=P\n");
    // The names are the listed default, an empty one and an unknown one; all three must fail
    // alike, so the outcome cannot depend on the name.
    for (const std::string printer : {"P", "", "Other"}) {
        const platform::PrintOutcome out = sys.PrintDocument(printer, "doc", "%PDF-1.4\n");
        EXPECT_FALSE(out.ok()) << printer;
        EXPECT_EQ(out.failure, platform::PrintFailure::NoService) << printer;
        EXPECT_EQ(out.job, 0);
    }
}

TEST(PrinterSystem, EnvironmentFileReplacesAndInstalledSystemWins) {
    kit_test::TempDir dir;
    kit_test::WriteFile(dir.File("printers"), "printer=FromFile\ndefault=FromFile\n");
    {
        // This baseline needs the test process to start without a printer file variable.
        EXPECT_TRUE(platform::Printers().LocalPrinters(2).printers.empty());
        kit_test::ScopedEnv env(platform::kPrinterFileVariable, dir.File("printers"));
        EXPECT_TRUE(platform::PrinterFileNamed());
        EXPECT_EQ(platform::Printers().DefaultPrinter(), "FromFile");

        platform::ListedPrinterSystem mine;
        mine.defaultPrinter = "Mine";
        platform::SetPrinters(&mine);
        // The variable still names the file here, so the installed system is seen to take
        // precedence over it.
        EXPECT_EQ(platform::Printers().DefaultPrinter(), "Mine");
        // SetPrinters was handed the address of a local, so this has to run before the block ends
        // and mine is destroyed.
        platform::SetPrinters(nullptr);
    }
    EXPECT_FALSE(platform::PrinterFileNamed());
}

}  // namespace

namespace {

TEST(PrinterSystem, DescriptionGivesWhatTheDriverReports) {
    auto sys = ParsePrinterDescription(
        "printer=P\n"
        "driver=Acme, Model 2\n"
        "port=socket://host:9100\n"
        "font=Courier,device\n"
        "font=IPA明朝,truetype\n"
        "font=Fixed,raster\n"
        "font=Nokind\n"
        "paper=9,A4\n"
        "paper=256,Custom, any size\n"
        "source=7,Automatic Selection\n"
        "copies=50\n"
        "min-extent=762x1270\n"
        "max-extent=2159x3556\n"
        "current=9,2,3,7,2970,2100\n"
        "printer=Q\n"
        "fonts-error=1\n"
        "papers-error=1\n"
        "copies-error=1\n"
        "current-error=1\n");
    auto fonts = sys.Fonts("P");
    ASSERT_TRUE(fonts);
    // Four font lines give three fonts: "Nokind" has no kind after a comma and is dropped.
    ASSERT_EQ(fonts->size(), 3u);
    EXPECT_EQ((*fonts)[0].face, "Courier");
    EXPECT_EQ((*fonts)[0].kind, platform::FontKind::Device);
    EXPECT_EQ((*fonts)[1].face, "IPA\x96\xBE\x92\xA9");
    EXPECT_EQ((*fonts)[1].kind, platform::FontKind::TrueType);
    EXPECT_EQ((*fonts)[2].kind, platform::FontKind::Raster);

    auto caps = sys.Capabilities("P");
    ASSERT_TRUE(caps && caps->papers && caps->sources);
    ASSERT_EQ(caps->papers->size(), 2u);
    // The line is split at its first comma alone, so "256,Custom, any size" gives code 256 and a
    // name that keeps its own comma.
    EXPECT_EQ((*caps->papers)[1].name, "Custom, any size");
    EXPECT_EQ((*caps->papers)[1].code, 256);
    EXPECT_EQ((*caps->sources)[0].code, 7);
    EXPECT_EQ(caps->maxCopies, 50);
    ASSERT_TRUE(caps->minExtent && caps->maxExtent);
    EXPECT_EQ(caps->minExtent->width, 762);
    EXPECT_EQ(caps->maxExtent->length, 3556);
    auto now = sys.CurrentSettings("P");
    ASSERT_TRUE(now);
    // The fields of current=9,2,3,7,2970,2100 are paper size, orientation, copies, default source,
    // length and width. Length comes before width here, the reverse of the extent lines.
    EXPECT_EQ(now->paperSize, 9);
    EXPECT_EQ(now->orientation, 2);
    EXPECT_EQ(now->copies, 3);
    EXPECT_EQ(now->defaultSource, 7);
    EXPECT_EQ(now->paperLength, 2970);
    EXPECT_EQ(now->paperWidth, 2100);
    EXPECT_EQ(sys.LocalPrinters(2).printers[0].driver, "Acme, Model 2");

    // Failures are per query; a printer without lines reports nothing.
    EXPECT_FALSE(sys.Fonts("Q"));
    caps = sys.Capabilities("Q");
    ASSERT_TRUE(caps);
    // An absent list means that the query failed, an empty one that the printer named no entries:
    // papers-error takes the papers away, while the sources, which have no line at all, are
    // present and empty.
    EXPECT_FALSE(caps->papers);
    EXPECT_TRUE(caps->sources && caps->sources->empty());
    EXPECT_FALSE(caps->maxCopies);
    EXPECT_FALSE(caps->minExtent);
    EXPECT_FALSE(sys.CurrentSettings("Q"));

    // An unknown printer fails every query.
    EXPECT_FALSE(sys.Fonts("R"));
    EXPECT_FALSE(sys.Capabilities("R"));
    EXPECT_FALSE(sys.CurrentSettings("R"));
}

TEST(PrinterSystem, SizesAreHeldAtWhatTheBlockTakesAndNeverWrap) {
    struct Case {
        const char* given;
        int held;
    };
    // Sizes stay within 0 to 32767, the largest signed 16-bit value. Cut to 16 bits instead, 32768
    // would turn into -32768 and 100000 into -31072. The twenty-digit number does not fit 64 bits
    // either, so the limit must also hold when the number is too big to convert.
    const Case cases[] = {
        {"2970", 2970},   {"32767", 32767},  {"32768", 32767},
        {"50800", 32767}, {"100000", 32767}, {"99999999999999999999", 32767},
        {"-5", 0},
    };
    for (const Case& c : cases) {
        const std::string n = c.given;
        // The number goes in six times: as both sides of both extents and as the last two fields
        // of current.
        auto sys = ParsePrinterDescription("printer=Roll\nmin-extent=" + n + "x" + n +
                                           "\nmax-extent=" + n + "x" + n + "\ncurrent=256,1,1,0," +
                                           n + "," + n + "\n");
        const auto caps = sys.Capabilities("Roll");
        ASSERT_TRUE(caps && caps->minExtent && caps->maxExtent) << n;
        for (const platform::PaperExtent& e : {*caps->minExtent, *caps->maxExtent}) {
            EXPECT_EQ(e.width, c.held) << n;
            EXPECT_EQ(e.length, c.held) << n;
        }
        const auto now = sys.CurrentSettings("Roll");
        ASSERT_TRUE(now) << n;
        EXPECT_EQ(now->paperLength, c.held) << n;
        EXPECT_EQ(now->paperWidth, c.held) << n;
    }
}

}  // namespace
