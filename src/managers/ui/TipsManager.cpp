/*
 * Keeps the catalogue of gameplay tips and moves each player's tip records from locked to
 * unlocked. init loads and localizes the catalogue; startListening then goes through it for one
 * player's table, unlocking tips without triggers and registering the others with the condition
 * service. Completed conditions come back through tipProgress, which unlocks the tip in the local
 * player's table. The getters read the catalogue, and some also consult that table to offer
 * unlocked tips only.
 */
#include "managers/ui/TipsManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/records/GameplayTipDataVO.h"
#include "engine/util/MathUtils.h"
#include "managers/assets/RecordList.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <utility>

namespace managers {

namespace {

constexpr std::string_view kTipsManagerLog = "TipsManager";

// A missing tip becomes an explicit null value rather than a value wrapping an empty pointer.
rt::Value tipsManagerValue(const TipsManager::TipPtr& tip) {
    return tip ? rt::Value(tip) : rt::Value::null();
}

// An empty array or vector counts as no triggers, so startListening unlocks such a tip at once. An
// object of another kind counts as a trigger without a look inside.
bool tipsManagerHasTriggers(const rt::Value& triggers) {
    if (triggers.isNullish())
        return false;
    const rt::Object* object = triggers.asObject().get();
    if (!object)
        return false;
    if (const auto* array = dynamic_cast<const rt::Array*>(object))
        return array->length() > 0;
    if (const auto* vector = dynamic_cast<const rt::VectorObject*>(object))
        return vector->length() > 0;
    return true;
}

std::shared_ptr<TipsConditions>& installedTipsConditions() {
    static std::shared_ptr<TipsConditions> s_Conditions = std::make_shared<TipsConditions>();
    return s_Conditions;
}

} // namespace

RT_DEFINE_CLASS(TipsManager, "com.vexmoor.managers", rt::Object, [](rt::ClassBuilder<TipsManager>& c) {
    c.staticMember("kCategoryAll", [] { return rt::Value(TipsManager::kCategoryAll); })
        .staticMember("kCategoryGeneral", [] { return rt::Value(TipsManager::kCategoryGeneral); })
        .staticMember("kCategoryCombat", [] { return rt::Value(TipsManager::kCategoryCombat); })
        .staticMember("kCategoryLoadingScreens",
                      [] { return rt::Value(TipsManager::kCategoryLoadingScreens); })
        .staticMember("inited", [] { return rt::Value(TipsManager::inited()); })
        .staticMember("getTipFromCategoryAll",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryAll()); })
        .staticMember("getTipFromCategoryGeneral",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryGeneral()); })
        .staticMember("getTipFromCategoryCombat",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryCombat()); })
        .staticMember("getTipFromCategoryLoadingScreens",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryLoadingScreens()); })
        .staticMember("getTipFromCategoryTournament",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryTournament()); })
        .staticMember("getTipFromCategoryAllianceChallenge",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryAllianceChallenge()); })
        .staticMember("getTipFromCategoryTrial",
                      [] { return tipsManagerValue(TipsManager::getTipFromCategoryTrial()); });
})

// ---- life cycle --------------------------------------------------------------------

void TipsManager::registerClassAliases() {
    rt::registerClassAlias(vo::GameplayTipVO::kAlias, vo::GameplayTipVO::staticClassInfo());
}

void TipsManager::init() {
    loadLocal();
    localizeTags();
    s_Inited = true;
}

// Clears only the catalogue and the flag; condition listeners and player records stay as they are.
void TipsManager::reset() {
    s_Tips.clear();
    s_Inited = false;
}

void TipsManager::setTips(std::vector<TipPtr> tips) {
    s_Tips = std::move(tips);
}

void TipsManager::loadLocal() {
    // A missing entry is an empty catalogue (one error line): every getter then answers null or 0.
    s_Tips = RecordList::read<vo::GameplayTipVO>(kDataKeyTips, kTipsManagerLog);
}

