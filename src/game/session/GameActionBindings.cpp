/*
 * Answers game actions from whichever player and game exist at the moment of the call. The service
 * class keeps no state and looks up Player::player() or Game::getInstance() inside the calls that
 * need them, so it can be installed before either exists. Game variables, home level and level
 * loads fall back to the base class when that lookup gives null, while field actions go through
 * the PlayerPatchFields table.
 */
#include "game/session/GameActionBindings.h"

#include "game/player/Player.h"
#include "game/player/PlayerPatchFields.h"
#include "game/session/Game.h"
#include "managers/events/GameActionServices.h"
#include "rt/app/Log.h"

#include <memory>
#include <string>

namespace game {

namespace {

constexpr std::string_view kGameActionBindingsLog = "GameActionBindings";

class PlayerGameActionServices final : public managers::GameActionServices {
public:
    void adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        if (const auto& player = Player::player())
            player->adjustGameVar(name, amount, source, rt::Value::null());
        else
            GameActionServices::adjustGameVar(name, amount, source);
    }
    int32_t homeLevelID() override {
        const auto& player = Player::player();
        return player ? player->homeLevelID : GameActionServices::homeLevelID();
    }
    // Needs no player, so a field's kind can be asked for at any time; an unknown name gives
    // nullopt.
    std::optional<FieldKind> patchFieldKind(std::string_view name) override {
        const PlayerPatchField* field = PlayerPatchFields::find(name);
        return field ? std::optional<FieldKind>(field->kind) : std::nullopt;
    }
    std::string patchFieldValue(std::string_view name) override {
        const PlayerPatchField* field = PlayerPatchFields::find(name);
        const auto& player = Player::player();
        return field && player ? field->get(*player) : std::string();
    }
    void setPatchField(std::string_view name, FieldKind kind, std::string_view value) override {
        const PlayerPatchField* field = PlayerPatchFields::find(name);
        const auto& player = Player::player();
        // The setter is handed only text, so the kind has to be matched before it runs. An unknown
        // field, a wrong kind and an absent player share this log line and change nothing.
        if (!field || field->kind != kind || !player) {
            rt::Log::error(kGameActionBindingsLog, "cannot set the player field " + std::string(name));
            return;
        }
        field->set(*player, value);
    }
    int32_t getCurLevel() override { return Game::getInstance() ? Game::getCurLevel() : -1; }
    void loadLevel(int32_t levelId) override {
        if (const auto& game = Game::getInstance())
            game->loadLevel(levelId);
        else
            GameActionServices::loadLevel(levelId);
    }
};

} // namespace

void installGameActionBindings() {
    managers::GameActionServices::install(std::make_shared<PlayerGameActionServices>());
}

} // namespace game
