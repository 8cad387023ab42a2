#include "platform/cups/ServiceSession.h"

#include <sys/socket.h>

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/PrintServiceBudget.h"

namespace platform::cups {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// How long one wait on the connection lasts before the deadline is looked
// at again: the most a request can overrun its budget by.
constexpr double kWaitSlice = 0.1;  // seconds

// The largest IPP answer read. A listing of a few thousand queues with what
// the kit asks of each stays well below; a server that sends more is broken
// or hostile, and its answer is cut off rather than held in memory.
constexpr std::size_t kAnswerLimit = std::size_t{4} << 20;

// What a listing asks of each queue: its description, "printer-defaults"
// (every job default the queue has) and what a queue without a PPD tells of
// its papers, sources and copies. Nothing else is asked for, so a queue's
// other attributes cost the service nothing to send.
constexpr const char* kQueueAttributes[] = {
    "copies-supported",      "device-uri",       "media-source-supported", "media-supported",
    "printer-defaults",      "printer-info",     "printer-is-shared",      "printer-make-and-model",
    "printer-name",          "printer-location", "printer-state",          "printer-type",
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

std::vector<std::string> Keywords(ipp_attribute_t* attr) {
    std::vector<std::string> values;
    const ipp_tag_t tag = ippGetValueTag(attr);
    if (tag != IPP_TAG_KEYWORD && tag != IPP_TAG_NAME) {
        return values;
    }
    const int count = ippGetCount(attr);
    for (int i = 0; i < count; ++i) {
        if (const char* value = ippGetString(attr, i, nullptr)) {
            values.emplace_back(value);
        }
    }
    return values;
}

std::optional<int> UpperBound(ipp_attribute_t* attr) {
    int upper = 0;
    if (ippGetValueTag(attr) == IPP_TAG_RANGE) {
        ippGetRange(attr, 0, &upper);
    } else if (ippGetValueTag(attr) == IPP_TAG_INTEGER) {
        upper = ippGetInteger(attr, 0);
    }
    return upper > 0 ? std::optional<int>(upper) : std::nullopt;
}

// Adds one printer attribute to `queue`: what it supports, a description
// under its name, a job default ("copies-default") under the option's name
// ("copies").
void AddAttribute(ServiceQueue& queue, ipp_attribute_t* attr) {
    const char* name = ippGetName(attr);
    if (name == nullptr || std::strcmp(name, "printer-name") == 0) {
        return;
    }
    if (std::strcmp(name, "media-supported") == 0) {
        queue.support().media = Keywords(attr);
        return;
    }
    if (std::strcmp(name, "media-source-supported") == 0) {
        queue.support().sources = Keywords(attr);
        return;
    }
    if (std::strcmp(name, "copies-supported") == 0) {
        queue.support().copiesLimit = UpperBound(attr);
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

// The IPP status a refusal of the HTTP layer stands for.
ipp_status_t StatusOfRefusal(http_status_t status) {
    switch (status) {
        case HTTP_STATUS_BAD_REQUEST:
            return IPP_STATUS_ERROR_BAD_REQUEST;
        case HTTP_STATUS_UNAUTHORIZED:
            return IPP_STATUS_ERROR_NOT_AUTHENTICATED;
        case HTTP_STATUS_FORBIDDEN:
            return IPP_STATUS_ERROR_FORBIDDEN;
        case HTTP_STATUS_NOT_FOUND:
            return IPP_STATUS_ERROR_NOT_FOUND;
        default:
            return IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    }
}

// Blanks as the service's clients take them in configuration lines.
bool IsConfigSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The queue a name with an instance ("Beta/draft") stands for.
std::string QueueOf(std::string_view name) {
    return std::string(name.substr(0, name.find('/')));
}

// The queue the first Default line with a value names, read as the
// service's clients read configuration lines: each CR or LF ends a line; the
// first '#' of a line starts a comment that runs to its end, unless a
// backslash stands before it (the backslash is then dropped, and the line
// has no comment); blanks before and after are dropped; the first word is
// the directive, compared without case, and the rest its value. The name is
// the value up to its first space or tab, without its instance. Nothing
// when no line names one, or the first such line names no queue.
std::optional<std::string> LpoptionsDefault(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
            if (hash > 0 && line[hash - 1] == '\\') {
                line.erase(hash - 1, 1);
            } else {
                std::size_t cut = hash;
                while (cut > 0 && IsConfigSpace(line[cut - 1])) {
                    --cut;
                }
                line.resize(cut);
            }
        }
        std::size_t start = 0;
        while (start < line.size() && IsConfigSpace(line[start])) {
            ++start;
        }
        std::size_t wordEnd = start;
        while (wordEnd < line.size() && !IsConfigSpace(line[wordEnd])) {
            ++wordEnd;
        }
        std::size_t valueStart = wordEnd;
        while (valueStart < line.size() && IsConfigSpace(line[valueStart])) {
            ++valueStart;
        }
        if (valueStart >= line.size() || strncasecmp(line.c_str() + start, "default", 7) != 0 ||
            wordEnd - start != 7) {
            continue;
        }
        std::string_view value(line);
        value = value.substr(valueStart);
        value = value.substr(0, value.find(' '));
        value = value.substr(0, value.find('\t'));
        std::string name = QueueOf(value);
        if (name.empty()) {
            return std::nullopt;
        }
        return name;
    }
    return std::nullopt;
}

std::optional<std::string> LpoptionsFileDefault(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LpoptionsDefault(text.str());
}

}  // namespace

ServiceSession::ServiceSession() {
    BeginWait();
    if (!Connect()) {
        Fail();
    }
}

ServiceSession::ServiceSession(CallTag) : m_forCall(true) {}

ServiceSession::~ServiceSession() {
    Drop();
    if (!m_forCall) {
        EndWait();
    }
}

ServiceSession::Wait::Wait(ServiceSession& session) : m_session(session) {
    m_session.BeginWait();
}

ServiceSession::Wait::~Wait() {
    m_session.EndWait();
}

void ServiceSession::BeginWait() {
    if (m_waits++ == 0) {
        m_waitStart = Clock::now();
        m_deadline = m_waitStart + PrintServiceBudget::Remaining();
    }
}

void ServiceSession::EndWait() {
    if (--m_waits == 0) {
        PrintServiceBudget::Spend(duration_cast<milliseconds>(Clock::now() - m_waitStart));
    }
}

bool ServiceSession::Connect() {
    const auto left = duration_cast<milliseconds>(m_deadline - Clock::now()).count();
    if (left <= 0) {
        return false;
    }
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          static_cast<int>(left), nullptr);
    if (m_http == nullptr) {
        return false;
    }
    httpSetTimeout(m_http, kWaitSlice, &ServiceSession::KeepWaiting, this);
    return true;
}

