// The conversation with the print service: a connection of its own, and
// every byte of it read within what the waiting budget (PrintServiceBudget)
// has left; the queues as the service describes them; the default queue as
// the service's own clients name it. Internal to the print service's
// printer system.
//
// Every request goes through this connection, never the library's default
// one: the default connection waits half a minute for a server that does
// not accept and a minute for one that does not answer, and some library
// calls fall back to it on their own (a named destination that was not
// found is looked for again over it), or open a connection of their own
// that no timeout of ours reaches (the library's PPD fetch, its destination
// information, which also sleeps between retries of a busy server), so none
// of those calls is used here. Requests are written and their answers read
// here, with a cap on the size of an answer, so that a server that streams
// without end is cut off when the budget is spent.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // The connection, while it may still be used; nullptr once the service
    // could not be reached or the budget has run out.
    http_t* http() const { return m_failed ? nullptr : m_http; }

    // One request on the connection: its response, or nullptr (also when
    // the connection can no longer be used). Takes `request` over.
    ipp_t* Request(ipp_t* request, const char* resource = "/");

    // The same with `document` (a print job's data) sent after the request,
    // every byte of it within the same deadline.
    ipp_t* Request(ipp_t* request, const char* resource, std::string_view document);

    // A plain GET of `resource` (a path on the server) on the connection.
    enum class Fetched {
        Got,       // `body` holds the whole answer
        NotFound,  // the service has nothing at that path
        Refused,   // the service answered with another failure
        Failed,    // no answer in time, a broken one, or more than `limit` bytes
    };
    Fetched Get(const std::string& resource, std::size_t limit, std::string& body);

    // True once the last request got no answer in time, or the service could
    // not be reached (for a session of one query: once any did): a query
    // then fails as it does when no service runs. A service that answers
    // with a refusal has not failed.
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
    static int KeepWaiting(http_t* http, void* session);
    static ssize_t ReadAnswer(void* session, ipp_uchar_t* buffer, size_t wanted);
    bool TimeLeft() const { return Clock::now() < m_deadline; }
    void BeginWait();
    void EndWait();
    bool Connect();
    bool Ready();
    void Drop();
    void Fail();
    enum class Sent { Yes, NotSent, Broken };
    Sent SendPost(ipp_t* request, const char* resource, std::string_view document);
    Sent SendGet(const std::string& resource);
    http_status_t AwaitStatus();

    bool m_forCall = false;
    int m_waits = 0;
    Clock::time_point m_waitStart;
    Clock::time_point m_deadline;
    http_t* m_http = nullptr;
    bool m_failed = false;
    ipp_status_t m_status = IPP_STATUS_OK;
    std::size_t m_answerBytes = 0;
};

// What the service says a queue supports, as far as the kit asks.
struct QueueSupport {
    std::vector<std::string> media;    // media-supported, in the service's order
    std::vector<std::string> sources;  // media-source-supported
    std::optional<int> copiesLimit;    // the upper bound of copies-supported
};

// A queue as the service describes it: its name (UTF-8) and, as options,
// its description (printer-info, printer-make-and-model, device-uri,
// printer-uri-supported ...) and its job defaults under their option names
// (copies, media, media-source, orientation-requested, PageSize ...).
class ServiceQueue {
public:
    explicit ServiceQueue(std::string name) : m_name(std::move(name)) {}
    ~ServiceQueue() { cupsFreeOptions(m_count, m_options); }
    ServiceQueue(ServiceQueue&& other) noexcept;
    ServiceQueue& operator=(ServiceQueue&&) = delete;
    ServiceQueue(const ServiceQueue&) = delete;
    ServiceQueue& operator=(const ServiceQueue&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    void AddOption(const char* name, const char* value);
    // The option's value, or "" when it has none.
    std::string Option(const char* name) const;

    QueueSupport& support() { return m_support; }
    const QueueSupport& support() const { return m_support; }

    // The queue as a destination for the library's calls; it stays this
    // object's, and is valid while the object is.
    cups_dest_t& dest();

private:
    std::string m_name;
    int m_count = 0;
    cups_option_t* m_options = nullptr;
    cups_dest_t m_dest{};
    QueueSupport m_support;
};

// The service's queues in its order (`name` empty), or the one queue of that
// name (the service compares names without case). Nothing when the service
// did not answer or refused; an empty list when it has no such queue.
std::optional<std::vector<ServiceQueue>> FetchQueues(ServiceSession& session,
                                                     const std::string& name = {});

// The default queue as the client configuration names it, without the
// service: LPDEST, else PRINTER unless it is "lp" (set but empty, either
// names no queue), else a Default line of the user's lpoptions file, else of
// the system's ($CUPS_SERVERROOT/lpoptions); an instance ("Beta/draft")
// names its queue. Nothing when none of them names one: the service's
// default then holds.
std::optional<std::string> ClientDefaultName();

// The service's own default queue: its name, "" when it has none, nothing
// when it did not answer.
std::optional<std::string> ServerDefaultName(ServiceSession& session);

// The name of the default queue as the client sees it: ClientDefaultName,
// else the service's default. Empty when there is none or the service did
// not answer.
std::string DefaultQueueName(ServiceSession& session);

}  // namespace platform::cups
