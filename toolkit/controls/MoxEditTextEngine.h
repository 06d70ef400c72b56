// A one-line text editor drawn from a font strip: text buffer, cursor, selection
// [start, end), drag anchor, allowed characters, maximum length and a blinking
// caret. Keys in the toolkit's codes: 8 Backspace, 127 Delete, 28 left, 29 right,
// 30 start, 31 end (Shift extends the selection), 13 Enter and 27 Escape go to
// the listener.
#pragma once

#include "toolkit/core/MoxModifiers.h"
#include "toolkit/graphics/MoxRect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMoxBmp;
class CMoxDrawContext;
class CMoxEditTextEngineListener;

class CMoxEditTextEngine {
public:
    static constexpr std::size_t kInitialCapacity = 1024;
    static constexpr std::uint32_t kSelectionColour = 0xFF3F3F7Fu;
    enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };

    explicit CMoxEditTextEngine(CMoxEditTextEngineListener* listener = nullptr);
    virtual ~CMoxEditTextEngine() = default;
    CMoxEditTextEngine(const CMoxEditTextEngine&) = delete;
    CMoxEditTextEngine& operator=(const CMoxEditTextEngine&) = delete;

    // Replaces the selection (or inserts at the cursor); false for a refused
    // character, at the maximum length, or when the buffer cannot grow.
    virtual bool InsertChar(std::uint32_t character);

    bool SetText(const char* text);
    const char* GetText() const { return buffer_.data(); }
    int GetLength() const { return length_; }
    std::size_t GetCapacity() const { return buffer_.size(); }
    int GetCursor() const { return cursor_; }
    int GetSelectionStart() const { return selectionStart_; }
    int GetSelectionEnd() const { return selectionEnd_; }
    bool HasSelection() const { return selectionEnd_ > selectionStart_; }
    void SelectAll();

    // Only these characters may be inserted (null: any from 32 up).
    void SetAllowedChars(const char* characters);
    // 0: no limit.
    void SetMaxLength(int length) { maxLength_ = length; }
    // Glyph c of the strip at y = c x glyphHeight; widths, when given, holds one
    // width per character (128) in place of glyphWidth.
    void SetFont(const CMoxBmp* font, int glyphWidth, int glyphHeight, const std::int32_t* widths);
    void SetAlignment(int alignment) { alignment_ = alignment; }
    void SetColours(std::uint32_t selection, std::uint32_t caret);

    // True when the key was one of the engine's.
    bool keyDown(std::uint32_t code, MoxModifiers modifiers);
    // x in pixels from the left of the area the engine draws in.
    void Click(int x);
    void Drag(int x);
    void EndDrag() { anchor_ = -1; }
    int PositionAt(int x) const;

    // One tick of the caret's blinking.
    void tick();
    bool IsCaretShown() const { return caretShown_; }
    void Draw(CMoxDrawContext& context, const CMoxRect& area);
    // Sets the width that alignment centres or right-aligns the text in.
    void SetAreaWidth(int width) { areaWidth_ = width; }

private:
    int GlyphWidth(unsigned char character) const;
    int TextWidth(int characters) const;
    int TextLeft() const;
    void DeleteRange(int start, int end);
    void MoveCursor(int position, bool extend);
    void TextChanged();
    void Redraw();
    void RestartBlink();

    CMoxEditTextEngineListener* listener_;
    std::vector<char> buffer_;
    int length_ = 0;
    int cursor_ = 0;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int anchor_ = -1;
    bool restricted_ = false;
    std::string allowed_;
    int maxLength_ = 0;
    const CMoxBmp* font_ = nullptr;
    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    const std::int32_t* widths_ = nullptr;
    int alignment_ = kLeft;
    int areaWidth_ = 0;
    std::uint32_t selectionColour_ = kSelectionColour;
    std::uint32_t caretColour_ = 0xFFFFFFFFu;
    int blink_ = 0;
    bool caretShown_ = false;
};
