#include "platform/cups/PrintJob.h"

#include <cups/cups.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/CodePage.h"
#include "platform/cups/CupsPrinterSystem.h"
#include "platform/cups/PrinterCodes.h"

namespace platform::cups {
namespace {

// How much of the document goes to the connection in one write.
constexpr std::size_t kWriteBlock = 32768;

PrintOutcome Outcome(PrintFailure failure, std::string printer = {}, std::string status = {}) {
    PrintOutcome out;
    out.failure = failure;
    out.printer = std::move(printer);
    out.status = std::move(status);
    return out;
}

// The service's status keyword, and its message where that says more.
std::string StatusText(ipp_status_t status, const char* message) {
    std::string text = ippErrorString(status);
    if (message != nullptr && *message != '\0' && text != message) {
        text += " (";
        text += message;
        text += ')';
    }
    return text;
}

// The queue `printer` (UTF-8) names: the queue of that name, as the
// service compares names (without case), else the one listed under it; for
// an empty name the default queue. A queue's own name comes first: a listed
// name that differs from it holds a stand-in, which no queue's name holds,
// so the two never name different queues. Nothing when no queue answers.
std::optional<std::size_t> FindQueue(const std::vector<ServiceQueue>& queues,
                                     const std::vector<std::string>& listed,
                                     const std::string& printer, const std::string& defaultName) {
    const std::string& own = printer.empty() ? defaultName : printer;
    for (std::size_t i = 0; i < queues.size(); ++i) {
        if (strcasecmp(queues[i].name().c_str(), own.c_str()) == 0) {
            return i;
        }
    }
    for (std::size_t i = 0; i < queues.size() && !printer.empty(); ++i) {
        if (Cp932ToUtf8(listed[i]) == printer) {
            return i;
        }
    }
    return std::nullopt;
}

// The Print-Job request for `queue`: the document's attributes; the
// document itself follows on the connection.
ipp_t* PrintRequest(const ServiceQueue& queue, const std::string& title) {
    const bool isClass =
        (std::atoi(queue.Option("printer-type").c_str()) & CUPS_PRINTER_CLASS) != 0;
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     isClass ? "/classes/%s" : "/printers/%s", queue.name().c_str());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 JobName(title).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 kDocumentFormat);
    return request;
}

// Sends `request` with `document` after it and reads the answer; nullptr
// when none came (the library's last error then says why). Takes
// `request` over.
ipp_t* Exchange(http_t* http, ipp_t* request, std::string_view document) {
    http_status_t state = cupsSendRequest(http, request, "/", ippLength(request) + document.size());
    if (state == HTTP_STATUS_CONTINUE && ippGetState(request) == IPP_STATE_DATA) {
        for (std::size_t at = 0; at < document.size() && state == HTTP_STATUS_CONTINUE;
             at += kWriteBlock) {
            state = cupsWriteRequestData(http, document.data() + at,
                                         std::min(kWriteBlock, document.size() - at));
        }
    }
    // A service that answered early (a refusal before it read the whole
    // document) has its answer read all the same.
    ipp_t* response = nullptr;
    if (state <= HTTP_STATUS_CONTINUE || state == HTTP_STATUS_OK) {
        response = cupsGetResponse(http, "/");
    }
    ippDelete(request);
    return response;
}

}  // namespace

std::string JobName(const std::string& title) {
    std::string name = Cp932ToUtf8(title);
    if (name.size() > kLongestJobName) {
        std::size_t end = kLongestJobName;
        // Back to the first byte of the character that would be cut.
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            --end;
        }
        name.resize(end);
    }
    return name;
}

PrintOutcome PrintDocument(ServiceSession& session, const std::string& printer,
                           const std::string& title, std::string_view pdf) {
    // The default queue's name first; it may take a question to the service.
    std::string defaultName;
    if (printer.empty()) {
        defaultName = DefaultQueueName(session);
        if (session.failed()) {
            return Outcome(PrintFailure::NoService);
        }
        if (defaultName.empty()) {
            return Outcome(PrintFailure::NoSuchPrinter);
        }
    }
    // The listing names the queues as every other query does, so that a
    // name with stand-ins reaches the queue it stands for.
    const std::optional<std::vector<ServiceQueue>> queues = FetchQueues(session);
    if (!queues) {
        return Outcome(PrintFailure::NoService);
    }
    std::vector<std::string> names;
    for (const ServiceQueue& q : *queues) {
        names.push_back(q.name());
    }
    const std::vector<std::string> listed = ListedPrinterNames(names);
    const std::optional<std::size_t> found = FindQueue(*queues, listed, printer, defaultName);
    if (!found) {
        return Outcome(PrintFailure::NoSuchPrinter);
    }
    const std::string& printerName = (*queues)[*found].name();

    http_t* http = session.http();
    if (http == nullptr) {
        return Outcome(PrintFailure::NoService, printerName);
    }
    ipp_t* response = Exchange(http, PrintRequest((*queues)[*found], title), pdf);
    if (session.failed()) {
        ippDelete(response);
        return Outcome(PrintFailure::NoService, printerName);
    }
    if (response == nullptr) {
        // No answer to read: a connection that broke is the service's
        // failure; a status of the service's own (forbidden, too large ...)
        // is its refusal.
        const ipp_status_t last = cupsLastError();
        if (last <= IPP_STATUS_OK_EVENTS_COMPLETE || last == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
            last == IPP_STATUS_ERROR_INTERNAL) {
            return Outcome(PrintFailure::NoService, printerName);
        }
        return Outcome(PrintFailure::Refused, printerName, StatusText(last, cupsLastErrorString()));
    }
    const ipp_status_t status = ippGetStatusCode(response);
    PrintOutcome out = Outcome(PrintFailure::None, printerName);
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
        out.failure = PrintFailure::Refused;
        out.status = StatusText(status, message ? ippGetString(message, 0, nullptr) : nullptr);
    } else if (ipp_attribute_t* job = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
        out.job = ippGetInteger(job, 0);
    }
    ippDelete(response);
    return out;
}

}  // namespace platform::cups

namespace platform {

// The printer system's print, beside the job it makes: one connection of
// its own, as every query has.
PrintOutcome CupsPrinterSystem::PrintDocument(const std::string& printer, const std::string& title,
                                              std::string_view pdf) {
    cups::ServiceSession session;
    return cups::PrintDocument(session, printer, title, pdf);
}

}  // namespace platform
