#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

// Renders the game's sounds from recipes and encodes them as MP3 (LAME,
// mono, constant bit rate, no tag frames), so the content carries no recorded
// audio. A recipe is one JSON file:
//
//   "file": "sounds/level_up.mp3"   where the MP3 goes, under the output folder
//   "lengthMs": 400                 the whole sound
//   "sampleRate": 44100             32000, 44100 (default) or 48000
//   "bitrate": 64                   kbit/s, 32 to 320 (default 64)
//   "voices": [voice, ...]          summed, then clipped to -1..1
//
// A voice:
//   "wave": "sine" | "square" | "triangle" | "saw" | "noise"
//   "startMs": 0, "lengthMs": ...   when it sounds (default: to the end)
//   "frequency": 440                Hz at its start (not for noise)
//   "sweepTo": 880                  Hz at its end, reached in a straight line
//   "volume": 0.5                   peak level, 0 to 1 (default 1)
//   "envelope": {"attackMs", "decayMs", "sustain", "releaseMs"}
//                                   rise to the peak, fall to sustain x peak,
//                                   hold, and fall to silence at its end
//   "seed": 1                       noise: the generator's start (default 1)
//
// The same recipe always gives the same bytes. A fault throws ContentError
// naming the file and the key.
class SoundCompiler {
public:
    SoundCompiler() = delete;

    // The recipe's output path (its "file") and its MP3 bytes.
    struct Result {
        std::string file;
        std::vector<uint8_t> mp3;
    };

    static Result compile(const std::filesystem::path& recipe);
    // The samples a recipe renders to, before encoding (tests).
    static std::vector<int16_t> render(const std::filesystem::path& recipe);
    // Every *.json of the folder, each into outFolder/<its file>; returns the
    // files written, sorted.
    static std::vector<std::string> compileAll(const std::filesystem::path& folder,
                                               const std::filesystem::path& outFolder);
};

} // namespace contentc
