#include "platform/cups/ServiceSession.h"

#include <poll.h>
#include <sys/socket.h>

#include <strings.h>
#include <algorithm>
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

// The longest single wait, in milliseconds: poll() takes an int.
constexpr long long kLongestWait = 1 << 30;

// The largest IPP answers read; a server that sends more is broken or
// hostile, and its answer is cut off rather than held in memory. A listing
// asks each queue for its name and description alone: measured against the
// scheduler, a queue of a distribution-like driver with a short name takes
// about 170 bytes of it (with its job defaults, papers and sources it took
// some 1,600), and some 300 with the names of 8 to 100 characters,
// comments of 60 to 127 bytes and network device addresses of a site's
// printers. 8 MiB so lists some 28,000 such queues, nearly three times the
// largest sites the kit is made for. It is kept
// no larger: an answer of the smallest attributes a server can send costs
// about 25 times its size in memory to read, and some 0.2 s a MiB. Every
// other answer is about one queue: its details (a distribution driver's
// job defaults and papers come to about 2 KB; a queue without a driver may
// list many thousand papers) or a print job's outcome.
constexpr std::size_t kListingLimit = std::size_t{8} << 20;
constexpr std::size_t kAnswerLimit = std::size_t{4} << 20;

// The cap on the answer to `operation`.
std::size_t AnswerLimit(ipp_op_t operation) {
    return operation == IPP_OP_CUPS_GET_PRINTERS ? kListingLimit : kAnswerLimit;
}

// What a listing asks of each queue: its name and what the listing, the
// choice of a queue by name and a print job read (a class is printed to by
// its own address). A raw queue is told by its make and model. Nothing else
// is asked for, so the service sends a few hundred bytes a queue however
// many job defaults its queues have.
constexpr const char* kQueueAttributes[] = {
    "device-uri", "printer-info", "printer-make-and-model", "printer-name", "printer-type",
};

// What a query about one queue asks of it, once its queue is in use:
// "printer-defaults" (every job default the queue has, which its driver's
// defaults are marked with) and what a queue without a driver tells of its
// papers, sources and copies.
constexpr const char* kDetailAttributes[] = {
    "copies-supported",
    "media-source-supported",
    "media-supported",
    "printer-defaults",
};

// Description attributes kept as options under their own names.
constexpr const char* kDescription[] = {
    "device-uri",
    "printer-info",
    "printer-make-and-model",
    "printer-type",
};

bool IsDescription(const char* name) {
    for (const char* d : kDescription) {
        if (std::strcmp(name, d) == 0) {
            return true;
        }
    }
    return false;
}

bool IsOptionValue(int tag) {
    switch (tag) {
        case ipp_tag::kBoolean:
        case ipp_tag::kEnum:
        case ipp_tag::kInteger:
        case ipp_tag::kKeyword:
        case ipp_tag::kName:
        case ipp_tag::kRange:
            return true;
        default:
            return false;
    }
}

// An attribute's values as the option text libcups gives a destination:
// numbers (enums too) in decimal, ranges as "lower-upper", values joined by
// commas.
std::string OptionText(const IppAttribute& attr) {
    std::string text;
    for (std::size_t i = 0; i < attr.values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        switch (attr.tag) {
            case ipp_tag::kInteger:
            case ipp_tag::kEnum:
                text += std::to_string(attr.Integer(i));
                break;
            case ipp_tag::kBoolean:
                text += attr.Integer(i) ? "true" : "false";
                break;
            case ipp_tag::kRange: {
                const auto [lower, upper] = attr.Range(i);
                text += std::to_string(lower) + '-' + std::to_string(upper);
                break;
            }
            default:
                // A text is a C string to the library's options.
                text += attr.Text(i);
                break;
        }
    }
    return text;
}

std::vector<std::string> Keywords(const IppAttribute& attr) {
    std::vector<std::string> values;
    if (attr.tag != ipp_tag::kKeyword && !attr.IsName()) {
        return values;
    }
    for (std::size_t i = 0; i < attr.values.size(); ++i) {
        values.push_back(attr.Text(i));
    }
    return values;
}

