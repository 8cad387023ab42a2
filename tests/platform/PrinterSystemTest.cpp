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
    EXPECT_EQ(level1.printers[0].driver, "");
}

TEST(PrinterSystem, DescriptionCanMakeListingsFail) {
    auto sys = ParsePrinterDescription("printer=P\nlevel1-error=5\n");
    EXPECT_FALSE(sys.LocalPrinters(1).ok);
    EXPECT_EQ(sys.LocalPrinters(1).error, 5);
    EXPECT_TRUE(sys.LocalPrinters(2).ok);
    EXPECT_FALSE(sys.LocalPrinters(3).ok);
    EXPECT_FALSE(ParsePrinterDescription("").DefaultPrinter().has_value());
}

TEST(PrinterSystem, EnvironmentFileReplacesAndInstalledSystemWins) {
    kit_test::TempDir dir;
    kit_test::WriteFile(dir.File("printers"), "printer=FromFile\ndefault=FromFile\n");
    {
        EXPECT_TRUE(platform::Printers().LocalPrinters(2).printers.empty());
        kit_test::ScopedEnv env(platform::kPrinterFileVariable, dir.File("printers"));
        EXPECT_TRUE(platform::PrinterFileNamed());
        EXPECT_EQ(platform::Printers().DefaultPrinter(), "FromFile");

        platform::ListedPrinterSystem mine;
        mine.defaultPrinter = "Mine";
        platform::SetPrinters(&mine);
        EXPECT_EQ(platform::Printers().DefaultPrinter(), "Mine");
        platform::SetPrinters(nullptr);
    }
    EXPECT_FALSE(platform::PrinterFileNamed());
}

}  // namespace
