/*
 * Answers lookups of printer entries from the print service's live listing. Each lookup asks for
 * the listing anew and keeps nothing between calls, so two calls may see different printers. The
 * fields come in a fixed order, but an empty one closes the gap: a single driver-or-port field
 * does not tell which of the two it is.
 */
#include "plugin/pages/PrinterEntries.h"

#include "platform/PrinterSystem.h"

namespace lanvex {
namespace {

// The result points into `listing`, so the caller must keep the listing alive while using it. Of
// two equal names the first wins.
const platform::PrinterEntry* Find(const platform::PrinterListing& listing,
                                   const std::string& printer) {
    for (const platform::PrinterEntry& p : listing.printers) {
        if (p.name == printer) {
            return &p;
        }
    }
    return nullptr;
}

void AddField(std::vector<std::string>& fields, const std::string& field) {
    if (!field.empty()) {
        fields.push_back(field);
    }
}

}  // namespace

std::vector<std::string> DeviceNames() {
    std::vector<std::string> names;
    for (const platform::PrinterEntry& p : platform::Printers().LocalPrinters(2).printers) {
        names.push_back(p.name);
    }
    return names;
}

std::vector<std::string> DeviceEntryFields(const std::string& printer) {
    std::vector<std::string> fields;
    const platform::PrinterListing listing = platform::Printers().LocalPrinters(2);
    if (const platform::PrinterEntry* p = Find(listing, printer)) {
        AddField(fields, p->driver);
        AddField(fields, p->port);
    }
    return fields;
}

std::vector<std::string> DefaultDeviceFields() {
    std::vector<std::string> fields;
    platform::PrinterSystem& printers = platform::Printers();
    const std::optional<std::string> name = printers.DefaultPrinter();
    if (!name) {
        return fields;
    }
    // The name goes in before the lookup, so a default printer missing from the listing still
    // yields one field.
    AddField(fields, *name);
    const platform::PrinterListing listing = printers.LocalPrinters(2);
    if (const platform::PrinterEntry* p = Find(listing, *name)) {
        AddField(fields, p->driver);
        AddField(fields, p->port);
    }
    return fields;
}

}  // namespace lanvex
