// Sorrel.dll's editor in our Windows host, under wine on a private Xvfb: it opens as a
// child of the host's window at its size, and opening and closing it again and again
// leaves no window, thread or GDI object behind.
#include "host/VstPlugin.h"
#include "host/win32/EditorHost.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

namespace {

// Counts of this process's windows, threads and GDI and user handles, compared before and after
// the cycles.
struct Resources {
    int windows = 0;
    int threads = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

// Adds one for each window it is called with and recurses into its children. Returning TRUE keeps
// the enumeration going.
BOOL CALLBACK countWindow(HWND window, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, countWindow, count);
    return TRUE;
}

Resources resources()
{
    Resources counted;
    // Only windows of the current thread, where the host creates the editor, are counted.
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&counted.windows));
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    // The snapshot lists every thread on the system, so only those owned by this process are
    // counted.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        counted.threads += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    counted.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    counted.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return counted;
}

class WindowsEditor : public ::testing::Test {
protected:
    // Each test opens the plug-in at 44100 Hz with 512-frame blocks before it builds an
    // EditorHost.
    void SetUp() override { plugin_.open(44100.0, 512); }

    sorrel::host::VstPlugin plugin_{SORREL_MODULE_PATH};
};

TEST_F(WindowsEditor, OpensAsAChildOfTheHostsWindowAtItsSize)
{
    sorrel::host::EditorHost host(plugin_);
    host.runFor(100);
    HWND child = host.child();
    ASSERT_NE(child, nullptr);
    RECT client{};
    GetClientRect(child, &client);
    // The editor's client area must be 792 by 452, and the host must report the same size.
    EXPECT_EQ(client.right - client.left, 792);
    EXPECT_EQ(client.bottom - client.top, 452);
    EXPECT_EQ(host.width(), 792);
    EXPECT_EQ(host.height(), 452);
    EXPECT_EQ(GetWindowThreadProcessId(child, nullptr), GetCurrentThreadId()); // the host's thread
}

TEST_F(WindowsEditor, FiftyOpenCloseCyclesLeaveNothingBehind)
{
    sorrel::host::EditorHost host(plugin_);
    host.runFor(100);
    // One open and close happens before the baseline, so anything the first open sets up once is
    // not counted as a leak.
    host.close();
    host.runFor(50);
    const Resources before = resources();
    for (int cycle = 0; cycle < 50; ++cycle) {
        ASSERT_TRUE(host.reopen()) << cycle;
        host.runFor(20);
        EXPECT_NE(host.child(), nullptr);
        host.close();
    }
    // Gives pending destruction messages time to be handled before counting again.
    host.runFor(50);
    const Resources after = resources();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(host.child(), nullptr);
    std::printf("open: %d windows, %d threads, %lu GDI and %lu user objects before and after 50 cycles\n",
                after.windows, after.threads, after.gdiObjects, after.userObjects);
}

} // namespace