void ServiceSession::Drop() {
    if (m_http) {
        httpClose(m_http);
        m_http = nullptr;
    }
}

void ServiceSession::Fail() {
    // A connection that failed once is not trusted with another request.
    m_failed = true;
    m_status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    Drop();
}

// A connection can take the next request when its last answer was read to
// its end, the server neither asked to close it nor answered with a
// failure (the library would connect again on its own, without our
// deadline), and it has not closed it since (an idle connection is closed
// by the server after a while).
bool ServiceSession::Ready() {
    if (m_forCall) {
        m_failed = false;
    }
    if (m_failed || !TimeLeft()) {
        return false;
    }
    if (m_http) {
        const int fd = httpGetFd(m_http);
        const http_status_t last = httpGetStatus(m_http);
        bool usable = fd >= 0 && httpGetState(m_http) == HTTP_STATE_WAITING &&
                      last != HTTP_STATUS_ERROR && last < HTTP_STATUS_BAD_REQUEST &&
                      strcasecmp(httpGetField(m_http, HTTP_FIELD_CONNECTION), "close") != 0;
        if (usable) {
            char byte;
            const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            usable = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        if (!usable) {
            Drop();
        }
    }
    return m_http != nullptr || Connect();
}

int ServiceSession::KeepWaiting(http_t*, void* session) {
    auto* self = static_cast<ServiceSession*>(session);
    if (self->TimeLeft()) {
        return 1;
    }
    self->m_failed = true;
    return 0;
}

ServiceSession::Sent ServiceSession::SendPost(ipp_t* request, const char* resource,
                                              std::string_view document) {
    httpClearFields(m_http);
    // No "Expect: 100-continue": the library would wait a second for it.
    httpSetExpect(m_http, static_cast<http_status_t>(0));
    httpSetField(m_http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(m_http, ippLength(request) + document.size());
    if (httpPost(m_http, resource) != 0) {
        return Sent::NotSent;
    }
    ippSetState(request, IPP_STATE_IDLE);
    for (;;) {
        const ipp_state_t state = ippWrite(m_http, request);
        if (state == IPP_STATE_DATA) {
            break;
        }
        if (state == IPP_STATE_ERROR) {
            return Sent::Broken;
        }
    }
    // The connection's writes wait within the deadline too.
    if (!document.empty() && httpWrite2(m_http, document.data(), document.size()) < 0) {
        return Sent::Broken;
    }
    return httpFlushWrite(m_http) < 0 || m_failed ? Sent::Broken : Sent::Yes;
}

ServiceSession::Sent ServiceSession::SendGet(const std::string& resource) {
    httpClearFields(m_http);
    return httpGet(m_http, resource.c_str()) != 0 ? Sent::NotSent : Sent::Yes;
}

http_status_t ServiceSession::AwaitStatus() {
    http_status_t status;
    do {
        status = httpUpdate(m_http);
    } while (status == HTTP_STATUS_CONTINUE && !m_failed);
    return m_failed ? HTTP_STATUS_ERROR : status;
}

ssize_t ServiceSession::ReadAnswer(void* session, ipp_uchar_t* buffer, size_t wanted) {
    auto* self = static_cast<ServiceSession*>(session);
    size_t got = 0;
    while (got < wanted) {
        if (!self->TimeLeft() || self->m_answerBytes + (wanted - got) > kAnswerLimit) {
            self->m_failed = true;
            return -1;
        }
        const ssize_t n =
            httpRead2(self->m_http, reinterpret_cast<char*>(buffer) + got, wanted - got);
        if (n <= 0) {
            return -1;
        }
        got += static_cast<size_t>(n);
        self->m_answerBytes += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

ipp_t* ServiceSession::Request(ipp_t* request, const char* resource) {
    return Request(request, resource, {});
}

ipp_t* ServiceSession::Request(ipp_t* request, const char* resource, std::string_view document) {
    const Wait wait(*this);
    if (!Ready()) {
        ippDelete(request);
        Fail();
        return nullptr;
    }
    // A request the server did not take on a connection it closed meanwhile
    // goes once more on a new one.
    Sent sent = SendPost(request, resource, document);
    if (sent == Sent::NotSent && !m_failed) {
        Drop();
        sent = Connect() ? SendPost(request, resource, document) : Sent::NotSent;
    }
    ippDelete(request);
    if (sent != Sent::Yes) {
        Fail();
        return nullptr;
    }
    const http_status_t status = AwaitStatus();
    if (status == HTTP_STATUS_ERROR) {
        Fail();
        return nullptr;
    }
    if (status != HTTP_STATUS_OK) {
        httpFlush(m_http);
        m_status = StatusOfRefusal(status);
        return nullptr;
    }
    ipp_t* response = ippNew();
    m_answerBytes = 0;
    for (;;) {
        const ipp_state_t state =
            ippReadIO(this, &ServiceSession::ReadAnswer, 1, nullptr, response);
        if (state == IPP_STATE_DATA) {
            break;
        }
        if (state == IPP_STATE_ERROR) {
            ippDelete(response);
            Fail();
            return nullptr;
        }
    }
    // Nothing is expected after the answer; whatever is left is dropped
    // with the connection.
    httpFlush(m_http);
    m_status = ippGetStatusCode(response);
    return response;
}

ServiceSession::Fetched ServiceSession::Get(const std::string& resource, std::size_t limit,
                                            std::string& body) {
    body.clear();
    const Wait wait(*this);
    if (!Ready()) {
        Fail();
        return Fetched::Failed;
    }
    // The library writes the path in %XX form where a URI needs it.
    Sent sent = SendGet(resource);
    if (sent == Sent::NotSent && !m_failed) {
        Drop();
        sent = Connect() ? SendGet(resource) : Sent::NotSent;
    }
    if (sent != Sent::Yes) {
        Fail();
        return Fetched::Failed;
    }
    const http_status_t status = AwaitStatus();
    if (status == HTTP_STATUS_ERROR) {
        Fail();
        return Fetched::Failed;
    }
    if (status != HTTP_STATUS_OK) {
        httpFlush(m_http);
        m_status = StatusOfRefusal(status);
        return status == HTTP_STATUS_NOT_FOUND ? Fetched::NotFound : Fetched::Refused;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = httpRead2(m_http, buffer, sizeof buffer);
        if (n == 0 && !m_failed) {
            break;
        }
        if (n < 0 || m_failed || body.size() + static_cast<std::size_t>(n) > limit) {
            body.clear();
            Fail();
            return Fetched::Failed;
        }
        body.append(buffer, static_cast<std::size_t>(n));
    }
    m_status = IPP_STATUS_OK;
    return Fetched::Got;
}

ServiceQueue::ServiceQueue(ServiceQueue&& other) noexcept
    : m_name(std::move(other.m_name)),
      m_count(other.m_count),
      m_options(other.m_options),
      m_support(std::move(other.m_support)) {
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
    // Reading a long answer counts against the same deadline as waiting
    // for it.
    const ServiceSession::Wait wait(session);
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
    std::vector<ServiceQueue> queues;
    if (response == nullptr) {
        if (session.status() == IPP_STATUS_ERROR_NOT_FOUND && !name.empty()) {
            return queues;
        }
        return std::nullopt;
    }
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
            if (!wait.TimeLeft()) {
                // An answer too long to go through within the budget is
                // no answer.
                ippDelete(response);
                return std::nullopt;
            }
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

std::optional<std::string> ClientDefaultName() {
    // The order the print service's own clients follow.
    if (const char* lpdest = std::getenv("LPDEST")) {
        return QueueOf(lpdest);
    }
    if (const char* printer = std::getenv("PRINTER"); printer && std::strcmp(printer, "lp") != 0) {
        return QueueOf(printer);
    }
    // The user's own file is read for every user, root included.
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (std::optional<std::string> name =
                LpoptionsFileDefault(std::string(home) + "/.cups/lpoptions")) {
            return name;
        }
    }
    const char* root = std::getenv("CUPS_SERVERROOT");
    return LpoptionsFileDefault(std::string(root && *root ? root : "/etc/cups") + "/lpoptions");
}

std::optional<std::string> ServerDefaultName(ServiceSession& session) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* response = session.Request(request);
    if (response == nullptr) {
        return session.failed() ? std::nullopt : std::optional<std::string>(std::string());
    }
    ipp_attribute_t* attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    const char* text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    std::string name = text ? text : "";
    ippDelete(response);
    return name;
}

std::string DefaultQueueName(ServiceSession& session) {
    if (std::optional<std::string> name = ClientDefaultName()) {
        return *name;
    }
    return ServerDefaultName(session).value_or(std::string());
}

}  // namespace platform::cups
