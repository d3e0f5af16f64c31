/*
 * Turns JSON values into live game objects and back. resolveProbeNames walks a value,
 * probeNameKind picks out objects whose single member starts with "$", and probeNamed passes that
 * member to the lookup or constructor for its kind. Many lookups read the stored player or the
 * managers' static state, so that data has to be loaded before a value is resolved; a name that
 * finds nothing usually ends in a runtime_error giving the id or index. Scenario buildings come
 * from one process-wide list that setProbeScenarioBuildings fills beforehand. probeNameOf goes the
 * other way and writes a short name object for the kinds it recognises.
 */
#include "hud_probe/HudProbeNames.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "hud_probe/HudProbeTalismans.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "managers/buildings/EconomyServices.h"
#include "engine/tiles/Tile.h"
#include "formats/json/JSON.h"
#include "game/hud/MonsterBinding.h"
// player, summary and member names
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
// the missions' names
#include "engine/creatures/SkillPointTag.h"
#include "managers/events/SkillPointManager.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hudprobe {

namespace {

// Deeper JSON than any binding needs is refused rather than walked.
constexpr int kProbeNamesDepth = 32;

// The one list behind setProbeScenarioBuildings and probeTileOf, created on first use. It holds
// shared pointers, so the tiles in it stay alive until the list is replaced.
ProbeScenarioBuildings& probeScenarioBuildings() {
    static ProbeScenarioBuildings buildings;
    return buildings;
}

// The stored player a name object refers into.
const std::shared_ptr<game::Player>& probeNamePlayer(const std::string& kind) {
    // Callers dereference the result without a test of their own, so a missing player has to end
    // here. The kind starts the message and tells which name object asked.
    const auto& player = game::Player::player();
    if (!player)
        throw std::runtime_error(kind + " wants --player-data or --economy");
    return player;
}

// Checked conversion for ids, indexes and stats. The type and finiteness tests come before
// toInt32, so a string, a null, NaN or an infinity throws with the caller's description instead of
// becoming some integer that is then looked up.
int32_t probeNameNumber(const rt::Value& value, const std::string& what) {
    if (!value.isNumber() || !std::isfinite(value.toNumber()))
        throw std::runtime_error(what + " wants a number, not " + value.toString());
    return value.toInt32();
}

// {"winner": id, "alliances": [a, b], "pool": lunar, "players": [the server's participant records]}:
// a challenge read by the alliance manager's own parser. A probe player with no alliance
// who takes no part stands on the first alliance's side.
rt::Value probeChallengeStateOf(const rt::Value& fields) {
    // Arrays count as objects in this runtime, so they need a test of their own to be refused.
    if (!fields.isObject() || fields.as<rt::Array>())
        throw std::runtime_error("$challengeState wants an object with winner, alliances, pool and players");
    // A missing or null field counts as 0, while a field of another type throws. {"winner": 7,
    // "alliances": [7, 9]} gives winner 7 and pool 0.
    const auto number = [&fields](std::string_view key) {
        const rt::Value value = fields.get(key);
        return value.isNullish() ? 0 : probeNameNumber(value, "$challengeState's " + std::string(key));
    };
    auto state = std::make_shared<managers::vo::ChallengeStateVO>();
    state->m_WinnerId = number("winner");
    state->m_RewardLunarPool = number("pool");
    // Position matters: the first id becomes m_AllianceId0, the side the local player may be put
    // on below. Without a list both ids keep what the new state was built with.
    if (const auto alliances = fields.get("alliances").as<rt::Array>()) {
        if (alliances->length() != 2)
            throw std::runtime_error("$challengeState's alliances wants two ids");
        state->m_AllianceId0 = probeNameNumber(alliances->at(0), "$challengeState's alliances");
        state->m_AllianceId1 = probeNameNumber(alliances->at(1), "$challengeState's alliances");
    }
    if (const auto players = fields.get("players").as<rt::Array>()) {
        // The participants have to be read before the membership test below, because
        // getChallengePlayer can find the local player only in a state that already holds the
        // records.
        for (const rt::Value& player : players->items()) {
            if (!player.isObject() || player.as<rt::Array>())
                throw std::runtime_error("$challengeState's players wants objects");
            managers::AllianceManager::updateChallengePlayerState(*state, player);
        }
    }
    const auto& local = game::Player::player();
    // -1 stands for "no usable local id". The finiteness test guards the cast, since converting
    // NaN or an infinity to an integer is undefined in C++.
    const int32_t localId = local && std::isfinite(local->playerID) ? static_cast<int32_t>(local->playerID) : -1;
    // With alliances [7, 9], a local player who has no alliance and no record among the players is
    // made a member of alliance 7. The membership is set on the manager and not on this state, so
    // it outlasts the call and later names are resolved with it in place.
    if (managers::AllianceManager::playerAllianceId() <= 0 && !state->getChallengePlayer(localId))
        managers::AllianceManager::setSessionMembership(state->m_AllianceId0, 0);
    return managers::ChallengeStateValue::wrap(state);
}

// Picks the branch for a kind. The argument arrives unresolved, because resolveProbeNamesAt hands
// over the raw member; a kind whose argument may hold further names, as "$reward" does, has to
// resolve them itself. Branches that ask a manager directly test the result and throw when it is
// null, except "$player", which answers null. A new kind needs a branch ahead of the final throw,
// and one in probeNameOf if it should also be written back.
rt::Value probeNamed(const std::string& kind, const rt::Value& argument) {
    if (kind == "$challengeState")
        return probeChallengeStateOf(argument);
    if (kind == "$challengePlanet") {
        // A planet of the alliance service's map (the challenge map mode's state).
        const int32_t id = probeNameNumber(argument, kind);
        // The service may have no map yet; that case and an unknown id both leave planet null and
        // share one message.
        const auto map = managers::AllianceManager::getChallengeMap();
        const auto planet = map ? map->getPlanet(id) : nullptr;
        if (!planet)
            throw std::runtime_error("$challengePlanet: no planet " + std::to_string(id) + " on the challenge map");
        return managers::ChallengePlanetValue::wrap(planet);
    }
    if (kind == "$pet")
        return game::hud::MonsterBinding::of(probePet(probeNameNumber(argument, kind)));
    // Built anew for each name: two {"$monster": 5} objects in one value give two separate
    // creatures, whereas "$pet" looks up one the stored player already has.
    if (kind == "$monster")
        return game::hud::MonsterBinding::of(probeMonster(probeNameNumber(argument, kind)));
    // The definition goes into the value directly, without a MonsterBinding. probeNameOf relies on
    // that difference to write "$tag" rather than "$monster".
    if (kind == "$tag")
        return rt::Value(probeMonsterTag(probeNameNumber(argument, kind)));
    if (kind == "$talisman")
        return rt::Value(probeTalisman(probeNameNumber(argument, kind)));
    if (kind == "$crystal")
        return rt::Value(probeCrystal(argument));
    if (kind == "$socket")
        return rt::Value(probeSocket(argument));
    if (kind == "$reward")
        return rt::Value(probeRewardOf(argument, kind));
    if (kind == "$tile")
        return game::hud::TileValue::wrap(probeTileOf(argument));
    if (kind == "$egg") {
        // A new egg of that kind with its egg item, as breeding makes one.
        const int32_t monsterId = probeNameNumber(argument, kind);
        // An unknown creature is refused before the egg is built, so the loot id below is asked
        // for a known definition.
        if (!managers::MonsterManager::getTagByID(monsterId))
            throw std::runtime_error("$egg: no creature " + std::to_string(monsterId));
        auto egg = std::make_shared<managers::vo::EggDataVO>();
        egg->setMonsterId(monsterId);
        egg->setLootId(managers::EconomyServices::get().getBreedEggLootId(monsterId));
        return rt::Value(std::static_pointer_cast<rt::Object>(egg));
    }
    if (kind == "$buildingItem")
        return rt::Value(probeBuildingItem(argument));
    if (kind == "$planet")
        return rt::Value(probePlanet(probeNameNumber(argument, kind)));
    if (kind == "$battle")
        return rt::Value(probeBattle(probeNameNumber(argument, kind)));
    if (kind == "$recipe")
        return rt::Value(probeRecipe(probeNameNumber(argument, kind)));
    // the missions' names
    if (kind == "$skillPoint")
        return rt::Value(probeSkillPoint(probeNameNumber(argument, kind)));
    // player, summary and member names
    if (kind == "$player") {
        // The registered record of that id (or the local player); null when none is.
        if (argument.isString() && argument.toString() == "local") {
            const auto& local = game::Player::player();
            return local ? rt::Value(local) : rt::Value::null();
        }
        const auto record = game::Player::getInstance(probeNameNumber(argument, kind));
        return record ? rt::Value(record) : rt::Value::null();
    }
    if (kind == "$playerInfo") {
        const int32_t id = probeNameNumber(argument, kind);
        // The summary must already be in the cache; nothing here requests one.
        const auto info = managers::PlayerInfoManager::findCached(id);
        if (!info)
            throw std::runtime_error("$playerInfo: no summary of player " + std::to_string(id) + " (--players)");
        return game::hud::PlayerInfoBinding::of(info);
    }
    if (kind == "$member") {
        const int32_t id = probeNameNumber(argument, kind);
        const auto member = managers::AllianceManager::getPlayerAllianceMember(id);
        if (!member)
            throw std::runtime_error("$member: no member " + std::to_string(id) + " in the player's alliance");
        return game::hud::FriendsInfoBinding::of(member);
    }
    if (kind == "$battleLog") {
        // A log entry with the server's keys, read as the log's reply is; the
        // players' summaries come from --players when it holds them.
        if (!argument.isObject() || argument.as<rt::Array>())
            throw std::runtime_error("$battleLog wants a log entry object with battleId, attackerId and defenderId");
        auto record = managers::PvpManager::recordFromObject(argument);
        if (!record)
            throw std::runtime_error("$battleLog: the entry has no battleId");
        // The ids come from the parsed record, so this has to follow recordFromObject. A summary
        // that is not cached leaves a null pointer here and the entry is still returned, unlike
        // "$playerInfo", which throws.
        record->m_AttackerPlayerInfo = managers::PlayerInfoManager::findCached(record->m_AttackerId);
        record->m_DefenderPlayerInfo = managers::PlayerInfoManager::findCached(record->m_DefenderId);
        // The record travels inside a PendingArgument together with a kind text and its id, not as
        // a bare value.
        return rt::Value(std::make_shared<game::hud::dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id));
    }
    if (kind == "$storeItem") {
        const int32_t id = probeNameNumber(argument, kind);
        const auto item = managers::StoreManager::getItemById(id);
        if (!item)
            throw std::runtime_error("$storeItem: no store item " + std::to_string(id));
        return rt::Value(item);
    }
    if (kind == "$storeTab") {
        const int32_t id = probeNameNumber(argument, kind);
        const auto tab = managers::StoreManager::getStoreTabByID(id);
        if (!tab)
            throw std::runtime_error("$storeTab: no store tab " + std::to_string(id));
        return rt::Value(tab);
    }
    if (kind == "$pool") {
        const int32_t id = probeNameNumber(argument, kind);
        const auto pool = game::MPTournamentManager::getPool(id);
        if (!pool)
            throw std::runtime_error("$pool: no tournament pool " + std::to_string(id) + " (--tournaments)");
        return rt::Value(std::static_pointer_cast<rt::Object>(pool));
    }
    if (kind == "$challenge") {
        const int32_t id = probeNameNumber(argument, kind);
        const auto challenge = managers::ChallengeManager::getChallenge(id);
        if (!challenge)
            throw std::runtime_error("$challenge: no trial " + std::to_string(id));
        return rt::Value(std::static_pointer_cast<rt::Object>(challenge));
    }
    if (kind == "$tournament") {
        const int32_t id = probeNameNumber(argument, kind);
        const auto tournament = managers::ChallengeManager::getTournament(id);
        if (!tournament)
            throw std::runtime_error("$tournament: no tournament " + std::to_string(id));
        return rt::Value(std::static_pointer_cast<rt::Object>(tournament));
    }
    // Reached by a "$" name that has no branch, so a misspelt kind such as "$pets" fails here
    // instead of passing as an ordinary object.
    throw std::runtime_error("unknown name object " + kind);
}

