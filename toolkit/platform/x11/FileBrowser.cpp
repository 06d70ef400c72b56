/*
 * Draws and runs a file open or save dialog of its own as a modal overlay. It shows a caption, the
 * current folder, a folder list and a file list, a name field, a type field that cycles through
 * the request's filters, a status line, and OK and Cancel. The constructor picks the starting
 * folder and name, and run shows the overlay modally and returns answer_. onNativeEvent drives the
 * rest: presses navigate or select, keys edit the name, and accept checks the chosen path before
 * it fills answer_ and finishes. The folder of the last accepted file is kept process-wide for the
 * next dialog.
 */
#include "toolkit/platform/x11/FileBrowser.h"

#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/x11/MessageBox.h"
#include "toolkit/platform/x11/NativeWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace sorrel::toolkit::x11 {

namespace {

constexpr int kPadding = 12;
constexpr int kCaptionHeight = 25;
constexpr int kWheelRows = 3;

// The folder the last dialog of the process accepted a file in, for the next one.
struct LastFolder {
    std::mutex mutex;
    // Shared by every dialog of the process, hence its mutex.
    std::string folder;
};

LastFolder& lastFolder()
{
    static LastFolder last;
    return last;
}

std::string startFolder()
{
    {
        LastFolder& last = lastFolder();
        std::lock_guard lock(last.mutex);
        if (!last.folder.empty())
            return last.folder;
    }
    const char* home = std::getenv("HOME");
    // HOME counts only when it is an absolute path; otherwise the dialog starts at the root.
    return home != nullptr && *home == '/' ? home : "/";
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    // The error_code form makes a missing or unreadable path simply not a folder, instead of
    // throwing.
    return std::filesystem::is_directory(path, error);
}

// At most width characters; a longer text keeps its end after "...".
std::string fitted(const std::string& text, int width)
{
    const auto room = static_cast<std::size_t>(std::max(width, 4));
    // "abcdefghij" at width 6 keeps its last 3 characters, giving "...hij". Widths under 4 are
    // treated as 4, so the dots always fit.
    return text.size() <= room ? text : "..." + text.substr(text.size() - room + 3);
}

std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

FileBrowser::FileBrowser(Connection& connection, NativeWindow* owner,
                                       const FileDialogRequest& request)
    : Overlay(connection, owner != nullptr ? owner->getScale() : Scale(1)), owner_(owner), request_(request),
      filterIndex_(request.filterIndex)
{
    std::string folder = startFolder();
    // A name with a slash is joined onto the start folder, the folder becomes its parent and, when
    // saving, the name field gets its last part. Opening ignores the name itself, as it also does
    // a plain name without a slash.
    if (request.fileName.find('/') != std::string::npos) {
        const std::string proposed = FolderListing::join(folder, request.fileName);
        folder = std::filesystem::path(proposed).parent_path().string();
        name_ = request.save ? baseName(proposed) : "";
    } else if (request.save) {
        name_ = request.fileName;
    }
    // A start folder that is not a directory falls back to the root.
    enter(isFolder(folder) ? folder : "/");
}

FileDialogAnswer FileBrowser::run()
{
    // When the overlay cannot be shown, the answer is a failure. Otherwise it is what accept
    // filled in, or its initial state when the dialog closed some other way.
    if (!runModal(centredOver(owner_, kWidth, kHeight), false, true)) {
        answer_.result = FileDialogAnswer::Failed;
        answer_.error = "cannot show the file dialog";
    }
    return answer_;
}

std::string FileBrowser::patterns() const
{
    // filters holds pairs of description and patterns, so the patterns of filter 1 are at index 3.
    // An index beyond them gives the pattern "*".
    const auto index = static_cast<std::size_t>(filterIndex_) * 2 + 1;
    return index < request_.filters.size() ? request_.filters[index] : "*";
}

void FileBrowser::enter(const std::string& folder)
{
    folder_ = folder;
    listing_ = FolderListing::read(folder_, patterns(), request_.itemFilter);
    folderScroll_ = 0;
    fileScroll_ = 0;
    selected_ = -1;
    status_.clear();
    repaint();
}

void FileBrowser::accept()
{
    if (name_.empty())
        return;
    std::string path = FolderListing::join(folder_, name_);
    if (isFolder(path)) {
        name_.clear();
        enter(path);
        return;
    }
    // A saved file gets the type's extension when its name has none.
    const std::string all = patterns();
    const std::string first = all.substr(0, all.find(';'));
    // Only a first pattern of the form *.ext, with no further wildcard, gives an extension. With
    // "*.fxb;*.fxp", saving "bank" gives "bank.fxb", while "bank.old", or a pattern of "*", leaves
    // the name as typed.
    if (request_.save && baseName(path).find('.') == std::string::npos && first.size() > 2 &&
        first.compare(0, 2, "*.") == 0 && first.find_first_of("*?", 2) == std::string::npos)
        path += first.substr(1);
    const std::string parent = std::filesystem::path(path).parent_path().string();
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // Saving needs only an existing parent folder; opening also needs the file to exist as a
    // regular file.
    if (!isFolder(parent) || (!request_.save && !std::filesystem::is_regular_file(path, error))) {
        status_ = "No such file.";
        repaint();
        return;
    }
    if (request_.itemFilter != nullptr) {
        // The request's item filter judges the single name as it would a listing entry; if the
        // filter removes it, the name is refused.
        std::vector<DialogItem> items{{baseName(path), false, true, false}};
        request_.itemFilter->filterItems(parent, items);
        if (items.empty()) {
            status_ = refusedNameText(request_.save);
            repaint();
            return;
        }
    }
    if (request_.save && request_.overwritePrompt && exists) {
        MessageBox ask(connection_, owner_, baseName(path) + " already exists. Replace it?",
                              request_.title, toolkit::Platform::kYesNo, toolkit::Platform::kWarning);
        // No is the default answer, and anything but Yes leaves the dialog open without a result.
        if (ask.run(toolkit::Platform::kAnswerNo) != toolkit::Platform::kAnswerYes)
            return;
    }
    {
        LastFolder& last = lastFolder();
        std::lock_guard lock(last.mutex);
        last.folder = parent;
    }
    answer_.result = FileDialogAnswer::Chosen;
    answer_.path = path;
    answer_.filterIndex = filterIndex_;
    finish();
}

void FileBrowser::onNativeEvent(const NativeEvent& event)
{
    switch (event.kind) {
    case EventKind::Expose:
        repaint();
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonDoubleClick:
        if (event.button == MouseButton::Left)
            onPress(event);
        break;
    case EventKind::ButtonUp:
        // OK and Cancel act on release, and only when the release is inside the button that was
        // pressed, so dragging off a button abandons the press.
        if (pressed_ != nullptr && pressed_->contains(event.x, event.y)) {
            if (pressed_ == &kOkButton)
                accept();
            else
                finish();
        }
        pressed_ = nullptr;
        repaint();
        break;
    case EventKind::Wheel: {
        // One notch is 120: a delta of -120 gives +3 rows, scrolling down, and a delta of -60
        // rounds to zero rows.
        const int rows = -event.wheelDelta / 120 * kWheelRows;
        const auto scroll = [&](int& first, std::size_t count) {
            // The first visible row stays between 0 and the count less kRows, and stays at 0 when
            // the list fits.
            first = std::clamp(first + rows, 0, std::max(0, static_cast<int>(count) - kRows));
        };
        if (kFolderList.contains(event.x, event.y))
            scroll(folderScroll_, listing_.folders.size());
        else if (kFileList.contains(event.x, event.y))
            scroll(fileScroll_, listing_.files.size());
        repaint();
        break;
    }
    case EventKind::KeyDown:
    case EventKind::Char:
        onKey(event);
        break;
    default:
        break;
    }
}

void FileBrowser::onPress(const NativeEvent& event)
{
    // The row is measured from the lists' top; the hit tests below decide which list, if any, it
    // belongs to.
    const int row = (event.y - kListTop) / kRowHeight;
    if (kFolderList.contains(event.x, event.y)) {
        const auto index = static_cast<std::size_t>(folderScroll_ + row);
        if (index < listing_.folders.size())
            enter(FolderListing::join(folder_, listing_.folders[index]));
    } else if (kFileList.contains(event.x, event.y)) {
        const auto index = static_cast<std::size_t>(fileScroll_ + row);
        if (index >= listing_.files.size())
            return;
        selected_ = static_cast<int>(index);
        name_ = listing_.files[index];
        status_.clear();
        repaint();
        // A double click selects the file and accepts it in one go.
        if (event.kind == EventKind::ButtonDoubleClick)
            accept();
    } else if (kTypeField.contains(event.x, event.y) && request_.filters.size() >= 4) {
        // With at least two pairs, each press moves to the next filter and wraps: with three
        // pairs, 0, 1, 2, 0.
        filterIndex_ = (filterIndex_ + 1) % static_cast<int>(request_.filters.size() / 2);
        enter(folder_);
    } else if (kOkButton.contains(event.x, event.y)) {
        pressed_ = &kOkButton;
        repaint();
    } else if (kCancelButton.contains(event.x, event.y)) {
        pressed_ = &kCancelButton;
        repaint();
    }
}

void FileBrowser::onKey(const NativeEvent& event)
{
    if (event.kind == EventKind::Char) {
        // Only printable ASCII is typed into the name; other characters are dropped.
        if (event.key >= 0x20 && event.key < 0x7F) {
            name_ += static_cast<char>(event.key);
            status_.clear();
            repaint();
        }
        return;
    }
    switch (event.key) {
    case kKeyBack:
        // Backspace removes one byte from the end of the name.
        if (!name_.empty())
            name_.pop_back();
        repaint();
        break;
    case kKeyReturn:
        accept();
        break;
    case kKeyEscape:
        finish();
        break;
    default:
        break;
    }
}

void FileBrowser::drawList(OffscreenContext& context, const Rect& list,
                                  const std::vector<std::string>& names, int first, int selected) const
{
    context.setFillColor(0xFF1E1E24);
    context.fillRect(list);
    context.setPenColor(0xFF707078);
    context.frameRect(list.left - 1, list.top - 1, list.width() + 1, list.height() + 1);
    const int characters = (list.width() - 8) / kGlyphWidth;
    for (int row = 0; row < kRows && first + row < static_cast<int>(names.size()); ++row) {
        const int top = list.top + row * kRowHeight;
        if (first + row == selected) {
            context.setFillColor(0xFF4A6AA8);
            context.fillRect(list.left, top, list.width(), kRowHeight);
        }
        drawLabel(context, list.left + 4, top + (kRowHeight - kGlyphHeight) / 2,
                  fitted(names[static_cast<std::size_t>(first + row)], characters));
    }
}

void FileBrowser::paint(OffscreenContext& context)
{
    context.setFillColor(0xFF2A2A30);
    context.fillRect(0, 0, kWidth, kHeight);
    context.setFillColor(0xFF3A3A44);
    context.fillRect(0, 0, kWidth, kCaptionHeight);
    context.setPenColor(0xFF707078);
    context.frameRect(0, 0, kWidth - 1, kHeight - 1);
    const std::string title = !request_.title.empty() ? request_.title : request_.save ? "Save" : "Open";
    drawLabel(context, kPadding, (kCaptionHeight - kGlyphHeight) / 2 + 1, title);
    drawLabel(context, 10, 33, fitted(folder_, (kWidth - 20) / kGlyphWidth));
    drawList(context, kFolderList, listing_.folders, folderScroll_, -1);
    drawList(context, kFileList, listing_.files, fileScroll_, selected_);
    const auto field = [&](const Rect& place, const char* label, const std::string& text) {
        drawLabel(context, 10, place.top + (place.height() - kGlyphHeight) / 2, label);
        context.setFillColor(0xFF1E1E24);
        context.fillRect(place);
        context.setPenColor(0xFF707078);
        context.frameRect(place.left, place.top, place.width() - 1, place.height() - 1);
        drawLabel(context, place.left + 4, place.top + (place.height() - kGlyphHeight) / 2,
                  fitted(text, (place.width() - 8) / kGlyphWidth));
    };
    // The underscore marks the end of the name as a text cursor.
    field(kNameField, "Name", name_ + "_");
    // Descriptions name their patterns already ("Bank (*.fxb)").
    const auto type = static_cast<std::size_t>(filterIndex_) * 2;
    // The type field shows the description of the current pair, or "All files" when there are no
    // filters.
    field(kTypeField, "Type", type < request_.filters.size() ? request_.filters[type] : "All files");
    drawLabel(context, 10, kOkButton.top + (kOkButton.height() - kGlyphHeight) / 2, status_);
    for (const Rect* button : {&kOkButton, &kCancelButton}) {
        context.setFillColor(button == pressed_ ? 0xFF303850 : 0xFF4A5060);
        context.fillRect(*button);
        context.setPenColor(0xFF9098A8);
        context.frameRect(button->left, button->top, button->width() - 1, button->height() - 1);
        const std::string_view label = button == &kOkButton ? "OK" : "Cancel";
        drawLabel(context, button->left + (button->width() - static_cast<int>(label.size()) * kGlyphWidth) / 2,
                  button->top + (button->height() - kGlyphHeight) / 2, label);
    }
}

} // namespace sorrel::toolkit::x11
