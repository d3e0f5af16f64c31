#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace beastprobe {

// The command line of beast_probe, on the bundled content, headless:
//
//   beast_probe species
//       one line per species in catalogue order: "species ID stages N skins M"
//   beast_probe object JSON [--seed=N]...
//       the beast rebuilt from the plain object JSON (without art) written
//       back as one JSON line, keys in writing order, stat and option lists
//       as arrays ("null" when no beast comes of it); then per seed, in the
//       order given, "checksum SEED VALUE"
//   beast_probe crystal-value S L R
//       the crystal value of stat S at level L and rarity order R
//   beast_probe habitat --pets=N [--screenshot=PNG]
//       a 4 x 4 habitat of the main player holding N pets, after their
//       drop-in, on the GPU stage of a headless window: "figure X,Y" per shown
//       figure (a stage pixel its art covers), "clear X,Y" (one nothing
//       covers); the frame as PNG
//
// Log lines go to the error stream.
class BeastProbe {
public:
    BeastProbe() = delete;

    // 0 when done, 1 when the content or the JSON cannot be read, 2 on a usage error.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

} // namespace beastprobe
