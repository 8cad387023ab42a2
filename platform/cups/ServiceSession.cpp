#include "platform/cups/ServiceSession.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/PrintServiceBudget.h"

namespace platform::cups {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// How long one wait on the connection lasts before the budget is looked at
// again: the most a query can overrun its budget by.
constexpr double kWaitSlice = 0.1;  // seconds

// What a listing asks of each queue: its description, and "printer-defaults"
// (every job default the queue has).
constexpr const char* kQueueAttributes[] = {
    "device-uri",
    "printer-defaults",
    "printer-info",
    "printer-is-shared",
    "printer-make-and-model",
    "printer-name",
    "printer-location",
    "printer-state",
    "printer-type",
    "printer-uri-supported",
};

// Description attributes kept as options under their own names.
constexpr const char* kDescription[] = {
    "device-uri",       "printer-info",  "printer-is-shared",     "printer-make-and-model",
    "printer-location", "printer-state", "printer-uri-supported", "printer-type",
};

bool IsDescription(const char* name) {
    for (const char* d : kDescription) {
        if (std::strcmp(name, d) == 0) {
            return true;
        }
    }
    return false;
}

bool IsOptionValue(ipp_tag_t tag) {
    switch (tag) {
        case IPP_TAG_BOOLEAN:
        case IPP_TAG_ENUM:
        case IPP_TAG_INTEGER:
        case IPP_TAG_KEYWORD:
        case IPP_TAG_NAME:
        case IPP_TAG_RANGE:
            return true;
        default:
            return false;
    }
}

// An attribute's values as the option text libcups gives a destination:
// numbers (enums too) in decimal, ranges as "lower-upper", values joined by
// commas.
std::string OptionText(ipp_attribute_t* attr) {
    std::string text;
    const int count = ippGetCount(attr);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        switch (ippGetValueTag(attr)) {
            case IPP_TAG_INTEGER:
            case IPP_TAG_ENUM:
                text += std::to_string(ippGetInteger(attr, i));
                break;
            case IPP_TAG_BOOLEAN:
                text += ippGetBoolean(attr, i) ? "true" : "false";
                break;
            case IPP_TAG_RANGE: {
                int upper = 0;
                const int lower = ippGetRange(attr, i, &upper);
                text += std::to_string(lower) + '-' + std::to_string(upper);
                break;
            }
            default: {
                const char* value = ippGetString(attr, i, nullptr);
                text += value ? value : "";
                break;
            }
        }
    }
    return text;
}

// Adds one printer attribute to `queue`: a description under its name, a
// job default ("copies-default") under the option's name ("copies").
void AddAttribute(ServiceQueue& queue, ipp_attribute_t* attr) {
    const char* name = ippGetName(attr);
    if (name == nullptr || std::strcmp(name, "printer-name") == 0) {
        return;
    }
    if (IsDescription(name)) {
        queue.AddOption(name, OptionText(attr).c_str());
        return;
    }
    const char* suffix = std::strstr(name, "-default");
    if (suffix == nullptr || suffix[8] != '\0' || !IsOptionValue(ippGetValueTag(attr)) ||
        std::strncmp(name, "notify-", 7) == 0 || std::strncmp(name, "print-quality-", 14) == 0) {
        return;
    }
    const std::string option(name, suffix);
    queue.AddOption(option.c_str(), OptionText(attr).c_str());
}

// The first word after "Default" in an lpoptions file, without its
// instance; empty when the file names no default.
std::string LpoptionsDefault(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.size() - start < 8 ||
            strncasecmp(line.c_str() + start, "default", 7) != 0 ||
            (line[start + 7] != ' ' && line[start + 7] != '\t')) {
            continue;
        }
        const std::size_t nameStart = line.find_first_not_of(" \t", start + 7);
        if (nameStart == std::string::npos) {
            continue;
        }
        const std::size_t nameEnd = line.find_first_of(" \t/\r", nameStart);
        return line.substr(nameStart, nameEnd == std::string::npos ? nameEnd : nameEnd - nameStart);
    }
    return {};
}

}  // namespace

ServiceSession::ServiceSession()
    : m_start(Clock::now()), m_deadline(m_start + PrintServiceBudget::Remaining()) {
    const auto left = duration_cast<milliseconds>(m_deadline - m_start).count();
    if (left > 0) {
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              static_cast<int>(left), nullptr);
    }
    if (m_http == nullptr) {
        m_failed = true;
        m_status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        return;
    }
    httpSetTimeout(m_http, kWaitSlice, &ServiceSession::KeepWaiting, this);
}