std::optional<int> UpperBound(const IppAttribute& attr) {
    int upper = 0;
    if (attr.tag == ipp_tag::kRange) {
        upper = attr.Range(0).second;
    } else if (attr.tag == ipp_tag::kInteger) {
        upper = attr.Integer(0);
    }
    return upper > 0 ? std::optional<int>(upper) : std::nullopt;
}

// Which of a queue's attributes an answer gives: the listing's, or the
// queue's details. Whatever else a server sends is not taken.
enum class Taken { Description, Details };

// Adds one printer attribute to `queue`: a description under its name;
// among the details, what it supports, and a job default ("copies-default")
// under the option's name ("copies").
void AddAttribute(ServiceQueue& queue, const IppAttribute& attr, Taken taken) {
    const std::string& name = attr.name;
    if (taken == Taken::Description) {
        if (name.find('\0') == std::string::npos && IsDescription(name.c_str())) {
            queue.AddOption(name.c_str(), OptionText(attr).c_str());
        }
        return;
    }
    if (name == "media-supported") {
        queue.support().media = Keywords(attr);
        return;
    }
    if (name == "media-source-supported") {
        queue.support().sources = Keywords(attr);
        return;
    }
    if (name == "copies-supported") {
        queue.support().copiesLimit = UpperBound(attr);
        return;
    }
    if (name.find('\0') != std::string::npos) {
        return;
    }
    constexpr std::string_view kDefault = "-default";
    if (name.size() <= kDefault.size() ||
        name.compare(name.size() - kDefault.size(), kDefault.size(), kDefault) != 0 ||
        !IsOptionValue(attr.tag) || name.rfind("notify-", 0) == 0 ||
        name.rfind("print-quality-", 0) == 0) {
        return;
    }
    const std::string option = name.substr(0, name.size() - kDefault.size());
    queue.AddOption(option.c_str(), OptionText(attr).c_str());
}

// Takes the printer group of `attrs` that starts at `at` into `queue`, its
// name (which may come anywhere in it) into `name`, and leaves `at` past
// it; false once the deadline of `wait` passed first: an answer too long to
// go through within the budget is no answer.
bool TakeGroup(const std::vector<IppAttribute>& attrs, std::size_t& at, Taken taken,
               const ServiceSession::Wait& wait, ServiceQueue& queue, std::string& name) {
    const std::size_t group = attrs[at].groupNumber;
    for (; at < attrs.size() && attrs[at].groupNumber == group; ++at) {
        if (!wait.TimeLeft()) {
            return false;
        }
        const IppAttribute& attr = attrs[at];
        if (attr.name == "printer-name") {
            if (attr.IsName()) {
                name = attr.Text();
            }
        } else {
            AddAttribute(queue, attr, taken);
        }
    }
    return true;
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

// The request's IPP message as it goes on the wire.
bool IppBytes(ipp_t* request, std::string& out) {
    ippSetState(request, IPP_STATE_IDLE);
    const auto write = [](void* context, ipp_uchar_t* buffer, size_t bytes) -> ssize_t {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(buffer), bytes);
        return static_cast<ssize_t>(bytes);
    };
    for (;;) {
        const ipp_state_t state = ippWriteIO(&out, write, 1, nullptr, request);
        if (state == IPP_STATE_DATA) {
            return true;
        }
        if (state == IPP_STATE_ERROR) {
            return false;
        }
    }
}

// A path as a request line carries it: bytes the line cannot hold as they
// are in %XX form, as the service's own clients write it.
std::string RequestPath(const char* resource) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string path;
    for (const char* c = resource; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte <= ' ' || byte >= 127) {
            path += '%';
            path += kHex[byte >> 4];
            path += kHex[byte & 15];
        } else {
            path += *c;
        }
    }
    return path;
}

}  // namespace

