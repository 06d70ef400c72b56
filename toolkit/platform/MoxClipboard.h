// The clipboard with formats registered by name. The caller opens it around its
// calls; what is put on it stays after the window that put it there closes.
#pragma once

#include <cstddef>

class CMoxNativeWindow;

class CMoxClipboard {
public:
    CMoxClipboard() = default;
    virtual ~CMoxClipboard();
    CMoxClipboard(const CMoxClipboard&) = delete;
    CMoxClipboard& operator=(const CMoxClipboard&) = delete;

    // The same name gives the same number in the whole process; 0 for no name.
    static unsigned RegisterFormat(const char* name);

    bool Open(CMoxNativeWindow* window);
    bool Close();
    bool empty();
    bool IsFormatAvailable(unsigned format) const;
    // Copies the first bytes of the clipboard's data; false when it holds fewer.
    bool GetData(unsigned format, void* buffer, std::size_t bytes) const;
    bool SetData(unsigned format, const void* bytes, std::size_t size);

private:
    bool open_ = false;
};