// Recursive worker of resolveProbeNames. A list is replaced by a new vector, a name object by what
// it names, and a plain object is edited in place and returned. The depth test comes before the
// type tests, so even a bare number at depth 33 throws while one at depth 32 passes.
rt::Value resolveProbeNamesAt(const rt::Value& value, int depth) {
    if (depth > kProbeNamesDepth)
        throw std::runtime_error("JSON nested deeper than " + std::to_string(kProbeNamesDepth));
    if (!value.isObject())
        return value;
    if (const auto list = value.as<rt::Array>()) {
        // Items are pushed in list order, so an index into the vector matches the index in the
        // JSON list. The array itself is not changed.
        auto vector = rt::VectorObject::create();
        for (const rt::Value& item : list->items())
            vector->push(resolveProbeNamesAt(item, depth + 1));
        return rt::Value(vector);
    }
    // Names have to be recognised before the plain-object path, or {"$pet": 3} would stay an
    // object with a "$pet" member. A non-empty kind also proves there is exactly one member, which
    // makes begin() valid on the next lines.
    const std::string kind = probeNameKind(value);
    if (!kind.empty())
        return probeNamed(kind, value.asObject()->dynamicMembers().begin()->second);
    rt::Object& object = *value.asObject();
    // An object with class information counts as a finished value, so its members are not searched
    // for names.
    if (object.classInfo())
        return value;
    // Results are gathered first and written back in a second loop, since calling set() while
    // iterating over the same members could disturb the iteration. It also means that when one
    // member throws, none of this object's own members has been replaced yet.
    std::vector<std::pair<std::string, rt::Value>> members;
    for (const auto& [name, member] : object.dynamicMembers())
        members.emplace_back(name, resolveProbeNamesAt(member, depth + 1));
    for (auto& [name, member] : members)
        object.set(name, std::move(member));
    return value;
}

} // namespace

