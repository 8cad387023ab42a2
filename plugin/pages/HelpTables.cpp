#include "plugin/pages/HelpTables.h"

#include "platform/HelpViewer.h"

namespace lanvex {

void ShowControlHelp(HelpIdTable table, int controlId) {
    for (const HelpIdPair& row : table) {
        if (row.controlId == controlId) {
            // The help number, not the bare control id, is the context: it
            // is what sets the paper page's margin apart, and the help file
            // is mapped by those numbers.
            platform::Help().ShowContext(kHelpFile, row.helpNumber);
            return;
        }
    }
}

}  // namespace lanvex