void TipsManager::localizeTags() {
    const std::size_t count = s_Tips.size();
    for (std::size_t index = 0; index < count; ++index) {
        const TipPtr& tip = s_Tips[index];
        if (!tip)
            continue;
        // The result overwrites the key it was looked up by, so this pass belongs once after each
        // load: a second one would use the translated text as a key.
        tip->title = LocalizationManager::msg(tip->title);
        tip->tipText = LocalizationManager::msg(tip->tipText);
    }
}

// ---- per player --------------------------------------------------------------------

void TipsManager::startListening(TipTable& table) {
    for (std::size_t index = 0; index < s_Tips.size(); ++index) {
        // The copied pointer keeps the tip alive for this pass, and the index with size() read
        // anew stays valid even if s_Tips is replaced during a call below.
        const TipPtr tip = s_Tips[index];
        if (!tip)
            continue;
        // The lookup adds a record when the player has none, so after the loop the table holds one
        // for every tip in the catalogue.
        if (getGameplayTipData(table, tip->id)->unlocked())
            continue;
        if (!tipsManagerHasTriggers(tip->triggers)) {
            unlockTip(table, tip->id);
            continue;
        }
        // Removing first keeps a repeated startListening from registering the same tip twice.
        TipsConditions::get().removeConditionListener(tip->id);
        TipsConditions::get().addConditionListener(tip->id, tip->triggers);
    }
}

// Partial progress is ignored. On completion the listener goes even when there is no local player,
// in which case no unlock is recorded.
void TipsManager::tipProgress(int32_t id, int32_t progress) {
    if (progress != kConditionProgressComplete)
        return;
    TipsConditions::get().removeConditionListener(id);
    if (TipTable* table = LocalPlayerFacts::get().gameplayTipTable())
        unlockTip(*table, id);
}

void TipsManager::unlockTip(TipTable& table, int32_t id) {
    const TipRecord& record = getGameplayTipData(table, id);
    // A tip that is already unlocked keeps its first time stamp, so a repeated completion doesn't
    // move it forward in getMostRecentTip.
    if (record->unlocked())
        return;
    // Listeners of the unlock still see the time stamp -1.
    record->setUnlocked(true);
    record->unlockedTimestamp = rt::num::toInt32(TimeManager::getServerTime());
}

// Finds the record by id or appends a new one, so it never answers null. The reference points into
// the table's own storage: a later append, such as a call for another id without a record, can
// invalidate it.
const TipsManager::TipRecord& TipsManager::getGameplayTipData(TipTable& table, int32_t id) {
    for (const auto& record : table) {
        if (record && record->id == id)
            return record;
    }
    auto record = std::make_shared<game::tracked::GameplayTipDataVO>();
    record->id = id;
    table.push_back(std::move(record));
    return table.back();
}

int32_t TipsManager::tipsCompleted(const TipTable& table) {
    int32_t count = 0;
    for (const auto& record : table) {
        if (record && record->unlocked())
            ++count;
    }
    return count;
}

TipsManager::TipPtr TipsManager::getMostRecentTip(const TipTable& table) {
    const game::tracked::GameplayTipDataVO* best = nullptr;
    int32_t bestTimestamp = 0;
    for (const auto& record : table) {
        if (!record || record->viewed())
            continue;
        // Starting from 0 with a strict comparison, a record stamped 0 or less is never chosen,
        // and of equal stamps the earlier record wins: 50, 80, 80 gives the second.
        if (record->unlockedTimestamp > bestTimestamp) {
            bestTimestamp = record->unlockedTimestamp;
            best = record.get();
        }
    }
    // The result is also null when the catalogue no longer has a tip with the chosen id.
    return best ? getGameplayTip(best->id) : nullptr;
}

// ---- the catalogue -----------------------------------------------------------------

TipsManager::TipPtr TipsManager::getGameplayTip(int32_t id) {
    for (const auto& tip : s_Tips) {
        if (tip && tip->id == id)
            return tip;
    }
    return nullptr;
}

