// The conversation with the print service: a connection of its own, and
// every byte of it, sent and read, within what the waiting budget
// (PrintServiceBudget) has left; the queues as the service describes them;
// the default queue as the service's own clients name it. Internal to the
// print service's printer system.
//
// The library only makes the connection and codes the IPP messages. It
// reads nothing here: its reads look at a deadline only after a quiet spell
// on the connection, so a server that keeps sending (header lines without
// end, interim answers without end, a body that never ends or trickles)
// would hold them past any budget, and its flush reads a body to its end.
// So requests are written and answers read here (HttpAnswer), the deadline
// looked at before every wait, with a cap on the size of an answer; at the
// deadline the connection is closed, never flushed. For the same reason no
// library call that talks to the service on its own is used (its default
// connection, its PPD fetch, its destination information).
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cups/HttpAnswer.h"
#include "platform/cups/IppMessage.h"

namespace platform::cups {

class ServiceSession {
public:
    // A session for one query: connects at once to the service the client
    // configuration names (CUPS_SERVER, client.conf, a local socket
    // included). Its whole life is one wait on the service: the budget's
    // time is taken when it goes.
    ServiceSession();

    // A session for a call (see PrintServiceBudget): it connects when first
    // asked, each request waits within what the budget in force has left
    // when it starts and spends what it waited when it ends, a connection
    // that failed is closed and made again by a later request, and one the
    // server closed while idle is made again at once.
    enum CallTag { ForCall };
    explicit ServiceSession(CallTag);

    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    // One request on the connection: its response, or nothing (also when
    // the connection can no longer be used). Takes `request` over.
    std::optional<IppMessage> Request(ipp_t* request, const char* resource = "/");

    // The same with `document` (a print job's data) sent after the request,
    // every byte of it within the same deadline, on a connection of its
    // own: a request that met the server's close of a connection it had
    // kept open goes again on a new one, which a print job must not (the
    // service may have taken it).
    std::optional<IppMessage> Request(ipp_t* request, const char* resource,
                                      std::string_view document);

    // A plain GET of `resource` (a path on the server) on the connection.
    enum class Fetched {
        Got,       // `body` holds the whole answer
        NotFound,  // the service has nothing at that path
        Refused,   // the service refused the request (another client error)
        Failed,    // no whole answer in time, a broken one, more than
                   // `limit` bytes, or a server error
    };
    Fetched Get(const std::string& resource, std::size_t limit, std::string& body);

    // True once the last request got no whole answer in time (none, one cut
    // short, a broken or too large one, a server error), or the service
    // could not be reached (for a session of one query: once any did): a
    // query then fails as it does when no service runs. A service that
    // refuses a request (a client error) has not failed.
    bool failed() const { return m_failed; }

    // The status of the last request: the service's, or
    // IPP_STATUS_ERROR_SERVICE_UNAVAILABLE when it did not answer.
    ipp_status_t status() const { return m_status; }

    // One wait on the service: requests made while it lasts share its
    // deadline (what the budget had left when the outermost began), and the
    // time it took is spent from the budget when the outermost ends. Work
    // on an answer done inside a wait (reading a long listing) is bounded
    // by the same deadline.
    class Wait {
    public:
        explicit Wait(ServiceSession& session);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;
        // True while the deadline has not passed.
        bool TimeLeft() const { return m_session.TimeLeft(); }

    private:
        ServiceSession& m_session;
    };

private:
    using Clock = std::chrono::steady_clock;
    bool TimeLeft() const { return Clock::now() < m_deadline; }
    int MillisecondsLeft() const;
    void BeginWait();
    void EndWait();
    bool Connect();
    bool Ready();
    void Drop();
    void Fail();
    enum class Sent { Yes, Broken, TimedOut };
    Sent Send(std::string_view bytes);
    enum class Received {
        Whole,
        Unanswered,  // the connection ended before a byte of an answer came
        Failed,      // none in time, or a broken one or one cut short
    };
    Received Receive(HttpAnswer& answer);
    Received SendAndReceive(const std::string& request, HttpAnswer& answer);
    bool Exchange(const std::string& request, std::size_t limit, HttpAnswer& answer);
    void Refused(int httpStatus);
    std::string Head(const char* method, const char* resource) const;

