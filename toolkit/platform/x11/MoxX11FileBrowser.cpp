/*
 * Runs the open and save dialog that the toolkit draws itself, as a modal overlay over the owner
 * window. The constructor picks a start folder and lists it. Mouse presses, the wheel and keys
 * then change folder_, the scroll offsets, the selection and name_, and each change is followed by
 * a repaint. Accept checks the name against the file system and the item filter, and asks before
 * replacing an existing file. It then records the answer and the folder for the next dialog before
 * calling finish. Patterns and the type line read request.filters as description/pattern pairs,
 * indexed by filterIndex_.
 */
#include "toolkit/platform/x11/MoxX11FileBrowser.h"

#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxNativeEvent.h"
#include "toolkit/platform/x11/MoxX11MessageBox.h"
#include "toolkit/platform/x11/MoxX11Window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

constexpr int kPadding = 12;
constexpr int kCaptionHeight = 25;
constexpr int kWheelRows = 3;

// The folder the last dialog of the process accepted a file in, for the next one.
struct LastFolder {
    // The mutex guards folder, because lastFolder() is process-wide and dialogs on different
    // threads can read and write it.
    std::mutex mutex;
    std::string folder;
};

LastFolder& lastFolder()
{
    static LastFolder last;
    return last;
}

// Returns the last accepted folder if there is one, else $HOME when it is an absolute path, else
// "/". An unset, empty or relative HOME gives "/".
std::string startFolder()
{
    {
        LastFolder& last = lastFolder();
        std::lock_guard lock(last.mutex);
        if (!last.folder.empty())
            return last.folder;
    }
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? home : "/";
}

// Uses the error_code overload, so a missing or unreadable path gives false instead of throwing.
bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// At most width characters; a longer text keeps its end after "...".
std::string fitted(const std::string& text, int width)
{
    // Widths below 4 are raised to 4, so at least one character follows the dots. Example: width
    // 10 and "/home/user/music" (16 characters) keep text from index 16-10+3 = 9, giving
    // "...r/music".
    const auto room = static_cast<std::size_t>(std::max(width, 4));
    return text.size() <= room ? text : "..." + text.substr(text.size() - room + 3);
}

// Gives an empty string for a path that ends in '/'.
std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

CMoxX11FileBrowser::CMoxX11FileBrowser(CMoxX11Connection& connection, CMoxX11Window* owner,
                                       const MoxFileDialogRequest& request)
    : CMoxX11Overlay(connection, owner != nullptr ? owner->GetScale() : 1), owner_(owner), request_(request),
      filterIndex_(request.filterIndex)
{
    std::string folder = startFolder();
    // A name with a slash is joined to the start folder and split. Its folder becomes the start
    // folder, and only a save keeps its last component as the proposed name. A plain name is kept
    // only when saving.
    if (request.fileName.find('/') != std::string::npos) {
        const std::string proposed = CMoxFolderListing::Join(folder, request.fileName);
        folder = std::filesystem::path(proposed).parent_path().string();
        name_ = request.save ? baseName(proposed) : "";
    } else if (request.save) {
        name_ = request.fileName;
    }
    // A start folder that does not exist falls back to the root.
    Enter(isFolder(folder) ? folder : "/");
}

MoxFileDialogAnswer CMoxX11FileBrowser::run()
{
    // RunModal returning false is reported as a failure. Otherwise answer_ is what Accept set, or
    // untouched when Cancel or Escape ended the dialog.
    if (!RunModal(CentredOver(owner_, kWidth, kHeight), false, true)) {
        answer_.result = MoxFileDialogAnswer::Failed;
        answer_.error = "cannot show the file dialog";
    }
    return answer_;
}

std::string CMoxX11FileBrowser::Patterns() const
{
    // filters holds description/pattern pairs, so type k's patterns sit at 2k+1; filterIndex_ 1
    // reads filters[3]. An index past the end, including an empty list, means every file.
    const auto index = static_cast<std::size_t>(filterIndex_) * 2 + 1;
    return index < request_.filters.size() ? request_.filters[index] : "*";
}

void CMoxX11FileBrowser::Enter(const std::string& folder)
{
    // Rereads the listing with the current type's patterns. Scrolling, selection and status are
    // reset because they refer to the old listing. name_ is kept.
    folder_ = folder;
    listing_ = CMoxFolderListing::read(folder_, Patterns(), request_.itemFilter);
    folderScroll_ = 0;
    fileScroll_ = 0;
    selected_ = -1;
    status_.clear();
    Repaint();
}

