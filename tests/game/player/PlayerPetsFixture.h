/*
 * Gives player tests a complete creature catalogue without a data file or a network. SetUp clears
 * the global managers, registers the record classes and calls loadCatalogue, which builds the
 * tables in memory, sends them through AMF bytes into GlobalDataManager and lets each manager
 * initialise itself from there. TearDown undoes the global state, because managers, image cache,
 * transport and random source outlive a single test. Tests then start from makePetsMainPlayer and
 * add pets by the beast ids declared here.
 */
#pragma once

#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/MathUtils.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"
#include "rt/net/FakeHttpTransport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

// The player fixture with a small creature catalogue and the tuning values
// the pets read: six rarities (ids 1 to 6, sell price 50 x id), the six
// elements by name (ids 1 aquatic .. 6 terra), and these beasts (named
// "Beast <id>", HUD art "hud/<id>_portrait.png" and "hud/<id>_full.png"):
//   21  starter, common, flame (2)      700  rare, aquatic (1), three stages
//   701 uncommon, snow (5)               702  legendary, terra (6)
// The main player is the creature rules' player, as in the game. Art
// fetches go to a fake network that never answers.
class PlayerPetsFixture : public PlayerFixture {
protected:
    // Each id names both a beast and its single skin, so a new beast needs an entry in both lists
    // of loadCatalogue.
    static constexpr int32_t kStarterId = 21;
    static constexpr int32_t kRareId = 700;
    static constexpr int32_t kUncommonId = 701;
    static constexpr int32_t kLegendaryId = 702;

    void SetUp() override {
        PlayerFixture::SetUp();
        managers::GlobalDataManager::reset();
        // Must come before loadCatalogue: AMF restores a typed record by its registered class
        // alias, and an unknown alias would not give back the class the managers expect.
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
        loadCatalogue();
        // The cache is static in Player, so images of an earlier test could still be there; a test
        // relies on it being null until the first preload.
        game::Player::resetPetImageCache();
        m_Network = rt::FakeHttpTransport::install();
    }
    void TearDown() override {
        // The cached images refer to clips tracked by MovieClipAssetManager, so the cache is
        // dropped before the asset managers, and the transport goes after them.
        game::Player::resetPetImageCache();
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        rt::setHttpTransport(nullptr);
        // The creature player and the random source are globals too. A fixed random function set
        // by one test would otherwise decide the draws of the next.
        managers::CreaturePlayer::install(nullptr);
        engine::MathUtils::setRandomSource(nullptr);
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        // The base fixture is taken down last, mirroring SetUp, where it comes first.
        PlayerFixture::TearDown();
    }

    // The main player, installed for the creature rules.
    game::Player::PlayerPtr makePetsMainPlayer() {
        auto main = makeMainPlayer();
        // makeMainPlayer alone does not tell the creature rules about the player; TearDown clears
        // this again.
        managers::CreaturePlayer::install(main);
        return main;
    }

    // The values written as a row of Numbers per entry.
    static rt::Value playerPetsMacroRows(const std::vector<std::vector<double>>& rows) {
        // An outer array with one number vector per row: {{1, 2}} becomes one row of two numbers,
        // while the team weights become six rows of one number each.
        auto array = rt::Array::create();
        for (const auto& row : rows)
            array->push(rt::Value(rt::Vector<double>::create(row)));
        return rt::Value(array);
    }

    std::shared_ptr<rt::FakeHttpTransport> m_Network;

private:
    static std::shared_ptr<engine::vo::FilenameTagVO> playerPetsFile(std::string path) {
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = std::move(path);
        return file;
    }

    // One skin per beast (its id), one art stage per evolution stage.
    static std::shared_ptr<engine::MonsterSkinTag> playerPetsSkin(int32_t id, std::size_t stages) {
        auto skin = std::make_shared<engine::MonsterSkinTag>();
        skin->m_Id = id;
        std::vector<rt::Value> evos;
        // The paths depend on the id alone, so the three stages of beast 700 all name
        // hud/700_portrait.png and hud/700_full.png.
        for (std::size_t stage = 0; stage < stages; ++stage) {
            auto evo = std::make_shared<engine::vo::MonsterSkinEvoVO>();
            const std::string prefix = "hud/" + std::to_string(id) + "_";
            evo->m_HudFilenames = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
            // The portrait comes first, the full body second.
            evo->m_HudFilenames->items() = {rt::Value(playerPetsFile(prefix + "portrait.png")),
                                            rt::Value(playerPetsFile(prefix + "full.png"))};
            // Present but empty: beyond the HUD images a stage names no art.
            evo->m_Filenames = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
            evos.emplace_back(evo);
        }
        // The alias gives the element class that is written with the vector, so that reading it
        // back yields typed records again.
        skin->m_Evos = rt::VectorObject::create(engine::vo::MonsterSkinEvoVO::kAlias);
        skin->m_Evos->items() = evos;
        return skin;
    }

