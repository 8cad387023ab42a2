/*
 * Asks the clipboard's holder for its list of formats, or for the content in one of them, over a
 * private xcb connection. Targets and Fetch open that connection when first needed and keep it
 * while questions succeed. Both go through Convert, which sends the request, waits for events
 * until the deadline and collects the answer from a property on a window of the connection. libxcb
 * is loaded at run time, so its functions are called through a table of pointers.
 */
#include "platform/XClipboardReader.h"

#include <dlfcn.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace platform {

// Picks the format to fetch. PNG and then BMP win wherever they stand in the offer; failing both,
// the first readable type in the holder's order is taken. With "image/jpeg" and "image/bmp"
// offered and both readable, the result is "image/bmp". The order of `readable` has no influence.
std::optional<std::string> ChoosePictureType(const std::vector<std::string>& offered,
                                             const std::vector<std::string>& readable) {
    const auto isOffered = [&](std::string_view type) {
        return std::find(offered.begin(), offered.end(), type) != offered.end();
    };
    const auto isReadable = [&](std::string_view type) {
        return std::find(readable.begin(), readable.end(), type) != readable.end();
    };
    for (std::string_view preferred : {"image/png", "image/bmp"}) {
        if (isOffered(preferred) && isReadable(preferred)) {
            return std::string(preferred);
        }
    }
    for (const std::string& type : offered) {
        if (isReadable(type)) {
            return type;
        }
    }
    return std::nullopt;
}

namespace {

template <typename T>
struct FreeDeleter {
    // libxcb hands out replies and events allocated with malloc, so they must go back through free
    // and not delete.
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeDeleter<T>>;

// The entries of libxcb this reader calls, typed by its own declarations.
struct Xcb {
    // decltype only takes the type from the header and does not use the function, so these fields
    // create no link-time need for libxcb.
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_generate_id) generateId = nullptr;
    decltype(&xcb_get_file_descriptor) fileDescriptor = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_poll_for_event) pollForEvent = nullptr;
    decltype(&xcb_create_window) createWindow = nullptr;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_atom_name) getAtomName = nullptr;
    decltype(&xcb_get_atom_name_reply) getAtomNameReply = nullptr;
    decltype(&xcb_get_atom_name_name) atomNameName = nullptr;
    decltype(&xcb_get_atom_name_name_length) atomNameLength = nullptr;
    decltype(&xcb_get_selection_owner) getSelectionOwner = nullptr;
    decltype(&xcb_get_selection_owner_reply) getSelectionOwnerReply = nullptr;
    decltype(&xcb_convert_selection) convertSelection = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;
    decltype(&xcb_delete_property) deleteProperty = nullptr;

    // Loads every entry from `library`; false when one is missing.
    bool Load(void* library) {
        bool all = true;
        const auto entry = [&](auto& fn, const char* name) {
            // The cast gives the looked-up address the type of whichever field is passed, so the
            // compiler cannot notice a name paired with the wrong field. Each pair below has to be
            // kept matching by hand.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            all = all && fn != nullptr;
        };
        entry(connect, "xcb_connect");
        entry(disconnect, "xcb_disconnect");
        entry(hasError, "xcb_connection_has_error");
        entry(getSetup, "xcb_get_setup");
        entry(rootsIterator, "xcb_setup_roots_iterator");
        entry(generateId, "xcb_generate_id");
        entry(fileDescriptor, "xcb_get_file_descriptor");
        entry(flush, "xcb_flush");
        entry(pollForEvent, "xcb_poll_for_event");
        entry(createWindow, "xcb_create_window");
        entry(internAtom, "xcb_intern_atom");
        entry(internAtomReply, "xcb_intern_atom_reply");
        entry(getAtomName, "xcb_get_atom_name");
        entry(getAtomNameReply, "xcb_get_atom_name_reply");
        entry(atomNameName, "xcb_get_atom_name_name");
        entry(atomNameLength, "xcb_get_atom_name_name_length");
        entry(getSelectionOwner, "xcb_get_selection_owner");
        entry(getSelectionOwnerReply, "xcb_get_selection_owner_reply");
        entry(convertSelection, "xcb_convert_selection");
        entry(getProperty, "xcb_get_property");
        entry(getPropertyReply, "xcb_get_property_reply");
        entry(propertyValue, "xcb_get_property_value");
        entry(propertyValueLength, "xcb_get_property_value_length");
        entry(deleteProperty, "xcb_delete_property");
        return all;
    }
};

