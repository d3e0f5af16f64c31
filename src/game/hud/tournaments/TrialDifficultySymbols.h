#pragma once

#include <cstdint>
#include <memory>

namespace game::hud {

class HudElement;
class TournamentImages;

// The two difficulty badges of a trial dialog ("leftSymbol", "rightSymbol"):
// normal shows "SPnormal", hard "SPheroic"; any other difficulty leaves the
// badges as the art has them.
class TrialDifficultySymbols {
public:
    void find(const HudElement& dialog);
    // Call after the walk: a badge shows "none" until set.
    void show(int32_t difficulty) const;
    void reset();

    const std::shared_ptr<TournamentImages>& left() const { return m_Left; }
    const std::shared_ptr<TournamentImages>& right() const { return m_Right; }

private:
    std::shared_ptr<TournamentImages> m_Left;
    std::shared_ptr<TournamentImages> m_Right;
};

} // namespace game::hud
