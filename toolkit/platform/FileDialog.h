// The common part of the open and save dialogs: title, filters, the chosen path,
// and the list filter that lets the listener hide folders and files.
#pragma once

#include "toolkit/platform/FileDialogTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorrel::toolkit {

class FileDialogListener;
class NativeWindow;

class FileDialog : public DialogItemFilter {
public:
    static constexpr std::size_t kMaxTitleLength = 255;

    ~FileDialog() override;
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // Stores owner, listener and user value and clears name, title and filters.
    virtual bool prepare(NativeWindow* owner, FileDialogListener* listener, std::intptr_t userValue);
    virtual void detach() { listener_ = nullptr; }
    // The proposed file name; only the save dialog uses it.
    virtual void setFileName(const char*) {}

    void addFilter(const char* description, const char* pattern);
    // At most kMaxTitleLength characters are kept.
    void setTitle(const char* text);
    // The list filter runs only while enabled (the default).
    void setFiltering(bool enabled) { filtering_ = enabled; }

    // Shows the dialog: on a confirmed file the listener hears onFileChosen, then
    // in every case onDialogDone, after which the dialog may be gone. False,
    // logged, when the dialog cannot be shown.
    bool getOneFile();
    // Copies the chosen path; false when there is none or it does not fit.
    bool getFileName(char* buffer, std::size_t size) const;
    int getFilterIndex() const { return filterIndex_; }

    // Offers folders and files on disk to the listener and removes those it
    // refuses (none without a listener); entries that are both folder and file
    // stay, entries that are not on disk go.
    void filterItems(const std::string& folder, std::vector<DialogItem>& items) override;

protected:
    explicit FileDialog(bool save);

    std::string fileName_;

private:
    bool save_;
    bool filtering_ = true;
    NativeWindow* owner_ = nullptr;
    FileDialogListener* listener_ = nullptr;
    std::intptr_t userValue_ = 0;
    int filterIndex_ = 0;
    std::string title_;
    std::vector<std::string> filters_;
};

} // namespace sorrel::toolkit
