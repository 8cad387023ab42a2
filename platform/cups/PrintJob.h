// A document printed on one of the print service's queues. The document
// travels with the request that makes the job (Print-Job): a service that
// cannot take the document (a queue whose filters do not accept its format)
// then makes no job at all, where a job made first and given its document
// afterwards would stay behind empty. Every byte goes within the session's
// deadline.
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

// Prints `pdf` on `queue` as a job named `title` (CP932) over `session`:
// the outcome names the queue by its own name. No answer in time is
// NoService; an answer with a failure is Refused, with the service's status.
PrintOutcome SendDocument(ServiceSession& session, const ServiceQueue& queue,
                          const std::string& title, std::string_view pdf);

// `title` as the job's name: UTF-8, cut back to whole characters within
// kLongestJobName bytes.
std::string JobName(const std::string& title);

}  // namespace platform::cups
