/*
 * Keeps one replaceable object through which game actions reach the player and the level, creating
 * the default on first access. The default's writes and level loads only log the name or id they
 * were given, and its queries return "nothing there" values: -1, nullopt or an empty string.
 * install() swaps the object and hands the old one back, so a caller can restore it later.
 */
#include "managers/events/GameActionServices.h"

#include "rt/app/Log.h"

#include <utility>

namespace managers {

namespace {

constexpr std::string_view kGameActionServicesLog = "GameActionServices";

std::shared_ptr<GameActionServices>& installedGameActionServices() {
    static std::shared_ptr<GameActionServices> s_Services = std::make_shared<GameActionServices>();
    return s_Services;
}

} // namespace

GameActionServices& GameActionServices::get() {
    return *installedGameActionServices();
}

std::shared_ptr<GameActionServices>
GameActionServices::install(std::shared_ptr<GameActionServices> services) {
    // Moving out empties the slot, and the next statement must refill it before get() dereferences
    // it again.
    std::shared_ptr<GameActionServices> previous = std::move(installedGameActionServices());
    installedGameActionServices() = services ? std::move(services) : std::make_shared<GameActionServices>();
    return previous;
}

GameActionServices::~GameActionServices() = default;

void GameActionServices::adjustGameVar(std::string_view name, int32_t, std::string_view) {
    rt::Log::info(kGameActionServicesLog, "no player for the game variable " + std::string(name));
}

int32_t GameActionServices::homeLevelID() {
    return -1;
}

std::optional<GameActionServices::FieldKind> GameActionServices::patchFieldKind(std::string_view) {
    // With no kind for any name, the default offers no field as patchable, which agrees with the
    // empty value below.
    return std::nullopt;
}

std::string GameActionServices::patchFieldValue(std::string_view) {
    return {};
}

void GameActionServices::setPatchField(std::string_view name, FieldKind, std::string_view) {
    rt::Log::info(kGameActionServicesLog, "no player for the field " + std::string(name));
}

int32_t GameActionServices::getCurLevel() {
    return -1;
}

void GameActionServices::loadLevel(int32_t levelId) {
    rt::Log::info(kGameActionServicesLog, "no game to load level " + std::to_string(levelId));
}

} // namespace managers