// The single-member rule decides: {"$pet": 3} gives "$pet", but {"$pet": 3, "level": 2} gives ""
// and is then treated as a plain object. Callers use a non-empty result as proof that the first
// dynamic member exists.
std::string probeNameKind(const rt::Value& value) {
    const rt::Object* object = value.isObject() ? value.asObject().get() : nullptr;
    if (!object || object->classInfo() || object->dynamicMembers().size() != 1)
        return {};
    const std::string& name = object->dynamicMembers().begin()->first;
    return !name.empty() && name[0] == '$' ? name : std::string();
}

// Another kind and a bad number end differently. Asked for "$tile", {"$pet": 3} gives nothing,
// {"$tile": 12} gives 12, and {"$tile": "Farm"} throws because its member is not a number.
std::optional<int32_t> probeNameId(const rt::Value& value, const std::string& kind) {
    if (probeNameKind(value) != kind)
        return std::nullopt;
    return probeNameNumber(value.asObject()->dynamicMembers().begin()->second, kind);
}

std::shared_ptr<engine::Tile> probeTile(int32_t luid) {
    const auto& player = probeNamePlayer("$tile");
    auto found = player->getTileFromBuildTable(luid);
    if (!found) {
        // The message lists the luids that do exist, for example "(tiles: 4 9)", so the caller can
        // correct the name. Empty table entries add nothing to it.
        std::string known;
        for (const auto& each : player->buildTable)
            known += each ? " " + std::to_string(each->luid()) : std::string();
        throw std::runtime_error("the stored player has no tile " + std::to_string(luid) +
                                 " (tiles:" + known + ")");
    }
    return found;
}

