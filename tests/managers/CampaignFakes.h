/*
 * Lets managers run without a real player or screen: the player answers from public fields that a
 * test fills, and the view turns calls into text that a test can compare. Progress is held per
 * planet in two parallel arrays, battle ids and star masks, matched by slot, with a battle id of
 * -1 marking a free slot. setCampaignProgress writes a slot, and the rating getters read it back
 * through the same slot search. View handles are plain objects that carry only a name, so a
 * recorded line can tell which handle was passed.
 */
#pragma once

// A main player and a view for the campaign, challenge and title managers:
// the player keeps its campaign progress and tournament records in real save
// records; the view records every call in order, one line each.

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "generated/io2/TournamentSaveData.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/CampaignView.h"
#include "managers/combat/vo/TournamentTag.h"
#include "rt/geom/ColorTransform.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// Records are held by shared pointers, so a caller that changes a record it got from a lookup
// changes what the getters report next.
class FakeCampaignPlayer : public managers::CampaignPlayer {
public:
    // ---- pets and parties ----
    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    // Parties look empty through these two calls, whatever indices are passed; party contents for
    // battles come from createPartyAsMonsters instead.
    int32_t getNumPetsInParty(int32_t) const override { return 0; }
    PetPtr getPartyPetByPartyIndex(int32_t, int32_t) const override { return nullptr; }

    // ---- campaign progress ----
    PlanetProgressPtr getPlanetProgressSaveData(int32_t planetId) override {
        for (const auto& record : m_PlanetProgress) {
            if (record->getPlanetId() == planetId)
                return record;
        }
        return nullptr;
    }
    // Appends without looking for an existing record, so callers check getPlanetProgressSaveData
    // first, as setCampaignProgress does. With two records for one planet, lookups would find the
    // older one while the totals would add up both.
    PlanetProgressPtr addPlanetProgressSaveData(int32_t planetId) override {
        auto record = io2::CampaignPlanetProgressSaveData::create(uniqueName("planet", planetId),
                                                                  engine::DDLObject::kSaveDataNullParent);
        record->setPlanetId(planetId);
        m_PlanetProgress.push_back(record);
        return record;
    }
    int32_t getCampaignProgressSaveDataStarRating(const io2::CampaignPlanetProgressSaveData* record,
                                                  int32_t battleId) override {
        // A null record and a battle without a slot both give -1, which keeps "never played" apart
        // from a stored rating of 0.
        const int32_t slot = record ? slotOf(*record, battleId) : -1;
        return slot < 0 ? -1 : record->m_BattleStarRankings->getAt(slot).toInt32();
    }
    int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                          const engine::CampaignBattleTag& battle) override {
        const auto record = getPlanetProgressSaveData(planet.id);
        // Returns the stored mask itself, not a number of stars: a rating of 5 comes back as 5
        // here but counts as two stars in getStarRating.
        return record ? getCampaignProgressSaveDataStarRating(record.get(), battle.id) : -1;
    }
    void setCampaignProgress(const engine::CampaignPlanetTag& planet, const engine::CampaignBattleTag& battle,
                             uint32_t rating) override {
        auto record = getPlanetProgressSaveData(planet.id);
        if (!record)
            record = addPlanetProgressSaveData(planet.id);
        // The battle's own slot is tried before a free one, so a repeated battle reuses its slot
        // and no id appears twice.
        int32_t slot = slotOf(*record, battle.id);
        if (slot < 0) {
            // Searching for id -1 finds the first free slot. A planet holds ten battles, so an
            // eleventh distinct id throws, while new ratings for the ten known ones still succeed.
            slot = slotOf(*record, -1);
            if (slot < 0)
                throw rt::Error("Ran out of battle indices in progress for " + std::to_string(planet.id));
            record->m_BattleIds->setAt(slot, rt::Value(battle.id));
        }
        // The new rating replaces the old one and is not merged with it: storing 1 after 7 leaves
        // 1, so the planet's count falls from three stars to one.
        record->m_BattleStarRankings->setAt(slot, rt::Value(static_cast<int32_t>(rating)));
    }
    int32_t getStarRating(const engine::CampaignPlanetTag& planet) override {
        const auto record = getPlanetProgressSaveData(planet.id);
        // A planet without a record has 0 stars, unlike the per-battle getters, which answer -1.
        return record ? starsOf(*record) : 0;
    }
    int32_t getTotalStarRating() override {
        int32_t total = 0;
        for (const auto& record : m_PlanetProgress)
            total += starsOf(*record);
        return total;
    }
    int32_t getTotalCampaignBattlesWon() override {
        int32_t won = 0;
        for (const auto& record : m_PlanetProgress) {
            // A battle counts as won once its mask has at least one star; ratings of 0 or below
            // add nothing.
            for (int32_t slot = 0; slot < 10; ++slot)
                won += record->m_BattleStarRankings->getAt(slot).toInt32() > 0 ? 1 : 0;
        }
        return won;
    }

    // ---- tournaments ----
    TournamentDataPtr getTournamentData(int32_t id) override {
        for (const auto& record : m_Tournaments) {
            if (record->getId() == id)
                return record;
        }
        return nullptr;
    }
    // Like the planet version, this adds a record without checking for the same id, and
    // getTournamentData returns the first match.
    TournamentDataPtr addTournamentData(int32_t id) override {
        auto record = io2::TournamentSaveData::create(uniqueName("tournament", id),
                                                      engine::DDLObject::kSaveDataNullParent);
        record->setId(id);
        m_Tournaments.push_back(record);
        return record;
    }

    // ---- parties, fuel, level ----
    std::vector<MonsterPtr> createPartyAsMonsters(bool, int32_t party) override {
        // Any party other than 2 yields six default-constructed entries, so callers can index six
        // places. Party 2 returns a copy of m_ChallengeParty with whatever length the test gave
        // it.
        std::vector<MonsterPtr> result(6);
        if (party == 2)
            result = m_ChallengeParty;
        return result;
    }
    std::vector<PetPtr> getHabitatAndCryoPets(int32_t) override { return m_HabitatAndCryoPets; }
    bool partyCanBattle(int32_t) override { return m_PartyCanBattle; }
    bool partyMonsterInBreeding(int32_t) override { return m_PartyInBreeding; }
    // Only compares and deducts nothing: with the default 10, an amount of 10 can be paid and 11
    // cannot, however often it is asked.
    bool canPayFuel(int32_t amount) override { return m_Fuel >= amount; }
    int32_t getPvpBattleCost() override { return 3; }
    int32_t getLevel() override { return m_Level; }

    std::vector<PetPtr> m_Pets;
    std::vector<PetPtr> m_HabitatAndCryoPets;
    // Starts with six default entries, the same size as the other parties, so a test can assign
    // single places by index.
    std::vector<MonsterPtr> m_ChallengeParty = std::vector<MonsterPtr>(6);
    std::vector<PlanetProgressPtr> m_PlanetProgress;
    std::vector<TournamentDataPtr> m_Tournaments;
    bool m_PartyCanBattle = true;
    bool m_PartyInBreeding = false;
    int32_t m_Fuel = 10;
    int32_t m_Level = 5;