// How much of a property one request reads, in 32-bit units.
constexpr std::uint32_t kPropertyPiece = 1u << 20;

}  // namespace

// One connection to the X server with a window of its own to receive the
// clipboard's answers in a property. Replies from the server itself are
// waited for as they come (the server answers at once, or Qt's own
// connection is lost too); only what depends on the clipboard's holder has
// a deadline.
struct XClipboardReader::Connection {
    enum class Wait { Ok, Failed };

    // Each early return leaves m_ready false, which Usable reports, and the destructor releases
    // whatever had been opened by then. No exception or error code tells the caller why the setup
    // stopped.
    Connection(const std::string& display, int cancelFd) : m_cancelFd(cancelFd) {
        m_library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (m_library == nullptr || !m_xcb.Load(m_library)) {
            return;
        }
        // A null name makes libxcb take the display from the DISPLAY environment variable.
        m_c = m_xcb.connect(display.empty() ? nullptr : display.c_str(), nullptr);
        // xcb_connect normally returns an object even when connecting failed, so the error state
        // has to be asked for separately.
        if (m_c == nullptr || m_xcb.hasError(m_c) != 0) {
            return;
        }
        const xcb_screen_t* screen = m_xcb.rootsIterator(m_xcb.getSetup(m_c)).data;
        if (screen == nullptr) {
            return;
        }
        // The window only receives: it is never shown and takes no input.
        // The property changes on it carry a large content's pieces.
        m_window = m_xcb.generateId(m_c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // An input-only window must have depth 0 and border width 0, or the server rejects it.
        m_xcb.createWindow(m_c, 0, m_window, screen->root, 0, 0, 1, 1, 0,
                           XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                           &events);
        const char* names[] = {"CLIPBOARD", "TARGETS", "INCR", "MORVANE_SELECTION"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) {
            // The requests are all sent before the first reply is read, so the four names cost
            // about one round trip instead of four. The 0 asks the server to create an atom that
            // does not exist yet.
            cookies[i] = m_xcb.internAtom(m_c, 0, static_cast<std::uint16_t>(std::strlen(names[i])),
                                          names[i]);
        }
        // Same order as `names`: the reply at index i is stored through the pointer at index i.
        xcb_atom_t* atoms[] = {&m_clipboard, &m_targets, &m_incr, &m_property};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            Owned<xcb_intern_atom_reply_t> reply(m_xcb.internAtomReply(m_c, cookies[i], nullptr));
            *atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        m_ready = std::none_of(std::begin(atoms), std::end(atoms),
                               [](const xcb_atom_t* a) { return *a == XCB_ATOM_NONE; });
    }

    ~Connection() {
        if (m_c != nullptr) {
            // This call runs code inside the library, so it must come before dlclose.
            m_xcb.disconnect(m_c);
        }
        if (m_library != nullptr) {
            dlclose(m_library);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // m_ready is tested first because hasError and m_c may still be null when the constructor gave
    // up early.
    bool Usable() const { return m_ready && m_xcb.hasError(m_c) == 0; }

    // Whether anybody holds the clipboard.
    bool HasOwner() {
        Owned<xcb_get_selection_owner_reply_t> reply(
            m_xcb.getSelectionOwnerReply(m_c, m_xcb.getSelectionOwner(m_c, m_clipboard), nullptr));
        return reply && reply->owner != XCB_WINDOW_NONE;
    }

    // The names of `atoms`, asked all at once.
    std::optional<std::vector<std::string>> AtomNames(const std::vector<xcb_atom_t>& atoms) {
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (xcb_atom_t atom : atoms) {
            cookies.push_back(m_xcb.getAtomName(m_c, atom));
        }
        std::vector<std::string> names;
        bool all = true;
        for (xcb_get_atom_name_cookie_t cookie : cookies) {
            // Every reply is taken, so that none is left behind.
            Owned<xcb_get_atom_name_reply_t> reply(m_xcb.getAtomNameReply(m_c, cookie, nullptr));
            if (reply) {
                names.emplace_back(m_xcb.atomNameName(reply.get()),
                                   static_cast<std::size_t>(m_xcb.atomNameLength(reply.get())));
            } else {
                all = false;
            }
        }
        // One atom without a name discards the whole list, so a caller never takes a partial list
        // for the full offer.
        return all ? std::optional(std::move(names)) : std::nullopt;
    }

    // The server's number for `name`, created if it is new there. The length is passed along
    // because a string_view need not end in a zero byte.
    std::optional<xcb_atom_t> Atom(std::string_view name) {
        Owned<xcb_intern_atom_reply_t> reply(m_xcb.internAtomReply(
            m_c, m_xcb.internAtom(m_c, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr));
        return reply && reply->atom != XCB_ATOM_NONE ? std::optional(reply->atom) : std::nullopt;
    }

    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        // Bits per unit of the value: 8, 16 or 32, or 0 when the property does not exist.
        std::uint8_t format = 0;
        std::string bytes;
    };

    // Our property, read whole and then deleted (which tells the holder of a
    // content in pieces to put the next one).
    std::optional<Property> TakeProperty() {
        Property property;
        std::uint32_t offset = 0;
        for (;;) {
            Owned<xcb_get_property_reply_t> reply(m_xcb.getPropertyReply(
                m_c,
                m_xcb.getProperty(m_c, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, offset,
                                  kPropertyPiece),
                nullptr));
            if (!reply) {
                return std::nullopt;
            }
            property.type = reply->type;
            property.format = reply->format;
            const int length = m_xcb.propertyValueLength(reply.get());
            property.bytes.append(static_cast<const char*>(m_xcb.propertyValue(reply.get())),
                                  static_cast<std::size_t>(std::max(length, 0)));
            // The length test also ends the loop when a reply brings no bytes, since the offset
            // would then stand still and the same request would repeat.
            if (reply->bytes_after == 0 || length <= 0) {
                break;
            }
            // The length is in bytes but the offset counts 32-bit units: a full piece of 4194304
            // bytes moves it on by 1048576.
            offset += static_cast<std::uint32_t>(length) / 4;
        }
        // Deleted only after the last part has been read, as the rest would be lost otherwise. The
        // flush matters because xcb buffers requests, and a holder sending pieces waits to see
        // this deletion.
        m_xcb.deleteProperty(m_c, m_window, m_property);
        m_xcb.flush(m_c);
        return property;
    }

    // Asks the holder for the content as `target` and waits for it, in
    // pieces where the holder sends it so.
    std::optional<Property> Convert(xcb_atom_t target, Clock::time_point deadline) {
        // Clears what an earlier answer may have left, so that it cannot be read as the answer to
        // this request.
        m_xcb.deleteProperty(m_c, m_window, m_property);
        m_xcb.convertSelection(m_c, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        m_xcb.flush(m_c);
        Owned<xcb_generic_event_t> notify = WaitFor(deadline, [&](const xcb_generic_event_t& e) {
            // The top bit marks an event sent by another client, which is how the holder's
            // notification arrives: 0x9F masked with 0x7F gives 0x1F, the code of
            // XCB_SELECTION_NOTIFY.
            if ((e.response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
            return n.requestor == m_window && n.selection == m_clipboard && n.target == target;
        });
        if (!notify) {
            return std::nullopt;
        }
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property ==
            XCB_ATOM_NONE) {
            return std::nullopt;  // refused
        }
        std::optional<Property> first = TakeProperty();
        // Any type but INCR means the property already held the full content. An INCR property
        // only announces a transfer in pieces, so its bytes are not kept, and its deletion in
        // TakeProperty is the signal to begin.
        if (!first || first->type != m_incr) {
            return first;
        }
        // Pieces: each put into the property once we have deleted the one
        // before, the last one empty.
        Property whole;
        for (;;) {
            // Our own deletions raise property events too, but with the state for a deleted value,
            // which the test below passes over. The deadline is the same one as before, so it
            // bounds the whole transfer and not each piece.
            Owned<xcb_generic_event_t> put = WaitFor(deadline, [&](const xcb_generic_event_t& e) {
                if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                return p.window == m_window && p.atom == m_property &&
                       p.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!put) {
                return std::nullopt;
            }
            std::optional<Property> piece = TakeProperty();
            if (!piece) {
                return std::nullopt;
            }
            // The empty piece is only the end mark, so `whole` keeps the type and format of the
            // last piece that held bytes.
            if (piece->bytes.empty()) {
                return whole;
            }
            whole.type = piece->type;
            whole.format = piece->format;
            whole.bytes += piece->bytes;
        }
    }

    // The first event that `wanted` takes, others dropped; none once
    // `deadline` has passed, the wait was cancelled or the connection broke.
    template <typename Wanted>
    Owned<xcb_generic_event_t> WaitFor(Clock::time_point deadline, Wanted wanted) {
        const int fd = m_xcb.fileDescriptor(m_c);
        for (;;) {
            // The queue is emptied before polling, because xcb may have read events from the
            // socket while waiting for a reply, and poll would not report those.
            while (Owned<xcb_generic_event_t> event{m_xcb.pollForEvent(m_c)}) {
                if (wanted(*event)) {
                    return event;
                }
            }
            if (m_xcb.hasError(m_c) != 0) {
                return nullptr;
            }
            // Rounded up, so 0.3 ms left becomes a wait of 1 ms and not an early end; once the
            // deadline has passed, the result is 0 or less.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return nullptr;
            }
            pollfd fds[] = {{fd, POLLIN, 0}, {m_cancelFd, POLLIN, 0}};
            // Without a cancel descriptor only the first entry is passed. A wait interrupted by a
            // signal goes round again with the time left worked out anew.
            const int ready = ::poll(fds, m_cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR) {
                return nullptr;
            }
            // The descriptor is only looked at, never read, so it goes on cancelling waits until
            // its owner empties it.
            if (m_cancelFd >= 0 && fds[1].revents != 0) {
                return nullptr;
            }
        }
    }

    // Borrowed from the creator and not closed here; -1 means that waits cannot be cancelled.
    int m_cancelFd;
    void* m_library = nullptr;
    Xcb m_xcb;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;  // where the answers are put
    bool m_ready = false;
};

XClipboardReader::XClipboardReader(std::string display, int cancelFd)
    : m_display(std::move(display)), m_cancelFd(cancelFd) {}

// Defined at this point because destroying the connection needs the full definition of Connection
// above.
XClipboardReader::~XClipboardReader() = default;

// Nothing means that no usable answer came, while an empty list means that the clipboard has no
// formats to offer.
std::optional<std::vector<std::string>> XClipboardReader::Targets(Clock::time_point deadline) {
    if (!m_connection) {
        m_connection = std::make_unique<Connection>(m_display, m_cancelFd);
    }
    Connection& x = *m_connection;
    std::optional<std::vector<std::string>> names;
    if (x.Usable()) {
        if (!x.HasOwner()) {
            // A clipboard without a holder is a valid answer, so the list is empty and the
            // connection is kept.
            names.emplace();
        } else if (std::optional<Connection::Property> p = x.Convert(x.m_targets, deadline);
                   p && p->format == 32) {
            // Format 32 means four bytes for each atom, so 12 bytes make three atoms; a remainder
            // shorter than an atom is dropped.
            std::vector<xcb_atom_t> atoms(p->bytes.size() / sizeof(xcb_atom_t));
            std::memcpy(atoms.data(), p->bytes.data(), atoms.size() * sizeof(xcb_atom_t));
            // The null atom has no name, and asking for one would make AtomNames give up the whole
            // list.
            std::erase(atoms, XCB_ATOM_NONE);
            names = x.AtomNames(atoms);
        }
    }
    // An answer that came too late could still arrive on this connection
    // and be taken for the next one's: the next question gets a new one.
    if (!names) {
        m_connection.reset();
    }
    return names;
}

// Gives the holder's bytes for `type` as they came, without looking at the type or format they are
// labelled with. Having no holder needs no test of its own: the server then answers the request as
// refused.
std::optional<std::string> XClipboardReader::Fetch(std::string_view type,
                                                   Clock::time_point deadline) {
    if (!m_connection) {
        m_connection = std::make_unique<Connection>(m_display, m_cancelFd);
    }
    Connection& x = *m_connection;
    std::optional<std::string> bytes;
    if (x.Usable()) {
        if (std::optional<xcb_atom_t> target = x.Atom(type)) {
            if (std::optional<Connection::Property> p = x.Convert(*target, deadline)) {
                bytes = std::move(p->bytes);
            }
        }
    }
    // A refusal, a timeout and a cancelled wait look the same here, and each costs the connection;
    // empty content is a success and keeps it.
    if (!bytes) {
        m_connection.reset();
    }
    return bytes;
}

}  // namespace platform
