#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace managers {

// What the game actions of data patches ask of the game above the managers:
// the main player's game variables, home level and patchable fields, and
// the session's level. The game installs the real services at start-up
// (game::installGameActionBindings); the default is a game without a
// player or a level: nothing is changed (each refusal logged) and no level
// is loaded (-1).
class GameActionServices {
public:
    // The kinds of the player's patchable fields.
    enum class FieldKind { Boolean, Integer, Text };

    static GameActionServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<GameActionServices> install(std::shared_ptr<GameActionServices> services);

    virtual ~GameActionServices();

    // The player record adds the amount and records the source.
    virtual void adjustGameVar(std::string_view name, int32_t amount, std::string_view source);
    virtual int32_t homeLevelID();
    // The kind of a field patches may write; none for every other name.
    virtual std::optional<FieldKind> patchFieldKind(std::string_view name);
    // The field's value: "true"/"false", a decimal integer or the text.
    virtual std::string patchFieldValue(std::string_view name);
    // Writes a patchable field (through the player's save record).
    virtual void setPatchField(std::string_view name, FieldKind kind, std::string_view value);

    virtual int32_t getCurLevel();
    virtual void loadLevel(int32_t levelId);
};

} // namespace managers
