// sorrel-bank: writes a bank file (.fxb) from its readable source through the plug-in's
// own code, so the file is exactly what the plug-in saves.
#include "tools/bank/BankBuilder.h"
#include "tools/bank/BankError.h"
#include "tools/bank/BankSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Printed to stdout for -h or --help, and to stderr after a usage error.
constexpr const char* kUsage =
    "usage: sorrel-bank SOURCE.txt -o BANK.fxb\n"
    "\n"
    "Builds the 32 programs listed in SOURCE.txt inside Sorrel and saves them as a bank file.\n"
    "Each program is a line '[A1] Name' (slots A1 to D8, names of at most 16 characters)\n"
    "followed by lines 'Parameter Name = display text' for what differs from \"Init Program\",\n"
    "and optionally 'Chord Memory = 0 4 7' (semitones above the lowest note). '#' starts a\n"
    "comment.\n";

// Opened in binary mode, so bytes such as '\r' arrive unchanged; the parser trims them later.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw sorrel::bank::BankError("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string output;
    // The -o value is taken only once and only when an argument follows it. The first argument not
    // starting with '-' is the input. A second input, a second -o, a trailing -o or any other
    // option is a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if ((argument == "-o" || argument == "--output") && i + 1 < argc && output.empty())
            output = argv[++i];
        else if (!argument.starts_with('-') && input.empty())
            input = argument;
        else {
            std::cerr << "sorrel-bank: unexpected argument '" << argument << "'\n" << kUsage;
            return 2;
        }
    }
    // Exit codes: 2 for usage errors, 1 for any BankError, 0 on success.
    if (input.empty() || output.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // The source is parsed before the plug-in instance is made, so errors in the text are
        // reported without starting the plug-in.
        const auto programs = sorrel::bank::BankSource::parse(readFile(input), input);
        sorrel::bank::BankBuilder builder(input);
        builder.build(programs);
        // Written beside the target first, so a failure leaves an earlier bank whole.
        const std::string partial = output + ".partial";
        builder.save(partial);
        // If the rename fails, the partial file is removed and an existing bank at the target is
        // left as it was.
        if (std::rename(partial.c_str(), output.c_str()) != 0) {
            std::remove(partial.c_str());
            throw sorrel::bank::BankError("cannot write " + output);
        }
    } catch (const sorrel::bank::BankError& error) {
        std::cerr << "sorrel-bank: " << error.what() << "\n";
        return 1;
    }
    std::cout << "wrote " << output << "\n";
    return 0;
}
