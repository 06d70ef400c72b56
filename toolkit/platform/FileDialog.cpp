/*
 * Runs one open or save dialog through the platform and reports how it ended to a listener.
 * prepare stores the owner, listener and user value and clears the name, title and filters;
 * addFilter and setTitle shape the request; getOneFile copies the request out, keeps the chosen
 * path and filter index, then calls the listener. While the dialog is shown, the platform may call
 * filterItems to ask the listener about each entry.
 */
#include "toolkit/platform/FileDialog.h"

#include "toolkit/platform/FileDialogListener.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/Platform.h"

#include <cstring>

namespace sorrel::toolkit {

FileDialog::FileDialog(bool save) : save_(save) {}

FileDialog::~FileDialog() = default;

// filterIndex_ and filtering_ are not reset here, so a reused dialog selects the filter last
// chosen.
bool FileDialog::prepare(NativeWindow* owner, FileDialogListener* listener, std::intptr_t userValue)
{
    owner_ = owner;
    listener_ = listener;
    userValue_ = userValue;
    fileName_.clear();
    title_.clear();
    filters_.clear();
    return true;
}

// Filters are stored as description and pattern pairs. A pair with either half null is dropped
// whole, so the pairs stay aligned.
void FileDialog::addFilter(const char* description, const char* pattern)
{
    if (description == nullptr || pattern == nullptr)
        return;
    filters_.emplace_back(description);
    filters_.emplace_back(pattern);
}

void FileDialog::setTitle(const char* text) { title_ = std::string(text != nullptr ? text : "").substr(0, kMaxTitleLength); }

bool FileDialog::getOneFile()
{
    FileDialogRequest request;
    request.save = save_;
    request.title = title_;
    request.filters = filters_;
    request.filterIndex = filterIndex_;
    request.fileName = fileName_;
    // Open dialogs accept only existing files, and save dialogs confirm before replacing one.
    request.mustExist = !save_;
    request.overwritePrompt = save_;
    request.itemFilter = filtering_ ? this : nullptr;
    const FileDialogAnswer answer = getPlatform().runFileDialog(owner_, request);
    // On failure nothing is stored and the listener hears nothing.
    if (answer.result == FileDialogAnswer::Failed) {
        logMessage("%s - %s err=%s", save_ ? "CMoxSaveFileDialog::GetOneFile()" : "CMoxOpenFileDialog::GetOneFile()",
                      save_ ? "Failed to call GetSaveFileName()." : "Failed to call GetOpenFileName().",
                      answer.error.c_str());
        return false;
    }
    // The listener may delete this dialog in onDialogDone.
    FileDialogListener* listener = listener_;
    const std::intptr_t userValue = userValue_;
    if (answer.result == FileDialogAnswer::Chosen) {
        fileName_ = answer.path;
        filterIndex_ = answer.filterIndex;
        if (listener != nullptr)
            listener->onFileChosen(this, 1, userValue);
    }
    // This is reached after a cancel too; a cancel leaves the previous path and index in place.
    if (listener != nullptr)
        listener->onDialogDone(this, userValue);
    return true;
}

bool FileDialog::getFileName(char* buffer, std::size_t size) const
{
    // The buffer must also hold the terminator, so "a.txt" needs a size of 6 or more.
    if (buffer == nullptr || fileName_.empty() || fileName_.size() >= size)
        return false;
    std::memcpy(buffer, fileName_.c_str(), fileName_.size() + 1);
    return true;
}

void FileDialog::filterItems(const std::string& folder, std::vector<DialogItem>& items)
{
    if (!filtering_)
        return;
    // Returning true erases the entry.
    std::erase_if(items, [&](const DialogItem& item) {
        if (item.folder && item.stream)
            return false;
        if (!item.fileSystem)
            return true;
        if (listener_ == nullptr)
            return false;
        // Joins with exactly one slash: "/home" and "a" give "/home/a", and "/" with "a" gives
        // "/a".
        const std::string path = folder.empty() || folder.back() == '/' ? folder + item.name : folder + "/" + item.name;
        return !listener_->filterItem(this, path.c_str(), item.folder, userValue_);
    });
}

} // namespace sorrel::toolkit