ServiceSession::~ServiceSession() {
    if (m_http) {
        httpClose(m_http);
    }
    PrintServiceBudget::Spend(duration_cast<milliseconds>(Clock::now() - m_start));
}

int ServiceSession::KeepWaiting(http_t*, void* session) {
    auto* self = static_cast<ServiceSession*>(session);
    if (self->TimeLeft()) {
        return 1;
    }
    self->m_failed = true;
    return 0;
}

ipp_t* ServiceSession::Request(ipp_t* request, const char* resource) {
    if (http() == nullptr || !TimeLeft()) {
        ippDelete(request);
        m_failed = true;
        m_status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        return nullptr;
    }
    ipp_t* response = cupsDoRequest(m_http, request, resource);
    if (response == nullptr || m_failed) {
        // A connection that failed once is not trusted with another request.
        ippDelete(response);
        m_status = m_failed ? IPP_STATUS_ERROR_SERVICE_UNAVAILABLE : cupsLastError();
        if (m_status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            m_status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        }
        m_failed = true;
        return nullptr;
    }
    m_status = ippGetStatusCode(response);
    return response;
}

ServiceQueue::ServiceQueue(ServiceQueue&& other) noexcept
    : m_name(std::move(other.m_name)), m_count(other.m_count), m_options(other.m_options) {
    other.m_count = 0;
    other.m_options = nullptr;
}

void ServiceQueue::AddOption(const char* name, const char* value) {
    m_count = cupsAddOption(name, value, m_count, &m_options);
}

std::string ServiceQueue::Option(const char* name) const {
    const char* value = cupsGetOption(name, m_count, m_options);
    return value ? value : "";
}

cups_dest_t& ServiceQueue::dest() {
    m_dest.name = m_name.data();
    m_dest.instance = nullptr;
    m_dest.is_default = 0;
    m_dest.num_options = m_count;
    m_dest.options = m_options;
    return m_dest;
}

std::optional<std::vector<ServiceQueue>> FetchQueues(ServiceSession& session,
                                                     const std::string& name) {
    ipp_t* request =
        ippNewRequest(name.empty() ? IPP_OP_CUPS_GET_PRINTERS : IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kQueueAttributes)), nullptr, kQueueAttributes);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (!name.empty()) {
        char uri[1024];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", name.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    ipp_t* response = session.Request(request);
    if (response == nullptr) {
        return std::nullopt;
    }
    std::vector<ServiceQueue> queues;
    const ipp_status_t status = session.status();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        ippDelete(response);
        return queues;
    }
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        return std::nullopt;
    }
    // Each queue is one printer group; its name may come anywhere in it.
    ipp_attribute_t* attr = ippFirstAttribute(response);
    while (attr != nullptr) {
        while (attr != nullptr && ippGetGroupTag(attr) != IPP_TAG_PRINTER) {
            attr = ippNextAttribute(response);
        }
        if (attr == nullptr) {
            break;
        }
        ServiceQueue queue{std::string()};
        std::string queueName;
        for (; attr != nullptr && ippGetGroupTag(attr) == IPP_TAG_PRINTER;
             attr = ippNextAttribute(response)) {
            const char* attrName = ippGetName(attr);
            if (attrName && std::strcmp(attrName, "printer-name") == 0 &&
                ippGetValueTag(attr) == IPP_TAG_NAME) {
                const char* text = ippGetString(attr, 0, nullptr);
                queueName = text ? text : "";
            } else {
                AddAttribute(queue, attr);
            }
        }
        if (!queueName.empty()) {
            queue.SetName(std::move(queueName));
            queues.push_back(std::move(queue));
        }
    }
    ippDelete(response);
    return queues;
}

std::string DefaultQueueName(ServiceSession& session) {
    // The order the print service's own clients follow.
    if (const char* lpdest = std::getenv("LPDEST"); lpdest && *lpdest) {
        return lpdest;
    }
    if (const char* printer = std::getenv("PRINTER");
        printer && *printer && std::strcmp(printer, "lp") != 0) {
        return printer;
    }
    const char* home = std::getenv("HOME");
    if (home && *home && ::getuid() != 0) {
        if (std::string name = LpoptionsDefault(std::string(home) + "/.cups/lpoptions");
            !name.empty()) {
            return name;
        }
    }
    const char* root = std::getenv("CUPS_SERVERROOT");
    if (std::string name =
            LpoptionsDefault(std::string(root && *root ? root : "/etc/cups") + "/lpoptions");
        !name.empty()) {
        return name;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* response = session.Request(request);
    std::string name;
    if (response != nullptr) {
        ipp_attribute_t* attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
        const char* text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
        name = text ? text : "";
        ippDelete(response);
    }
    return name;
}

}  // namespace platform::cups