// The type of the member selects the form: a number is a luid, a string a scenario building, an
// object a building type. The result is non-null, since each miss throws.
std::shared_ptr<engine::Tile> probeTileOf(const rt::Value& name) {
    if (name.isNumber())
        return probeTile(probeNameNumber(name, "$tile"));
    // The player is required before the form is examined, so a scenario name also fails with the
    // missing-player message when no player is loaded.
    const auto& player = probeNamePlayer("$tile");
    if (name.isString()) {
        const std::string wanted = name.toString();
        std::string known;
        // The first entry with the wanted name and a tile wins. An entry without a tile is not
        // returned, yet its name still appears in the error's list.
        for (const auto& [building, tile] : probeScenarioBuildings()) {
            if (building == wanted && tile)
                return tile;
            known += " " + building;
        }
        throw std::runtime_error("$tile: no scenario building " + wanted + " (buildings:" + known + ")");
    }
    // Whatever is not a plain object becomes an empty value here, so a wrong type and a missing
    // "type" member end in the same error.
    const rt::Value type = name.isObject() && !name.as<rt::Array>() ? name.get("type") : rt::Value();
    if (!type.isString())
        throw std::runtime_error("$tile wants a luid, a scenario building's name or {\"type\": <building type>}, not " +
                                 formats::json::JSON::encode(name));
    // Table order decides between several buildings of one type: if luids 4 and 9 both match and 4
    // comes first, 4 is returned. Empty entries and tiles without a building tag are passed over.
    for (const auto& tile : player->buildTable) {
        const auto& tag = tile ? tile->getBuildingTag() : nullptr;
        if (tag && tag->type == type.toString())
            return tile;
    }
    throw std::runtime_error("$tile: the player has no building of type " + type.toString());
}

