// The open and save dialog the toolkit draws itself, for systems without zenity
// or kdialog: the folder's subfolders (a click enters one), its files of the
// chosen type (a click takes the name, a double click accepts it), the name
// field, the type line (a click shows the next type), OK and Cancel. Every entry
// it lists and the path it accepts pass the request's item filter first.
#pragma once

#include "toolkit/platform/MoxFileDialogTypes.h"
#include "toolkit/platform/MoxFolderListing.h"
#include "toolkit/platform/x11/MoxX11Overlay.h"

#include <string>

class CMoxX11Window;

class CMoxX11FileBrowser : public CMoxX11Overlay {
public:
    // Logical layout of the dialog's window.
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 318;
    static constexpr int kListTop = 48;
    static constexpr int kRowHeight = 13;
    static constexpr int kRows = 14;
    static constexpr CMoxRect kFolderList{10, kListTop, 160, kListTop + kRows * kRowHeight};
    static constexpr CMoxRect kFileList{170, kListTop, 450, kListTop + kRows * kRowHeight};
    static constexpr CMoxRect kNameField{60, 240, 450, 257};
    static constexpr CMoxRect kTypeField{60, 262, 450, 279};
    static constexpr CMoxRect kOkButton{310, 289, 370, 306};
    static constexpr CMoxRect kCancelButton{380, 289, 440, 306};

    CMoxX11FileBrowser(CMoxX11Connection& connection, CMoxX11Window* owner, const MoxFileDialogRequest& request);

    MoxFileDialogAnswer run();

    void OnNativeEvent(const MoxNativeEvent& event) override;

private:
    void Paint(CMoxOffscreenContext& context) override;
    void Enter(const std::string& folder);
    void Accept();
    std::string Patterns() const;
    void OnPress(const MoxNativeEvent& event);
    void OnKey(const MoxNativeEvent& event);
    void DrawList(CMoxOffscreenContext& context, const CMoxRect& list, const std::vector<std::string>& names,
                  int first, int selected) const;

    CMoxX11Window* owner_;
    const MoxFileDialogRequest& request_;
    std::string folder_;
    CMoxFolderListing listing_;
    int folderScroll_ = 0;
    int fileScroll_ = 0;
    int selected_ = -1;
    std::string name_;
    std::string status_;
    int filterIndex_;
    const CMoxRect* pressed_ = nullptr;
    MoxFileDialogAnswer answer_;
};
