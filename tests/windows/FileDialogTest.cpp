// The Explorer open dialog of the Win32 backend under wine, answered by a thread that
// types into it as a user would: the item filter is asked about each file it lists, a
// typed name the filter refuses keeps the dialog open with the message, and an
// accepted one is chosen.
#include "toolkit/platform/win32/FileDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dlgs.h>
#include <windows.h>

namespace {

using sorrel::toolkit::DialogItem;

constexpr const wchar_t* kTitle = L"Load a test bank";

// Refuses files whose names start with "bad", and notes every name it was asked about.
class NamedFilter : public sorrel::toolkit::DialogItemFilter {
public:
    void filterItems(const std::string&, std::vector<DialogItem>& items) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const DialogItem& item : items)
            asked_.push_back(item.name);
        std::erase_if(items, [](const DialogItem& item) { return item.name.starts_with("bad"); });
    }
    bool wasAsked(const std::string& name)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return std::find(asked_.begin(), asked_.end(), name) != asked_.end();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> asked_;
};

// A window of this process with the title, other than `except`, waited for up to 10 s.
HWND waitForWindow(const wchar_t* title, HWND except)
{
    struct Search {
        const wchar_t* title;
        HWND except;
        HWND found;
    };
    for (int attempt = 0; attempt < 200; ++attempt) {
        Search search{title, except, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& search = *reinterpret_cast<Search*>(data);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                wchar_t text[128] = {};
                GetWindowTextW(window, text, 128);
                if (process == GetCurrentProcessId() && window != search.except && IsWindowVisible(window) &&
                    std::wstring(text) == search.title) {
                    search.found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr)
            return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// The texts of a message box's static controls, joined.
std::wstring staticTexts(HWND box)
{
    std::wstring texts;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            wchar_t text[256] = {};
            if (std::wstring(name) == L"Static" && GetWindowTextW(child, text, 256) > 0)
                *reinterpret_cast<std::wstring*>(data) += text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Closes every window of this process, so that a dialog the test lost cannot hang it.
void closeEverything()
{
    EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId())
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        },
        0);
}

// Types the path into the dialog's file name box and presses Open.
void choose(HWND dialog, const std::filesystem::path& path)
{
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.wstring().c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST(Win32FileDialog, ARefusedTypedNameKeepsTheDialogOpenWithTheMessageAndAnAcceptedOneIsChosen)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sorrel-dialog-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "good.fxb") << "good";
    std::ofstream(folder / "bad.fxb") << "bad";

    NamedFilter filter;
    sorrel::toolkit::FileDialogRequest request;
    request.title = "Load a test bank";
    request.filters = {"Test Bank (*.fxb)", "*.fxb"};
    request.fileName = (folder / "good.fxb").string();
    request.mustExist = true;
    request.itemFilter = &filter;

    std::wstring message;
    std::atomic<bool> listed{false};
    std::atomic<bool> driven{false};
    std::thread user([&] {
        HWND dialog = waitForWindow(kTitle, nullptr);
        if (dialog == nullptr) {
            closeEverything();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the listing
        listed = filter.wasAsked("good.fxb") && filter.wasAsked("bad.fxb");
        choose(dialog, folder / "bad.fxb");
        if (HWND box = waitForWindow(kTitle, dialog); box != nullptr) {
            message = staticTexts(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (IsWindow(dialog)) {
            driven = true;
            choose(dialog, folder / "good.fxb");
        }
        for (int wait = 0; wait < 40 && IsWindow(dialog); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (IsWindow(dialog))
            closeEverything();
    });
    const sorrel::toolkit::FileDialogAnswer answer = sorrel::toolkit::win32::runFileDialog(nullptr, request);
    user.join();

    EXPECT_TRUE(listed) << "the listing did not ask the filter";
    EXPECT_TRUE(driven) << "the dialog closed on the refused name";
    EXPECT_EQ(message, L"This file cannot be opened.");
    EXPECT_EQ(answer.result, sorrel::toolkit::FileDialogAnswer::Chosen);
    EXPECT_EQ(std::filesystem::path(answer.path), folder / "good.fxb");
    std::filesystem::remove_all(folder);
}

} // namespace
