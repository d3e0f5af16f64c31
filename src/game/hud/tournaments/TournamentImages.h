#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game::hud {

// One tournament badge: a trial medal, a cup, a rarity badge, a value badge
// or nothing, shown by stopping the art at the badge's frame label. A new
// badge shows "none"; a redraw follows the "info" in scope when it has a cup.
class TournamentImages : public HudElement {
    RT_DECLARE_CLASS(TournamentImages)
public:
    static constexpr const char* kFrameNameSPnormal = "SPnormal";
    static constexpr const char* kFrameNameSPnormalDark = "SPnormalDark";
    static constexpr const char* kFrameNameSPheroic = "SPheroic";
    static constexpr const char* kFrameNameSPheroicDark = "SPheroicDark";
    static constexpr const char* kFrameNameMPbronze = "MPbronze";
    static constexpr const char* kFrameNameMPsilver = "MPsilver";
    static constexpr const char* kFrameNameMPgold = "MPgold";
    static constexpr const char* kFrameNameMPplatinum = "MPplatinum";
    static constexpr const char* kFrameNameMPcommon = "MPcommon";
    static constexpr const char* kFrameNameMPuncommon = "MPuncommon";
    static constexpr const char* kFrameNameMPrare = "MPrare";
    static constexpr const char* kFrameNameMPelite = "MPelite";
    static constexpr const char* kFrameNameMPepic = "MPepic";
    static constexpr const char* kFrameNameMPlegendary = "MPlegendary";
    static constexpr const char* kFrameNameMPvalue = "MPvalue";
    static constexpr const char* kFrameNamenone = "none";

    // The labels a badge accepts.
    static constexpr std::array<std::string_view, 16> allImageNames = {
        kFrameNameSPnormal,   kFrameNameSPheroic,    kFrameNameMPbronze, kFrameNameMPsilver,
        kFrameNameMPgold,     kFrameNameMPplatinum,  kFrameNameMPcommon, kFrameNameMPuncommon,
        kFrameNameMPrare,     kFrameNameMPelite,     kFrameNameMPepic,   kFrameNameMPlegendary,
        kFrameNameMPvalue,    kFrameNamenone,        kFrameNameSPnormalDark, kFrameNameSPheroicDark};

    using HudElement::HudElement;
    ~TournamentImages() override;

    // A label outside allImageNames leaves the badge as it is.
    void setImage(std::string_view label);
    // By the rarity's place in the rarity order (1 common to 6 legendary); others change nothing.
    void setRarity(int32_t rarity);
    // 0 bronze to 3 platinum; others change nothing.
    void setCupImage(int32_t cup);
    // The frame label shown ("" when the art has none there).
    std::string shownLabel() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
