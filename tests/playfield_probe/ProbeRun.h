#pragma once

// playfield_probe run as a program by its tests: its exit status and its
// output's lines, and the lines that start with a given word.

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace playfieldprobetest {

struct ProbeRun {
    int status = -1;
    std::vector<std::string> lines;
};

inline ProbeRun runProbe(const std::string& arguments) {
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(PLAYFIELD_PROBE_EXECUTABLE) + " " + arguments + " 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::string line;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every line starting with the word, as its words after the first.
inline std::vector<std::vector<std::string>> linesOf(const ProbeRun& run, const std::string& first) {
    std::vector<std::vector<std::string>> found;
    for (const std::string& line : run.lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word != first)
            continue;
        std::vector<std::string> words;
        while (in >> word)
            words.push_back(word);
        found.push_back(words);
    }
    return found;
}

// The words after the first word of the first line starting with it.
inline std::vector<std::string> wordsOf(const ProbeRun& run, const std::string& first) {
    std::vector<std::vector<std::string>> found = linesOf(run, first);
    return found.empty() ? std::vector<std::string>{} : std::move(found.front());
}

} // namespace playfieldprobetest
