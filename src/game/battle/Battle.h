#pragma once

#include "game/battle/BattleOutcome.h"
#include "game/session/Game.h"

#include "gpu2d/events/EventListener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Monster;
}
namespace managers::vo {
class SpawnInfoVO;
class StartBattleActionVO;
} // namespace managers::vo
namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace engine {
class Model;
}
namespace engine::vo {
class MonsterSkillVO;
}
namespace gpu2d::display {
class Sprite;
}
namespace gpu2d::events {
class TouchEvent;
}

namespace game::battle {

class BattleEntity;
class BattleItem;
class BattleMonster;
class BattleView;
class IBattleAttacker;
class IBattleTarget;
class TimeActiveSimulation;

// One battle as the session drives it: it owns the simulation and, where
// there is a 2D stage, the view (a child of the scene's sprite, which the
// session shows as the display layer "battle"); it preloads the effect art,
// starts the battle once every model has settled (through the view's fade
// and countdown), steps simulation and view once a frame, says when the
// battle is over for the session (2000 ms after the simulation ended, at
// once after a tap then or after setBattleEnded) and rates the victory.
// Subclasses: PlayerBattle (and the tutorials), BattleReplay.
class Battle : public GameBattle {
public:
    static constexpr int32_t kSidePlayer = 1;
    static constexpr int32_t kSideEnemy = 2;
    static constexpr int32_t kFinishTimerMs = 2000;
    static constexpr uint32_t kStarVictory = 1;
    static constexpr uint32_t kStarLunar = 2;
    static constexpr uint32_t kStarTime = 4;
    static constexpr int32_t kMaxPartySize = 6;
    static constexpr const char* kMonsterAttackAnimName = "idle";
    static constexpr const char* kBattleEffectAnimName = "idle";
    static constexpr const char* kBattleReadyAnimName = "default";
    static constexpr const char* kCooldownFontName = "itemCooldownFont";
    static constexpr const char* kStatChangeFontName = "battleScroll";
    static constexpr const char* kStatChangeCFontName = "battleScrollC";

    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    using StartActionList = std::vector<std::shared_ptr<managers::vo::StartBattleActionVO>>;
    using AppointmentList = std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>;

    // Whether a tap may choose a target; the session sets it at every start.
    static inline bool s_AllowClickTarget = true;

    // Without a view the battle runs display-free.
    explicit Battle(std::shared_ptr<TimeActiveSimulation> simulation,
                    std::shared_ptr<BattleView> view = nullptr);
    ~Battle() override;
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // Once at start-up, before any battle: the record's class aliases and the
    // three battle fonts (content/art/bitmapfonts/battle.json).
    static void init();
    // Whether battles made now get a view: a 2D stage exists.
    static bool hasStage();
    // A random mirror party of the player's first party: six places, each
    // pet's rarity rolled anew at about its level (general random source).
    static MonsterList createMonstersFromPlayer(Player& player);
    // The same from a list of pets; null entries are skipped.
    static MonsterList createMonstersFromPets(const MonsterList& pets);
    // Whole seconds in ms from "battleThirdStarTimeSeconds" and the mean
    // rarity order of the spawns' creature definitions.
    static int32_t thirdStarTime(const std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>>* spawns);
    static int32_t thirdStarTimeFromMonsters(const MonsterList* monsters);

    virtual void setThreeStarTime(int32_t milliseconds) { m_ThreeStarTime = milliseconds; }
    int32_t getThreeStarTime() const { return m_ThreeStarTime; }
    virtual void setStartActions(StartActionList actions);
    void update() override;
    virtual void updateBattle();
    virtual void startBattle();
    virtual void restart();
    void setBattleEnded() { m_Finished = true; }
    // Null entries are empty positions; the index is the position.
    void addMonsters(const MonsterList& monsters, int32_t side);
    virtual void addMonster(const std::shared_ptr<engine::Monster>& monster, int32_t side, int32_t position);
    void addItems(const AppointmentList& appointments);
    void addItem(const std::shared_ptr<tracked::BuildingAppointmentDataVO>& appointment);
    void addBattleItem(const std::shared_ptr<BattleItem>& item);
    void addItemEffects(const std::shared_ptr<BattleItem>& item);
    void addMonsterEffects(const BattleMonster& monster);
    void addSkillEffects(const engine::vo::MonsterSkillVO& skill);
    void addToEffectPool(const std::string& filename, const std::string& animName, int32_t count);
    void cleanUpEffects();
    // The chests' pictures at each life, kept loaded for the view.
    void addTreasureArt();
    // The stage's touches: activity, and a tap after the end finishes at once.
    void onTouch(gpu2d::events::TouchEvent& event);
    void setLunarTreasure(int32_t side, int32_t amount, uint32_t chestOptions);
    std::shared_ptr<BattleEntity> removeEntity(int32_t side, int32_t position);
    BattleEntity* getEntity(int32_t side, int32_t position) const;
    BattleMonster* getMonster(int32_t side, int32_t position) const;
    IBattleTarget* getTarget(int32_t side, int32_t position) const;
    IBattleAttacker* getAttacker(int32_t side, int32_t position) const;
    bool isStarted() const;
    bool isFinished() const override;
    bool isVictory() const;
    void destroy() override;
    void setPlayersNames(std::string first, std::string second);
    const std::string& firstPlayerName() const { return m_FirstName; }
    const std::string& secondPlayerName() const { return m_SecondName; }
    int32_t getVictoryTimeInMilliseconds() const;
    void calculateStarRating();
    uint32_t getStarRating() const { return m_StarRating; }
    int32_t getStarCount() const;
    int32_t getLunarJacked(int32_t side) const;
    double getLunarJackPercent(int32_t side) const;
    // Victory, stars and the enemy side's lunar taken, as the end dialogs show them.
    BattleOutcome outcome() const;
    bool isLoaded() const { return m_Loaded; }

    TimeActiveSimulation& simulation() const { return *m_Simulation; }
    const std::shared_ptr<TimeActiveSimulation>& simulationPtr() const { return m_Simulation; }
    const std::shared_ptr<BattleView>& view() const { return m_View; }
    // What the session shows as the layer "battle": holds the view.
    const std::shared_ptr<gpu2d::display::Sprite>& sprite() const { return m_Sprite; }
    const std::map<std::string, std::shared_ptr<engine::Model>>& effectModels() const { return m_Effects; }

protected:
    std::shared_ptr<TimeActiveSimulation> m_Simulation;
    std::shared_ptr<BattleView> m_View;

private:
    bool m_Loaded = false;
    bool m_Finished = false;
    bool m_Destroyed = false;
    // Read and written by the const poll: the first poll after the end starts the wait.
    mutable int32_t m_FinishedTimer = -1;
    uint32_t m_StarRating = 0;
    int32_t m_ThreeStarTime = 0;
    std::string m_FirstName;
    std::string m_SecondName;
    std::shared_ptr<gpu2d::display::Sprite> m_Sprite;
    std::map<std::string, std::shared_ptr<engine::Model>> m_Effects;
    gpu2d::events::EventListener m_TouchListener;
    bool m_ListensToStage = false;
};

} // namespace game::battle
