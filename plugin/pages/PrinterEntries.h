// The printer entries of the user profile, as the dialog and its pages read
// them: the printer list (section "devices", one key per printer, its value
// "driver,port") and the default printer (section "windows", key "device",
// "name,driver,port"). They are made from the print service's printers:
// the driver is the printer's make and model, the port its device URI.
//
// The entries come as fields, never as one text split again at commas, so a
// comma inside a make and model or a URI cannot shift the fields, and no
// entry is cut to a buffer. Empty fields are skipped, as a split of the
// joined text would skip them.
#pragma once

#include <string>
#include <vector>

namespace lanvex {

// The key names of "devices": every printer, in the service's order.
std::vector<std::string> DeviceNames();

// "devices" / `printer`: its driver and port, without empty fields; no
// fields for a printer that is not listed.
std::vector<std::string> DeviceEntryFields(const std::string& printer);

// "windows" / "device": the default printer's name, driver and port,
// without empty fields; no fields without a default printer.
std::vector<std::string> DefaultDeviceFields();

}  // namespace lanvex