std::string HostField(std::string name, http_addr_t* address) {
    const int port = address ? httpAddrPort(address) : ippPort();
    if (name.empty() || name[0] == '/' || (address && httpAddrLocalhost(address))) {
        name = "localhost";
    } else if (name[0] != '[' && name.find(':') != std::string::npos) {
        name = '[' + name + ']';
    } else if (name.size() > 1 && name.back() == '.') {
        name.pop_back();
    }
    return name + ':' + std::to_string(port < 0 ? 0 : port);
}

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

int ServiceSession::MillisecondsLeft() const {
    const auto left = duration_cast<milliseconds>(m_deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, kLongestWait));
}

bool ServiceSession::Connect() {
    const int left = MillisecondsLeft();
    if (left <= 0) {
        return false;
    }
    // The connection's bytes are ours to read, which an encrypted one's
    // are not. A local socket needs no encryption; a server that the
    // client configuration wants encrypted is not spoken to in the clear.
    const char* server = cupsServer();
    if (server[0] != '/' && (cupsEncryption() == HTTP_ENCRYPTION_REQUIRED ||
                             cupsEncryption() == HTTP_ENCRYPTION_ALWAYS)) {
        return false;
    }
    m_http = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, left,
                          nullptr);
    if (m_http == nullptr) {
        return false;
    }
    m_fd = httpGetFd(m_http);
    m_host = HostField(server, httpGetAddress(m_http));
    m_reusable = m_fd >= 0;
    m_used = false;
    return m_reusable;
}

void ServiceSession::Drop() {
    if (m_http) {
        httpClose(m_http);
        m_http = nullptr;
    }
    m_fd = -1;
    m_reusable = false;
}

void ServiceSession::Fail() {
    // A connection that failed once is not trusted with another request.
    m_failed = true;
    m_status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    Drop();
}

// A request's line and the fields every request carries; the caller adds
// its own and the blank line. Nothing is asked in a coding that would have
// to be undone.
std::string ServiceSession::Head(const char* method, const char* resource) const {
    return std::string(method) + ' ' + RequestPath(resource) + " HTTP/1.1\r\nHost: " + m_host +
           "\r\nAccept-Encoding: identity\r\n";
}

// A connection can take the next request when its last answer was read
// whole and to its last byte, the server did not ask to close it, and it
// has sent nothing since nor closed it (an idle connection is closed by
// the server after a while).
bool ServiceSession::Ready() {
    if (m_forCall) {
        m_failed = false;
    }
    if (m_failed || !TimeLeft()) {
        return false;
    }
    if (m_http) {
        bool usable = m_reusable;
        if (usable) {
            char byte;
            const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            usable = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        if (!usable) {
            Drop();
        }
    }
    return m_http != nullptr || Connect();
}

ServiceSession::Sent ServiceSession::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const int left = MillisecondsLeft();
        if (left <= 0) {
            return Sent::TimedOut;
        }
        pollfd ready{m_fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, left);
        if (polled < 0 && errno != EINTR) {
            return Sent::Broken;
        }
        if (polled <= 0) {
            continue;
        }
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                continue;
            }
            return Sent::Broken;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Sent::Yes;
}

// Reads the answer until it is whole, broken or cut short, or the deadline
// passes; nothing past its end is waited for or taken (bytes that came
// with its last ones leave the connection unfit for another request).
ServiceSession::Received ServiceSession::Receive(HttpAnswer& answer) {
    char buffer[16384];
    bool answered = false;
    while (answer.state() == HttpAnswer::State::Reading) {
        const int left = MillisecondsLeft();
        if (left <= 0) {
            return Received::Failed;
        }
        pollfd ready{m_fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, left);
        if (polled < 0 && errno != EINTR) {
            return Received::Failed;
        }
        if (polled <= 0) {
            continue;
        }
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            // Closed or reset: before the first byte, the request met the
            // end of the connection and got no answer at all.
            m_reusable = false;
            if (!answered) {
                return Received::Unanswered;
            }
            if (n < 0) {
                return Received::Failed;
            }
            answer.TakeClose();
            break;
        }
        answered = true;
        const auto got = static_cast<std::size_t>(n);
        if (answer.Take(std::string_view(buffer, got)) < got) {
            // Whatever follows a whole answer is no answer to anything.
            m_reusable = false;
        }
    }
    if (answer.state() != HttpAnswer::State::Whole) {
        return Received::Failed;
    }
    m_reusable = m_reusable && answer.reusable();
    return Received::Whole;
}

