// The question to a Wayland compositor: a round trip, the first thing Qt's
// Wayland platform asks of it, since a compositor that is stopped or hung
// still has its socket take connections. The Wayland client library speaks
// the protocol, as it does for Qt; but its own connect waits for a place
// in a full queue of connections, and its round trip waits without bound
// for the answer. So the connection is made here, and the library is
// handed it and read for only as long as the bound allows.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/DisplayServers.h"
#include "platform/DisplaySockets.h"

namespace platform {
namespace {

using display::AnswerDeadline;
using display::ClientLibrary;
using display::SocketStep;

// The compositor's answer to the round trip: its callback's "done".
void RoundTripDone(void* data, void* /*callback*/, std::uint32_t /*serial*/) {
    *static_cast<bool*>(data) = true;
}

// The client library's entries the round trip needs, as they are declared
// there (every object a void*).
struct WaylandClient {
    explicit WaylandClient(const ClientLibrary& library)
        : connectToFd(library.Entry<void* (*)(int)>("wl_display_connect_to_fd")),
          disconnect(library.Entry<void (*)(void*)>("wl_display_disconnect")),
          fd(library.Entry<int (*)(void*)>("wl_display_get_fd")),
          flush(library.Entry<int (*)(void*)>("wl_display_flush")),
          prepareRead(library.Entry<int (*)(void*)>("wl_display_prepare_read")),
          cancelRead(library.Entry<void (*)(void*)>("wl_display_cancel_read")),
          readEvents(library.Entry<int (*)(void*)>("wl_display_read_events")),
          dispatchPending(library.Entry<int (*)(void*)>("wl_display_dispatch_pending")),
          marshalConstructor(library.Entry<void* (*)(void*, std::uint32_t, const void*, ...)>(
              "wl_proxy_marshal_constructor")),
          addListener(library.Entry<int (*)(void*, void (**)(), void*)>("wl_proxy_add_listener")),
          destroy(library.Entry<void (*)(void*)>("wl_proxy_destroy")),
          callbackInterface(library.Entry<const void*>("wl_callback_interface")) {}

    bool Complete() const {
        return connectToFd && disconnect && fd && flush && prepareRead && cancelRead &&
               readEvents && dispatchPending && marshalConstructor && addListener && destroy &&
               callbackInterface;
    }

    void* (*connectToFd)(int);
    void (*disconnect)(void*);
    int (*fd)(void*);
    int (*flush)(void*);
    int (*prepareRead)(void*);
    void (*cancelRead)(void*);
    int (*readEvents)(void*);
    int (*dispatchPending)(void*);
    void* (*marshalConstructor)(void*, std::uint32_t, const void*, ...);
    int (*addListener)(void*, void (**)(), void*);
    void (*destroy)(void*);
    const void* callbackInterface;
};

// The display's request that asks for a callback once the compositor has
// seen every request before it.
constexpr std::uint32_t kSyncRequest = 0;

// Waits for the compositor of `connection` to say the round trip is `done`.
DisplayAnswer::Kind AwaitRoundTrip(const WaylandClient& client, void* connection, const bool& done,
                                   const AnswerDeadline& deadline) {
    const int fd = client.fd(connection);
    while (client.flush(connection) < 0) {
        if (errno != EAGAIN) {
            return DisplayAnswer::Kind::NoAnswer;
        }
        if (!display::WaitReady(fd, POLLOUT, deadline)) {
            return DisplayAnswer::Kind::TooLate;
        }
    }
    while (!done) {
        if (deadline.Passed()) {
            return DisplayAnswer::Kind::TooLate;
        }
        // Events already read are handed out first.
        if (client.prepareRead(connection) != 0) {
            if (client.dispatchPending(connection) < 0) {
                return DisplayAnswer::Kind::NoAnswer;
            }
            continue;
        }
        if (!display::WaitReady(fd, POLLIN, deadline)) {
            client.cancelRead(connection);
            return DisplayAnswer::Kind::TooLate;
        }
        // A compositor that hung up, or sent what the library cannot read,
        // fails the connection.
        if (client.readEvents(connection) < 0 || client.dispatchPending(connection) < 0) {
            return DisplayAnswer::Kind::NoAnswer;
        }
    }
    return DisplayAnswer::Kind::Answers;
}

// The round trip over the connection `fd`, which is the library's from
// here on.
DisplayAnswer::Kind RoundTrip(int fd, const AnswerDeadline& deadline) {
    const ClientLibrary library("libwayland-client.so.0");
    const WaylandClient client(library);
    if (!client.Complete()) {
        ::close(fd);
        return DisplayAnswer::Kind::NoAnswer;
    }
    void* connection = client.connectToFd(fd);  // closes the fd when it fails
    if (connection == nullptr) {
        return DisplayAnswer::Kind::NoAnswer;
    }
    auto kind = DisplayAnswer::Kind::NoAnswer;
    bool done = false;
    static void (*listener[])() = {reinterpret_cast<void (*)()>(&RoundTripDone)};
    if (void* callback = client.marshalConstructor(connection, kSyncRequest,
                                                   client.callbackInterface, nullptr)) {
        if (client.addListener(callback, listener, &done) == 0) {
            kind = AwaitRoundTrip(client, connection, done, deadline);
        }
        client.destroy(callback);
    }
    client.disconnect(connection);
    return kind;
}

}  // namespace

DisplayAnswer AskCompositor(const char* display) {
    // The client library would take a handed-down connection out of the
    // environment and close it with the question's, and Qt would then have
    // none.
    const char* handedDown = std::getenv("WAYLAND_SOCKET");
    if (handedDown != nullptr && *handedDown != '\0') {
        return DisplayAnswer::Of(DisplayAnswer::Kind::Answers);
    }
    const char* name = display != nullptr ? display : std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr) {
        name = "wayland-0";
    }
    // A name is looked up in XDG_RUNTIME_DIR, and without one, or with a
    // path too long for a socket, the client library writes its complaint
    // on standard error: no compositor is reached either way, so it is not
    // asked.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name[0] != '/' && (runtime == nullptr || runtime[0] != '/')) {
        return {};
    }
    const std::string path = name[0] == '/' ? std::string(name) : std::string(runtime) + "/" + name;
    const AnswerDeadline deadline(kDisplayAnswerBound);
    display::Attempt connected = display::ConnectLocal(path, false, deadline);
    if (connected.step == SocketStep::Late) {
        return DisplayAnswer::Of(DisplayAnswer::Kind::TooLate);
    }
    if (connected.step == SocketStep::Closed) {
        return {};
    }
    return DisplayAnswer::Of(RoundTrip(connected.socket.Release(), deadline));
}

}  // namespace platform
