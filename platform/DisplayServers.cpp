#include "platform/DisplayServers.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// A client library of the system, by its soname, held for one question, or
// handed over to the connection the question made.
class ClientLibrary {
public:
    explicit ClientLibrary(const char* soname) : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
    ~ClientLibrary() {
        if (m_handle != nullptr) {
            dlclose(m_handle);
        }
    }
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    // Hands the library over to the caller, who unloads it.
    void* Release() { return std::exchange(m_handle, nullptr); }

    // The entry `name` as the function pointer type `Fn`, or nullptr.
    template <typename Fn>
    Fn Entry(const char* name) const {
        return m_handle != nullptr ? reinterpret_cast<Fn>(dlsym(m_handle, name)) : nullptr;
    }

private:
    void* m_handle;
};

// Whether `display` (nullptr: DISPLAY) names an X server on this machine's
// local sockets, where a failed connection costs nothing to try again.
bool LocalXDisplay(const ClientLibrary& xcb, const char* display) {
    const auto parse = xcb.Entry<int (*)(const char*, char**, int*, int*)>("xcb_parse_display");
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    if (parse == nullptr || parse(display, &host, &number, &screen) == 0) {
        return false;
    }
    const bool local = host == nullptr || host[0] == '\0' || std::strcmp(host, "unix") == 0;
    std::free(host);
    return local;
}

}  // namespace

XServerConnection::XServerConnection(XServerConnection&& other) noexcept
    : m_library(std::exchange(other.m_library, nullptr)),
      m_connection(std::exchange(other.m_connection, nullptr)),
      m_disconnect(std::exchange(other.m_disconnect, nullptr)) {}

XServerConnection& XServerConnection::operator=(XServerConnection&& other) noexcept {
    if (this != &other) {
        Close();
        m_library = std::exchange(other.m_library, nullptr);
        m_connection = std::exchange(other.m_connection, nullptr);
        m_disconnect = std::exchange(other.m_disconnect, nullptr);
    }
    return *this;
}

void XServerConnection::Close() {
    if (m_connection != nullptr) {
        m_disconnect(std::exchange(m_connection, nullptr));
    }
    if (m_library != nullptr) {
        dlclose(std::exchange(m_library, nullptr));
    }
}

XServerConnection ConnectXServer(const char* display) {
    ClientLibrary xcb("libxcb.so.1");
    const auto connect = xcb.Entry<void* (*)(const char*, int*)>("xcb_connect");
    const auto hasError = xcb.Entry<int (*)(void*)>("xcb_connection_has_error");
    const auto disconnect = xcb.Entry<void (*)(void*)>("xcb_disconnect");
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) {
        return {};
    }
    // A server that resets when its last client leaves drops the clients
    // that reach it meanwhile: the leaving of a program just ended can make
    // the question one of them. A server on a local socket is asked once
    // more, and that connection waits until the reset is done. (One that
    // refused the client refuses it again; a remote one is not asked twice,
    // as its attempt may take long.)
    for (int attempt = 1;; ++attempt) {
        void* connection = connect(display, nullptr);
        if (connection == nullptr) {
            return {};
        }
        if (hasError(connection) == 0) {
            // The library stays loaded with the connection, for its disconnect.
            return XServerConnection(xcb.Release(), connection, disconnect);
        }
        // A failed connection is still a connection object, to be given back.
        disconnect(connection);
        if (attempt == 2 || !LocalXDisplay(xcb, display)) {
            return {};
        }
    }
}

bool CompositorAnswers(const char* display) {
    // The client library would take a handed-down connection out of the
    // environment and close it with the question's, and Qt would then have
    // none.
    const char* handedDown = std::getenv("WAYLAND_SOCKET");
    if (handedDown != nullptr && *handedDown != '\0') {
        return true;
    }
    const char* name = display != nullptr ? display : std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr) {
        name = "wayland-0";
    }
    // A name is looked up in XDG_RUNTIME_DIR, and without one the client
    // library writes its complaint on standard error: no compositor is
    // reached either way, so it is not asked.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name[0] != '/' && (runtime == nullptr || runtime[0] != '/')) {
        return false;
    }
    const ClientLibrary wayland("libwayland-client.so.0");
    const auto connect = wayland.Entry<void* (*)(const char*)>("wl_display_connect");
    const auto disconnect = wayland.Entry<void (*)(void*)>("wl_display_disconnect");
    if (connect == nullptr || disconnect == nullptr) {
        return false;
    }
    void* connection = connect(name);
    if (connection == nullptr) {
        return false;
    }
    disconnect(connection);
    return true;
}

}  // namespace platform