// The first element is what would stand inside "$tile", not a name object. [12, 40] asks tile 12
// for loot id 40, while [{"$tile": 12}, 40] is refused by probeTileOf because that object has no
// "type".
std::shared_ptr<managers::vo::BuildingItemVO> probeBuildingItem(const rt::Value& tileAndLootId) {
    const auto list = tileAndLootId.as<rt::Array>();
    if (!list || list->length() != 2)
        throw std::runtime_error("$buildingItem wants [<tile>, <loot id>], not " +
                                 formats::json::JSON::encode(tileAndLootId));
    const auto tile = probeTileOf(list->at(0));
    const int32_t lootId = probeNameNumber(list->at(1), "$buildingItem's loot id");
    // The tile's own tag supplies just the id; the tag given to the item lookup is the one
    // BuildingManager::getTag returns for it. A tile without a building leaves item null and
    // shares the error below with an unknown loot id.
    const auto& tag = tile->getBuildingTag();
    auto item = tag ? managers::BuildingManager::getBuildingItemFromLootId(
                          managers::BuildingManager::getTag(tag->id), lootId)
                    : nullptr;
    if (!item)
        throw std::runtime_error("$buildingItem: tile " + std::to_string(tile->luid()) + " has no item " +
                                 std::to_string(lootId));
    return item;
}

// Replaces the whole list instead of adding to it. It has to run before values naming a scenario
// building are resolved; names resolved earlier are not looked up again.
void setProbeScenarioBuildings(ProbeScenarioBuildings buildings) {
    probeScenarioBuildings() = std::move(buildings);
}

// Finds the pet among the stored player's own, without making a copy here. On a miss the message
// lists the index reported by each pet present.
std::shared_ptr<engine::Pet> probePet(int32_t index) {
    const auto& player = probeNamePlayer("$pet");
    auto found = player->getPetByPetIndex(index);
    if (!found) {
        std::string known;
        for (const auto& each : player->pets())
            known += each ? " " + std::to_string(each->getIndex()) : std::string();
        throw std::runtime_error("the stored player has no pet " + std::to_string(index) + " (pets:" + known +
                                 ")");
    }
    return found;
}