private:
    // Save records register their names for the whole process.
    static std::string uniqueName(const char* kind, int32_t id) {
        // One counter serves both kinds of record and all player objects, so names differ even for
        // equal ids. If the first call is for planet 3 and the second for tournament 3, they give
        // "fakeCampaign_planet3_1" and "fakeCampaign_tournament3_2".
        static int32_t s_Count = 0;
        return std::string("fakeCampaign_") + kind + std::to_string(id) + "_" + std::to_string(++s_Count);
    }
    // Returns the first slot holding the id, or -1 if there is none. The id -1 is itself a valid
    // search and means a free slot, so no real battle may use it.
    static int32_t slotOf(const io2::CampaignPlanetProgressSaveData& record, int32_t battleId) {
        for (int32_t slot = 0; slot < 10; ++slot) {
            if (record.m_BattleIds->getAt(slot).toInt32() == battleId)
                return slot;
        }
        return -1;
    }
    static int32_t starsOf(const io2::CampaignPlanetProgressSaveData& record) {
        int32_t stars = 0;
        for (int32_t slot = 0; slot < 10; ++slot) {
            const int32_t rating = record.m_BattleStarRankings->getAt(slot).toInt32();
            // Ratings are bit masks with one bit per star: 5 is binary 101 and adds two stars. The
            // check for a positive value matters because -1 cast to unsigned has all 32 bits set
            // and would add 32 stars.
            if (rating > 0)
                stars += std::popcount(static_cast<uint32_t>(rating));
        }
        return stars;
    }
};

// Records each call as one line ("setGameMode 18", "campaignHud planet=1 battle=- boss=0", ...).
class FakeCampaignView : public managers::CampaignView {
public:
    // Null handles print as "-", so a test can see in the recorded line that a manager passed
    // none.
    static std::string idOf(const rt::ObjectPtr& handle) {
        return handle ? handle->get("name").toString() : std::string("-");
    }
    static rt::ObjectPtr makeHandle(const std::string& name) {
        auto handle = rt::Object::create();
        handle->set("name", rt::Value(name));
        return handle;
    }
    template <typename T> static std::string tagId(const std::shared_ptr<T>& tag) {
        return tag ? std::to_string(tag->id) : std::string("-");
    }

