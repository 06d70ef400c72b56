// The current program copied to and pasted from the toolkit clipboard, as the
// plug-in's program chunk under a format registered by the editor.
#pragma once

namespace sorrel::editor {

class Frame;

class ProgramClipboard {
public:
    explicit ProgramClipboard(Frame& frame) : frame_(frame) {}
    ProgramClipboard(const ProgramClipboard&) = delete;
    ProgramClipboard& operator=(const ProgramClipboard&) = delete;

    void registerFormat(const char* name);
    // Whether the clipboard holds something of the format to paste.
    bool canPaste();
    bool copyProgram();
    bool pasteProgram();

private:
    Frame& frame_;
    unsigned format_ = 0;
};

} // namespace sorrel::editor
