/*
 * Runs shell commands for the format tests and prepares their input. A typical test takes
 * sampleInputs, stores them with writeInputs, builds a command from the quoted paths and compares
 * what runCommand collected. Random data comes from given seeds, so each run sees the same bytes.
 */
#include "ExternalTool.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <sys/wait.h>

namespace formats_test {

// "command -v" exits with 0 when the shell can find the name. Its output is discarded because only
// the status counts.
bool toolExists(const std::string& name) {
    return runCommand("command -v " + shellQuote(name) + " >/dev/null 2>&1").status == 0;
}

// The status stays -1 when the pipe cannot be opened and is also -1 when the command is ended by a
// signal. Error output is not collected.
CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[65536];
    size_t count;
    // Appending by count keeps zero bytes in the output.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, count);
    // pclose waits for the command and returns a packed wait status, from which the exit code has
    // to be extracted.
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Inside single quotes the shell treats only the quote itself specially, so each one closes the
// text, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Empty text becomes a pair of
// quotes and still counts as an argument.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

void writeBinary(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> readBinary(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators take every byte, white space included. A file that cannot be
    // opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(generator() >> 24);
    return bytes;
}

std::vector<std::vector<uint8_t>> sampleInputs() {
    std::vector<std::vector<uint8_t>> inputs;
    // MD5 adds at least 9 bytes of padding: 55 + 9 just fills a 64-byte block, while 56 spills
    // into another. The same happens at 119 and 120 for two blocks.
    for (size_t length : {0, 1, 2, 3, 55, 56, 63, 64, 65, 119, 120})
        inputs.push_back(randomBytes(length, static_cast<uint32_t>(length) + 7));
    std::string check = "123456789";
    inputs.emplace_back(check.begin(), check.end());
    inputs.push_back(randomBytes(1 << 20, 2024));
    return inputs;
}

std::vector<std::filesystem::path> writeInputs(const std::filesystem::path& dir,
                                               const std::vector<std::vector<uint8_t>>& inputs) {
    std::vector<std::filesystem::path> paths;
    for (size_t i = 0; i < inputs.size(); ++i) {
        paths.push_back(dir / std::to_string(i));
        writeBinary(paths.back(), inputs[i]);
    }
    return paths;
}

} // namespace formats_test
