#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Runs the independent tools (python3, node, zip, unzip, md5sum, base64) that
// the format tests compare our output against.
namespace formats_test {

bool toolExists(const std::string& name);

struct CommandResult {
    int status = -1;
    std::string output;
};
// Runs a shell command and collects its standard output.
CommandResult runCommand(const std::string& command);

// Quotes a path or text for the shell.
std::string shellQuote(const std::string& text);

void writeBinary(const std::filesystem::path& path, std::span<const uint8_t> bytes);
std::vector<uint8_t> readBinary(const std::filesystem::path& path);

// Seeded pseudo-random bytes.
std::vector<uint8_t> randomBytes(size_t count, uint32_t seed);

// Inputs for comparing checksums, digests and encodings with the tools:
// empty, 1, 2 and 3 bytes, the lengths around a 64-byte block boundary, and
// 1 MB of random bytes.
std::vector<std::vector<uint8_t>> sampleInputs();

// Writes the inputs to dir/0, dir/1, ... and returns the paths.
std::vector<std::filesystem::path> writeInputs(const std::filesystem::path& dir,
                                               const std::vector<std::vector<uint8_t>>& inputs);

} // namespace formats_test

#define REQUIRE_TOOL(name)                                                                                   \
    do {                                                                                                     \
        if (!::formats_test::toolExists(name))                                                               \
            GTEST_SKIP() << (name) << " is not installed";                                                   \
    } while (false)
