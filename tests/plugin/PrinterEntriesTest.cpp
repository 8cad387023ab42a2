/*
 * Runs the printer list functions against a list held in memory, so the results do not depend on
 * the printers of the machine. The fixture installs that list for the whole process and takes it
 * out again, and each test fills it before it asks for names or fields.
 */
#include "plugin/pages/PrinterEntries.h"

#include <gtest/gtest.h>

#include "platform/PrinterSystem.h"

namespace {

using Fields = std::vector<std::string>;

class PrinterEntries : public ::testing::Test {
protected:
    PrinterEntries() { platform::SetPrinters(&printers); }
    ~PrinterEntries() override { platform::SetPrinters(nullptr); }
    platform::ListedPrinterSystem printers;
};

TEST_F(PrinterEntries, FieldsAreWholeAndCommasInsideThemDoNotShiftThem) {
    const std::string longModel(300, 'M');
    printers.printers = {
        {"Acme", "Acme Printer, Model 2", "ipp://host/printers/a,b", ""},
        {"Long", longModel, "usb://Long?serial=1", ""},
        {"NoPort", "Driver", "", ""},
    };
    printers.defaultPrinter = "Long";
    EXPECT_EQ(lanvex::DeviceNames(), (Fields{"Acme", "Long", "NoPort"}));
    EXPECT_EQ(lanvex::DeviceEntryFields("Acme"),
              (Fields{"Acme Printer, Model 2", "ipp://host/printers/a,b"}));
    // An empty port is left out rather than returned as an empty second field.
    EXPECT_EQ(lanvex::DeviceEntryFields("NoPort"), (Fields{"Driver"}));
    // Names match by exact letter case, so "acme" does not find "Acme".
    EXPECT_EQ(lanvex::DeviceEntryFields("acme"), Fields{});
    EXPECT_EQ(lanvex::DefaultDeviceFields(), (Fields{"Long", longModel, "usb://Long?serial=1"}));
}

TEST_F(PrinterEntries, ADefaultPrinterTheListLacksHasOnlyItsName) {
    printers.defaultPrinter = "Gone";
    EXPECT_EQ(lanvex::DefaultDeviceFields(), Fields{"Gone"});
    printers.defaultPrinter.reset();
    EXPECT_EQ(lanvex::DefaultDeviceFields(), Fields{});
}

}  // namespace
