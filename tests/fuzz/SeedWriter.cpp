// Writes the seed corpus of the fuzz targets from our own plug-in's output:
//     fuzz_seed_writer <corpus folder>
// Each target's folder gets files that its fuzzer reads (see the targets for the
// leading selector byte). The MIDI file seeds are examples/demo.mid, copied by
// scripts/fuzz.sh, and the small files written here.
#include "tests/fuzz/FuzzInstrument.h"
#include "plugin/instrument/Identity.h"
#include "plugin/records/StateFileHeader.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace sorrel::fuzz;
namespace fs = std::filesystem;

namespace {

// Every record chunk starts with a 16-byte header that compressed() copies unchanged. Byte 12 of
// that header holds the flags, and setting the value 2 there marks the rest of the chunk as a zlib
// stream.
constexpr std::size_t kRecordHeaderSize = 16;
constexpr std::size_t kFlagsByte = 12;
constexpr std::uint8_t kCompressedFlag = 2;

// Creates the target's subfolder first, so a fresh corpus folder can take paths such as
// set_chunk/program. The unnamed stream is flushed and closed at the end of the statement.
void write(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// Puts the selector byte in front of the bytes. The fuzz targets read data[0] to pick the kind
// (odd for a program, even for a bank) and take the rest as their input.
Bytes selected(std::uint8_t selector, const Bytes& bytes)
{
    Bytes out{selector};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// Copies into an owned Bytes the size bytes found at the pointer that getChunk sets. Passing true
// asks for the program chunk and false for the whole bank.
Bytes chunkOf(sorrel::vst2::Adapter& instrument, bool program)
{
    void* data = nullptr;
    const VstInt32 size = instrument.getChunk(&data, program);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

// The header with the compressed flag, then a zlib stream of the rest.
Bytes compressed(const Bytes& bank)
{
    // compressBound gives the largest size zlib may need, so compress2 has room for its output;
    // compress2 then lowers room to the size it wrote, and the resize keeps only that. Level 9 is
    // zlib's strongest compression. The bank must be at least 16 bytes long for the header copy.
    uLongf room = compressBound(static_cast<uLong>(bank.size()));
    Bytes packed(kRecordHeaderSize + room);
    std::copy_n(bank.begin(), kRecordHeaderSize, packed.begin());
    packed[kFlagsByte] |= kCompressedFlag;
    compress2(packed.data() + kRecordHeaderSize, &room, bank.data() + kRecordHeaderSize,
              static_cast<uLong>(bank.size() - kRecordHeaderSize), 9);
    packed.resize(kRecordHeaderSize + room);
    return packed;
}

// The program name goes into a zeroed 32-byte buffer, so it stays terminated when the name is
// shorter. The header then records whether the file is a program, the plug-in id, that name and
// the chunk size, and the chunk follows it.
Bytes stateFile(sorrel::vst2::Adapter& instrument, bool program, const Bytes& chunk)
{
    char name[32] = {};
    instrument.getProgramName(name);
    Bytes file = sorrel::StateFileHeader::build(program, sorrel::plugin::kPluginId, name,
                                              static_cast<std::uint32_t>(chunk.size()));
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty Bytes.
Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Steps of the MIDI event target: kind, three MIDI bytes, offset.
Bytes midiSteps(std::initializer_list<std::array<std::uint8_t, 5>> steps)
{
    // Each step is five bytes, so the target's input is the steps laid end to end with no
    // separator; two steps, for example, make 10 bytes.
    Bytes bytes;
    for (const auto& step : steps)
        bytes.insert(bytes.end(), step.begin(), step.end());
    return bytes;
}

// A small format-1 file: a tempo track, and a track with running status, a
// pitch bend, a controller and a SysEx message.
Bytes smallMidiFile()
{
    const Bytes tempoTrack = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x04,
                              0x02, 0x18, 0x08, 0x83, 0x60, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, 0x00,
                              0xFF, 0x2F, 0x00};
    const Bytes noteTrack = {0x00, 0xFF, 0x03, 0x04, 'l',  'e',  'a',  'd',  0x00, 0x90, 0x3C, 0x64,
                             0x60, 0x40, 0x64, 0x00, 0xE0, 0x00, 0x50, 0x30, 0xB0, 0x01, 0x40, 0x00,
                             0xF0, 0x03, 0x7E, 0x00, 0xF7, 0x81, 0x40, 0x80, 0x3C, 0x00, 0x00, 0x40,
                             0x00, 0x00, 0xFF, 0x2F, 0x00};
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    // Each track gets a chunk header of 'MTrk' followed by its length as four bytes, most
    // significant first; a 300-byte track, for example, gives 0, 0, 1, 44.
    for (const Bytes* track : {&tempoTrack, &noteTrack}) {
        const auto length = static_cast<std::uint32_t>(track->size());
        const Bytes header = {'M',
                              'T',
                              'r',
                              'k',
                              static_cast<std::uint8_t>(length >> 24),
                              static_cast<std::uint8_t>(length >> 16),
                              static_cast<std::uint8_t>(length >> 8),
                              static_cast<std::uint8_t>(length)};
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), track->begin(), track->end());
    }
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    // Without exactly one argument, the program prints the usage and exits with 2, writing
    // nothing.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    // Called before the instrument is made, as the fuzz targets do in LLVMFuzzerInitialize.
    keepDefaultFilesAway();
    auto instrument = makeInstrument();
    // The program, a parameter and a controller assignment are changed before any chunk is taken,
    // so every seed below carries these values.
    instrument->setProgram(3);
    instrument->setParameter(7, 0.25f);
    instrument->instrument().controllers().assign(7, 30);

    const Bytes program = chunkOf(*instrument, true);
    const Bytes bank = chunkOf(*instrument, false);
    // The compressed bank is used twice: as a set_chunk seed, and as the chunk of the .fxb state
    // file, whose header then gives the compressed size.
    const Bytes packedBank = compressed(bank);
    write(corpus / "set_chunk/program", selected(1, program));
    write(corpus / "set_chunk/bank-compressed", selected(0, packedBank));
    // A bank chunk cut to its first 4096 bytes; this assumes the bank is at least that long.
    write(corpus / "set_chunk/bank-short", selected(0, Bytes(bank.begin(), bank.begin() + 4096)));

    write(corpus / "state_file/program.fxp", selected(1, stateFile(*instrument, true, program)));
    write(corpus / "state_file/bank-compressed.fxb", selected(0, stateFile(*instrument, false, packedBank)));

    // The controller map is saved through the instrument to a temporary file, read back as the
    // seed, and then removed.
    const fs::path map = fs::temp_directory_path() / "sorrel-seed.cmap";
    instrument->instrument().stateFiles().saveControllerMap(map.c_str(), sorrel::plugin::Remember::No);
    write(corpus / "controller_map/learned.cmap", readFile(map));
    fs::remove(map);

    // Each brace group is one step: kind, status byte, two data bytes and an offset, as midiSteps
    // lays them out.
    write(corpus / "midi_events/notes",
          midiSteps({{0, 0x90, 60, 100, 0}, {0, 0x90, 64, 90, 8}, {0, 0xB0, 1, 64, 4}, {1, 0x02, 0x00, 0, 0},
                     {0, 0x80, 60, 0, 2}, {0, 0xE0, 0, 80, 0}, {0, 0xB0, 64, 127, 0}, {1, 0x01, 0x00, 0, 0},
                     {0, 0xB0, 64, 0, 0}, {0, 0xB0, 123, 0, 0}, {1, 0x04, 0x00, 0, 0}}));
    write(corpus / "midi_events/programs-and-controllers",
          midiSteps({{0, 0xC0, 5, 0, 0}, {0, 0x90, 48, 127, 0}, {0, 0xB0, 30, 100, 0}, {2, 0xF0, 1, 2, 0},
                     {0, 0xD0, 90, 0, 10}, {1, 0x02, 0x00, 0, 0}, {0, 0xB0, 121, 0, 0}, {0, 0xB0, 120, 0, 0},
                     {1, 0x00, 0x40, 0, 0}}));
    write(corpus / "midi_file/small.mid", smallMidiFile());
    return 0;
}
