#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace playerload {

// "gift-draw <level> [--times=N]": draws N (1) gifts for a recipient of that
// level as a giver's client does, then one line "gift <type>:<value> <count>"
// per type and value drawn (by type and value) and "none <n>" for draws that
// gave no gift. Throws contentc::ContentError for a bad level or option.
void playerLoadGiftDraw(const std::vector<std::string>& command, std::ostream& output);

} // namespace playerload
