/*
 * Builds the byte pieces of Standard MIDI Files for the renderer tests and manages a temporary
 * folder for their files. quantity encodes MIDI variable-length numbers, which TrackBytes puts
 * before each event. midiFile wraps finished tracks in an 'MThd' header and one 'MTrk' chunk per
 * track. TempDir makes a fresh folder, writes and lists files in it, and removes it with all its
 * contents when destroyed.
 */
#include "tests/tools/render/RenderTestSupport.h"

#include "system/Utf8Path.h"
#include "tests/support/TempPath.h"

#include <algorithm>
#include <fstream>

namespace sorrel::render::test {

// The low 7 bits are taken first, and the groups are reversed at the end so the most significant
// comes first. 200 becomes 0x81 0x48, and 0 becomes the single byte 0x00.
Bytes quantity(std::uint32_t value)
{
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    for (value >>= 7; value != 0; value >>= 7) {
        // The continuation bit 0x80 is set on every group except the last (lowest) one.
        groups.push_back(static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

TrackBytes& TrackBytes::event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes)
{
    const Bytes time = quantity(delta);
    bytes_.insert(bytes_.end(), time.begin(), time.end());
    // Bytes are copied exactly as given, so running status or a missing status byte reaches the
    // file unchanged.
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

TrackBytes& TrackBytes::tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter)
{
    // The three tempo bytes are big-endian; anything above 24 bits is dropped.
    return event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                         static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                         static_cast<std::uint8_t>(microsecondsPerQuarter)});
}

TrackBytes& TrackBytes::end(std::uint32_t delta)
{
    return event(delta, {0xFF, 0x2F, 0x00});
}

void appendBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

Bytes midiFile(int format, std::uint16_t division, const std::vector<Bytes>& tracks)
{
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // Format, track count and division are written as 16-bit big-endian words; the count is taken
    // from tracks.
    for (const int word : {format, static_cast<int>(tracks.size()), static_cast<int>(division)}) {
        file.push_back(static_cast<std::uint8_t>(word >> 8));
        file.push_back(static_cast<std::uint8_t>(word));
    }
    for (const Bytes& track : tracks) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        // The chunk length is the track's own size, so a track can be cut afterwards to make a
        // length mismatch.
        appendBigEndian(file, static_cast<std::uint32_t>(track.size()));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

TempDir::TempDir()
{
    // A folder left by an earlier process of the same id is passed over.
    static int serial = 0;
    // The serial is static, so each TempDir in a process tries a new name. create_directory
    // returns false for an existing folder, which moves the loop on to the next serial.
    do {
        path_ = sorrel::test::uniqueTempPath("render-test-" + std::to_string(serial++));
    } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const
{
    const std::string path = file(name);
    std::ofstream(system::utf8Path(path), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, because directory order is unspecified and the tests compare with ElementsAre.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sorrel::render::test
