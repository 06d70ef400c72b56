// A read-only File over bytes in memory, for readers that take a file.
#pragma once

#include "system/File.h"

#include <cstddef>
#include <cstdint>

// Reads from a caller-owned buffer that must outlive it. It reports itself open from construction,
// open() fails and write() writes nothing.
class MemoryFile : public sorrel::system::File {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool open(const char*, int) override { return false; }
    bool close() override { return true; }
    std::size_t read(void* buffer, std::size_t bytes) override;
    std::size_t write(const void*, std::size_t) override { return 0; }
    bool seek(std::int64_t offset, int origin) override;
    bool tell(std::int64_t& position) override;
    bool isOpen() const override { return true; }

private:
    // This pointer is not owned, and nothing is copied from the buffer.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
