/*
 * Fetches a selection's data from its X11 owner over a short-lived xcb connection on a worker
 * thread, while the calling thread runs a local event loop. The worker makes an unseen window,
 * asks for the conversion, waits for the notification and reads the property the owner filled,
 * whole or in parts. Waits for the owner go through one function with a deadline, so a silent
 * owner ends in NoAnswer. The caller reads the answer only after joining the worker.
 */
#include "app/shared/SelectionReader.h"

#include <QEventLoop>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <thread>

namespace {

using TStatus = TSelectionAnswer::TStatus;
using TClock = std::chrono::steady_clock;

// xcb allocates its replies and events with malloc, so they must go back through free, not delete.
template <typename T> struct TFree {
    void operator()(T* Pointer) const { std::free(Pointer); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree<T>>;

class TConnection {
public:
    TConnection() : Link(xcb_connect(nullptr, &ScreenNumber)) {}
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    // xcb_connect gives an object to disconnect even when it fails, so this needs no check.
    // Closing also makes the server destroy the window that Ask created.
    ~TConnection() { xcb_disconnect(Link); }

    bool Usable() const { return xcb_connection_has_error(Link) == 0; }

    xcb_screen_t* Screen() const {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(Link));
        for (int i = 0; i < ScreenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        // rem counts the screens from this one on; at 0 there is none, and Ask answers NoAnswer.
        return it.rem > 0 ? it.data : nullptr;
    }

    xcb_atom_t Atom(const char* Name) const {
        // The 0 lets the server create a name it does not know yet, so NONE means that the request
        // itself failed.
        const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            Link, xcb_intern_atom(Link, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name), nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // The next event that Wanted accepts, or nothing once Until has passed or the connection broke.
    template <typename Accept> TReply<xcb_generic_event_t> Await(TClock::time_point Until, Accept Wanted) {
        // The queue is emptied before sleeping: xcb may have taken events off the socket while it
        // waited for a reply, and poll would not wake for those. Events that Wanted refuses are
        // freed and lost. Until is a fixed moment, so unrelated events do not prolong the wait.
        for (;;) {
            while (TReply<xcb_generic_event_t> event{xcb_poll_for_event(Link)}) {
                if (Wanted(*event))
                    return event;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Until - TClock::now());
            // Less than one whole millisecond counts as passed. A negative count must not reach
            // poll, which would wait without end.
            if (!Usable() || left.count() <= 0)
                return nullptr;
            pollfd wait{xcb_get_file_descriptor(Link), POLLIN, 0};
            (void)::poll(&wait, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t* const Link;

private:
    int ScreenNumber = 0;
};

// The top bit marks an event sent by a client, as an owner's SelectionNotify is: 159 & 0x7F = 31,
// XCB_SELECTION_NOTIFY.
std::uint8_t Kind(const xcb_generic_event_t& Event) {
    return static_cast<std::uint8_t>(Event.response_type & 0x7F);
}

// Takes the property off the window: its type and, when Length (in 32-bit units) is not 0, its
// bytes. BytesLeft is what remains unread.
TReply<xcb_get_property_reply_t> TakeProperty(const TConnection& X, xcb_window_t Window, xcb_atom_t Property,
                                              std::uint32_t Length, bool Delete) {
    // The server deletes the property only when the read reaches its end, so Delete needs a Length
    // that covers the whole value.
    return TReply<xcb_get_property_reply_t>(xcb_get_property_reply(
        X.Link,
        xcb_get_property(X.Link, Delete ? 1 : 0, Window, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, Length),
        nullptr));
}

// Rounds up with room to spare: 10 bytes give 3 units (12 bytes), 8 bytes also 3, and 0 gives 1.
// More than the bound can therefore arrive, and the size must still be checked.
std::uint32_t Units(std::size_t Bytes) {
    return static_cast<std::uint32_t>(Bytes / 4 + 1);
}

// A large transfer comes in parts (the INCR protocol): the owner puts each part on the property
// once the last one was taken off, and an empty part ends it.
TSelectionAnswer ReadInParts(TConnection& X, xcb_window_t Window, xcb_atom_t Property, std::size_t MaxBytes,
                             std::chrono::milliseconds Wait) {
    TSelectionAnswer answer;
    for (;;) {
        // The wait starts anew for each part, so a slow but steady transfer may take longer than
        // Wait in all.
        const auto event = X.Await(TClock::now() + Wait, [&](const xcb_generic_event_t& Event) {
            if (Kind(Event) != XCB_PROPERTY_NOTIFY)
                return false;
            // Taking a part off raises this event too, with the state for a deletion. Without the
            // test of the state, the missing property would pass for the empty part that ends the
            // transfer.
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(Event);
            return change.window == Window && change.atom == Property &&
                   change.state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!event)
            return {TStatus::NoAnswer, {}};
        const auto part = TakeProperty(X, Window, Property, Units(MaxBytes), true);
        if (!part)
            return {TStatus::NoAnswer, {}};
        const int length = xcb_get_property_value_length(part.get());
        if (length <= 0) {
            answer.Status = TStatus::Data;
            return answer;
        }
        const auto size = static_cast<std::size_t>(length);
        // What is kept never exceeds MaxBytes, so the difference cannot wrap: with a bound of 100
        // and 70 kept, a part of 40 is over the 30 left and the whole answer is dropped.
        if (part->bytes_after > 0 || size > MaxBytes - static_cast<std::size_t>(answer.Data.size()))
            return {TStatus::TooLarge, {}};
        answer.Data.append(static_cast<const char*>(xcb_get_property_value(part.get())), length);
    }
}

TSelectionAnswer Ask(const char* SelectionName, const char* TargetName, std::size_t MaxBytes,
                     std::chrono::milliseconds Wait) {
    TConnection x;
    xcb_screen_t* screen = x.Usable() ? x.Screen() : nullptr;
    if (!screen)
        return {TStatus::NoAnswer, {}};
    const xcb_atom_t selection = x.Atom(SelectionName);
    const xcb_atom_t target = x.Atom(TargetName);
    const xcb_atom_t property = x.Atom("REGRESE_SELECTION");
    const xcb_atom_t incremental = x.Atom("INCR");
    const TReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x.Link, xcb_get_selection_owner(x.Link, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {TStatus::Empty, {}};

    const xcb_window_t window = xcb_generate_id(x.Link);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Never mapped, so nothing appears on the screen; it serves as the address of the reply and
    // holds the property. The event mask brings the property changes that ReadInParts waits for.
    xcb_create_window(x.Link, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(x.Link, window, selection, target, property, XCB_CURRENT_TIME);
    // Await does not send what is buffered; without the flush it could wait for the answer to a
    // request that never left.
    xcb_flush(x.Link);
    const auto notified = x.Await(TClock::now() + Wait, [&](const xcb_generic_event_t& Event) {
        return Kind(Event) == XCB_SELECTION_NOTIFY &&
               reinterpret_cast<const xcb_selection_notify_event_t&>(Event).requestor == window;
    });
    if (!notified)
        return {TStatus::NoAnswer, {}};
    // No property in the notification is the owner's refusal of this target.
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*notified).property == XCB_ATOM_NONE)
        return {TStatus::Empty, {}};

    // The size first, so that data over the bound is never fetched.
    const auto head = TakeProperty(x, window, property, 0, false);
    if (!head)
        return {TStatus::NoAnswer, {}};
    // Type INCR announces a transfer in parts, and deleting the announcement tells the owner to
    // begin. The announcement's own change event came before the notification and was dropped by
    // Await, so ReadInParts does not take it for a part.
    if (head->type == incremental) {
        const auto announced = TakeProperty(x, window, property, 1, true);
        xcb_flush(x.Link);
        if (announced && xcb_get_property_value_length(announced.get()) == 4) {
            std::uint32_t size = 0;
            std::memcpy(&size, xcb_get_property_value(announced.get()), 4);
            // The announced size is only a lower bound: it can refuse early, but ReadInParts still
            // has to count.
            if (size > MaxBytes)
                return {TStatus::TooLarge, {}};
        }
        return ReadInParts(x, window, property, MaxBytes, Wait);
    }
    // The read of length 0 fetched nothing, so bytes_after is the size of the whole value.
    if (head->bytes_after > MaxBytes)
        return {TStatus::TooLarge, {}};
    const auto whole = TakeProperty(x, window, property, Units(head->bytes_after), true);
    if (!whole)
        return {TStatus::NoAnswer, {}};
    TSelectionAnswer answer{TStatus::Data, {}};
    answer.Data = QByteArray(static_cast<const char*>(xcb_get_property_value(whole.get())),
                             xcb_get_property_value_length(whole.get()));
    return answer;
}

} // namespace

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

TSelectionAnswer AskSelection(const char* Selection, const char* Target, std::size_t MaxBytes,
                              int WaitMilliseconds) {
    if (!OnX11())
        return {};
    TSelectionAnswer answer;
    QEventLoop loop;
    std::thread asking([&] {
        answer = Ask(Selection, Target, MaxBytes, std::chrono::milliseconds(WaitMilliseconds));
        // Queued, so that it is handled inside exec even when the worker finishes first; a direct
        // quit before exec would be lost and the loop would never end.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The user's clicks and keys wait until the answer is in; everything else, the window
    // manager's ping and the repaints among it, goes on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The join makes the worker's write to answer visible here and keeps the loop alive until the
    // worker has finished with it.
    asking.join();
    return answer;
}
