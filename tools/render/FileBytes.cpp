/*
 * Reads a whole file into memory, turning each failure into a RenderError that names what the file
 * is for, its path and the cause.
 */
#include "tools/render/FileBytes.h"

#include "system/Utf8Path.h"
#include "tools/render/RenderError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sorrel::render {

std::vector<std::uint8_t> readFileBytes(const std::string& path, const std::string& what)
{
    const std::filesystem::path file = system::utf8Path(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error) {
        throw RenderError("cannot read " + what + " '" + path + "': " + error.message());
    }
    // Checked before opening so that a directory gets a plain message of its own.
    if (std::filesystem::is_directory(status)) {
        throw RenderError("cannot read " + what + " '" + path + "': it is a directory");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw RenderError("cannot read " + what + " '" + path + "': " + std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end of the file is normal here; only bad() marks a real read error.
    if (in.bad()) {
        throw RenderError("cannot read " + what + " '" + path + "': read error");
    }
    return bytes;
}

} // namespace sorrel::render
