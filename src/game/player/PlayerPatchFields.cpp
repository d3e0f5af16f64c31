/*
 * Holds the fixed table of player fields that can be read and written as text, and the lookup by
 * name over it. A caller finds a row with find, then calls its get or set on a player. The flag
 * goes straight to the save record, the other rows through Player's own methods.
 */
#include "game/player/PlayerPatchFields.h"

#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/lang/Value.h"

namespace game {

namespace {

using Kind = PlayerPatchField::Kind;

std::string playerPatchBool(bool value) {
    return value ? "true" : "false";
}

int32_t playerPatchInt(std::string_view value) {
    return rt::Value(std::string(value)).toInt32();
}

} // namespace

const std::vector<PlayerPatchField>& PlayerPatchFields::all() {
    static const std::vector<PlayerPatchField> s_Fields = {
        {"firstTimePlayer", Kind::Boolean,
         [](const Player& player) { return playerPatchBool(player.m_PlayerSaveData->getFirstTimePlayer()); },
         [](Player& player, std::string_view value) {
             // Text other than exactly "true" stores false.
             player.m_PlayerSaveData->setFirstTimePlayer(value == "true");
         }},
        {"hasAutoBattleToggled", Kind::Boolean,
         [](const Player& player) { return playerPatchBool(player.getAutoBattleToggle()); },
         [](Player& player, std::string_view value) { player.updateAutoBattleToggle(value == "true"); }},
        {"battleStyle", Kind::Integer,
         [](const Player& player) { return std::to_string(player.getBattleStyle()); },
         [](Player& player, std::string_view value) {
             // Only the styles the game knows.
             const int32_t style = playerPatchInt(value);
             // A style out of range leaves the old one in place.
             if (style >= 0 && style < Player::kBattleStyleCOUNT)
                 player.setBattleStyle(style);
         }},
    };
    return s_Fields;
}

// The pointer stays valid until the program exits, as the table is static and never changes.
const PlayerPatchField* PlayerPatchFields::find(std::string_view name) {
    for (const PlayerPatchField& field : all()) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

} // namespace game
