// A program of the tests' own that takes the X clipboard (the CLIPBOARD
// selection), as another program does when the user copies there: an X
// client on a connection of its own. It answers the questions about what it
// holds, or only some of them, or none, as a program does that hung after
// it copied; it gives the clipboard up when it ends (this object's end).
#pragma once

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kit_test {

class XClipboardOwner {
public:
    enum class Answers {
        Nothing,      // never reads what it is asked: hung
        TargetsOnly,  // says which types it offers, then hangs when asked for one
        Everything,
        Late,  // answers everything, each a second late, as over a slow link
    };

    // Takes the clipboard of the X server `display`, offering `content` as
    // `type`. With `piece` > 0, content larger than `piece` bytes is handed
    // over in pieces of that size (an incremental transfer), as large
    // content is.
    XClipboardOwner(const std::string& display, Answers answers, std::string type = "image/png",
                    std::string content = {}, std::size_t piece = 0)
        : m_answers(answers), m_content(std::move(content)), m_piece(piece) {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, 0, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = Atom("CLIPBOARD");
        m_targets = Atom("TARGETS");
        m_incr = Atom("INCR");
        m_type = Atom(type);
        xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr),
            &std::free);
        m_ok = owner && owner->owner == m_window;
        if (m_ok && answers != Answers::Nothing) {
            m_serving = std::thread([this] { Serve(); });
        }
    }
    ~XClipboardOwner() {
        m_stop = true;
        if (m_serving.joinable()) {
            m_serving.join();
        }
        xcb_disconnect(m_c);
    }
    XClipboardOwner(const XClipboardOwner&) = delete;
    XClipboardOwner& operator=(const XClipboardOwner&) = delete;

    bool ok() const { return m_ok; }

private:
    // A transfer in pieces: the next piece goes once the requestor has
    // deleted the one before.
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        std::size_t sent = 0;
        bool done = false;
    };

    xcb_atom_t Atom(const std::string& name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                m_c, xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(name.size()), name.data()),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void Serve() {
        const int fd = xcb_get_file_descriptor(m_c);
        while (!m_stop && xcb_connection_has_error(m_c) == 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                Handle(*event);
                std::free(event);
            }
            xcb_flush(m_c);
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 20);
        }
    }

    void Handle(const xcb_generic_event_t& event) {
        const int type = event.response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            if (m_answers == Answers::Late) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            Answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            for (Transfer& t : m_transfers) {
                if (!t.done && p.window == t.requestor && p.atom == t.property &&
                    p.state == XCB_PROPERTY_DELETE) {
                    SendPiece(t);
                }
            }
        }
    }

    void SendPiece(Transfer& t) {
        const std::size_t size = std::min(m_piece, m_content.size() - t.sent);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, t.requestor, t.property, m_type, 8,
                            static_cast<std::uint32_t>(size), m_content.data() + t.sent);
        t.sent += size;
        t.done = size == 0;  // the empty piece ends it
    }

    void Answer(const xcb_selection_request_event_t& request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        if (request.target == m_targets) {
            const xcb_atom_t offered[] = {m_targets, m_type};
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, notify.property,
                                XCB_ATOM_ATOM, 32, 2, offered);
        } else if (request.target != m_type) {
            notify.property = XCB_ATOM_NONE;
        } else if (m_answers == Answers::TargetsOnly) {
            return;
        } else if (m_piece > 0 && m_content.size() > m_piece) {
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_c, request.requestor, XCB_CW_EVENT_MASK, &events);
            const auto size = static_cast<std::uint32_t>(m_content.size());
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, notify.property,
                                m_incr, 32, 1, &size);
            m_transfers.push_back({request.requestor, notify.property});
        } else {
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, notify.property,
                                m_type, 8, static_cast<std::uint32_t>(m_content.size()),
                                m_content.data());
        }
        // An event goes out as 32 bytes, more than the notification's own.
        char sent[32] = {};
        std::memcpy(sent, &notify, sizeof notify);
        xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, sent);
    }

    Answers m_answers;
    std::string m_content;
    std::size_t m_piece;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    bool m_ok = false;
    std::vector<Transfer> m_transfers;
    std::atomic<bool> m_stop{false};
    std::thread m_serving;
};

}  // namespace kit_test