bool TipsManager::isLoadingScreenCategory(uint32_t category) {
    return category == kCategoryLoadingScreens || category == kCategoryFirstTime;
}

TipsManager::TipPtr TipsManager::getTipFromCategory(uint32_t category, bool unlockedOnly) {
    // First-time tips are offered whether or not the player has unlocked them.
    if (category == kCategoryFirstTime)
        unlockedOnly = false;
    TipTable* table = LocalPlayerFacts::get().gameplayTipTable();
    auto qualifies = [&](const TipPtr& tip) {
        if (!tip)
            return false;
        // kCategoryAll takes in every category except the two loading screen ones, whose tips must
        // be asked for by their own category.
        const bool inCategory = tip->m_Category == category ||
                                (category == kCategoryAll && !isLoadingScreenCategory(tip->m_Category));
        if (!inCategory)
            return false;
        // Leaving here also skips the record lookup below, which would add records to the player's
        // table for tips that have none.
        if (!unlockedOnly)
            return true;
        // Without a local player no tip is unlocked.
        return table && getGameplayTipData(*table, tip->id)->unlocked();
    };
    std::vector<TipPtr> candidates;
    for (std::size_t index = 0; index < s_Tips.size(); ++index) {
        if (qualifies(s_Tips[index]))
            candidates.push_back(s_Tips[index]);
    }
    if (candidates.empty())
        return nullptr;
    // The draw is one-based: with 3 candidates, a pick of 3 returns candidates[2], and a pick
    // outside 1 to 3 gives null.
    const int32_t pick = engine::MathUtils::randInRangeInt(1, static_cast<int32_t>(candidates.size()));
    if (pick < 1 || pick > static_cast<int32_t>(candidates.size()))
        return nullptr;
    return candidates[static_cast<std::size_t>(pick - 1)];
}

// Matches the category exactly, so kCategoryAll doesn't gather other categories here as it does in
// getTipFromCategory.
int32_t TipsManager::getNumTipsByCategory(uint32_t category) {
    int32_t count = 0;
    for (const auto& tip : s_Tips) {
        if (tip && tip->m_Category == category)
            ++count;
    }
    return count;
}

// The index is zero-based and counts only tips of this category: with catalogue categories 1, 2,
// 1, asking for category 1 and index 1 gives the third entry. An index at or beyond
// getNumTipsByCategory gives null.
TipsManager::TipPtr TipsManager::getTipByCategoryAndIndex(uint32_t category, uint32_t index) {
    uint32_t seen = 0;
    for (const auto& tip : s_Tips) {
        if (!tip || tip->m_Category != category)
            continue;
        if (seen == index)
            return tip;
        ++seen;
    }
    return nullptr;
}

// ---- condition service -------------------------------------------------------------

TipsConditions& TipsConditions::get() {
    return *installedTipsConditions();
}

std::shared_ptr<TipsConditions> TipsConditions::install(std::shared_ptr<TipsConditions> conditions) {
    // The move empties the slot until the next line fills it; get() dereferences the slot
    // unchecked, so no call to it may come between the two.
    std::shared_ptr<TipsConditions> previous = std::move(installedTipsConditions());
    installedTipsConditions() = conditions ? std::move(conditions) : std::make_shared<TipsConditions>();
    return previous;
}

TipsConditions::~TipsConditions() = default;

// This default only logs and watches nothing. While it is installed, a tip with triggers stays
// locked unless tipProgress or unlockTip is called for it directly.
void TipsConditions::addConditionListener(int32_t tipId, const rt::Value&) {
    rt::Log::info(kTipsManagerLog, "TipsConditions: addConditionListener " + std::to_string(tipId));
}

void TipsConditions::removeConditionListener(int32_t tipId) {
    rt::Log::info(kTipsManagerLog, "TipsConditions: removeConditionListener " + std::to_string(tipId));
}

} // namespace managers
