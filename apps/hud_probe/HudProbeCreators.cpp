/*
 * Opens the game's dialogs by the name of their creator function, with arguments given as plain
 * script values. openProbeCreator finds the name in a static table and wraps the argument list and
 * the callback in a ProbeCreatorArguments; the table entry then pulls each argument out by
 * position in the type its creator takes. Name objects such as {"$pet": 0} stand for live game
 * objects and are resolved on the way in. probeDialogLine goes the other way and writes an opened
 * dialog as text, with its kept arguments turned back into name objects where they have one.
 */
#include "hud_probe/HudProbeCreators.h"

#include "engine/defs/vo/EggDataVO.h"
#include "hud_probe/HudProbeNames.h"
#include "hud_probe/HudProbeNews.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "formats/json/JSON.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/player/Player.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace hudprobe {

namespace {

using H = game::hud::HudCreationManager;

// A creator's positional arguments.
struct ProbeCreatorArguments {
    // Held by reference, so this view must not outlive the caller's list. openProbeCreator makes
    // it as a temporary for a single call.
    const std::vector<rt::Value>& values;
    H::Callback cb;

    // A position past the end reads as null, so a script may leave out trailing arguments. The
    // other accessors go through here and get the same treatment.
    rt::Value v(size_t index) const { return index < values.size() ? values[index] : rt::Value::null(); }
    // Null and undefined become an empty string here, not the text that toString would make of
    // them.
    std::string s(size_t index) const {
        const rt::Value value = v(index);
        return value.isNullish() ? std::string() : value.toString();
    }
    // The fallback stands in only for null, undefined or a missing argument. An explicit false is
    // kept even where the fallback is true, as in position 3 of filterPetListDialog.
    bool b(size_t index, bool fallback = false) const {
        const rt::Value value = v(index);
        return value.isNullish() ? fallback : value.toBoolean();
    }
    // The fallback differs by creator: a missing first argument is 1 for petInfoDialog and -1 for
    // allianceDialog, but 0 where none is given.
    int32_t i(size_t index, int32_t fallback = 0) const {
        const rt::Value value = v(index);
        return value.isNullish() ? fallback : value.toInt32();
    }
    // Goes through the signed reading, so a missing argument is 0 and -1 wraps to 4294967295,
    // which has all bits set.
    uint32_t u(size_t index) const { return static_cast<uint32_t>(i(index)); }
    // A rune dictionary {"<loot id>": count}; a key that is no whole number throws.
    game::hud::RuneDictionary runes(size_t index) const {
        // A missing argument or one that is no object gives an empty dictionary, not an error.
        game::hud::RuneDictionary runes;
        const auto object = v(index).asObject();
        if (!object)
            return runes;
        for (const auto& [key, count] : object->dynamicMembers()) {
            size_t used = 0;
            long long id = 0;
            try {
                // stoll throws when the text doesn't start with a number or when the number is too
                // large for long long. Setting used to 0 sends such a key to the same error as the
                // ones below.
                id = std::stoll(key, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The length test catches text after the digits: "12x" uses 2 of 3 characters. The
            // range is tested on the wide value, before the cast, so 2147483648 is refused and
            // can't wrap to a negative id.
            if (used != key.size() || id < 0 || id > std::numeric_limits<int32_t>::max())
                throw std::runtime_error("runes: no loot id " + key);
            // Keys that differ as text but not as numbers, such as "7" and "07", share one id, and
            // the one read later replaces the count of the other.
            runes[static_cast<int32_t>(id)] = count.toNumber();
        }
        return runes;
    }
    // The name objects of HudProbeNames.h; null for any other value.
    std::shared_ptr<engine::Tile> tile(size_t index) const {
        // The kind is tested first, because only then is the value known to be an object with a
        // member to read. The member goes to probeTileOf as a value, so it may be text such as
        // "forge" as well as a number.
        const rt::Value name = v(index);
        return probeNameKind(name) == "$tile" ? probeTileOf(name.asObject()->dynamicMembers().begin()->second)
                                              : nullptr;
    }
    // The test asks whether an index came back, not whether it is nonzero, so {"$pet": 0} names a
    // pet. The other accessors built on probeNameId work the same way.
    std::shared_ptr<engine::Pet> pet(size_t index) const {
        const auto petIndex = probeNameId(v(index), "$pet");
        return petIndex ? probePet(*petIndex) : nullptr;
    }
    std::shared_ptr<engine::Monster> monster(size_t index) const {
        const auto id = probeNameId(v(index), "$monster");
        return id ? probeMonster(*id) : nullptr;
    }
    // {"$tag": id}, or the definition of {"$monster": id}.
    std::shared_ptr<engine::MonsterTag> tag(size_t index) const {
        // A "$tag" name is answered here and never reaches the monster lookup. Any other kind
        // falls through, and monster() gives null unless the kind is "$monster", so the result is
        // then null as well.
        if (const auto id = probeNameId(v(index), "$tag"))
            return probeMonsterTag(*id);
        const auto creature = monster(index);
        return creature ? creature->tag() : nullptr;
    }
    // Talismans are named by index, as pets are, while recipes, planets, battles and skill points
    // below are named by id.
    std::shared_ptr<game::tracked::TalismanDataVO> talisman(size_t index) const {
        const auto talismanIndex = probeNameId(v(index), "$talisman");
        return talismanIndex ? probeTalisman(*talismanIndex) : nullptr;
    }
    std::shared_ptr<engine::TalismanRecipeTag> recipe(size_t index) const {
        const auto id = probeNameId(v(index), "$recipe");
        return id ? probeRecipe(*id) : nullptr;
    }
    std::shared_ptr<engine::CampaignPlanetTag> planet(size_t index) const {
        const auto id = probeNameId(v(index), "$planet");
        return id ? probePlanet(*id) : nullptr;
    }
    // Independent of planet(): for pvePreBattleDialog the planet is in position 1 and the battle
    // in position 2, and either may be null without affecting the other.
    std::shared_ptr<engine::CampaignBattleTag> battle(size_t index) const {
        const auto id = probeNameId(v(index), "$battle");
        return id ? probeBattle(*id) : nullptr;
    }
    std::shared_ptr<engine::SkillPointTag> skillPoint(size_t index) const {
        const auto id = probeNameId(v(index), "$skillPoint");
        return id ? probeSkillPoint(*id) : nullptr;
    }
    // {"$pool": id} of --tournaments; {"$challenge": id} and {"$tournament": id} of the content.
    rt::Value poolValue(size_t index) const {
        // Stays a dynamic value, since the creators that take a pool are handed it in that form. A
        // name of another kind gives null and isn't resolved at all.
        return probeNameKind(v(index)) == "$pool" ? resolveProbeNames(v(index)) : rt::Value::null();
    }
    // The kind is compared before anything is resolved, so a name of some other kind in this
    // position gives null without a lookup. The cast then turns the resolved value into the type
    // the creator takes; tournament() and crystal() follow the same pattern.
    std::shared_ptr<managers::vo::ChallengeTag> challenge(size_t index) const {
        return probeNameKind(v(index)) == "$challenge" ? resolveProbeNames(v(index)).as<managers::vo::ChallengeTag>()
                                                       : nullptr;
    }
    std::shared_ptr<managers::vo::TournamentTag> tournament(size_t index) const {
        return probeNameKind(v(index)) == "$tournament"
                   ? resolveProbeNames(v(index)).as<managers::vo::TournamentTag>()
                   : nullptr;
    }
    // Takes {"$crystal": ...} and gives null for other values, as when newPetStatsDialog is opened
    // with a pet alone.
    std::shared_ptr<game::tracked::CrystalDataVO> crystal(size_t index) const {
        return probeNameKind(v(index)) == "$crystal"
                   ? resolveProbeNames(v(index)).as<game::tracked::CrystalDataVO>()
                   : nullptr;
    }
};

// An options object whose members may be name objects ({"tile": {"$tile": "forge"}}): those
// members become what they name, as arguments do; everything else (lists too) stays as given.
rt::Value optionNames(const rt::Value& options) {
    // Three sorts of value pass through untouched: one that is no object, an instance of a class,
    // whose members aren't script options, and a value that is itself a name object. Only a plain
    // options object goes on.
    if (!options.isObject() || options.asObject()->classInfo() || !probeNameKind(options).empty())
        return options;
    rt::Object& object = *options.asObject();
    // The resolved members are gathered first and written after the loop, because setting members
    // while walking over them could disturb the iteration. With {"tile": {"$tile": "forge"},
    // "count": 3} the list holds just "tile", and "count" isn't written again.
    std::vector<std::pair<std::string, rt::Value>> named;
    for (const auto& [name, member] : object.dynamicMembers()) {
        if (!probeNameKind(member).empty())
            named.emplace_back(name, resolveProbeNames(member));
    }
    // Writes into the object behind the given value and returns that same value, so the change is
    // made in place and not on a copy.
    for (auto& [name, member] : named)
        object.set(name, std::move(member));
    return options;
}

// The member of a name object {"<kind>": member}; null for another value.
rt::Value probeNamedMember(const rt::Value& value, std::string_view kind) {
    // Unlike resolveProbeNames, this looks nothing up: the member comes back exactly as written.
    // It serves names whose content is the data itself, such as "$outcome" and "$items". The kind
    // test has to come first, as begin() needs an object that has a member.
    if (probeNameKind(value) != kind)
        return rt::Value::null();
    return value.asObject()->dynamicMembers().begin()->second;
}

// {"$items": {...}} as the end-of-battle creator reads it: its "rewards" in
// the content's form ({"m_Type", "m_GameVar", "m_Id", "m_Value", "m_Count",
// "m_StarReward"}) become reward definitions.
rt::Value probeEndBattleItems(const rt::Value& value) {
    const rt::Value items = probeNamedMember(value, "$items");
    const auto list = engine::Utils::getObjectVal(items, "rewards", rt::Value::null()).as<rt::Array>();
    // With no "rewards" list there is nothing to convert, and the items go back as they are.
    if (!list)
        return items;
    // The definitions go into a new array, which replaces the old one only after the loop. If an
    // entry is refused halfway, the items still hold their first list.
    auto rewards = rt::Array::create();
    for (uint32_t index = 0; index < list->length(); ++index) {
        const rt::Value entry = list->at(index);
        // The number in the message counts from zero, so the second entry is reported as reward 1.
        if (!entry.isObject())
            throw std::runtime_error("endBattleDialog: reward " + std::to_string(index) + " is no object");
        auto reward = std::make_shared<engine::RewardTag>();
        // A member the script leaves out gets a neutral value, 0 or an empty string, so an entry
        // needs to list only what matters to it. The star reward is the exception: its default is
        // -1, which keeps a missing one apart from an explicit 0.
        reward->m_Type = engine::Utils::getObjectVal(entry, "m_Type", rt::Value(0)).toInt32();
        reward->m_GameVar = engine::Utils::getObjectVal(entry, "m_GameVar", rt::Value("")).toString();
        reward->m_Id = engine::Utils::getObjectVal(entry, "m_Id", rt::Value(0)).toNumber();
        reward->m_Value = engine::Utils::getObjectVal(entry, "m_Value", rt::Value(0)).toNumber();
        reward->m_Count = engine::Utils::getObjectVal(entry, "m_Count", rt::Value(0)).toNumber();
        reward->setStarReward(engine::Utils::getObjectVal(entry, "m_StarReward", rt::Value(-1)).toInt32());
        rewards->push(rt::Value(std::static_pointer_cast<rt::Object>(reward)));
    }
    // From here on the same items object holds reward definitions in place of the script's
    // entries, so a given items value is to be converted once.
    items.asObject()->set("rewards", rt::Value(rewards));
    return items;
}

using A = ProbeCreatorArguments;
using ProbeCreator = void (*)(const A&);

// The table is built on the first call and shared afterwards. Its lambdas capture nothing, which
// is what lets them be stored as plain function pointers; whatever they need has to come through
// the argument view. To add a creator, add an entry here: the lookup and the list of names both
// read this table.
const std::vector<std::pair<std::string, ProbeCreator>>& probeCreators() {
    // The index in an accessor is the creator's own argument position, and the callback takes up a
    // position too. purchaseTrainToMaxDialog reads 0, 1 and 2, passes the callback as 3, and goes
    // on with 4 and 5. How a value is read matters as well: v() hands a name object on as an
    // ordinary object, resolveProbeNames replaces it with what it names, and optionNames does so
    // for the direct members of an options object.
    static const std::vector<std::pair<std::string, ProbeCreator>> creators = {
        {"confirmationDialogSimple", [](const A& a) { H::confirmationDialogSimple(a.cb, a.v(1)); }},
        {"confirmationDialogExitAndroid", [](const A& a) { H::confirmationDialogExitAndroid(a.cb, a.v(1)); }},
        {"confirmationDialogSelectWhichGameCenterSave",
         [](const A& a) { H::confirmationDialogSelectWhichGameCenterSave(a.cb, a.v(1)); }},
        {"confirmationDialogRemoveShield",
         [](const A& a) { H::confirmationDialogRemoveShield(a.cb, a.v(1)); }},
        {"confirmationDialogUseStarGems", [](const A& a) { H::confirmationDialogUseStarGems(a.cb, a.v(1)); }},
        {"confirmationDialogUseLunar", [](const A& a) { H::confirmationDialogUseLunar(a.cb, a.v(1)); }},
        {"confirmationDialogSellPet", [](const A& a) { H::confirmationDialogSellPet(a.cb, resolveProbeNames(a.v(1))); }},
        {"confirmationDialogSellPetFromIncubation",
         [](const A& a) { H::confirmationDialogSellPetFromIncubation(a.cb, resolveProbeNames(a.v(1))); }},
        {"confirmationDialogSetPetNameDialog",
         [](const A& a) { H::confirmationDialogSetPetNameDialog(a.cb, resolveProbeNames(a.v(1))); }},
        {"confirmationDialogCrystalPet", [](const A& a) { H::confirmationDialogCrystalPet(a.cb, a.v(1)); }},
        {"confirmationDialogCrystalPetTheBest",
         [](const A& a) { H::confirmationDialogCrystalPetTheBest(a.cb, a.v(1)); }},
        {"confirmationDialogFusePets", [](const A& a) { H::confirmationDialogFusePets(a.cb, a.v(1)); }},
        {"confirmationDialogFusePetsGarbage",
         [](const A& a) { H::confirmationDialogFusePetsGarbage(a.cb, a.v(1)); }},
        {"confirmationDialogSellEgg", [](const A& a) { H::confirmationDialogSellEgg(a.cb, a.v(1)); }},
        {"confirmationDialogCancelBreed", [](const A& a) { H::confirmationDialogCancelBreed(a.cb, a.v(1)); }},
        // A null first argument opens it without a callback: the dialog then starts the upgrade itself.
        {"confirmationDialogUpgradeBuilding",
         [](const A& a) {
             // The value in position 0 is only tested for null; with any other value the dialog
             // gets the callback passed to openProbeCreator.
             H::confirmationDialogUpgradeBuilding(a.v(0).isNullish() ? nullptr : a.cb, optionNames(a.v(1)));
         }},
        {"confirmationQuantumLunarBoost",
         [](const A& a) { H::confirmationQuantumLunarBoost(a.cb, optionNames(a.v(1))); }},
        {"confirmationDialogCancelUpgrade",
         [](const A& a) { H::confirmationDialogCancelUpgrade(a.cb, optionNames(a.v(1))); }},
        {"confirmationDialogSellTile",
         [](const A& a) { H::confirmationDialogSellTile(a.cb, optionNames(a.v(1))); }},
        {"confirmationDialogSpeedUpItemUpgrade",
         [](const A& a) { H::confirmationDialogSpeedUpItemUpgrade(a.cb, a.v(1)); }},
        {"confirmationDialogSpeedUpCraftItem",
         [](const A& a) { H::confirmationDialogSpeedUpCraftItem(a.cb, a.v(1)); }},
        {"confirmationDialogCancelItem", [](const A& a) { H::confirmationDialogCancelItem(a.cb, a.v(1)); }},
        {"confirmationDialogUpgradeItem", [](const A& a) { H::confirmationDialogUpgradeItem(a.cb, a.v(1)); }},
        {"confirmationDialogCraftItem", [](const A& a) { H::confirmationDialogCraftItem(a.cb, a.v(1)); }},
        {"confirmationDialogSetTalisman", [](const A& a) { H::confirmationDialogSetTalisman(a.cb, a.v(1)); }},
        {"confirmationDialogSetTalismanCrystal",
         [](const A& a) { H::confirmationDialogSetTalismanCrystal(a.cb, a.v(1)); }},
        {"infoDialog", [](const A& a) { H::infoDialog(a.s(0), a.s(1)); }},
        {"errorDialog", [](const A& a) { H::errorDialog(a.s(0), a.b(1)); }},
        {"showNoFuelDialog", [](const A& a) { H::showNoFuelDialog(); }},
        {"tutorialDialog", [](const A& a) { H::tutorialDialog(nullptr); }},
        {"courtesyLoadingDialog", [](const A& a) { H::courtesyLoadingDialog(); }},
        {"gameOptionsDialog", [](const A& a) { H::gameOptionsDialog(); }},
        {"rateThisAppDialog", [](const A& a) { H::rateThisAppDialog(); }},
        {"setPlayerNameDialog", [](const A& a) { H::setPlayerNameDialog(nullptr); }},
        {"enterReferralCodeDialog", [](const A& a) { H::enterReferralCodeDialog(nullptr); }},
        {"filterPetListDialog",
         [](const A& a) { H::filterPetListDialog(nullptr, a.u(1), a.u(2), a.b(3, true)); }},
        {"insufficientFundsStargemsDialog", [](const A& a) { H::insufficientFundsStargemsDialog(a.s(0)); }},
        {"insufficientFundsLunarDialog", [](const A& a) { H::insufficientFundsLunarDialog(a.cb, a.v(1)); }},
        {"insufficientFundsDustDialog", [](const A& a) { H::insufficientFundsDustDialog(a.cb, a.v(1)); }},
        {"purchaseFuelDialog", [](const A& a) { H::purchaseFuelDialog(a.i(0), a.cb); }},
        {"purchaseFuelFromBattleDialog",
         [](const A& a) { H::purchaseFuelFromBattleDialog(a.cb, resolveProbeNames(a.v(1))); }},
        // A store item or tab by its name object ({"$storeItem": id}, {"$storeTab": id}).
        {"storeDialog", [](const A& a) { H::storeDialog(resolveProbeNames(a.v(0))); }},
        {"promotionDialog",
         [](const A& a) { H::promotionDialog(resolveProbeNames(a.v(0)), resolveProbeNames(a.v(1))); }},
        {"promotionDialogSingle", [](const A& a) { H::promotionDialogSingle(resolveProbeNames(a.v(0))); }},
        {"promotionDialogVIP", [](const A& a) { H::promotionDialogVIP(); }},
        {"dailyBonusDialog", [](const A& a) { H::dailyBonusDialog(a.i(0), a.i(1)); }},
        {"achievementsDialog", [](const A& a) { H::achievementsDialog(); }},
        {"completeMissionDialog", [](const A& a) { H::completeMissionDialog(a.skillPoint(0)); }},
        {"levelUpDialog", [](const A& a) { H::levelUpDialog(); }},
        {"newsInfoDialog", [](const A&) { openProbeNews(); }},
        {"petInfoDialog", [](const A& a) { H::petInfoDialog(a.i(0, 1), a.pet(1), a.tile(2), a.i(3)); }},
        {"createPetSkillsDialog", [](const A& a) { H::createPetSkillsDialog(a.pet(0)); }},
        {"petInfoLightDialog", [](const A& a) { H::petInfoLightDialog(a.monster(0)); }},
        {"beastInfoDialog", [](const A& a) { H::beastInfoDialog(a.tag(0), a.i(1)); }},
        {"bestiaryDialog", [](const A& a) { H::bestiaryDialog(); }},
        {"runesInventoryDialog", [](const A& a) { H::runesInventoryDialog(); }},
        {"selectFirstPetDialog", [](const A& a) { H::selectFirstPetDialog(); }},
        {"newPetDialog", [](const A& a) { H::newPetDialog(a.pet(0), a.s(1), a.cb); }},
        {"purchaseRemainingRunesDialog", [](const A& a) { H::purchaseRemainingRunesDialog(a.pet(0), a.cb); }},
        {"prepurchaseTrainToMaxDialog",
         [](const A& a) { H::prepurchaseTrainToMaxDialog(a.pet(0), a.i(1), a.cb); }},
        {"purchaseTrainToMaxDialog",
         [](const A& a) { H::purchaseTrainToMaxDialog(a.runes(0), a.i(1), a.i(2), a.cb, a.v(4), a.v(5)); }},
        {"startBreedingDialog", [](const A& a) { H::startBreedingDialog(a.tile(0)); }},
        {"newEggDialog",
         [](const A& a) {
             // {"$egg": monster id}: a new egg of that kind.
             H::newEggDialog(resolveProbeNames(a.v(0)).as<managers::vo::EggDataVO>(), a.s(1), a.cb, a.tile(3));
         }},
        {"newBattleEggDialog",
         [](const A& a) {
             // The cast gives a null egg when the value isn't one. Unlike newEggDialog, this
             // creator takes no tile after the callback.
             H::newBattleEggDialog(resolveProbeNames(a.v(0)).as<managers::vo::EggDataVO>(), a.s(1), a.cb);
         }},
        {"dealWithBattleEggDialog",
         [](const A& a) {
             // Same argument positions as newBattleEggDialog: the egg, a text, then the callback.
             H::dealWithBattleEggDialog(resolveProbeNames(a.v(0)).as<managers::vo::EggDataVO>(), a.s(1), a.cb);
         }},
        {"crystalizePetDialog", [](const A& a) { H::crystalizePetDialog(a.tile(0), std::nullopt); }},
        {"newCrystalDialog", [](const A& a) { H::newCrystalDialog(a.crystal(0), a.cb); }},
        {"sellCrystalDialog", [](const A& a) { H::sellCrystalDialog(a.crystal(0), a.cb); }},
        {"newPetStatsDialog", [](const A& a) { H::newPetStatsDialog(a.pet(0), a.crystal(1)); }},
        {"manageCryoPetsDialog", [](const A& a) { H::manageCryoPetsDialog(a.tile(0)); }},
        {"fuseTogetherDialog", [](const A& a) { H::fuseTogetherDialog(a.tile(0)); }},
        {"resultsDialogFusePets", [](const A& a) { H::resultsDialogFusePets(a.pet(0), a.v(1)); }},
        {"tileInfoDialog", [](const A& a) { H::tileInfoDialog(a.tile(0)); }},
        {"craftItemsDialog", [](const A& a) { H::craftItemsDialog(a.tile(0)); }},
        {"newExpansionPurchaseDialog", [](const A& a) { H::newExpansionPurchaseDialog(a.cb, a.v(1)); }},
        {"craftTalismansDialog", [](const A& a) { H::craftTalismansDialog(); }},
        {"talismanModifyDialog", [](const A& a) { H::talismanModifyDialog(a.talisman(0)); }},
        {"talismanEquipDialog", [](const A& a) { H::talismanEquipDialog(a.pet(0), a.talisman(1)); }},
        {"talismanInfoDialog", [](const A& a) { H::talismanInfoDialog(a.talisman(0), a.b(1), a.b(2)); }},
        {"talismanDialog", [](const A& a) { H::talismanDialog(a.talisman(0)); }},
        {"talismanRecipeDialog", [](const A& a) { H::talismanRecipeDialog(a.recipe(0)); }},
        {"pvePreBattleDialog", [](const A& a) { H::pvePreBattleDialog(nullptr, a.planet(1), a.battle(2)); }},
        {"pvpPreBattleDialog", [](const A& a) { H::pvpPreBattleDialog(); }},
        {"pvpPreRevengeDialog", [](const A& a) { H::pvpPreRevengeDialog(a.i(0), a.i(1)); }},
        {"mpPreBattleDialog", [](const A& a) { H::mpPreBattleDialog(nullptr, a.v(1), a.poolValue(2)); }},
        {"challengePreBatleDialog", [](const A& a) { H::challengePreBatleDialog(a.challenge(0), a.i(1)); }},
        {"occPreBattleDialog", [](const A& a) { H::occPreBattleDialog(resolveProbeNames(a.v(0))); }},
        {"spaceshipDialog", [](const A& a) { H::spaceshipDialog(a.i(0), a.b(1), a.v(2)); }},
        {"battleSelect", [](const A& a) { H::battleSelect(a.planet(0)); }},
        {"teamChallengeSelectDialog", [](const A& a) { H::teamChallengeSelectDialog(); }},
        {"npcDefeatDialog", [](const A& a) { H::npcDefeatDialog(a.cb, a.battle(1), a.b(2)); }},
        {"endBattleDialog",
         [](const A& a) {
             // The outcome is passed on as written, while the items have their rewards converted
             // first. The planet and the battle are looked up by name and are null when the script
             // leaves them out.
             H::endBattleDialog(a.cb, probeNamedMember(a.v(1), "$outcome"), probeEndBattleItems(a.v(2)), a.planet(3),
                                a.battle(4));
         }},
        {"endAllianceChallengeBattleDialog",
         [](const A& a) {
             // The last argument stays a raw value here, so a name object in position 3 isn't
             // resolved.
             H::endAllianceChallengeBattleDialog(a.cb, probeNamedMember(a.v(1), "$outcome"), probeEndBattleItems(a.v(2)),
                                                 a.v(3));
         }},
        {"endChallengeBattleDialog",
         [](const A& a) {
             // Position 3 must be a "$challenge" name to count, and the number in position 4 is 0
             // when missing.
             H::endChallengeBattleDialog(a.cb, probeNamedMember(a.v(1), "$outcome"), probeEndBattleItems(a.v(2)),
                                         a.challenge(3), a.i(4));
         }},
        {"endMPTournamentBattleDialog",
         [](const A& a) { H::endMPTournamentBattleDialog(a.cb, probeNamedMember(a.v(1), "$outcome"), a.poolValue(2)); }},
        {"loginBattleReportDialog", [](const A& a) { H::loginBattleReportDialog(resolveProbeNames(a.v(0))); }},
        {"gettingAttackedDialog", [](const A& a) { H::gettingAttackedDialog(); }},
        {"inboxDialog", [](const A& a) { H::inboxDialog(a.cb, a.i(1)); }},
        {"campaignHud", [](const A& a) { H::campaignHud(a.planet(0), a.battle(1), a.b(2)); }},
        {"challengeHud", [](const A& a) { H::challengeHud(a.v(0)); }},
        {"challengePlanetInfoDialog", [](const A& a) { H::challengePlanetInfoDialog(resolveProbeNames(a.v(0))); }},
        {"challengeResultsAllianceDialog",
         [](const A& a) { H::challengeResultsAllianceDialog(resolveProbeNames(a.v(0))); }},
        {"challengeResultsPersonalDialog",
         [](const A& a) { H::challengeResultsPersonalDialog(resolveProbeNames(a.v(0)), a.i(1)); }},
        {"currentChallengeStandingsDialog", [](const A& a) { H::currentChallengeStandingsDialog(); }},
        {"challengeAnnounceDialog", [](const A& a) { H::challengeAnnounceDialog(); }},
        {"beginChallengeDialog",
         [](const A& a) { H::beginChallengeDialog(a.s(0), a.s(1), resolveProbeNames(a.v(2))); }},
        {"challengeMapInfoDialog", [](const A& a) { H::challengeMapInfoDialog(a.s(0), a.s(1)); }},
        {"challengeInfoDialog", [](const A& a) { H::challengeInfoDialog(a.s(0), a.s(1)); }},
        {"tournyChallengeInfoDialog", [](const A& a) { H::tournyChallengeInfoDialog(a.challenge(0), a.i(1)); }},
        {"unlockNextChallengeDifficultyDialog",
         [](const A& a) { H::unlockNextChallengeDifficultyDialog(a.tournament(0), a.i(1)); }},
        {"tournamentDialog", [](const A& a) { H::tournamentDialog(a.v(0)); }},
        {"tournamentBattleLog", [](const A& a) { H::tournamentBattleLog(a.poolValue(0)); }},
        {"tournamentPlayerInfoDialog",
         [](const A& a) { H::tournamentPlayerInfoDialog(a.v(0), nullptr, a.v(2)); }},
        {"tournamentRewardDialog", [](const A& a) { H::tournamentRewardDialog(a.i(0), a.poolValue(1)); }},
        {"tournamentTierChangeDialog", [](const A& a) { H::tournamentTierChangeDialog(a.poolValue(0)); }},
        {"tournamentStartAnnounceDialog", [](const A& a) { H::tournamentStartAnnounceDialog(); }},
        {"tournamentSignupAnnounceDialog", [](const A& a) { H::tournamentSignupAnnounceDialog(); }},
        {"allianceDialog", [](const A& a) { H::allianceDialog(a.i(0, -1)); }},
        {"allianceInfoDialog", [](const A& a) { H::allianceInfoDialog(a.s(0), a.s(1)); }},
        {"createJoinMessage", [](const A& a) { H::createJoinMessage(a.cb); }},
        {"mascotSelectionDialog", [](const A& a) { H::mascotSelectionDialog(); }},
        {"friendsDialog", [](const A& a) { H::friendsDialog(); }},
        {"leaderboardsDialog", [](const A& a) { H::leaderboardsDialog(); }},
        {"playerInfoDialog",
         [](const A& a) {
             // The first argument must resolve to a Player, otherwise the creator gets null. The
             // second stays a dynamic value, whatever it resolves to.
             H::playerInfoDialog(resolveProbeNames(a.v(0)).as<game::Player>(), resolveProbeNames(a.v(1)), a.b(2));
         }},
        {"shareReplayMessageDialog",
         [](const A& a) { H::shareReplayMessageDialog(resolveProbeNames(a.v(0)), a.cb); }},
        {"petShareCompleteDialog", [](const A& a) { H::petShareCompleteDialog(a.s(0), a.s(1)); }},
        {"adminGiftDialog", [](const A& a) { H::adminGiftDialog(a.i(0), a.cb); }},
        {"adminTitleDialog", [](const A& a) { H::adminTitleDialog(a.i(0), a.cb); }},
    };
    return creators;
}

// A kept argument as JSON: functions "function", tiles, pets and creatures their name objects.
rt::Value probeArgumentJson(const rt::Value& value) {
    // The order runs from the special forms to the general one. A function has no JSON form of its
    // own, so a fixed word marks that one was kept.
    if (value.as<rt::Function>())
        return rt::Value("function");
    // A pending argument carries a kind and an id, which are enough to write it as a name object:
    // kind K with id 7 becomes {K: 7}.
    if (auto held = value.as<game::hud::dialog::PendingArgument>()) {
        auto name = rt::Object::create();
        name->set(held->kind(), rt::Value(held->id()));
        return rt::Value(name);
    }
    // A live object that has a name is written by that name. Numbers, texts and other values
    // without one go out unchanged.
    return probeNameOf(value).value_or(value);
}

} // namespace

// Names are compared exactly, including case, and false means that no creator has this name. True
// says only that the creator was called, not that a dialog is now showing. Errors thrown while
// arguments are read, such as a bad rune key or a reward that is no object, pass through to the
// caller.
bool openProbeCreator(const std::string& creator, const std::vector<rt::Value>& arguments,
                      const std::function<void(const std::vector<rt::Value>&)>& callback) {
    for (const auto& [name, open] : probeCreators()) {
        if (name == creator) {
            // The temporary lives until this call returns, which covers the reference to the
            // argument list inside it.
            open(A{arguments, callback});
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& probeCreatorNames() {
    // Copied from the table once and kept for the whole run, so callers may hold on to the
    // reference. The names come in table order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& entry : probeCreators())
            all.push_back(entry.first);
        return all;
    }();
    return names;
}

// Describes a dialog in one line: class name, flags and, for the two pending types, the arguments
// it was opened with. A value that is no dialog gives "dialog ?" and not an error, so it can be
// called on whatever the caller has.
std::string probeDialogLine(const rt::Value& dialogValue) {
    // A value that is no object gives a null pointer, which dynamic_cast passes on as null, so one
    // test below covers both cases. The raw pointer stays good because dialogValue holds the
    // object throughout.
    auto* dialog = dynamic_cast<game::hud::dialog::Dialog*>(
        dialogValue.isObject() ? dialogValue.asObject().get() : nullptr);
    if (!dialog)
        return "dialog ?";
    std::string line =
        "dialog " + dialog->dialogClassName() + " flags " + std::to_string(dialog->m_DialogFlag);
    // Points at the list inside the dialog, without a copy. Null means that the dialog is of
    // neither pending type, which differs from an empty list: an empty one still prints " args "
    // with an empty array, while null prints no such part.
    const std::vector<rt::Value>* kept = nullptr;
    if (auto* pending = dynamic_cast<game::hud::dialog::PendingDialog*>(dialog))
        kept = &pending->arguments();
    else if (auto* confirmation = dynamic_cast<game::hud::dialog::PendingConfirmationDialog*>(dialog))
        kept = &confirmation->arguments();
    if (kept) {
        auto list = rt::Array::create();
        // Arguments keep their order, so an entry's place in the printed array is its place in the
        // kept list.
        for (const auto& argument : *kept)
            list->push(probeArgumentJson(argument));
        line += " args " + formats::json::JSON::encode(rt::Value(list));
    }
    return line;
}

} // namespace hudprobe