// Creates the creature from a data object {"tagId": id} and an options object that sets "noAnims".
// No player is demanded, but the definitions are: a creature that comes back without a tag is
// refused like a null one, so callers can rely on tag() being set.
std::shared_ptr<engine::Monster> probeMonster(int32_t id) {
    auto data = rt::Object::create();
    data->set("tagId", rt::Value(id));
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    auto made = engine::Monster::objectConstructor(rt::Value(data), rt::Value(options));
    if (!made || !made->tag())
        throw std::runtime_error(
            "no monster " + std::to_string(id) +
            (game::Player::player() ? "" : " (the definitions load with --player-data)"));
    return made;
}

// Gives the definition held by the manager, not a creature. The hint about --player-data is added
// when no player is loaded, as the definitions may then be what is missing rather than the id
// being wrong.
std::shared_ptr<engine::MonsterTag> probeMonsterTag(int32_t id) {
    auto tag = managers::MonsterManager::getTagByID(id);
    if (!tag)
        throw std::runtime_error(
            "no monster definition " + std::to_string(id) +
            (game::Player::player() ? "" : " (the definitions load with --player-data)"));
    return tag;
}

// Planets, battles and recipes share one pattern: a manager lookup by id, a throw on null, and
// therefore a non-null result for the caller.
std::shared_ptr<engine::CampaignPlanetTag> probePlanet(int32_t id) {
    auto tag = managers::CampaignManager::getCampaignPlanetTagById(id);
    if (!tag)
        throw std::runtime_error("no campaign planet " + std::to_string(id) +
                                 (game::Player::player() ? "" : " (the definitions load with --player-data)"));
    return tag;
}

std::shared_ptr<engine::CampaignBattleTag> probeBattle(int32_t id) {
    auto tag = managers::CampaignManager::getBattleTagById(id);
    if (!tag)
        throw std::runtime_error("no campaign battle " + std::to_string(id) +
                                 (game::Player::player() ? "" : " (the definitions load with --player-data)"));
    return tag;
}

std::shared_ptr<engine::TalismanRecipeTag> probeRecipe(int32_t id) {
    auto recipe = managers::TalismanManager::getRecipeTag(id);
    if (!recipe)
        throw std::runtime_error("no talisman recipe " + std::to_string(id) +
                                 (game::Player::player() ? "" : " (the definitions load with --player-data)"));
    return recipe;
}

// Looks up one of the stored player's talismans, so it needs the player, whereas probeCrystal
// makes new data from numbers alone.
std::shared_ptr<game::tracked::TalismanDataVO> probeTalisman(int32_t index) {
    const auto& player = probeNamePlayer("$talisman");
    auto found = player->getTalismanByIndex(index);
    if (!found) {
        std::string known;
        for (const auto& each : player->getTalismansList())
            known += each ? " " + std::to_string(each->getIndex()) : std::string();
        throw std::runtime_error("the stored player has no talisman " + std::to_string(index) +
                                 " (talismans:" + known + ")");
    }
    return found;
}

// Each call makes a new crystal: [2, 30, 15] gives element 2, attack 30 and defence 15. The length
// test comes first, so the three at() calls stay within the list. The numbers are not compared
// with any range here.
std::shared_ptr<game::tracked::CrystalDataVO> probeCrystal(const rt::Value& numbers) {
    const auto list = numbers.as<rt::Array>();
    if (!list || list->length() != 3)
        throw std::runtime_error("$crystal wants [element, attack, defence], not " +
                                 formats::json::JSON::encode(numbers));
    auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
    crystal->setElementId(probeNameNumber(list->at(0), "$crystal's element"));
    crystal->setAttack(probeNameNumber(list->at(1), "$crystal's attack"));
    crystal->setDefense(probeNameNumber(list->at(2), "$crystal's defence"));
    return crystal;
}

