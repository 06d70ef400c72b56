/*
 * Keeps the process's clipboard content in one mutex-guarded store shared by every connection, and
 * exchanges it with other X clients through the CLIPBOARD selection. set and empty change the
 * store and then make the connection's selection window the owner. get and isAvailable read the
 * store when the owner is one of the process's selection windows or nobody; otherwise they go
 * through convert, which waits for the owner's SelectionNotify. serve is the owner's side: the
 * connection's dispatcher hands it each SelectionRequest, and it answers from the store.
 */
#include "toolkit/platform/x11/Clipboard.h"

#include "toolkit/platform/x11/Connection.h"

#include <X11/Xatom.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace sorrel::toolkit::x11 {

namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, std::vector<std::uint8_t>> formats;
    // The selection windows of all live connections, so that holdsOurs recognises an owner on any
    // of this process's threads.
    std::set<::Window> windows;
};

Store& store()
{
    static Store shared;
    return shared;
}

bool storedFormat(const char* format, std::vector<std::uint8_t>* bytes)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const auto found = s.formats.find(format);
    if (found == s.formats.end())
        return false;
    if (bytes != nullptr)
        *bytes = found->second;
    return true;
}

} // namespace

void Clipboard::addWindow(::Window window)
{
    std::lock_guard lock(store().mutex);
    store().windows.insert(window);
}

void Clipboard::forgetWindow(::Window window)
{
    std::lock_guard lock(store().mutex);
    store().windows.erase(window);
}

bool Clipboard::holdsOurs(Connection& connection)
{
    // The server is asked for the owner before the lock is taken, so no round trip happens while
    // the mutex is held.
    const ::Window owner = XGetSelectionOwner(connection.getDisplay(), connection.intern("CLIPBOARD"));
    std::lock_guard lock(store().mutex);
    return owner == None || store().windows.contains(owner);
}

void Clipboard::takeOwnership(Connection& connection)
{
    XSetSelectionOwner(connection.getDisplay(), connection.intern("CLIPBOARD"), connection.getSelectionWindow(),
                       connection.getLastTime());
}

bool Clipboard::set(Connection* connection, const char* format, std::span<const std::uint8_t> bytes)
{
    if (format == nullptr || *format == '\0')
        return false;
    {
        std::lock_guard lock(store().mutex);
        // Setting one format keeps the others already stored; only empty() clears them.
        store().formats[format].assign(bytes.begin(), bytes.end());
    }
    if (connection != nullptr)
        takeOwnership(*connection);
    return true;
}

void Clipboard::empty(Connection* connection)
{
    {
        std::lock_guard lock(store().mutex);
        store().formats.clear();
    }
    // Even emptying takes the selection, so other clients then see only TARGETS offered.
    if (connection != nullptr)
        takeOwnership(*connection);
}

bool Clipboard::get(Connection* connection, const char* format, std::vector<std::uint8_t>& bytes)
{
    if (format == nullptr || *format == '\0')
        return false;
    if (connection == nullptr || holdsOurs(*connection))
        return storedFormat(format, &bytes);
    ::Atom type = None;
    const ::Atom target = connection->intern(format);
    return convert(*connection, target, bytes, type) && type == target;
}

bool Clipboard::isAvailable(Connection* connection, const char* format)
{
    if (format == nullptr || *format == '\0')
        return false;
    if (connection == nullptr || holdsOurs(*connection))
        return storedFormat(format, nullptr);
    std::vector<std::uint8_t> targets;
    ::Atom type = None;
    if (!convert(*connection, connection->intern("TARGETS"), targets, type) || type != XA_ATOM)
        return false;
    const ::Atom wanted = connection->intern(format);
    // 32-bit properties come as longs.
    const auto* atoms = reinterpret_cast<const unsigned long*>(targets.data());
    // Dividing the byte count by the size of a long gives the atom count, because convert stored
    // count * sizeof(long) bytes: 3 atoms are 24 bytes on a 64-bit build.
    for (std::size_t i = 0; i < targets.size() / sizeof(unsigned long); ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

bool Clipboard::convert(Connection& connection, ::Atom target, std::vector<std::uint8_t>& bytes,
                               ::Atom& type)
{
    ::Display* display = connection.getDisplay();
    const ::Window window = connection.getSelectionWindow();
    const ::Atom property = connection.intern("SORREL_CLIPBOARD");
    XConvertSelection(display, connection.intern("CLIPBOARD"), target, property, window, connection.getLastTime());
    XEvent event;
    // A property of None in the notify is the owner's refusal. A notify that does not come within
    // kPasteTimeoutMs, or a quit, also fails.
    if (!connection.waitForEvent(window, SelectionNotify, event, kPasteTimeoutMs) ||
        event.xselection.property == None)
        return false;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reading with delete set removes the property from the selection window, so the next
    // conversion starts without leftovers. The huge length asks for all of it at once.
    if (XGetWindowProperty(display, window, property, 0, 0x7FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                           &left, &data) != Success)
        return false;
    // Content sent in pieces (INCR) is far larger than anything we copy.
    const bool whole = type != connection.intern("INCR") && left == 0;
    if (whole) {
        // Xlib hands format-32 data as longs, so a unit is sizeof(long) there and format/8 bytes
        // otherwise (1 for 8-bit, 2 for 16-bit).
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes.assign(data, data + count * unit);
    }
    if (data != nullptr)
        XFree(data);
    return whole;
}

void Clipboard::serve(Connection& connection, const XSelectionRequestEvent& request)
{
    ::Display* display = connection.getDisplay();
    // Old clients name no property: the target is the property then.
    const ::Atom property = request.property != None ? request.property : request.target;
    bool answered = false;
    if (request.target == connection.intern("TARGETS")) {
        std::vector<::Atom> targets{connection.intern("TARGETS")};
        {
            std::lock_guard lock(store().mutex);
            for (const auto& entry : store().formats)
                targets.push_back(XInternAtom(display, entry.first.c_str(), False));
        }
        // The atoms go as format 32, which Xlib takes as an array of longs, matching the ::Atom
        // vector.
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        answered = true;
    } else if (char* name = XGetAtomName(display, request.target)) {
        std::vector<std::uint8_t> bytes;
        // Only a target whose atom name equals a stored format's name is answered. Its bytes go as
        // 8-bit data typed with the target itself.
        if (storedFormat(name, &bytes)) {
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace, bytes.data(),
                            static_cast<int>(bytes.size()));
            answered = true;
        }
        XFree(name);
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    // The reply is sent whether or not the request could be met, so the requestor need not wait
    // for a timeout; None tells it that no data came.
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

} // namespace sorrel::toolkit::x11
