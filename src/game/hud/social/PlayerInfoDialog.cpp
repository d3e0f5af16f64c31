/*
 * Fills the player card from two sources, the player's record and the public summary, either of
 * which may be missing. initVariablesInternal registers them under the names the art binds to,
 * sums the party's power and hands the title to showTitle before the base initialises.
 * playerPartyPower then reads the stored total whenever it is asked. cleanupInternal takes the
 * same names away again and, if the caller asked for it, releases the record.
 */
#include "game/hud/social/PlayerInfoDialog.h"

#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "engine/util/Utils.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudServices.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <limits>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(PlayerInfoDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<PlayerInfoDialog>& c) {
                    c.reader("playerPartyPower", &PlayerInfoDialog::playerPartyPower);
                })

namespace {

constexpr const char* kPlayerInfoPanelClass = "WindowPanelSmallBackground";

std::string playerInfoSlotName(int32_t slot) {
    return "pet" + std::to_string(slot);
}

// The global scale is used as a factor only when it is a positive finite number; zero, a negative
// or NaN falls back to 1.
double playerInfoScale() {
    const double scale = Globals::s_GlobalScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace

PlayerInfoDialog::PlayerInfoDialog(std::shared_ptr<Player> player, rt::Value info, bool cleanupPlayer)
    : Dialog(createArt("PlayerInfoWindowMC"), nullptr), m_PlayerData(std::move(player)),
      m_PlayerInfo(std::move(info)), m_Cleanup(cleanupPlayer) {}

PlayerInfoDialog::~PlayerInfoDialog() = default;

std::string PlayerInfoDialog::playerPartyPower() const {
    return engine::Utils::numberWithCommas(m_TotalPower);
}

void PlayerInfoDialog::initVariablesInternal() {
    // The alliance id comes from the record first, then the summary, and is -1 when both are
    // missing.
    const auto info = PlayerInfoBinding::player(m_PlayerInfo);
    // Without a record the summary names the alliance.
    const int32_t allianceId = m_PlayerData ? m_PlayerData->getLastAllianceId() : info ? info->m_AllianceId : -1;
    m_AllianceData = managers::AllianceManager::getCachedAlliance(allianceId, false, nullptr);
    m_TotalPower = 0;
    addVariable(m_PlayerData ? rt::Value(m_PlayerData) : rt::Value::null(), "player");
    addVariable(m_PlayerInfo, "friend");
    addVariable(AllianceBinding::of(m_AllianceData), "alliance");
    addVariable(rt::Value(shared_from_this()), "info");
    // Power is summed in whole numbers, saturating rather than wrapping.
    int64_t total = 0;
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        // Without a record each slot yields null, yet its name is still registered, pet0 to pet5,
        // matching the removal loop in cleanupInternal.
        const auto pet = m_PlayerData ? m_PlayerData->getPetFromPartySlot(slot, Player::kPartyIdDefault) : nullptr;
        addVariable(MonsterBinding::of(pet), "pet", playerInfoSlotName(slot));
        if (!pet)
            continue;
        const double power = pet->power();
        // A non-finite power is skipped because casting it to an integer is undefined. A negative
        // one counts as 0 and fractions are dropped per pet, so 10.9, -5 and 20.9 add up to 30.
        if (std::isfinite(power))
            total = std::min<int64_t>(total + static_cast<int64_t>(std::max(0.0, power)),
                                      std::numeric_limits<int32_t>::max());
    }
    m_TotalPower = static_cast<int32_t>(total);
    if (info && managers::PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle))
        showTitle(*info);
    Dialog::initVariablesInternal();
}

// Colours the panel and lays out three texts around the title: the name above it, the alliance
// below. With scale 2 the offset is 6, so for a title at y 100 and 20 high, a name 30 high goes to
// 76 and the alliance to 114; both overlap the title's box by 6.
void PlayerInfoDialog::showTitle(const managers::PlayerInfoVO& info) {
    const auto title = managers::PlayerTitleManager::getPlayerTitle(info.m_PlayerTitle);
    if (!title)
        return;
    const auto* art = getDisplayAsContainer();
    if (const auto colour = title->getInfoColor(); colour && art) {
        const auto panel = engine::Utils::getChildByType(art, [](const rt::DisplayObject& child) {
            return child.qualifiedClassName() == kPlayerInfoPanelClass;
        });
        if (panel)
            panel->setColorTransform(*colour);
    }
    const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
    if (!text)
        return;
    text->setText(title->getTitle());
    text->setColor(title->getTextColor());
    const auto& titleDisplay = text->getDisplay();
    const double offset = 3 * playerInfoScale();
    if (const auto name = getChildElementByName("friend$m_Name")) {
        const auto& display = name->getDisplay();
        display->setY(titleDisplay->y() - display->height() + offset);
    }
    if (const auto alliance = getChildElementByName("friend$m_AllianceName"))
        alliance->getDisplay()->setY(titleDisplay->y() + titleDisplay->height() - offset);
}

void PlayerInfoDialog::onCloseClick(rt::MouseEvent& event) {
    Dialog::onCloseClick(event);
    HudServices::get().chatKeepExtended(false);
}

void PlayerInfoDialog::cleanupInternal() {
    // Names go before the record is released, so no binding is left pointing at a player that has
    // been cleaned up.
    for (const char* name : {"player", "alliance", "info", "friend"})
        removeVariable(name);
    for (int32_t slot = 0; slot < kPartySlots; ++slot)
        removeVariable("pet", playerInfoSlotName(slot));
    // Released once, and never the local player.
    if (auto player = std::exchange(m_PlayerData, nullptr); player && m_Cleanup && player != Player::player())
        player->cleanup();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
