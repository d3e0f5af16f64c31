#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Object;
}

namespace game::hud {

class HudElement;

// The HUD's data binding: a flat table of named values (the global roots
// "game", "player", "tipmanager" and the values elements bind under their
// root names), the resolution of binding paths ("player$level": a key, then
// property names each after a "$"), and the redraw bindings: an element that
// shows a path is queued for redraw whenever the model dispatches the event
// that the path's row names.
//
// A property step reads a declared field, accessor or reader of the value's
// class, then a dynamic member, then the class's statics; nothing else is
// called. A creature is bound as its MonsterBinding; its pet rows listen on
// the pet's own dispatcher (Pet::events). Redraw bindings hold elements and models weakly (dead entries are
// dropped); variables hold their values. All state is static.
class HudVariableManager {
public:
    // The shared vocabulary of binding keys.
    static constexpr const char* kValueGame = "game";
    static constexpr const char* kValuePlayer = "player";
    static constexpr const char* kValueEnemyPlayer = "enemyplayer";
    static constexpr const char* kValuePet = "pet";
    static constexpr const char* kValuePetPartyId = "petPartyId";
    static constexpr const char* kValueTile = "tile";
    static constexpr const char* kValueBuildingItem = "buildingItem";
    static constexpr const char* kValuePetList = "petList";
    static constexpr const char* kValueEggData = "eggData";
    static constexpr const char* kValueLoot = "loot";
    static constexpr const char* kStoreMain = "storeMain";
    static constexpr const char* kStoreTab = "storeTab";
    static constexpr const char* kStoreItem = "storeItem";
    static constexpr const char* kStoreItemList = "storeItemList";
    static constexpr const char* kValueCost = "cost";
    static constexpr const char* kValueLunarCost = "lunarCost";
    static constexpr const char* kValueTimeRemaining = "timeRemaining";
    static constexpr const char* kValueTimeRemainingDigits = "timeRemainingDigits";
    static constexpr const char* kValueSecondsAgo = "secondsAgo";
    static constexpr const char* kValueAppointment = "appointment";
    static constexpr const char* kValueMonsterTag = "monsterTag";
    static constexpr const char* kValueMonsterSkill = "skill";
    static constexpr const char* kValueSlot = "slot";
    static constexpr const char* kValueInfo = "info";
    static constexpr const char* kBattleSelectPlanet = "planet";
    static constexpr const char* kBattleSelectBattleTag = "battleTag";
    static constexpr const char* kBattleSelectBattleProgress = "battleProgress";
    static constexpr const char* kValueSkillPointTag = "skillpointtag";
    static constexpr const char* kValueIndex = "index";
    static constexpr const char* kValueTipManager = "tipmanager";
    static constexpr const char* kValueCrystal = "crystal";
    static constexpr const char* kValueCrystalList = "crystallist";
    static constexpr const char* kValueLoadingScreen = "loadingScreen";
    static constexpr const char* kValueAllianceList = "allianceList";
    static constexpr const char* kValueAlliance = "alliance";
    static constexpr const char* kValueAllianceTwo = "allianceTwo";
    static constexpr const char* kValueChallenge = "challenge";
    static constexpr const char* kValueChallengePlanet = "challengePlanet";
    static constexpr const char* kValueChallengePlayer = "challengePlayer";
    static constexpr const char* kValueChallengePlayers = "challengePlayers";
    static constexpr const char* kValueChatMessageList = "chatMessageList";
    static constexpr const char* kValueChatMessage = "chatMessage";
    static constexpr const char* kValueChatAuthor = "author";
    static constexpr const char* kValueFriend = "friend";
    static constexpr const char* kValueReward = "reward";
    static constexpr const char* kValueMonsterEvo = "monsterEvo";
    static constexpr const char* kValueMonsterElement = "monsterElement";
    static constexpr const char* kValueOverride = "overrrider";
    static constexpr const char* kValueRarityMask = "rarityMask";
    static constexpr const char* kValueAttackRecord = "attackRecord";
    static constexpr const char* kValueAttackRecordList = "attackRecordList";
    static constexpr const char* kValueFilename = "filename";
    static constexpr const char* kValuePreviousStats = "previousStats";
    static constexpr const char* kValueGift = "gift";
    static constexpr const char* kValueObject = "object";
    static constexpr const char* kValuePetInfoOverrider = "petInfoOverrider";
    static constexpr const char* kValuePetStatusOverrider = "petStatusOverrider";
    static constexpr const char* kValuePetBpOverrider = "petBpOverrider";
    static constexpr const char* kValuePetStatus = "petStatus";
    static constexpr const char* kValueLastBredPet = "lastBredPet";
    static constexpr const char* kValueSpaceshipLimit = "spaceshipLimit";
    static constexpr const char* kValuePromotion = "promotion";
    static constexpr const char* kValueTournamentEvent = "tournamentEvent";
    static constexpr const char* kValueTournamentPool = "tournamentPool";
    static constexpr const char* kValueTournament = "tournament";
    static constexpr const char* kValueTournamentBattle = "tournamentBattle";
    static constexpr const char* kValueChallengeDifficulty = "challengeDifficulty";
    static constexpr const char* kValueRecipe = "recipe";
    static constexpr const char* kValueRecipeList = "recipeList";
    static constexpr const char* kValueTalisman = "talisman";
    static constexpr const char* kValueTalismanRarity = "talismanRarity";
    static constexpr const char* kValueTalismanList = "talismanList";
    static constexpr const char* kValueTalismanListType = "talismanListType";
    static constexpr const char* kValueCenterSelectList = "centerSelectList";
    static constexpr const char* kValueCenterSelectItem = "centerSelectItem";

    HudVariableManager() = delete;

    // ---- variables ----
    static rt::Value getHashValue(std::string_view key);
    static void addToHash(std::string_view key, rt::Value value);
    static rt::Value removeHashValue(std::string_view key);
    // Resolves a binding path; null when a step finds nothing.
    static rt::Value getValue(std::string_view path);
    // Binds the three global roots (again on a repeated call).
    static void init();

    // ---- interned paths ----
    // A binding path resolved once: the slot of its key (kept while a binding
    // holds it or it holds a value) and the property steps after the key.
    // Reading it again costs no string key and no hashing.
    struct Binding {
        uint32_t slot = 0;
        uint64_t generation = 0;
        std::string chain;
        bool hasChain = false;
    };
    static Binding bind(std::string_view path);
    // What getValue(path) gives for the bound path.
    static rt::Value valueOf(const Binding& binding);
    // Lets the slot go; a binding from before a reset() is ignored.
    static void release(const Binding& binding);
    // Changes at each reset(): bindings made before it hold nothing.
    static uint64_t generation();
    // How many keys are interned (tests).
    static std::size_t slotCount();

    // ---- redraw bindings ----
    static void addListener(HudElement& element, std::string_view path);
    static void removeListeners(HudElement& element);
    // Whether the element (any element for null) is registered for the pair.
    static bool hasEventListener(const rt::Object& object, std::string_view event, const HudElement* element);
    // Re-points every table from a model object to its replacement.
    static void migrateObject(const rt::Value& oldObject, const rt::Value& newObject);

    // Everything forgotten (tests).
    static void reset();
    // How many model objects carry the registry's listener (tests, probes).
    static std::size_t watchedObjectCount();

private:
    static rt::Value getValueInObject(const rt::Value& object, std::string_view name);
    static rt::Value followChain(rt::Value value, std::string_view chain);
};

} // namespace game::hud
