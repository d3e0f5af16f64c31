/*
 * Shows a badge by stopping its clip at a labelled frame. setRarity and setCupImage turn numbers
 * into labels and hand them to setImage, which alone moves the clip and ignores what it cannot
 * show. Initialisation selects "none", and a later redraw may replace the current badge with the
 * cup found in the info value.
 */
#include "game/hud/tournaments/TournamentImages.h"

#include "game/session/Debug.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TournamentImages, "com.vexmoor.game.hud.tournaments", HudElement,
                [](rt::ClassBuilder<TournamentImages>&) {})

TournamentImages::~TournamentImages() = default;

void TournamentImages::setImage(std::string_view label) {
    if (std::find(allImageNames.begin(), allImageNames.end(), label) == allImageNames.end())
        return;
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    if (!clip)
        return;
    // The art comes from outside: a badge without the frame keeps its look.
    if (!clip->hasLabel(label)) {
        Debug::error("TournamentImages " + getRootName() + ": the art has no frame " + std::string(label));
        return;
    }
    clip->gotoAndStop(label);
}

void TournamentImages::setRarity(int32_t rarity) {
    static constexpr const char* kByIndex[] = {kFrameNameMPcommon, kFrameNameMPuncommon, kFrameNameMPrare,
                                               kFrameNameMPelite,  kFrameNameMPepic,     kFrameNameMPlegendary};
    if (!managers::MonsterRarityManager::getRarity(rt::Value(rarity)))
        return;
    // The position counts from one while the table counts from zero: position 3 reads kByIndex[2],
    // "MPrare". Positions such as 0 or 7 leave the badge unchanged.
    const int32_t index = managers::MonsterRarityManager::getRarityIndex(rt::Value(rarity));
    if (index >= 1 && index <= 6)
        setImage(kByIndex[index - 1]);
}

void TournamentImages::setCupImage(int32_t cup) {
    static constexpr const char* kByCup[] = {kFrameNameMPbronze, kFrameNameMPsilver, kFrameNameMPgold,
                                             kFrameNameMPplatinum};
    if (cup >= 0 && cup <= 3)
        setImage(kByCup[cup]);
}

std::string TournamentImages::shownLabel() const {
    const auto* clip = dynamic_cast<const rt::MovieClip*>(m_Display.get());
    return clip ? clip->currentFrameLabel() : std::string();
}

void TournamentImages::initVariablesInternal() {
    setImage(kFrameNamenone);
    HudElement::initVariablesInternal();
}

void TournamentImages::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    // When the info carries a cup, each redraw applies it again, over any label set by hand or by
    // setRarity. A cup of 2 shows "MPgold"; info that is no object, or has no cup, keeps the
    // present frame.
    const rt::Value info = getValue(HudVariableManager::kValueInfo);
    if (!info.isObject())
        return;
    const rt::Value cup = info.get("cup");
    if (!cup.isUndefined())
        setCupImage(cup.toInt32());
}

void TournamentImages::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo, "");
    HudElement::cleanupInternal();
}

} // namespace game::hud
