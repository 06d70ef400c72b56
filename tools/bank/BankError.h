// Failures of sorrel-bank, each with a message that names the file and line at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace sorrel::bank {

class BankError : public std::runtime_error {
public:
    explicit BankError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace sorrel::bank
