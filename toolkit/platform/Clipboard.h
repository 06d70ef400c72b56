// The clipboard with formats registered by name. The caller opens it around its
// calls; what is put on it stays after the window that put it there closes.
#pragma once

#include <cstddef>

namespace sorrel::toolkit {

class NativeWindow;

class Clipboard {
public:
    Clipboard() = default;
    virtual ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // The same name gives the same number in the whole process; 0 for no name.
    static unsigned registerFormat(const char* name);

    bool open(NativeWindow* window);
    bool close();
    bool empty();
    bool isFormatAvailable(unsigned format) const;
    // Copies the first bytes of the clipboard's data; false when it holds fewer.
    bool getData(unsigned format, void* buffer, std::size_t bytes) const;
    bool setData(unsigned format, const void* bytes, std::size_t size);

private:
    bool open_ = false;
};

} // namespace sorrel::toolkit