    bool m_forCall = false;
    int m_waits = 0;
    Clock::time_point m_waitStart;
    Clock::time_point m_deadline;
    http_t* m_http = nullptr;
    int m_fd = -1;
    std::string m_host;       // what the Host field names
    bool m_reusable = false;  // the connection may carry the next request
    bool m_used = false;      // a request has been sent on it
    bool m_failed = false;
    ipp_status_t m_status = IPP_STATUS_OK;
};

// The Host field of a request to `server` (as the client configuration
// names it) over a connection to `address`, as the service's own clients
// send it. The scheduler takes only "localhost" (or a loopback address)
// there on a connection from this machine, whatever name reached it: a
// local socket or a loopback address is "localhost"; any other server goes
// by its name, without a trailing dot, an IPv6 address in brackets. Then
// the port connected to (0 for a local socket).
std::string HostField(std::string server, http_addr_t* address);

// What the service says a queue supports, as far as the kit asks.
struct QueueSupport {
    std::vector<std::string> media;    // media-supported, in the service's order
    std::vector<std::string> sources;  // media-source-supported
    std::optional<int> copiesLimit;    // the upper bound of copies-supported
};

// A queue as the service describes it: its name (UTF-8) and, as options,
// its description as the listing gives it (printer-info,
// printer-make-and-model, device-uri, printer-type) and, once its details
// are taken in, its job defaults under their option names (copies, media,
// media-source, orientation-requested, PageSize ...) and what it supports.
class ServiceQueue {
public:
    explicit ServiceQueue(std::string name) : m_name(std::move(name)) {}
    ServiceQueue(ServiceQueue&& other) noexcept = default;
    ServiceQueue& operator=(ServiceQueue&&) = delete;
    ServiceQueue(const ServiceQueue&) = delete;
    ServiceQueue& operator=(const ServiceQueue&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Sets the option (names compared without case), as a later value of
    // the same option replaces an earlier one for the library.
    void AddOption(const char* name, const char* value);
    // The option's value, or "" when it has none.
    std::string Option(const char* name) const;

    QueueSupport& support() { return m_support; }
    const QueueSupport& support() const { return m_support; }

    // Takes in what `details` (the same queue, as the service details it)
    // holds: what it supports, and its job defaults beside the description,
    // which a default never replaces.
    void TakeDetails(ServiceQueue&& details);

    // The queue as a destination for the library's calls, its options in
    // the order the library looks them up in; it stays this object's, and
    // is valid while the object is and no option is added.
    cups_dest_t& dest();

private:
    struct CaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::string m_name;
    // Kept here rather than with the library's option calls, which put
    // every name and value into a shared pool one sorted insertion at a
    // time: a queue with a great many options would cost the square of
    // their number.
    std::map<std::string, std::string, CaseLess> m_options;
    std::vector<cups_option_t> m_dest_options;
    cups_dest_t m_dest{};
    QueueSupport m_support;
};

// The service's queues in its order, each with its description alone.
// Nothing when the service did not answer or refused; an empty list when it
// has no queue.
std::optional<std::vector<ServiceQueue>> FetchQueues(ServiceSession& session);

// Asks the service for `queue`'s details, its job defaults and what it
// supports, and takes them into it (Got). NotFound: the service no longer
// knows the queue; Refused: it would not tell; Failed: no whole answer in
// time, or a server error. Nothing is taken in but on Got.
ServiceSession::Fetched FetchQueueDetails(ServiceSession& session, ServiceQueue& queue);

// The default queue as the client configuration names it, without the
// service: LPDEST, else PRINTER unless it is "lp" (set but empty, either
// names no queue), else a Default line of the user's lpoptions file, else of
// the system's ($CUPS_SERVERROOT/lpoptions); an instance ("Beta/draft")
// names its queue. Nothing when none of them names one: the service's
// default then holds.
std::optional<std::string> ClientDefaultName();

// The service's own default queue: its name, "" when it says it has none,
// nothing when it did not answer or would not tell.
std::optional<std::string> ServerDefaultName(ServiceSession& session);

// The name of the default queue as the client sees it: ClientDefaultName,
// else the service's default. Empty when there is none or the service did
// not answer.
std::string DefaultQueueName(ServiceSession& session);

}  // namespace platform::cups
