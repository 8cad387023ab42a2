// One query's conversation with the print service: a connection of its own,
// made and read within what the waiting budget (PrintServiceBudget) has
// left, and the queues as the service describes them. Internal to the print
// service's printer system.
//
// Every request goes through this connection, never the library's default
// one: the default connection waits half a minute for a server that does
// not accept and a minute for one that does not answer, and some library
// calls fall back to it on their own (a named destination that was not
// found is looked for again over it), so none of those calls is used here.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::cups {

class ServiceSession {
public:
    // Connects to the service the client configuration names (CUPS_SERVER,
    // client.conf, a local socket included).
    ServiceSession();
    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    // The connection, while it may still be used; nullptr once the service
    // could not be reached or the budget has run out.
    http_t* http() const { return m_failed ? nullptr : m_http; }

    // One request on the connection: its response, or nullptr (also when
    // the connection can no longer be used). Takes `request` over.
    ipp_t* Request(ipp_t* request, const char* resource = "/");

    // True once the service did not answer in time or could not be reached:
    // a query then fails as it does when no service runs.
    bool failed() const { return m_failed; }

    // The status of the last request: the service's, or
    // IPP_STATUS_ERROR_SERVICE_UNAVAILABLE when it did not answer.
    ipp_status_t status() const { return m_status; }

private:
    using Clock = std::chrono::steady_clock;
    static int KeepWaiting(http_t* http, void* session);
    bool TimeLeft() const { return Clock::now() < m_deadline; }

    Clock::time_point m_start;
    Clock::time_point m_deadline;
    http_t* m_http = nullptr;
    bool m_failed = false;
    ipp_status_t m_status = IPP_STATUS_OK;
};

// A queue as the service describes it: its name (UTF-8) and, as options,
// its description (printer-info, printer-make-and-model, device-uri,
// printer-uri-supported ...) and its job defaults under their option names
// (copies, media, orientation-requested, PageSize ...).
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

    // The queue as a destination for the library's calls; it stays this
    // object's, and is valid while the object is.
    cups_dest_t& dest();

private:
    std::string m_name;
    int m_count = 0;
    cups_option_t* m_options = nullptr;
    cups_dest_t m_dest{};
};

// The service's queues in its order (`name` empty), or the one queue of that
// name (the service compares names without case). Nothing when the service
// did not answer or refused; an empty list when it has no such queue.
std::optional<std::vector<ServiceQueue>> FetchQueues(ServiceSession& session,
                                                     const std::string& name = {});

// The name of the default queue as the client sees it: LPDEST or PRINTER,
// else a Default line of the user's, then the system's lpoptions file, else
// the service's default. Empty when there is none or the service did not
// answer.
std::string DefaultQueueName(ServiceSession& session);

}  // namespace platform::cups