// Resolves its own nested names, because probeNamed passes the fields on untouched. An absent
// gameVar, talisman or crystal leaves the new RewardTag's member as constructed. The type and
// value go straight to toInt32, without probeNameNumber's refusal of other types.
std::shared_ptr<engine::RewardTag> probeRewardOf(const rt::Value& fields, const std::string& what) {
    if (!fields.asObject() || fields.as<rt::Array>())
        throw std::runtime_error(what + " wants a JSON object, not " + formats::json::JSON::encode(fields));
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = fields.get("type").toInt32();
    if (!fields.get("gameVar").isNullish())
        reward->m_GameVar = fields.get("gameVar").toString();
    reward->setValue(fields.get("value").toInt32());
    // The talisman by its index or {"$talisman": index}, the crystal as a list or {"$crystal": [...]}.
    const rt::Value talisman = fields.get("talisman");
    // Both spellings end in the same call: 4 and {"$talisman": 4} reach probeTalisman(4). The name
    // form is tested first, since it is not null either and would otherwise be handed to
    // probeNameNumber, which throws on an object.
    if (probeNameKind(talisman) == "$talisman")
        reward->m_TalismanData = resolveProbeNames(talisman).as<game::tracked::TalismanDataVO>();
    else if (!talisman.isNullish())
        reward->m_TalismanData = probeTalisman(probeNameNumber(talisman, what + "'s talisman"));
    const rt::Value crystal = fields.get("crystal");
    // As with the talisman, [2, 30, 15] and {"$crystal": [2, 30, 15]} both end in probeCrystal.
    if (probeNameKind(crystal) == "$crystal")
        reward->m_CrystalData = resolveProbeNames(crystal).asObject();
    else if (!crystal.isNullish())
        reward->m_CrystalData = probeCrystal(crystal);
    return reward;
}

// Starts the depth count at 0. Plain objects inside the value are changed in place, so a caller
// that still needs the original JSON has to keep its own copy.
rt::Value resolveProbeNames(const rt::Value& value) {
    return resolveProbeNamesAt(value, 0);
}

// The first matching test decides the name, so a binding that holds a pet is written as "$pet"
// with its index and does not reach the "$monster" test. Only the identifying number is kept: a
// creature written as {"$monster": 5} comes back as a newly built one, without changes made since.
// A crystal has no id here, so its three numbers are written out and rebuild an equal one.
std::optional<rt::Value> probeNameOf(const rt::Value& value) {
    auto name = rt::Object::create();
    if (const auto pet = game::hud::MonsterBinding::pet(value))
        name->set("$pet", rt::Value(pet->getIndex()));
    else if (const auto creature = game::hud::MonsterBinding::monster(value))
        name->set("$monster", rt::Value(creature->id()));
    else if (const auto tag = value.as<engine::MonsterTag>())
        name->set("$tag", rt::Value(tag->id));
    else if (const auto talisman = value.as<game::tracked::TalismanDataVO>())
        name->set("$talisman", rt::Value(talisman->getIndex()));
    else if (const auto tile = game::hud::TileValue::unwrap(value))
        name->set("$tile", rt::Value(tile->luid()));
    else if (const auto planet = value.as<engine::CampaignPlanetTag>())
        name->set("$planet", rt::Value(planet->id));
    else if (const auto battle = value.as<engine::CampaignBattleTag>())
        name->set("$battle", rt::Value(battle->id));
    else if (const auto item = value.as<managers::vo::StoreItemVO>())
        name->set("$storeItem", rt::Value(item->id));
    else if (const auto tab = value.as<managers::vo::StoreTabVO>())
        name->set("$storeTab", rt::Value(tab->id));
    else if (const auto crystal = value.as<game::tracked::CrystalDataVO>())
        name->set("$crystal", rt::Value(rt::Array::of({rt::Value(crystal->getElementId()),
                                                       rt::Value(crystal->getAttack()),
                                                       rt::Value(crystal->getDefense())})));
    else
        return std::nullopt;
    return rt::Value(name);
}

// the missions' names
std::shared_ptr<engine::SkillPointTag> probeSkillPoint(int32_t id) {
    // Missions come from the manager's definitions, so no stored player is asked for.
    auto mission = managers::SkillPointManager::getSkillPoint(id);
    if (!mission)
        throw std::runtime_error("$skillPoint: no mission " + std::to_string(id));
    return mission;
}

} // namespace hudprobe