void CMoxX11FileBrowser::Accept()
{
    if (name_.empty())
        return;
    std::string path = CMoxFolderListing::Join(folder_, name_);
    // A name that is a folder enters that folder instead of being accepted.
    if (isFolder(path)) {
        name_.clear();
        Enter(path);
        return;
    }
    // A saved file gets the type's extension when its name has none.
    const std::string patterns = Patterns();
    // Only the first ';'-separated pattern is used, and only in the plain "*.ext" form. With
    // "*.fxp;*.fxb", saving "preset" becomes "preset.fxp", while "*" or "*.fx?" adds nothing.
    const std::string first = patterns.substr(0, patterns.find(';'));
    if (request_.save && baseName(path).find('.') == std::string::npos && first.size() > 2 &&
        first.compare(0, 2, "*.") == 0 && first.find_first_of("*?", 2) == std::string::npos)
        path += first.substr(1);
    const std::string parent = std::filesystem::path(path).parent_path().string();
    std::error_code error;
    // Taken before the checks so the overwrite question below can use it; an error simply gives
    // false.
    const bool exists = std::filesystem::exists(path, error);
    // Both kinds need an existing parent folder, and opening also needs an existing regular file.
    // Saving a new name in an existing folder passes.
    if (!isFolder(parent) || (!request_.save && !std::filesystem::is_regular_file(path, error))) {
        status_ = "No such file.";
        Repaint();
        return;
    }
    if (request_.itemFilter != nullptr) {
        // The filter gets a one-item list for the parent folder. If the list comes back empty, the
        // name is refused with a status message and the dialog stays open.
        std::vector<MoxDialogItem> items{{baseName(path), false, true, false}};
        request_.itemFilter->FilterItems(parent, items);
        if (items.empty()) {
            status_ = request_.save ? "This name cannot be used." : "This file cannot be opened.";
            Repaint();
            return;
        }
    }
    if (request_.save && request_.overwritePrompt && exists) {
        CMoxX11MessageBox ask(connection_, owner_, baseName(path) + " already exists. Replace it?",
                              request_.title, CMoxPlatform::kYesNo, CMoxPlatform::kWarning);
        // The question answers No when dismissed, so only an explicit Yes continues. Otherwise the
        // dialog stays open with the name unchanged.
        if (ask.run(CMoxPlatform::kAnswerNo) != CMoxPlatform::kAnswerYes)
            return;
    }
    {
        // Stored only after every check has passed, so a refused or abandoned attempt leaves the
        // next dialog's start folder alone.
        LastFolder& last = lastFolder();
        std::lock_guard lock(last.mutex);
        last.folder = parent;
    }
    answer_.result = MoxFileDialogAnswer::Chosen;
    answer_.path = path;
    answer_.filterIndex = filterIndex_;
    finish();
}

void CMoxX11FileBrowser::OnNativeEvent(const MoxNativeEvent& event)
{
    switch (event.kind) {
    case MoxEventKind::Expose:
        Repaint();
        break;
    case MoxEventKind::ButtonDown:
    case MoxEventKind::ButtonDoubleClick:
        if (event.button == MoxButton::Left)
            OnPress(event);
        break;
    case MoxEventKind::ButtonUp:
        // A press only arms a button. It fires when the release lands on that same button, so
        // moving off before releasing cancels it. Any release disarms it.
        if (pressed_ != nullptr && pressed_->Contains(event.x, event.y)) {
            if (pressed_ == &kOkButton)
                Accept();
            else
                finish();
        }
        pressed_ = nullptr;
        Repaint();
        break;
    case MoxEventKind::Wheel: {
        // Deltas come in steps of 120 per notch. One notch up (+120) gives rows = -3, moving the
        // first visible row up by three, while a delta below 120 in size gives 0. The clamp keeps
        // the first row between 0 and count-kRows, so a 20-entry list stops at 6 and a short list
        // stays at 0.
        const int rows = -event.wheelDelta / 120 * kWheelRows;
        const auto scroll = [&](int& first, std::size_t count) {
            first = std::clamp(first + rows, 0, std::max(0, static_cast<int>(count) - kRows));
        };
        if (kFolderList.Contains(event.x, event.y))
            scroll(folderScroll_, listing_.folders.size());
        else if (kFileList.Contains(event.x, event.y))
            scroll(fileScroll_, listing_.files.size());
        Repaint();
        break;
    }
    case MoxEventKind::KeyDown:
    case MoxEventKind::Char:
        OnKey(event);
        break;
    default:
        break;
    }
}

void CMoxX11FileBrowser::OnPress(const MoxNativeEvent& event)
{
    // Computed before the hit test and used only when one of the lists holds the point. Example: y
    // 74 gives (74-48)/13 = 2, the third visible row, which is entry 7 when scrolled by 5.
    const int row = (event.y - kListTop) / kRowHeight;
    if (kFolderList.Contains(event.x, event.y)) {
        const auto index = static_cast<std::size_t>(folderScroll_ + row);
        if (index < listing_.folders.size())
            Enter(CMoxFolderListing::Join(folder_, listing_.folders[index]));
    } else if (kFileList.Contains(event.x, event.y)) {
        const auto index = static_cast<std::size_t>(fileScroll_ + row);
        if (index >= listing_.files.size())
            return;
        selected_ = static_cast<int>(index);
        // Copies the file's name into the name field, so later typing edits that name.
        name_ = listing_.files[index];
        status_.clear();
        Repaint();
        if (event.kind == MoxEventKind::ButtonDoubleClick)
            Accept();
    } else if (kTypeField.Contains(event.x, event.y) && request_.filters.size() >= 4) {
        // Cycling needs at least two pairs. With six entries (three types) the index runs 0, 1, 2,
        // 0, and Enter relists the folder with the new patterns.
        filterIndex_ = (filterIndex_ + 1) % static_cast<int>(request_.filters.size() / 2);
        Enter(folder_);
    } else if (kOkButton.Contains(event.x, event.y)) {
        pressed_ = &kOkButton;
        Repaint();
    } else if (kCancelButton.Contains(event.x, event.y)) {
        pressed_ = &kCancelButton;
        Repaint();
    }
}

