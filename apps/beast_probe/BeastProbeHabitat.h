#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace beastprobe {

// beast_probe habitat: a 4 x 4 habitat of the main player holding `pets`
// pets of the species the bundled creature libraries draw, after their
// drop-in, on the GPU stage of a headless window (the definitions are
// loaded). One "figure X,Y" line per shown figure (a stage pixel its art
// covers), then "clear X,Y" (one nothing covers); the frame as PNG when a
// path is given. 0 when done, 1 without a window or GPU context.
int runHabitat(int32_t pets, const std::string& screenshotPath, const std::filesystem::path& content,
               std::ostream& output, std::ostream& errors);

} // namespace beastprobe
