/*
 * Shows one open or save dialog through the platform and tells a listener how it ended. Prepare
 * stores the owner, listener and user value and clears the name, title and filters; AddFilter and
 * SetTitle shape the request. GetOneFile copies everything into the request, keeps the chosen path
 * and filter index, and calls the listener. The platform may call FilterItems while the dialog is
 * open.
 */
#include "toolkit/platform/MoxFileDialog.h"

#include "toolkit/platform/MoxFileDialogListener.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxPlatform.h"

#include <cstring>

CMoxFileDialog::CMoxFileDialog(bool save) : save_(save) {}

CMoxFileDialog::~CMoxFileDialog() = default;

// The filter index and the filtering switch survive Prepare, so a reused dialog selects the filter
// last picked.
bool CMoxFileDialog::Prepare(CMoxNativeWindow* owner, CMoxFileDialogListener* listener, std::intptr_t userValue)
{
    owner_ = owner;
    listener_ = listener;
    userValue_ = userValue;
    fileName_.clear();
    title_.clear();
    filters_.clear();
    return true;
}

// A description and its pattern go in together or not at all, so even positions always hold
// descriptions.
void CMoxFileDialog::AddFilter(const char* description, const char* pattern)
{
    if (description == nullptr || pattern == nullptr)
        return;
    filters_.emplace_back(description);
    filters_.emplace_back(pattern);
}

void CMoxFileDialog::SetTitle(const char* text) { title_ = std::string(text != nullptr ? text : "").substr(0, kMaxTitleLength); }

bool CMoxFileDialog::GetOneFile()
{
    MoxFileDialogRequest request;
    request.save = save_;
    request.title = title_;
    request.filters = filters_;
    request.filterIndex = filterIndex_;
    request.fileName = fileName_;
    // Open dialogs take only existing files, and save dialogs ask before replacing one.
    request.mustExist = !save_;
    request.overwritePrompt = save_;
    request.itemFilter = filtering_ ? this : nullptr;
    const MoxFileDialogAnswer answer = MoxGetPlatform().RunFileDialog(owner_, request);
    // On failure nothing is stored and the listener is not called.
    if (answer.result == MoxFileDialogAnswer::Failed) {
        MoxLogMessage("%s - %s err=%s", save_ ? "CMoxSaveFileDialog::GetOneFile()" : "CMoxOpenFileDialog::GetOneFile()",
                      save_ ? "Failed to call GetSaveFileName()." : "Failed to call GetOpenFileName().",
                      answer.error.c_str());
        return false;
    }
    // The listener may delete this dialog in OnDialogDone.
    CMoxFileDialogListener* listener = listener_;
    const std::intptr_t userValue = userValue_;
    // A cancel keeps the previous path and index, and only OnDialogDone is called.
    if (answer.result == MoxFileDialogAnswer::Chosen) {
        fileName_ = answer.path;
        filterIndex_ = answer.filterIndex;
        if (listener != nullptr)
            listener->OnFileChosen(this, 1, userValue);
    }
    if (listener != nullptr)
        listener->OnDialogDone(this, userValue);
    return true;
}

bool CMoxFileDialog::GetFileName(char* buffer, std::size_t size) const
{
    // The buffer must hold the terminator too, so a 5-character path needs a size of 6.
    if (buffer == nullptr || fileName_.empty() || fileName_.size() >= size)
        return false;
    std::memcpy(buffer, fileName_.c_str(), fileName_.size() + 1);
    return true;
}

void CMoxFileDialog::FilterItems(const std::string& folder, std::vector<MoxDialogItem>& items)
{
    if (!filtering_)
        return;
    std::erase_if(items, [&](const MoxDialogItem& item) {
        // Returning true erases the entry.
        if (item.folder && item.stream)
            return false;
        if (!item.fileSystem)
            return true;
        if (listener_ == nullptr)
            return false;
        // "/data" and "x" give "/data/x", while "/" with "x" gives "/x".
        const std::string path = folder.empty() || folder.back() == '/' ? folder + item.name : folder + "/" + item.name;
        return !listener_->FilterItem(this, path.c_str(), item.folder, userValue_);
    });
}