ServiceSession::Received ServiceSession::SendAndReceive(const std::string& request,
                                                        HttpAnswer& answer) {
    m_used = true;
    switch (Send(request)) {
        case Sent::Yes:
            return Receive(answer);
        case Sent::Broken:
            return Received::Unanswered;
        case Sent::TimedOut:
            break;
    }
    return Received::Failed;
}

// Sends `request` and reads its answer (of a body of at most `limit`
// bytes). HTTP lets a server close a connection it kept open at any moment:
// a request that meets that close on a connection that had served before
// gets no byte of an answer, and goes once more on a new connection within
// the same deadline. A request on a new connection goes once.
bool ServiceSession::Exchange(const std::string& request, std::size_t limit, HttpAnswer& answer) {
    const bool reused = m_used;
    Received received = SendAndReceive(request, answer);
    if (received == Received::Unanswered && reused) {
        Drop();
        if (!Connect()) {
            return false;
        }
        answer = HttpAnswer(limit);
        received = SendAndReceive(request, answer);
    }
    return received == Received::Whole;
}

// An answer other than 200: a server error is the service's failure; any
// other refusal is an answer, after which the connection, whose body was
// not read, is closed.
void ServiceSession::Refused(int httpStatus) {
    if (httpStatus >= 500) {
        Fail();
        return;
    }
    Drop();
    m_status = StatusOfRefusal(static_cast<http_status_t>(httpStatus));
}

std::optional<IppMessage> ServiceSession::Request(ipp_t* request, const char* resource) {
    return Request(request, resource, {});
}

std::optional<IppMessage> ServiceSession::Request(ipp_t* request, const char* resource,
                                                  std::string_view document) {
    const std::size_t limit = AnswerLimit(ippGetOperation(request));
    const Wait wait(*this);
    if (!document.empty() && m_used) {
        Drop();
    }
    if (!Ready()) {
        ippDelete(request);
        Fail();
        return std::nullopt;
    }
    std::string message;
    const bool coded = IppBytes(request, message);
    ippDelete(request);
    if (!coded) {
        Fail();
        return std::nullopt;
    }
    message.append(document);
    std::string head = Head("POST", resource);
    head += "Content-Type: application/ipp\r\nContent-Length: ";
    head += std::to_string(message.size());
    head += "\r\n\r\n";
    HttpAnswer answer(limit);
    if (!Exchange(head + message, limit, answer)) {
        Fail();
        return std::nullopt;
    }
    if (answer.status() != 200) {
        Refused(answer.status());
        return std::nullopt;
    }
    std::optional<IppMessage> response = ReadIppMessage(answer.body(), m_deadline);
    if (!response) {
        Fail();
        return std::nullopt;
    }
    m_status = static_cast<ipp_status_t>(response->status);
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
    HttpAnswer answer(limit);
    if (!Exchange(Head("GET", resource.c_str()) + "\r\n", limit, answer)) {
        Fail();
        return Fetched::Failed;
    }
    if (answer.status() != 200) {
        Refused(answer.status());
        if (m_failed) {
            return Fetched::Failed;
        }
        return answer.status() == 404 ? Fetched::NotFound : Fetched::Refused;
    }
    body = answer.TakeBody();
    m_status = IPP_STATUS_OK;
    return Fetched::Got;
}

bool ServiceQueue::CaseLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void ServiceQueue::AddOption(const char* name, const char* value) {
    m_options.insert_or_assign(name, value);
}

std::string ServiceQueue::Option(const char* name) const {
    const auto it = m_options.find(name);
    return it == m_options.end() ? std::string() : it->second;
}

