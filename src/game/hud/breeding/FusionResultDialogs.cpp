/*
 * Builds the art and data for the question before a fusion and for the results after it. The
 * question stores the options it was given and hands its answer to the callback at most once. The
 * results dialog picks its badge frame and converts the raw gains while it is being constructed,
 * then binds the pet and the gains as variables for the art to read, and unbinds them on cleanup.
 */
#include "game/hud/breeding/FusionResultDialogs.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/PreviousPetStatsVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kFusionBadge = "echelonLevel";

// The gains as the art reads them: each getter gives "(+n)".
class FusionGains : public rt::Object {
    // The art reaches the getters by the names registered further down, so renaming one means
    // changing its registered string too.
    RT_DECLARE_CLASS(FusionGains)
public:
    explicit FusionGains(game::vo::PreviousPetStatsVO stats = {}) : m_Stats(stats) {}
    std::string getAttack() const { return m_Stats.getAttack(); }
    std::string getDefense() const { return m_Stats.getDefense(); }
    std::string getHealth() const { return m_Stats.getHealth(); }
    std::string getSpeed() const { return m_Stats.getSpeed(); }
    std::string getPower() const { return m_Stats.getPower(); }

private:
    game::vo::PreviousPetStatsVO m_Stats;
};

// The size of each change (a record of anything but finite numbers counts 0).
game::vo::PreviousPetStatsVO fusionGainsOf(const rt::Value& gains) {
    // Null or a value that is not an object ends in default-made stats, so the caller always gets
    // a usable set.
    const auto record = gains.as<rt::Object>();
    if (!record)
        return {};
    const auto gain = [&record](const char* key) {
        // The sign is dropped, so -12 and 12 both count as 12; NaN and infinities become 0 here,
        // before they can reach the stats.
        const double value = record->get(key).toNumber();
        return std::isfinite(value) ? std::fabs(value) : 0.0;
    };
    // The values are positional and must follow the field order of the stats type. The fifth is
    // fixed at 0 and takes nothing from the record, and health comes from the key "maxHealth".
    return {gain("attack"), gain("defense"), gain("maxHealth"), gain("speed"), 0, gain("power")};
}

// Runs in the base initializer, before the pet is moved into its member, so it works on the
// parameter alone.
HudElement::DisplayPtr fusionResultsArt(const std::shared_ptr<engine::Pet>& pet) {
    auto art = Dialog::createArt("FusePetsTogetherResultsDialogMC");
    const auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
    // Art that is missing, is no container or has no such clip skips the badge and is returned as
    // it is.
    const auto badge =
        container ? std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName(kFusionBadge)) : nullptr;
    if (badge) {
        // A null pet counts as echelon 0 and so hides the badge.
        const int32_t echelon = pet ? pet->getEchelon() : 0;
        if (echelon != 0) {
            // Echelon 3 selects the frame "level3". The string is a named local because the view
            // passed on only points into it.
            const std::string label = "level" + std::to_string(echelon);
            badge->gotoAndStop(std::string_view(label));
        } else {
            badge->setVisible(false);
            badge->gotoAndStop(1);
        }
    }
    return art;
}

} // namespace

RT_DEFINE_CLASS(FusionGains, "com.vexmoor.game.hud.breeding", rt::Object, [](rt::ClassBuilder<FusionGains>& c) {
    c.reader("getAttack", &FusionGains::getAttack)
        .reader("getDefense", &FusionGains::getDefense)
        .reader("getHealth", &FusionGains::getHealth)
        .reader("getSpeed", &FusionGains::getSpeed)
        .reader("getPower", &FusionGains::getPower);
})
RT_DEFINE_CLASS(ConfirmationDialogFusePets, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogFusePets>&) {})
RT_DEFINE_CLASS(ResultsDialogFusePets, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<ResultsDialogFusePets>&) {})

// ---- the question ----------------------------------------------------------------------------

ConfirmationDialogFusePets::ConfirmationDialogFusePets(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogMC"), nullptr, std::move(callback), options) {
    // Read by the two-phase construction's initVariablesInternal, after this body.
    takeTexts(options);
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value(""));
    m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value(""));
    m_CallBackPet = engine::Utils::getObjectVal(options, "base", rt::Value(""));
    m_SecondCallBackPet = engine::Utils::getObjectVal(options, "feeder", rt::Value(""));
}

// The callback is moved out and the member cleared before the call, so a second call, even one
// made from inside the callback, finds nothing to send. The local also keeps the callable alive
// while it runs.
void ConfirmationDialogFusePets::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue)});
}

// ---- the results -----------------------------------------------------------------------------

ResultsDialogFusePets::ResultsDialogFusePets(PetPtr pet, const rt::Value& gains)
    : Dialog(fusionResultsArt(pet), nullptr), m_NewestPet(std::move(pet)),
      m_StatDifference(rt::Value(std::make_shared<FusionGains>(fusionGainsOf(gains)))) {}

// Both values are bound before the base step, so they are already in place when it runs.
void ResultsDialogFusePets::initVariablesInternal() {
    addVariable(MonsterBinding::of(m_NewestPet), HudVariableManager::kValuePet);
    addVariable(m_StatDifference, HudVariableManager::kValuePreviousStats);
    Dialog::initVariablesInternal();
}

void ResultsDialogFusePets::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValuePreviousStats);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
