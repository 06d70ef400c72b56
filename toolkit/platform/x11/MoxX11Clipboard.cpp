/*
 * Keeps the CLIPBOARD content this process offers in a process-wide, mutex-guarded store that maps
 * format names to bytes, along with the set of windows registered with AddWindow. Set and empty
 * change the store and, when given a connection, claim the selection for its selection window. Get
 * and IsAvailable read the store directly when there is no connection, no owner, or one of our
 * windows owns the selection. Otherwise they ask the owner through Convert, which waits for
 * SelectionNotify and reads the reply property. Serve answers other clients from the store with
 * TARGETS and each stored format.
 */
#include "toolkit/platform/x11/MoxX11Clipboard.h"

#include "toolkit/platform/x11/MoxX11Connection.h"

#include <X11/Xatom.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, std::vector<std::uint8_t>> formats;
    std::set<Window> windows;
};

Store& store()
{
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe.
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
    // A null bytes pointer makes this a pure existence check, which is how IsAvailable uses it.
    if (bytes != nullptr)
        *bytes = found->second;
    return true;
}

} // namespace

void CMoxX11Clipboard::AddWindow(Window window)
{
    std::lock_guard lock(store().mutex);
    store().windows.insert(window);
}

void CMoxX11Clipboard::ForgetWindow(Window window)
{
    std::lock_guard lock(store().mutex);
    store().windows.erase(window);
}

bool CMoxX11Clipboard::HoldsOurs(CMoxX11Connection& connection)
{
    // The owner is queried before the lock is taken, so the mutex is not held across the server
    // round trip.
    const Window owner = XGetSelectionOwner(connection.GetDisplay(), connection.Intern("CLIPBOARD"));
    std::lock_guard lock(store().mutex);
    // With no owner at all, the local store answers. After an empty it holds nothing, so Get
    // fails.
    return owner == None || store().windows.contains(owner);
}

void CMoxX11Clipboard::TakeOwnership(CMoxX11Connection& connection)
{
    XSetSelectionOwner(connection.GetDisplay(), connection.Intern("CLIPBOARD"), connection.GetSelectionWindow(),
                       connection.GetLastTime());
}

bool CMoxX11Clipboard::Set(CMoxX11Connection* connection, const char* format, std::span<const std::uint8_t> bytes)
{
    if (format == nullptr || *format == '\0')
        return false;
    {
        std::lock_guard lock(store().mutex);
        // operator[] creates the format if needed and leaves other formats in place, so several
        // formats can be offered together. An empty span still stores an entry that counts as
        // available.
        store().formats[format].assign(bytes.begin(), bytes.end());
    }
    if (connection != nullptr)
        TakeOwnership(*connection);
    return true;
}

void CMoxX11Clipboard::empty(CMoxX11Connection* connection)
{
    {
        std::lock_guard lock(store().mutex);
        // Taking ownership afterwards means other clients see only TARGETS offered.
        store().formats.clear();
    }
    if (connection != nullptr)
        TakeOwnership(*connection);
}

bool CMoxX11Clipboard::Get(CMoxX11Connection* connection, const char* format, std::vector<std::uint8_t>& bytes)
{
    if (format == nullptr || *format == '\0')
        return false;
    if (connection == nullptr || HoldsOurs(*connection))
        return storedFormat(format, &bytes);
    Atom type = None;
    const Atom target = connection->Intern(format);
    // Fails unless the owner answered with the requested type.
    return Convert(*connection, target, bytes, type) && type == target;
}

bool CMoxX11Clipboard::IsAvailable(CMoxX11Connection* connection, const char* format)
{
    if (format == nullptr || *format == '\0')
        return false;
    if (connection == nullptr || HoldsOurs(*connection))
        return storedFormat(format, nullptr);
    std::vector<std::uint8_t> targets;
    Atom type = None;
    if (!Convert(*connection, connection->Intern("TARGETS"), targets, type) || type != XA_ATOM)
        return false;
    const Atom wanted = connection->Intern(format);
    // 32-bit properties come as longs.
    const auto* atoms = reinterpret_cast<const unsigned long*>(targets.data());
    for (std::size_t i = 0; i < targets.size() / sizeof(unsigned long); ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

bool CMoxX11Clipboard::Convert(CMoxX11Connection& connection, Atom target, std::vector<std::uint8_t>& bytes,
                               Atom& type)
{
    Display* display = connection.GetDisplay();
    const Window window = connection.GetSelectionWindow();
    const Atom property = connection.Intern("SORREL_CLIPBOARD");
    XConvertSelection(display, connection.Intern("CLIPBOARD"), target, property, window, connection.GetLastTime());
    XEvent event;
    // A None property in the reply means the owner refused the conversion.
    if (!connection.WaitForEvent(window, SelectionNotify, event, kPasteTimeoutMs) ||
        event.xselection.property == None)
        return false;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Passing delete as True removes the property once it is read. The 0x7FFFFFFF length, counted
    // in 32-bit units, asks for all of it.
    if (XGetWindowProperty(display, window, property, 0, 0x7FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                           &left, &data) != Success)
        return false;
    // Content sent in pieces (INCR) is far larger than anything we copy.
    const bool whole = type != connection.Intern("INCR") && left == 0;
    if (whole) {
        // Format 8 gives 1 byte per item, format 16 gives 2, and format 32 gives sizeof(long).
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes.assign(data, data + count * unit);
    }
    if (data != nullptr)
        XFree(data);
    return whole;
}

void CMoxX11Clipboard::Serve(CMoxX11Connection& connection, const XSelectionRequestEvent& request)
{
    Display* display = connection.GetDisplay();
    // Old clients name no property: the target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    bool answered = false;
    if (request.target == connection.Intern("TARGETS")) {
        std::vector<Atom> targets{connection.Intern("TARGETS")};
        {
            std::lock_guard lock(store().mutex);
            for (const auto& entry : store().formats)
                targets.push_back(XInternAtom(display, entry.first.c_str(), False));
        }
        // Format 32 takes an array of long, and Atom has that size.
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        answered = true;
    } else if (char* name = XGetAtomName(display, request.target)) {
        std::vector<std::uint8_t> bytes;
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
    // A None property tells the requestor the conversion was refused, for example an unknown
    // format.
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    // The SelectionNotify goes straight to the requestor, with no event mask needed.
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}