cups_dest_t& ServiceQueue::dest() {
    m_dest_options.clear();
    m_dest_options.reserve(m_options.size());
    for (auto& [name, value] : m_options) {
        m_dest_options.push_back({const_cast<char*>(name.c_str()), value.data()});
    }
    m_dest.name = m_name.data();
    m_dest.instance = nullptr;
    m_dest.is_default = 0;
    m_dest.num_options = static_cast<int>(m_dest_options.size());
    m_dest.options = m_dest_options.data();
    return m_dest;
}

void ServiceQueue::TakeDetails(ServiceQueue&& details) {
    m_support = std::move(details.m_support);
    for (auto& [name, value] : details.m_options) {
        m_options.try_emplace(name, std::move(value));
    }
}

std::optional<std::vector<ServiceQueue>> FetchQueues(ServiceSession& session) {
    // Reading a long answer counts against the same deadline as waiting
    // for it.
    const ServiceSession::Wait wait(session);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kQueueAttributes)), nullptr, kQueueAttributes);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    const std::optional<IppMessage> response = session.Request(request);
    std::vector<ServiceQueue> queues;
    if (!response) {
        return std::nullopt;
    }
    const ipp_status_t status = session.status();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        return queues;
    }
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return std::nullopt;
    }
    // Each queue is one printer group.
    const std::vector<IppAttribute>& attrs = response->attributes;
    std::size_t at = 0;
    while (at < attrs.size()) {
        if (attrs[at].group != ipp_tag::kPrinterGroup) {
            ++at;
            continue;
        }
        ServiceQueue queue{std::string()};
        std::string name;
        if (!TakeGroup(attrs, at, Taken::Description, wait, queue, name)) {
            return std::nullopt;
        }
        if (!name.empty()) {
            queue.SetName(std::move(name));
            queues.push_back(std::move(queue));
        }
    }
    return queues;
}

ServiceSession::Fetched FetchQueueDetails(ServiceSession& session, ServiceQueue& queue) {
    using Fetched = ServiceSession::Fetched;
    const ServiceSession::Wait wait(session);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    // The scheduler finds a class by this address as well as a printer.
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.name().c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kDetailAttributes)), nullptr, kDetailAttributes);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    const std::optional<IppMessage> response = session.Request(request);
    if (session.failed()) {
        return Fetched::Failed;
    }
    const ipp_status_t status = session.status();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        return Fetched::NotFound;
    }
    // A server error is the service's failure, as a 5xx of the HTTP layer
    // is; a client error is its refusal.
    if (status >= IPP_STATUS_ERROR_INTERNAL) {
        return Fetched::Failed;
    }
    if (!response || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return Fetched::Refused;
    }
    // The answer's first printer group is the queue's; a sound service sends
    // one. Without one the queue has no defaults and states no support.
    const std::vector<IppAttribute>& attrs = response->attributes;
    std::size_t at = 0;
    while (at < attrs.size() && attrs[at].group != ipp_tag::kPrinterGroup) {
        ++at;
    }
    ServiceQueue details(queue.name());
    std::string name;
    if (at < attrs.size() && !TakeGroup(attrs, at, Taken::Details, wait, details, name)) {
        return Fetched::Failed;
    }
    queue.TakeDetails(std::move(details));
    return Fetched::Got;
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
    const std::optional<IppMessage> response = session.Request(request);
    if (!response) {
        // A service that would not tell has not said there is none.
        return std::nullopt;
    }
    // "Not found" is the service's word for no default; any other error
    // (a server error above all) is no answer.
    if (response->status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (response->status == IPP_STATUS_ERROR_NOT_FOUND) {
            return std::string();
        }
        return std::nullopt;
    }
    const IppAttribute* attr = response->Find("printer-name");
    if (attr == nullptr || !attr->IsName()) {
        return std::string();
    }
    return attr->Text();
}

std::string DefaultQueueName(ServiceSession& session) {
    if (std::optional<std::string> name = ClientDefaultName()) {
        return *name;
    }
    return ServerDefaultName(session).value_or(std::string());
}

}  // namespace platform::cups
