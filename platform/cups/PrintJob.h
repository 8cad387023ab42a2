// A document printed on one of the print service's queues: the printer is
// found as the listing names it, and the document travels with the request
// that makes the job (Print-Job). A service that cannot take the document (a
// queue whose filters do not accept its format) then makes no job at all;
// a job made first and given its document afterwards would stay behind
// empty. Every wait is the session's, within the waiting budget.
#pragma once

#include <string>
#include <string_view>

#include "platform/PrinterSystem.h"
#include "platform/cups/ServiceSession.h"

namespace platform::cups {

// The type the document is sent as.
inline constexpr const char* kDocumentFormat = "application/pdf";

// The longest job name the service takes, in bytes.
inline constexpr std::size_t kLongestJobName = 255;

// Prints `pdf` on `printer` (a listed name, CP932; empty: the default
// queue) as a job named `title` (CP932), over `session`; see
// PrinterSystem::PrintDocument. A session that cannot reach the service,
// or runs out of time on any request, makes the outcome NoService.
PrintOutcome PrintDocument(ServiceSession& session, const std::string& printer,
                           const std::string& title, std::string_view pdf);

// `title` as the job's name: UTF-8, cut back to whole characters within
// kLongestJobName bytes.
std::string JobName(const std::string& title);

}  // namespace platform::cups
