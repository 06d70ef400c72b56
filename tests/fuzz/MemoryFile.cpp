/*
 * Reads and positions over a borrowed byte range, keeping position_ between 0 and size_.
 */
#include "tests/fuzz/MemoryFile.h"

#include <algorithm>
#include <cstring>

std::size_t MemoryFile::read(void* buffer, std::size_t bytes)
{
    // Reads only what remains. With size 10 and position 8, a request for 5 returns 2, and at the
    // end it returns 0.
    const std::size_t count = std::min(bytes, size_ - position_);
    if (count > 0)
        std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    return count;
}

bool MemoryFile::seek(std::int64_t offset, int origin)
{
    // Any origin other than kFromCurrent or kFromEnd is measured from the start.
    const auto base = static_cast<std::int64_t>(origin == kFromCurrent ? position_ : origin == kFromEnd ? size_ : 0);
    const std::int64_t target = base + offset;
    // A target before the start or past the end is refused and the position is kept. Seeking
    // exactly to size_ is allowed.
    if (target < 0 || target > static_cast<std::int64_t>(size_))
        return false;
    position_ = static_cast<std::size_t>(target);
    return true;
}

bool MemoryFile::tell(std::int64_t& position)
{
    position = static_cast<std::int64_t>(position_);
    return true;
}
