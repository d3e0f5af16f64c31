#pragma once

#include "managers/events/GameActionServices.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Player;

// The player-record fields a data patch may set ("set player variable"):
// patches can come from the server, so any other field is refused. Each
// row reads the field as text ("true"/"false", a decimal integer or the
// text) and writes it through the player's save record.
struct PlayerPatchField {
    using Kind = managers::GameActionServices::FieldKind;
    std::string_view name;
    Kind kind;
    std::string (*get)(const Player& player);
    // value: "true"/"false" for a Boolean, a decimal integer for an integer.
    void (*set)(Player& player, std::string_view value);
};

class PlayerPatchFields {
public:
    PlayerPatchFields() = delete;

    static const std::vector<PlayerPatchField>& all();
    // Null for a name outside the table.
    static const PlayerPatchField* find(std::string_view name);
};

} // namespace game
