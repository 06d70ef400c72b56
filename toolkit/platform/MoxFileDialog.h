// The common part of the open and save dialogs: title, filters, the chosen path,
// and the list filter that lets the listener hide folders and files.
#pragma once

#include "toolkit/platform/MoxFileDialogTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMoxFileDialogListener;
class CMoxNativeWindow;

class CMoxFileDialog : public CMoxDialogItemFilter {
public:
    static constexpr std::size_t kMaxTitleLength = 255;

    ~CMoxFileDialog() override;
    CMoxFileDialog(const CMoxFileDialog&) = delete;
    CMoxFileDialog& operator=(const CMoxFileDialog&) = delete;

    // Stores owner, listener and user value and clears name, title and filters.
    virtual bool Prepare(CMoxNativeWindow* owner, CMoxFileDialogListener* listener, std::intptr_t userValue);
    virtual void Detach() { listener_ = nullptr; }
    // The proposed file name; only the save dialog uses it.
    virtual void SetFileName(const char*) {}

    void AddFilter(const char* description, const char* pattern);
    // At most kMaxTitleLength characters are kept.
    void SetTitle(const char* text);
    // The list filter runs only while enabled (the default).
    void SetFiltering(bool enabled) { filtering_ = enabled; }

    // Shows the dialog: on a confirmed file the listener hears OnFileChosen, then
    // in every case OnDialogDone, after which the dialog may be gone. False,
    // logged, when the dialog cannot be shown.
    bool GetOneFile();
    // Copies the chosen path; false when there is none or it does not fit.
    bool GetFileName(char* buffer, std::size_t size) const;
    int GetFilterIndex() const { return filterIndex_; }

    // Offers folders and files on disk to the listener and removes those it
    // refuses (none without a listener); entries that are both folder and file
    // stay, entries that are not on disk go.
    void FilterItems(const std::string& folder, std::vector<MoxDialogItem>& items) override;

protected:
    explicit CMoxFileDialog(bool save);

    std::string fileName_;

private:
    bool save_;
    bool filtering_ = true;
    CMoxNativeWindow* owner_ = nullptr;
    CMoxFileDialogListener* listener_ = nullptr;
    std::intptr_t userValue_ = 0;
    int filterIndex_ = 0;
    std::string title_;
    std::vector<std::string> filters_;
};
