// The open and save dialog the toolkit draws itself, for systems without zenity
// or kdialog: the folder's subfolders (a click enters one), its files of the
// chosen type (a click takes the name, a double click accepts it), the name
// field, the type line (a click shows the next type), OK and Cancel. Every entry
// it lists and the path it accepts pass the request's item filter first.
#pragma once

#include "toolkit/platform/FileDialogTypes.h"
#include "toolkit/platform/FolderListing.h"
#include "toolkit/platform/x11/Overlay.h"

#include <string>

namespace sorrel::toolkit::x11 {

class NativeWindow;

class FileBrowser : public Overlay {
public:
    // Logical layout of the dialog's window.
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 318;
    static constexpr int kListTop = 48;
    static constexpr int kRowHeight = 13;
    static constexpr int kRows = 14;
    static constexpr Rect kFolderList{10, kListTop, 160, kListTop + kRows * kRowHeight};
    static constexpr Rect kFileList{170, kListTop, 450, kListTop + kRows * kRowHeight};
    static constexpr Rect kNameField{60, 240, 450, 257};
    static constexpr Rect kTypeField{60, 262, 450, 279};
    static constexpr Rect kOkButton{310, 289, 370, 306};
    static constexpr Rect kCancelButton{380, 289, 440, 306};

    FileBrowser(Connection& connection, NativeWindow* owner, const FileDialogRequest& request);

    FileDialogAnswer run();

    void onNativeEvent(const NativeEvent& event) override;

private:
    void paint(OffscreenContext& context) override;
    void enter(const std::string& folder);
    void accept();
    std::string patterns() const;
    void onPress(const NativeEvent& event);
    void onKey(const NativeEvent& event);
    void drawList(OffscreenContext& context, const Rect& list, const std::vector<std::string>& names,
                  int first, int selected) const;

    NativeWindow* owner_;
    const FileDialogRequest& request_;
    std::string folder_;
    FolderListing listing_;
    int folderScroll_ = 0;
    int fileScroll_ = 0;
    int selected_ = -1;
    std::string name_;
    std::string status_;
    int filterIndex_;
    const Rect* pressed_ = nullptr;
    FileDialogAnswer answer_;
};

} // namespace sorrel::toolkit::x11