    // Builds one evolution stage per entry of maxLevels: {10, 20, 100} gives three stages with
    // those level limits. The number of stages should match the count passed to playerPetsSkin for
    // the same id, as it does for all four beasts.
    static std::shared_ptr<engine::MonsterTag>
    playerPetsBeast(int32_t id, int32_t rarityId, int32_t elementId, std::vector<int32_t> maxLevels) {
        auto monster = std::make_shared<engine::MonsterTag>();
        monster->id = id;
        monster->name = "beast_" + std::to_string(id);
        monster->nameTag = monster->name + "_name";
        monster->debugName = "Beast " + std::to_string(id);
        // The beast's one skin carries the beast's own id, which is how playerPetsSkin numbers it.
        monster->m_Skins = rt::Vector<int32_t>::create({id});
        monster->rarityId = rarityId;
        monster->elementId = elementId;
        monster->m_BreedingScarcity = 1;
        // All beasts share these four coefficients, so they do not differ in their base
        // statistics.
        for (double coefficient : {100.0, 100.0, 20.0, 100.0})
            monster->statCoeffs->push(coefficient);
        for (int32_t maxLevel : maxLevels) {
            auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
            stage->m_NameTag = monster->name + "_stage";
            stage->m_MaxLevel = maxLevel;
            // Empty vectors, not null, and in keeping with the skill table, which is loaded empty
            // as well.
            stage->m_OptionASkillIds = rt::Vector<int32_t>::create();
            stage->m_OptionBSkillIds = rt::Vector<int32_t>::create();
            monster->m_Evos->push(rt::Value(stage));
        }
        return monster;
    }

    static rt::Value playerPetsVector(const char* alias, const std::vector<rt::Value>& items) {
        auto vector = rt::VectorObject::create(alias);
        vector->items() = items;
        return rt::Value(vector);
    }

    static void loadCatalogue() {
        // The position decides id and price: "rare" is at index 2, so it gets id 3 and sells for
        // 50 x 3 = 150, the sum the selling test expects. Reordering the names would shift
        // rarities under the beasts below.
        const char* rarityNames[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<rt::Value> rarities;
        for (int32_t index = 0; index < 6; ++index) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = index + 1;
            rarity->m_Name = rarityNames[index];
            rarity->m_SellPrice = 50 * (index + 1);
            rarities.emplace_back(rarity);
        }
        // Ids follow the order here as well: "snow" at index 4 is element 5, which the uncommon
        // beast uses.
        const char* elementNames[] = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};
        std::vector<rt::Value> elements;
        for (int32_t index = 0; index < 6; ++index) {
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = index + 1;
            element->m_Name = elementNames[index];
            // No element has a strength or a weakness against another in this catalogue.
            element->m_Strong = rt::Vector<int32_t>::create();
            element->m_Weak = rt::Vector<int32_t>::create();
            elements.emplace_back(element);
        }
        // The arguments are id, rarity id, element id and the level limit of each stage.
        const std::vector<rt::Value> beasts = {
            rt::Value(playerPetsBeast(kStarterId, 1, 2, {100})),
            rt::Value(playerPetsBeast(kRareId, 3, 1, {10, 20, 100})),
            rt::Value(playerPetsBeast(kUncommonId, 2, 5, {100})),
            rt::Value(playerPetsBeast(kLegendaryId, 6, 6, {100})),
        };
        // The second argument is the number of art stages, three for the rare beast to match its
        // three level limits.
        const std::vector<rt::Value> skins = {
            rt::Value(playerPetsSkin(kStarterId, 1)),
            rt::Value(playerPetsSkin(kRareId, 3)),
            rt::Value(playerPetsSkin(kUncommonId, 1)),
            rt::Value(playerPetsSkin(kLegendaryId, 1)),
        };
        // lunarJackBPOffset: exponent 1, factor 2; lunarJackLevelOffset:
        // exponent 0.5, factor 1; the alliance-challenge weights.
        const std::pair<const char*, std::vector<std::vector<double>>> values[] = {
            {"lunarJackBPOffset", {{1, 2}}},
            {"lunarJackLevelOffset", {{0.5, 1}}},
            {"challengePowerRarityMultiplierBase", {{2}}},
            {"challengePowerTeamWeights", {{1}, {0.5}, {0.25}, {0.125}, {0.0625}, {0.03125}}},
        };
        auto macros = rt::Array::create();
        int32_t id = 1;
        // Ids are handed out from 1 in list order.
        for (const auto& [name, rows] : values) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = id++;
            tag->name = name;
            tag->valArr = playerPetsMacroRows(rows);
            macros->push(rt::Value(tag));
        }
        // Each part is stored under the key constant of the manager that owns it, so the table and
        // the init calls below stay in step if a key changes.
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   playerPetsVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey,
                   playerPetsVector(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::MonsterManager::kDataKey, playerPetsVector(engine::MonsterTag::kAlias, beasts));
        table->set(managers::MonsterManager::kDataKeySkins,
                   playerPetsVector(engine::MonsterSkinTag::kAlias, skins));
        // These tables are given as empty arrays, so the keys exist although the catalogue has no
        // shapes, skills or statuses.
        for (std::string_view key :
             {managers::MonsterManager::kDataKeyShapes, managers::MonsterManager::kDataKeySkills,
              managers::MonsterManager::kDataKeyStatuses, managers::MonsterManager::kDataKeyStatusTypes})
            table->set(key, rt::Value(rt::Array::create()));
        // No texts are loaded, so tests cannot expect translated messages.
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        table->set(game::Macro::kDataKey, rt::Value(macros));
        // Through AMF 3, as the data file comes, so records keep their classes.
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the read would
        // find nothing left.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The init calls follow the read because they draw on the data it stored. Rarities and
        // elements come before the beasts, whose rarityId and elementId refer to them.
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
    }
};

} // namespace vex::test