void CMoxX11FileBrowser::OnKey(const MoxNativeEvent& event)
{
    // Char events add printable ASCII only and drop every other character. KeyDown handles only
    // Backspace, Return and Escape.
    if (event.kind == MoxEventKind::Char) {
        if (event.key >= 0x20 && event.key < 0x7F) {
            name_ += static_cast<char>(event.key);
            status_.clear();
            Repaint();
        }
        return;
    }
    switch (event.key) {
    case kMoxKeyBack:
        if (!name_.empty())
            name_.pop_back();
        Repaint();
        break;
    case kMoxKeyReturn:
        Accept();
        break;
    case kMoxKeyEscape:
        finish();
        break;
    default:
        break;
    }
}

// Draws at most kRows names starting at first. selected is an absolute index into names, with -1
// for none, and is highlighted only while its row is in view. Names are fitted to the list's width
// minus 4 pixels of inset on each side.
void CMoxX11FileBrowser::DrawList(CMoxOffscreenContext& context, const CMoxRect& list,
                                  const std::vector<std::string>& names, int first, int selected) const
{
    context.SetFillColor(0xFF1E1E24);
    context.FillRect(list);
    context.SetPenColor(0xFF707078);
    context.FrameRect(list.left - 1, list.top - 1, list.Width() + 1, list.Height() + 1);
    const int characters = (list.Width() - 8) / kGlyphWidth;
    for (int row = 0; row < kRows && first + row < static_cast<int>(names.size()); ++row) {
        const int top = list.top + row * kRowHeight;
        if (first + row == selected) {
            context.SetFillColor(0xFF4A6AA8);
            context.FillRect(list.left, top, list.Width(), kRowHeight);
        }
        DrawLabel(context, list.left + 4, top + (kRowHeight - kGlyphHeight) / 2,
                  fitted(names[static_cast<std::size_t>(first + row)], characters));
    }
}

// Draws the whole dialog from the current state each time.
void CMoxX11FileBrowser::Paint(CMoxOffscreenContext& context)
{
    context.SetFillColor(0xFF2A2A30);
    context.FillRect(0, 0, kWidth, kHeight);
    context.SetFillColor(0xFF3A3A44);
    context.FillRect(0, 0, kWidth, kCaptionHeight);
    context.SetPenColor(0xFF707078);
    context.FrameRect(0, 0, kWidth - 1, kHeight - 1);
    const std::string title = !request_.title.empty() ? request_.title : request_.save ? "Save" : "Open";
    DrawLabel(context, kPadding, (kCaptionHeight - kGlyphHeight) / 2 + 1, title);
    DrawLabel(context, 10, 33, fitted(folder_, (kWidth - 20) / kGlyphWidth));
    DrawList(context, kFolderList, listing_.folders, folderScroll_, -1);
    DrawList(context, kFileList, listing_.files, fileScroll_, selected_);
    const auto field = [&](const CMoxRect& place, const char* label, const std::string& text) {
        DrawLabel(context, 10, place.top + (place.Height() - kGlyphHeight) / 2, label);
        context.SetFillColor(0xFF1E1E24);
        context.FillRect(place);
        context.SetPenColor(0xFF707078);
        context.FrameRect(place.left, place.top, place.Width() - 1, place.Height() - 1);
        DrawLabel(context, place.left + 4, place.top + (place.Height() - kGlyphHeight) / 2,
                  fitted(text, (place.Width() - 8) / kGlyphWidth));
    };
    // The trailing '_' serves as the caret.
    field(kNameField, "Name", name_ + "_");
    // Descriptions name their patterns already ("Bank (*.fxb)").
    const auto type = static_cast<std::size_t>(filterIndex_) * 2;
    // Shows the description at filters[2k], or "All files" when that pair is missing.
    field(kTypeField, "Type", type < request_.filters.size() ? request_.filters[type] : "All files");
    // The status message shares the row of the buttons, to their left.
    DrawLabel(context, 10, kOkButton.top + (kOkButton.Height() - kGlyphHeight) / 2, status_);
    for (const CMoxRect* button : {&kOkButton, &kCancelButton}) {
        context.SetFillColor(button == pressed_ ? 0xFF303850 : 0xFF4A5060);
        context.FillRect(*button);
        context.SetPenColor(0xFF9098A8);
        context.FrameRect(button->left, button->top, button->Width() - 1, button->Height() - 1);
        const std::string_view label = button == &kOkButton ? "OK" : "Cancel";
        DrawLabel(context, button->left + (button->Width() - static_cast<int>(label.size()) * kGlyphWidth) / 2,
                  button->top + (button->Height() - kGlyphHeight) / 2, label);
    }
}
