// A file on disk through the C runtime's streams, with UTF-8 paths on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace sorrel::system {

class File {
public:
    // Mode bits 0-1: 1 read, 2 write (created or truncated), 3 read and write;
    // bit 3 selects binary.
    enum Mode : int {
        kRead = 1,
        kWrite = 2,
        kReadWrite = 3,
        kBinary = 8,
        kBinaryRead = kBinary | kRead,   // 9
        kBinaryWrite = kBinary | kWrite, // 10
    };

    // Origins of Seek; any other value counts from the start.
    enum Origin : int {
        kFromCurrent = 0,
        kFromEnd = 1,
        kFromStart = 2,
    };

    File() = default;
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes an open stream first; false for an unknown mode or when the stream
    // cannot be opened.
    virtual bool open(const char* path, int mode);
    // False when nothing is open or closing fails (for example unflushed data).
    virtual bool close();
    // Bytes transferred; 0 without a stream.
    virtual std::size_t read(void* buffer, std::size_t bytes);
    virtual std::size_t write(const void* buffer, std::size_t bytes);
    virtual bool seek(std::int64_t offset, int origin);
    virtual bool tell(std::int64_t& position);
    virtual bool isOpen() const { return stream != nullptr; }

    // Size of a regular file; false for a directory or a missing file.
    static bool getFileSize(const char* path, std::int64_t& size);
    // Creates every missing folder of the path, parents first; true when the whole
    // path is a folder afterwards.
    static bool createDirectories(const char* path);

private:
    std::FILE* stream = nullptr;
};

} // namespace sorrel::system
