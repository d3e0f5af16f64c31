/*
 * Draws random gifts for one recipient level and tallies them by type and value, with draws that
 * gave nothing counted apart.
 */
#include "playerload/PlayerLoadGift.h"
#include "playerload/PlayerLoadRoll.h"

#include "contentc/ContentError.h"

#include "managers/loot/GiftManager.h"
#include "managers/loot/vo/GiftVO.h"

#include <map>
#include <ostream>
#include <utility>

namespace playerload {

namespace {

long long playerLoadGiftWhole(const std::string& text, long long maximum, const std::string& argument) {
    // Eight digits at most, so stoll cannot overflow; the order of the tests matters, as the
    // conversion runs only on text known to be digits. With a maximum of 100000, "00000012" gives
    // 12 and "100001" is refused.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(text) > maximum)
        throw contentc::ContentError("gift-draw: bad argument " + argument);
    return std::stoll(text);
}

} // namespace

void playerLoadGiftDraw(const std::vector<std::string>& command, std::ostream& output) {
    const auto level = static_cast<int32_t>(playerLoadGiftWhole(command.at(1), 100000, command.at(1)));
    long long times = 1;
    for (size_t i = 2; i < command.size(); ++i) {
        if (command[i].rfind("--times=", 0) != 0)
            throw contentc::ContentError("gift-draw: bad option " + command[i]);
        // A repeated option replaces the earlier count.
        times = playerLoadTimes(command[i], "gift-draw");
    }
    // The ordered map sorts the lines by type, then value, whatever the draw order: 1:9 comes
    // before 2:3.
    std::map<std::pair<int32_t, int32_t>, long long> drawn;
    long long none = 0;
    for (long long i = 0; i < times; ++i) {
        const auto gift = managers::GiftManager::createRandomGift(level);
        if (!gift) {
            ++none;
            continue;
        }
        ++drawn[{gift->m_GiftType, gift->m_GiftValue}];
    }
    for (const auto& [key, count] : drawn)
        output << "gift " << key.first << ":" << key.second << " " << count << "\n";
    // Printed even when the count is zero, so the output has a last line in every run.
    output << "none " << none << "\n";
}

} // namespace playerload