    bool isLoading() override { return m_Loading; }
    int32_t gameMode() override { return m_GameMode; }
    // The mode is stored as well as recorded, so a manager that reads gameMode() afterwards sees
    // its own change.
    void setGameMode(int32_t mode) override {
        m_GameMode = mode;
        record("setGameMode " + std::to_string(mode));
    }
    void startLevelMusic() override { record("startLevelMusic"); }
    double nativeStageWidth() override { return 1024; }
    // Runs the continuation before returning, so its lines directly follow this one and no frames
    // need to pass. The function must not be empty, since calling an empty std::function throws.
    void onTransitionHudElements(std::function<void()> then) override {
        record("onTransitionHudElements");
        then();
    }
    void flushDialogs(uint32_t flags) override { record("flushDialogs " + std::to_string(flags)); }
    // The question itself leaves a line, so expected call lists must include it; the answer is
    // whatever the test put in m_Covered.
    bool dialogIsCovered(const Handle& dialog) override {
        record("dialogIsCovered " + idOf(dialog));
        return m_Covered;
    }
    void closeDialog(const Handle& dialog) override { record("closeDialog " + idOf(dialog)); }
    void infoDialog(std::string_view title, std::string_view info) override {
        record("infoDialog " + std::string(title) + " / " + std::string(info));
    }
    void pvpPreBattleDialog() override { record("pvpPreBattleDialog"); }
    void unlockNextChallengeDifficultyDialog(const std::shared_ptr<managers::vo::TournamentTag>& tournament,
                                             int32_t difficulty) override {
        record("unlockNextChallengeDifficultyDialog " + tagId(tournament) + " " + std::to_string(difficulty));
    }
    Handle campaignHud(const PlanetPtr& planet, const BattlePtr& battle,
                       bool firstTimeBossDefeated) override {
        // Flags go through std::to_string and print as 0 or 1, and a null planet or battle prints
        // as "-".
        record("campaignHud planet=" + tagId(planet) + " battle=" + tagId(battle) +
               " boss=" + std::to_string(firstTimeBossDefeated));
        return makeHandle("hud");
    }
    void showZoomedPlanet(const Handle& hud, const PlanetPtr& planet, const BattlePtr& battle) override {
        record("showZoomedPlanet " + idOf(hud) + " " + tagId(planet) + " " + tagId(battle));
    }
    bool getMissionMapActive(const Handle& hud) override {
        record("getMissionMapActive " + idOf(hud));
        return m_MissionMapActive;
    }
    void startMapWithPartySelect(const Handle& hud) override {
        record("startMapWithPartySelect " + idOf(hud));
    }
    double pvePlanetStartHeight() override { return 150; }
    Handle createPlanetMap(const PlanetPtr& planet, bool firstTimeBossDefeated) override {
        record("createPlanetMap planet=" + tagId(planet) + " boss=" + std::to_string(firstTimeBossDefeated));
        return makeHandle("map");
    }
    void addToLayer(std::string_view layer, const Handle& display, double x, double y) override {
        // Coordinates are cut to whole numbers toward zero, so 150.9 is recorded as 150.
        record("addToLayer " + std::string(layer) + " " + idOf(display) + " " + std::to_string(int(x)) + "," +
               std::to_string(int(y)));
    }
    void initPlanets(const Handle& map) override { record("initPlanets " + idOf(map)); }
    void enablePlanets(const Handle& map) override { record("enablePlanets " + idOf(map)); }
    void disablePlanets(const Handle& map) override { record("disablePlanets " + idOf(map)); }
    void cleanupPlanets(const Handle& map) override { record("cleanupPlanets " + idOf(map)); }
    void preloadPlanets() override { record("preloadPlanets"); }
    void showTutorialDialog(int32_t id) override { record("showTutorialDialog " + std::to_string(id)); }
    void setTutorialDialogViewed(int32_t id) override {
        record("setTutorialDialogViewed " + std::to_string(id));
    }
    bool showTotalControlButton() override { return m_ShowTotalControlButton; }

    // A chat line: children's y and height, kept per child name.
    double childY(const Handle&, std::string_view child) override { return m_ChildY[std::string(child)]; }
    void setChildY(const Handle&, std::string_view child, double y) override {
        // The map keeps the exact value while the line shows it truncated: 12.7 is recorded as 12,
        // but childY returns 12.7.
        m_ChildY[std::string(child)] = y;
        record("setChildY " + std::string(child) + " " + std::to_string(int(y)));
    }
    // Nothing in the view sets heights, so a test fills m_ChildHeight beforehand; other children
    // have height 0.
    double childHeight(const Handle&, std::string_view child) override {
        return m_ChildHeight[std::string(child)];
    }
    void setChildText(const Handle&, std::string_view child, std::string_view text) override {
        record("setChildText " + std::string(child) + " " + std::string(text));
    }
    void setChildColor(const Handle&, std::string_view child, uint32_t color) override {
        // Colours are recorded in decimal, so 0xFF0000 appears as 16711680.
        record("setChildColor " + std::string(child) + " " + std::to_string(color));
    }
    void setChildVisible(const Handle&, std::string_view child, bool visible) override {
        record("setChildVisible " + std::string(child) + " " + std::to_string(visible));
    }
    void setBackgroundColorTransform(const Handle&, const rt::ColorTransform& transform) override {
        record("setBackgroundColorTransform " + transform.toString());
    }

    // Public, so a test can add its own markers between the view's lines and check their order.
    void record(std::string line) { m_Calls.push_back(std::move(line)); }

    // Grows for as long as the view lives; a test that checks only a later phase clears it first.
    std::vector<std::string> m_Calls;
    std::map<std::string, double> m_ChildY;
    std::map<std::string, double> m_ChildHeight;
    int32_t m_GameMode = 0;
    bool m_Loading = false;
    bool m_Covered = false;
    bool m_MissionMapActive = false;
    bool m_ShowTotalControlButton = true;
};

} // namespace vex::test
