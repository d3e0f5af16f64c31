#include "game/hud/buttons/BattleStyleButton.h"

#include "game/player/Player.h"

namespace game::hud {

RT_DEFINE_CLASS(BattleStyleButton, "com.vexmoor.game.hud.buttons", ToggleMultipleButton,
                [](rt::ClassBuilder<BattleStyleButton>&) {})

static_assert(BattleStyleButton::kBattleStyleNames.size() == Player::kBattleStyleCOUNT);

BattleStyleButton::~BattleStyleButton() = default;

std::string_view BattleStyleButton::battleStyleName(int32_t style) {
    // The style comes from the saved record, which the server may hand back with any value.
    if (style < 0 || style >= static_cast<int32_t>(kBattleStyleNames.size()))
        return kBattleStyleNames[Player::kBattleStyleNormal];
    return kBattleStyleNames[static_cast<size_t>(style)];
}

void BattleStyleButton::updateDisplayInternal() {
    if (const Player::PlayerPtr& player = Player::player())
        toggleTo(battleStyleName(player->getBattleStyle()));
    HudElement::updateDisplayInternal();
}

} // namespace game::hud
