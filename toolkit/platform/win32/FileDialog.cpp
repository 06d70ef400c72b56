/*
 * Runs the system open or save dialog from a FileDialogRequest and returns a FileDialogAnswer. The
 * request's filter strings become the dialog's zero-separated filter list. When the request
 * carries an item filter, a hook finds the request through the dialog's user data. The hook asks
 * the filter about each item before it is listed, and about the chosen name before the dialog
 * closes. After the dialog returns, the chosen path passes the filter once more before it is
 * reported as chosen.
 */
#include "toolkit/platform/win32/FileDialog.h"

#include "system/win32/WideText.h"
#include "toolkit/platform/Log.h"

#include <string>
#include <vector>

#include <commdlg.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace sorrel::toolkit::win32 {

namespace {

// Size in wide characters of both the dialog's file buffer and the display-name buffer.
constexpr DWORD kPathCharacters = 4096;

std::wstring filterList(const std::vector<std::string>& filters)
{
    // Pairs of description and pattern, each ended by a zero, the list by one more.
    std::wstring list;
    // Filters are taken two at a time, and an odd last entry has no pattern, so it is dropped.
    // Example: {"Text", "*.txt", "All", "*.*"} gives Text\0*.txt\0All\0*.*\0 before the final
    // zero.
    for (std::size_t i = 0; i + 1 < filters.size(); i += 2) {
        list += system::win32::widened(filters[i].c_str()) + L'\0';
        list += system::win32::widened(filters[i + 1].c_str()) + L'\0';
    }
    // The extra zero ends the list. With no filters the string holds one zero, and c_str adds a
    // second.
    return list + L'\0';
}

// Splits a full path into its folder and name.
DialogItem itemOf(const std::string& path, std::string& folder, bool isFolder, bool fileSystem, bool stream)
{
    // Either separator counts. Example: C:\a\b.txt gives folder C:\a and name b.txt, while a bare
    // b.txt gives folder "." and name b.txt.
    const std::size_t slash = path.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return {slash == std::string::npos ? path : path.substr(slash + 1), isFolder, fileSystem, stream};
}

// The filter gets a one-item list. Its answer is read from whether it left that item in the
// vector.
bool filterKeeps(DialogItemFilter& filter, const std::string& path, bool isFolder, bool fileSystem, bool stream)
{
    std::string folder;
    std::vector<DialogItem> items{itemOf(path, folder, isFolder, fileSystem, stream)};
    filter.filterItems(folder, items);
    return !items.empty();
}

// Whether the dialog lists the item it asks about.
bool includes(DialogItemFilter& filter, const OFNOTIFYEXW& notice)
{
    auto* folder = static_cast<IShellFolder*>(notice.psf);
    auto item = static_cast<PCUITEMID_CHILD>(notice.pidl);
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM;
    // When the shell cannot describe the item, it is listed rather than hidden.
    if (folder == nullptr || item == nullptr || FAILED(folder->GetAttributesOf(1, &item, &attributes)))
        return true;
    const bool isFolder = (attributes & SFGAO_FOLDER) != 0;
    const bool stream = (attributes & SFGAO_STREAM) != 0;
    if (isFolder && stream)
        return true; // an archive shown as a folder
    if (!isFolder && (attributes & SFGAO_FILESYSTEM) == 0)
        return false; // nothing on disk to open
    // A failure to get the item's parsing name also lists the item. SHGDN_FORPARSING gives the
    // full path, which filterKeeps splits into folder and name.
    STRRET name{};
    wchar_t path[kPathCharacters];
    if (FAILED(folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &name)) ||
        FAILED(StrRetToBufW(&name, item, path, kPathCharacters)))
        return true;
    return filterKeeps(filter, system::win32::narrowed(path), isFolder, true, stream);
}

