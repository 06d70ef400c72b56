/*
 * Reads VST program and bank files and hands them to an opened plug-in. parse walks the bytes with
 * a ByteReader: a common record head names one of four record kinds, and the matching branch
 * stores either an opaque chunk or lists of parameter values in the StateFile's fields. read wraps
 * parse with the file's bytes and puts the file kind and path in front of any error. applyTo runs
 * later: it checks the plug-in ID, then either applyChunk compares the plug-in's own chunk before
 * and after effSetChunk, or applyValues selects each program in turn and sets its name and values.
 */
#include "tools/render/StateFile.h"

#include "tools/render/ByteReader.h"
#include "tools/render/FileBytes.h"
#include "tools/render/FourCharCode.h"
#include "tools/render/RenderError.h"

#include <algorithm>
#include <bit>

namespace sorrel::render {

namespace {

// Every record starts with this magic; the second magic after it, one of the four below, selects
// the kind of record.
constexpr VstInt32 kChunkMagic = fourCharCode("CcnK");
constexpr VstInt32 kProgramChunkMagic = fourCharCode("FPCh");
constexpr VstInt32 kBankChunkMagic = fourCharCode("FBCh");
constexpr VstInt32 kProgramValuesMagic = fourCharCode("FxCk");
constexpr VstInt32 kBankValuesMagic = fourCharCode("FxBk");

// Program names fill a fixed 28-byte field; banks leave 124 reserved bytes after the
// current-program word.
constexpr std::size_t kProgramNameBytes = 28;
constexpr std::size_t kBankReservedBytes = 124;
// Bank files of version 2 and later store the current program.
constexpr std::uint32_t kFirstVersionWithCurrentProgram = 2;
// Hosts hand program names in buffers at least this large.
constexpr std::size_t kNameBufferBytes = 64;

// Only the head fields parse needs; byteSize and the plug-in's own version are read and dropped.
struct Header {
    VstInt32 fxMagic;
    std::uint32_t version;
    VstInt32 pluginId;
};

// Consumes the six 32-bit words every record starts with: magic, byteSize, fxMagic, version,
// plug-in ID and plug-in version. Callers rely on the reader being left just past these 24 bytes.
Header readHeader(ByteReader& reader)
{
    if (static_cast<VstInt32>(reader.u32()) != kChunkMagic) {
        throw RenderError("not a VST program or bank file (it does not start with 'CcnK')");
    }
    reader.u32(); // byteSize: writers disagree on it, and every length that matters is stored again
    Header header{};
    header.fxMagic = static_cast<VstInt32>(reader.u32());
    header.version = reader.u32();
    header.pluginId = static_cast<VstInt32>(reader.u32());
    reader.u32(); // the plug-in's version when it wrote the file
    return header;
}

// Takes the whole 28-byte field even for a shorter name, so the reader stays aligned. The name
// stops at the first zero byte, or uses all 28 bytes when there is none.
std::string readName(ByteReader& reader)
{
    const auto bytes = reader.take(kProgramNameBytes);
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

// A 32-bit length, then that many bytes, copied out so the result outlives the input span. The
// length is checked against what remains before take, so an oversized length gives a message
// naming both counts.
std::vector<std::uint8_t> readChunk(ByteReader& reader)
{
    const std::uint32_t size = reader.u32();
    if (size > reader.remaining()) {
        throw RenderError("truncated: the chunk announces " + std::to_string(size) + " bytes but " +
                          std::to_string(reader.remaining()) + " follow");
    }
    const auto chunk = reader.take(size);
    return {chunk.begin(), chunk.end()};
}

// The values of one 'FxCk' record after its common header.
ProgramValues readValues(ByteReader& reader, const std::string& where)
{
    // After the head: a parameter count, the 28-byte name, then count 32-bit values.
    const std::uint32_t count = reader.u32();
    ProgramValues program;
    program.name = readName(reader);
    // Each value takes 4 bytes, and dividing what remains avoids a multiplication that could
    // overflow. For example, count 10 with 36 bytes left fails, since 36 / 4 = 9.
    if (count > reader.remaining() / 4) {
        throw RenderError("truncated: " + where + " announces " + std::to_string(count) + " parameters but the file ends at byte " +
                          std::to_string(reader.fileOffset() + reader.remaining()));
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        // The word's bits are reinterpreted as a float, not converted from an integer.
        const float value = std::bit_cast<float>(reader.u32());
        // The negated range test also refuses NaN, which fails every comparison.
        if (!(value >= 0.0f && value <= 1.0f)) {
            throw RenderError(where + " sets parameter " + std::to_string(index) + " to " + std::to_string(value) +
                              ", outside 0 to 1");
        }
        program.values.push_back(value);
    }
    return program;
}

// isBank is what the file turned out to be and bank is what the caller asked for; on a mismatch
// the message names the option that fits the file.
void requireKind(bool isBank, bool bank)
{
    if (isBank != bank) {
        throw RenderError(isBank ? "this is a bank file (.fxb), not a program file: give it with --bank"
                                 : "this is a program file (.fxp), not a bank file: give it with --fxp");
    }
}

} // namespace

// kind_ is set only once the record type is known. currentProgram_ stays 0 for program files and
// for banks older than version 2.
StateFile StateFile::parse(std::span<const std::uint8_t> bytes, bool bank)
{
    ByteReader reader(bytes);
    StateFile file;
    try {
        // Kept for every kind, so applyTo can compare it with the plug-in's ID.
        const Header header = readHeader(reader);
        file.pluginId_ = header.pluginId;
        if (header.fxMagic == kProgramChunkMagic || header.fxMagic == kProgramValuesMagic) {
            requireKind(false, bank);
            if (header.fxMagic == kProgramChunkMagic) {
                file.kind_ = StateKind::ProgramChunk;
                // A program chunk record still carries a parameter count and a name before the
                // chunk; both are skipped.
                reader.u32(); // numParams, unused with a chunk
                readName(reader);
                file.chunk_ = readChunk(reader);
            } else {
                file.kind_ = StateKind::ProgramParameters;
                file.programs_.push_back(readValues(reader, "the program"));
            }
        } else if (header.fxMagic == kBankChunkMagic || header.fxMagic == kBankValuesMagic) {
            requireKind(true, bank);
            // Both words are read for every bank so the reader reaches the reserved block; the
            // current program is kept only from version 2 on.
            const std::uint32_t programCount = reader.u32();
            const std::uint32_t current = reader.u32();
            if (header.version >= kFirstVersionWithCurrentProgram) {
                file.currentProgram_ = static_cast<int>(current);
            }
            // A file shorter than the reserved block throws Truncated, which the handler below
            // reports.
            reader.take(kBankReservedBytes);
            if (header.fxMagic == kBankChunkMagic) {
                file.kind_ = StateKind::BankChunk;
                file.chunk_ = readChunk(reader);
            } else {
                file.kind_ = StateKind::BankParameters;
                // Each program in a parameter bank is a full 'FxCk' record with its own head. Its
                // plug-in ID is read but not compared with the bank's.
                for (std::uint32_t index = 0; index < programCount; ++index) {
                    const std::string where = "program " + std::to_string(index) + " of the bank";
                    const Header program = readHeader(reader);
                    if (program.fxMagic != kProgramValuesMagic) {
                        throw RenderError(where + " is a " + fourCharText(program.fxMagic) + " record, not 'FxCk'");
                    }
                    file.programs_.push_back(readValues(reader, where));
                }
                // An index outside the programs read falls back to 0. For example, current 5 in a
                // bank of 3 programs becomes 0.
                if (file.currentProgram_ < 0 || file.currentProgram_ >= static_cast<int>(programCount)) {
                    file.currentProgram_ = 0;
                }
            }
        } else {
            throw RenderError("unknown kind of VST file " + fourCharText(header.fxMagic) +
                              " ('FPCh', 'FxCk', 'FBCh' and 'FxBk' are known)");
        }
    } catch (const ByteReader::Truncated& cut) {
        // Lengths read from the file are checked before they are taken, so a Truncated here comes
        // from a fixed-size field: a head word, a name or the reserved block.
        throw RenderError("truncated: the file ends at byte " + std::to_string(cut.offset) + ", inside a header");
    }
    return file;
}

// parse's message gets the file kind and path in front, e.g. "bank file 'x.fxb': truncated: ...".
StateFile StateFile::read(const std::string& path, bool bank)
{
    const char* what = bank ? "bank file" : "program file";
    const std::vector<std::uint8_t> bytes = readFileBytes(path, what);
    try {
        return parse(bytes, bank);
    } catch (const RenderError& error) {
        throw RenderError(std::string(what) + " '" + path + "': " + error.what());
    }
}

void StateFile::applyTo(host::VstPlugin& plugin, std::ostream& warnings) const
{
    const VstInt32 expected = plugin.effect().uniqueID;
    // Whether the file holds a chunk decides both how an ID mismatch is treated and which apply
    // method runs.
    const bool chunk = kind_ == StateKind::ProgramChunk || kind_ == StateKind::BankChunk;
    if (pluginId_ != expected) {
        const std::string mismatch =
            "the file is for plug-in ID " + fourCharText(pluginId_) + ", this plug-in is " + fourCharText(expected);
        if (!chunk) {
            throw RenderError(mismatch);
        }
        warnings << "warning: " << mismatch << "; handing the chunk over anyway\n";
    }
    if (chunk) {
        applyChunk(plugin);
    } else {
        applyValues(plugin);
    }
}

// Asks the plug-in for its current chunk through effGetChunk and copies the bytes out of the
// plug-in's memory. A size of zero or less, or a null pointer, gives an empty vector.
std::vector<std::uint8_t> StateFile::currentChunk(host::VstPlugin& plugin, VstInt32 index)
{
    void* data = nullptr;
    const VstIntPtr size = plugin.dispatch(effGetChunk, index, 0, &data);
    if (size <= 0 || data == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + size};
}

void StateFile::applyChunk(host::VstPlugin& plugin) const
{
    if ((plugin.effect().flags & effFlagsProgramChunks) == 0) {
        throw RenderError("the plug-in does not take chunks (no program-chunks flag), so it cannot load this file");
    }
    // effSetChunk and effGetChunk take 0 for a bank and 1 for a single program.
    const VstInt32 index = isBank() ? 0 : 1;
    // Captured before the set, so that a plug-in answering 0 can be judged by whether its chunk
    // changed.
    const std::vector<std::uint8_t> before = currentChunk(plugin, index);
    // The plug-in takes the data as non-const; it gets a copy, with a zero byte
    // after the end for plug-ins (amsynth among them) that read text chunks up to
    // a terminator.
    std::vector<std::uint8_t> data = chunk_;
    data.push_back(0);
    // The size passed excludes the added zero byte. Any nonzero answer is taken as success without
    // further checks.
    if (plugin.dispatch(effSetChunk, index, static_cast<VstIntPtr>(chunk_.size()), data.data()) != 0) {
        return;
    }
    // Some plug-ins (amsynth among them) answer 0 even when they take the
    // chunk; their own chunk shows whether they did.
    const std::vector<std::uint8_t> after = currentChunk(plugin, index);
    // Refused only when nothing changed and the result differs from the file's chunk. A plug-in
    // that already held exactly this chunk passes even though it stayed the same.
    if (after == before && after != chunk_) {
        throw RenderError(std::string("the plug-in refused the ") + (isBank() ? "bank" : "program") + " chunk");
    }
}

void StateFile::applyValues(host::VstPlugin& plugin) const
{
    const AEffect& effect = plugin.effect();
    // The plug-in's program count is taken as at least 1, so a program file fits a plug-in that
    // reports no programs. A bank may hold fewer programs than the plug-in, but not more.
    if (static_cast<std::size_t>(std::max(effect.numPrograms, 1)) < programs_.size()) {
        throw RenderError("the bank holds " + std::to_string(programs_.size()) + " programs, the plug-in has " +
                          std::to_string(effect.numPrograms));
    }
    for (std::size_t index = 0; index < programs_.size(); ++index) {
        const ProgramValues& program = programs_[index];
        // Fewer values than the plug-in has parameters are allowed; the parameters beyond them
        // keep their current values.
        if (program.values.size() > static_cast<std::size_t>(effect.numParams)) {
            throw RenderError("the file sets " + std::to_string(program.values.size()) + " parameters, the plug-in has " +
                              std::to_string(effect.numParams));
        }
        // A program file goes to whatever program is current. A bank first selects program
        // `index`, so the name and values land in it.
        if (isBank()) {
            plugin.dispatch(effSetProgram, 0, static_cast<VstIntPtr>(index));
        }
        // The buffer is zero-filled and readName gave at most 28 bytes, so the name always fits
        // and stays terminated.
        std::vector<char> name(kNameBufferBytes, '\0');
        std::copy(program.name.begin(), program.name.end(), name.begin());
        plugin.dispatch(effSetProgramName, 0, 0, name.data());
        for (std::size_t parameter = 0; parameter < program.values.size(); ++parameter) {
            plugin.setParameter(static_cast<VstInt32>(parameter), program.values[parameter]);
        }
    }
    // The bank's current program is selected last, so the plug-in ends on it rather than on the
    // last program written.
    if (isBank()) {
        plugin.dispatch(effSetProgram, 0, currentProgram_);
    }
}

} // namespace sorrel::render
