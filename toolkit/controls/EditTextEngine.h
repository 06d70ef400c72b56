// A one-line text editor drawn from a font strip: text buffer, cursor, selection
// [start, end), drag anchor, allowed characters, maximum length and a blinking
// caret. Keys in the toolkit's codes: 8 Backspace, 127 Delete, 28 left, 29 right,
// 30 start, 31 end (Shift extends the selection), 13 Enter and 27 Escape go to
// the listener.
#pragma once

#include "toolkit/core/Modifiers.h"
#include "toolkit/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorrel::toolkit {

class Bitmap;
class DrawContext;
class EditTextEngineListener;

class EditTextEngine {
public:
    static constexpr std::size_t kInitialCapacity = 1024;
    static constexpr std::uint32_t kSelectionColour = 0xFF3F3F7Fu;
    enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };

    explicit EditTextEngine(EditTextEngineListener* listener = nullptr);
    virtual ~EditTextEngine() = default;
    EditTextEngine(const EditTextEngine&) = delete;
    EditTextEngine& operator=(const EditTextEngine&) = delete;

    // Replaces the selection (or inserts at the cursor); false for a refused
    // character, at the maximum length, or when the buffer cannot grow.
    virtual bool insertChar(std::uint32_t character);

    bool setText(const char* text);
    const char* getText() const { return buffer_.data(); }
    int getLength() const { return length_; }
    std::size_t getCapacity() const { return buffer_.size(); }
    int getCursor() const { return cursor_; }
    int getSelectionStart() const { return selectionStart_; }
    int getSelectionEnd() const { return selectionEnd_; }
    bool hasSelection() const { return selectionEnd_ > selectionStart_; }
    void selectAll();

    // Only these characters may be inserted (null: any from 32 up).
    void setAllowedChars(const char* characters);
    // 0: no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    // Glyph c of the strip at y = c x glyphHeight; widths, when given, holds one
    // width per character (128) in place of glyphWidth.
    void setFont(const Bitmap* font, int glyphWidth, int glyphHeight, const std::int32_t* widths);
    // Selected glyphs from this strip of the same glyph sizes, whose cells replace
    // the selection colour (an inverted font); null: the font over the colour.
    void setSelectionFont(const Bitmap* font) { selectionFont_ = font; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    void setColours(std::uint32_t selection, std::uint32_t caret);

    // True when the key was one of the engine's.
    bool keyDown(std::uint32_t code, Modifiers modifiers);
    // x in pixels from the left of the area the engine draws in.
    void click(int x);
    void drag(int x);
    void endDrag() { anchor_ = -1; }
    int positionAt(int x) const;

    // One tick of the caret's blinking.
    void tick();
    bool isCaretShown() const { return caretShown_; }
    void draw(DrawContext& context, const Rect& area);
    // Sets the width that alignment centres or right-aligns the text in.
    void setAreaWidth(int width) { areaWidth_ = width; }

private:
    int glyphWidth(unsigned char character) const;
    int textWidth(int characters) const;
    int textLeft() const;
    void deleteRange(int start, int end);
    void moveCursor(int position, bool extend);
    void textChanged();
    void redraw();
    void restartBlink();

    EditTextEngineListener* listener_;
    std::vector<char> buffer_;
    int length_ = 0;
    int cursor_ = 0;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int anchor_ = -1;
    bool restricted_ = false;
    std::string allowed_;
    int maxLength_ = 0;
    const Bitmap* font_ = nullptr;
    const Bitmap* selectionFont_ = nullptr;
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

} // namespace sorrel::toolkit