// A typed name the filter refuses keeps the dialog open with a message, as our own
// browser does, instead of closing it as if nothing had been chosen.
bool refuseChosen(HWND dialog, const FileDialogRequest& request, const OFNOTIFYW& notice)
{
    // lpstrFile holds the full path the dialog is about to return, and it is checked as a plain
    // file on disk.
    const std::string path = system::win32::narrowed(notice.lpOFN->lpstrFile);
    if (filterKeeps(*request.itemFilter, path, false, true, false))
        return false;
    const std::wstring text = system::win32::widened(refusedNameText(request.save));
    const std::wstring title = system::win32::widened(request.title.c_str());
    // With OFN_EXPLORER the hook's window is a child of the dialog, so its parent owns the message
    // box.
    MessageBoxW(GetParent(dialog), text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
    // True tells the hook to refuse the name, which keeps the dialog open.
    return true;
}

UINT_PTR CALLBACK hook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    // lParam here is the OPENFILENAMEW itself. Its lCustData holds the request, and storing that
    // in the hook window's user data lets later messages find it.
    if (message == WM_INITDIALOG) {
        const auto* settings = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        SetWindowLongPtrW(dialog, GWLP_USERDATA, static_cast<LONG_PTR>(settings->lCustData));
        return 0;
    }
    if (message != WM_NOTIFY)
        return 0;
    const auto* request = reinterpret_cast<const FileDialogRequest*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Messages that come before WM_INITDIALOG read zero user data and are ignored.
    if (request == nullptr || request->itemFilter == nullptr)
        return 0;
    // The answers of both notices go back through the message result.
    if (header->code == CDN_INCLUDEITEM) {
        const auto* notice = reinterpret_cast<const OFNOTIFYEXW*>(lParam);
        // Nonzero lists the item and zero hides it.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, includes(*request->itemFilter, *notice) ? 1 : 0);
        return 1;
    }
    if (header->code == CDN_FILEOK) {
        const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
        // Nonzero refuses the chosen name and keeps the dialog open, while zero lets it close.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, refuseChosen(dialog, *request, *notice) ? 1 : 0);
        return 1;
    }
    return 0;
}

} // namespace

FileDialogAnswer runFileDialog(HWND owner, const FileDialogRequest& request)
{
    FileDialogAnswer answer;
    // Set first, so the cancel and failure paths report the request's own index.
    answer.filterIndex = request.filterIndex;
    const std::wstring filters = filterList(request.filters);
    const std::wstring title = system::win32::widened(request.title.c_str());
    std::wstring file = system::win32::widened(request.fileName.c_str());
    // The buffer both seeds the dialog with the request's name and receives the chosen path.
    // Padding it with zeros to kPathCharacters gives the room that nMaxFile promises.
    file.resize(kPathCharacters, L'\0');

    OPENFILENAMEW settings{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = owner;
    settings.lpstrFilter = filters.c_str();
    // The toolkit counts filters from zero and the dialog from one, so index 0 goes in as 1. The
    // index is converted back after the dialog.
    settings.nFilterIndex = static_cast<DWORD>(request.filterIndex + 1);
    settings.lpstrFile = file.data();
    settings.nMaxFile = kPathCharacters;
    settings.lpstrTitle = title.empty() ? nullptr : title.c_str();
    settings.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (request.mustExist)
        settings.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (request.overwritePrompt)
        settings.Flags |= OFN_OVERWRITEPROMPT;
    if (request.itemFilter != nullptr) {
        settings.Flags |= OFN_ENABLEHOOK | OFN_ENABLEINCLUDENOTIFY;
        settings.lpfnHook = hook;
        // The request outlives the modal call, so its address stays good for the hook.
        settings.lCustData = reinterpret_cast<LPARAM>(&request);
    }
    const BOOL chosen = request.save ? GetSaveFileNameW(&settings) : GetOpenFileNameW(&settings);
    if (!chosen) {
        // An extended error of zero means the user cancelled, and only a nonzero one is reported
        // as Failed.
        if (const DWORD error = CommDlgExtendedError(); error != 0) {
            answer.result = FileDialogAnswer::Failed;
            answer.error = request.save ? "Failed to call GetSaveFileName()." : "Failed to call GetOpenFileName().";
            logMessage(request.save ? "CMoxSaveFileDialog::GetOneFile() - %s err=%d"
                                    : "CMoxOpenFileDialog::GetOneFile() - %s err=%d",
                       answer.error.c_str(), static_cast<int>(error));
        }
        return answer;
    }
    const std::string path = system::win32::narrowed(file.c_str());
    if (request.itemFilter != nullptr && !filterKeeps(*request.itemFilter, path, false, true, false))
        return answer; // a dialog that skipped the notice
    answer.result = FileDialogAnswer::Chosen;
    answer.path = path;
    // Reads back the filter the user last chose. For example, a dialog index of 2 becomes 1.
    answer.filterIndex = static_cast<int>(settings.nFilterIndex) - 1;
    return answer;
}

} // namespace sorrel::toolkit::win32
