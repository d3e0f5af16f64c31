/*
 * Covers both ends of sharing a pet: it flattens the pet into the positional parameter list of the
 * request, and turns a reply entry into links. Neither function keeps state or sends anything
 * itself. Gaps in the pet's data become empty texts or 0, while an unusable reply becomes an empty
 * optional.
 */
#include "game/hud/pets/PetShare.h"

#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace game::hud {

namespace {

constexpr const char* kPetShareFailed = "Failed to get url";
constexpr uint32_t kPetShareLinkCount = 4;

} // namespace

std::vector<rt::Value> petShareParameters(const engine::Pet& pet, const std::string& playerName) {
    const auto element = managers::ElementManager::getElement(rt::Value(pet.getElementId()));
    // The division is done in double and rounded down, so 2 of 3 gives 66 and 100 appears only
    // once the maximum is reached.
    const int32_t enhancementMax = pet.getCrystalEnhancementMax();
    // No enhancement is possible at a maximum of 0: the card shows 0 percent.
    const int32_t percent =
        enhancementMax > 0
            ? rt::num::toInt32(std::floor(static_cast<double>(pet.getCrystalEnhancement()) / enhancementMax * 100))
            : 0;
    const auto& skills = pet.getSkills();
    // Gives null for an absent list as well as for an index past its end, so a pet with one skill
    // or none still fills all four skill texts.
    const auto skill = [&skills](size_t index) -> engine::Monster::SkillPtr {
        return skills && index < skills->size() ? (*skills)[index] : nullptr;
    };
    const auto skillName = [&](size_t index) { return skill(index) ? skill(index)->name() : std::string(); };
    const auto skillText = [&](size_t index) { return skill(index) ? skill(index)->description() : std::string(); };
    const std::string image = Globals::getAssetUrl(engine::vo::FilenameTagVO::getVersionedFilename(
        pet.getHudFilenameFullBody(), engine::vo::FilenameTagVO::GET_FILENAME_FLAG_INCLUDE_VERSION));
    // The receiver tells these values apart by position alone, so an absent one must keep its
    // place as an empty text instead of being left out.
    return {
        rt::Value(playerName),
        rt::Value(pet.petName()),
        rt::Value(pet.getIndex()),
        rt::Value(image),
        rt::Value(element ? element->m_Name : std::string()),
        rt::Value(pet.getEchelon()),
        rt::Value(percent),
        rt::Value(pet.level()),
        rt::Value(rt::num::toInt32(pet.power())),
        rt::Value(pet.attacki()),
        rt::Value(pet.defensei()),
        rt::Value(pet.speedi()),
        rt::Value(pet.maxHealthi()),
        rt::Value(skillName(0)),
        rt::Value(skillText(0)),
        rt::Value(skillName(1)),
        rt::Value(skillText(1)),
        rt::Value(pet.getRarityName()),
    };
}

std::optional<PetShareLinks> petShareLinks(const rt::ArrayPtr& entry) {
    if (!entry || entry->length() < kPetShareLinkCount)
        return std::nullopt;
    // Starts at 1 because element 0 is not used here and may be of any type.
    for (uint32_t index = 1; index < kPetShareLinkCount; ++index) {
        if (!entry->at(index).isString())
            return std::nullopt;
    }
    // The failure arrives as ordinary text in the collection link's place, so it passes the string
    // check above and has to be compared explicitly.
    if (entry->at(1).toString() == kPetShareFailed)
        return std::nullopt;
    return PetShareLinks{entry->at(1).toString(), entry->at(2).toString(), entry->at(3).toString()};
}

} // namespace game::hud
