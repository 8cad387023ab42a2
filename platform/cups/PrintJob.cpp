#include "platform/cups/PrintJob.h"

#include <cups/cups.h>

#include <cstdlib>

#include "platform/CodePage.h"

namespace platform::cups {
namespace {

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

PrintOutcome SendDocument(ServiceSession& session, const ServiceQueue& queue,
                          const std::string& title, std::string_view pdf) {
    const std::string& printer = queue.name();
    const std::optional<IppMessage> response =
        session.Request(PrintRequest(queue, title), "/", pdf);
    if (!response) {
        // No whole answer in time, or a server error, is the service's
        // failure; a refusal at the connection's level (forbidden, too
        // large ...) is the printer's.
        if (session.failed()) {
            return Outcome(PrintFailure::NoService, printer);
        }
        return Outcome(PrintFailure::Refused, printer, StatusText(session.status(), nullptr));
    }
    const auto status = static_cast<ipp_status_t>(response->status);
    PrintOutcome out = Outcome(PrintFailure::None, printer);
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const IppAttribute* message = response->Find("status-message");
        out.failure = PrintFailure::Refused;
        const std::string text = message ? message->Text() : std::string();
        out.status = StatusText(status, text.c_str());
    } else if (const IppAttribute* job = response->Find("job-id");
               job && job->tag == ipp_tag::kInteger) {
        out.job = job->Integer();
    }
    return out;
}

}  // namespace platform::cups
