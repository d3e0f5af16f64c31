/*
 * Fills the friends window's list with gift rows or friend rows, depending on its page state; the
 * news state has no rows. Gifts come from three class-wide sources (the daily bonus, reward gifts
 * and the server's gifts), so they can be added, counted and claimed without a list object, and
 * showGiftsToReceive turns them into rows. Friends belong to the instance: createTotalFriendList
 * merges the platform lists and onShowFriends lays them out. A page switch releases the old rows
 * before the new ones are built. Replies that arrive late check m_Alive before they touch the
 * object.
 */
#include "game/hud/social/FriendsScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/social/FriendsDialog.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(FriendsScrollCollection, "com.vexmoor.game.hud.social", ScrollCollection,
                [](rt::ClassBuilder<FriendsScrollCollection>&) {})

// One reward gift waiting to be claimed.
struct FriendsScrollCollection::RewardGiftVO {
    RewardGiftVO(std::string uniqueId, int32_t giftSource, RewardPtr reward, std::string giverName,
                 int64_t sortIndex)
        : m_UniqueId(std::move(uniqueId)), m_GiftSource(giftSource), m_Reward(std::move(reward)),
          m_GiverName(std::move(giverName)), m_SortIndex(sortIndex) {}

    // -1 when a comes first, 1 when b does, 0 when equal.
    static int32_t compare(const RewardGiftVO& a, const RewardGiftVO& b) {
        // Compares instead of subtracting, as a 64-bit difference could overflow or lose its sign
        // when cut to 32 bits. Keys -5 and 3 give -1.
        return a.m_SortIndex < b.m_SortIndex ? -1 : a.m_SortIndex > b.m_SortIndex ? 1 : 0;
    }

    // The key of the gift: addRewardGift refuses a second one, both claim steps search by it, and
    // the row's clip name contains it.
    std::string m_UniqueId;
    // An index into kGiftSourceStatsGainSource; it is stored unchecked, and claimRewardGift
    // handles a value outside the table.
    int32_t m_GiftSource = 0;
    // Not null, because addRewardGift turns away a gift without a reward; claimRewardGift relies
    // on this.
    RewardPtr m_Reward;
    std::string m_GiverName;
    // 64 bits: the saved records' subsortOrder − 100 × timeAdded passes 32 bits for today's times.
    int64_t m_SortIndex = 0;
};

// Hands out the owning pointer by reference so that callers can create or drop the list. Null
// means nothing was added since the start or the last reset; after the last claim the vector is
// empty but not null, so readers have to accept both.
std::unique_ptr<std::vector<FriendsScrollCollection::RewardGiftVO>>& FriendsScrollCollection::rewardGifts() {
    static std::unique_ptr<std::vector<RewardGiftVO>> gifts;
    return gifts;
}

FriendsScrollCollection::FriendsScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

// Covers a list destroyed without cleanupInternal having run; the flag is the same one that the
// gift reply checks.
FriendsScrollCollection::~FriendsScrollCollection() {
    *m_Alive = false;
}

// ---- class-wide state ----

void FriendsScrollCollection::reset() {
    // All three sources are static and would otherwise carry over from one session to the next.
    // Rows already on screen are not touched.
    s_GiftsToGive = nullptr;
    s_DailyBonus = nullptr;
    rewardGifts().reset();
}

void FriendsScrollCollection::populateGiftsFromLoad(const rt::ArrayPtr& gifts) {
    // Kept by pointer and not copied, so removeThisGift edits the array that was handed in.
    s_GiftsToGive = gifts;
}

// Replaces a bonus still waiting; a null reward clears it.
void FriendsScrollCollection::setDailyBonusGift(RewardPtr reward) {
    s_DailyBonus = std::move(reward);
}

int32_t FriendsScrollCollection::getRewardGiftCount() {
    return rewardGifts() ? static_cast<int32_t>(rewardGifts()->size()) : 0;
}

// One daily bonus, two reward gifts and three server gifts give 6. FriendsDialog shows its "no
// gifts" message when this is 0.
int32_t FriendsScrollCollection::getTotalGiftCount() {
    // Summed in 64 bits and capped on return, so a huge array cannot wrap the result to a negative
    // number.
    int64_t count = (s_DailyBonus ? 1 : 0) + getRewardGiftCount();
    if (s_GiftsToGive)
        s_GiftsToGive->forEachElement([&count](uint32_t, const rt::Value& value) {
            // Null elements and values of other types are not counted, which matches the rows that
            // showGiftsToReceive builds.
            count += value.as<managers::vo::GiftVO>() ? 1 : 0;
        });
    return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

void FriendsScrollCollection::addRewardGift(const std::string& uniqueId, int32_t giftSource, RewardPtr reward,
                                            const std::string& giverName, int64_t sortIndex) {
    if (!reward)
        return;
    auto& gifts = rewardGifts();
    if (!gifts)
        gifts = std::make_unique<std::vector<RewardGiftVO>>();
    // The first gift with an id wins; a later one with the same id is dropped even if its reward
    // differs.
    if (std::any_of(gifts->begin(), gifts->end(),
                    [&uniqueId](const RewardGiftVO& gift) { return gift.m_UniqueId == uniqueId; }))
        return;
    gifts->emplace_back(uniqueId, giftSource, std::move(reward), giverName, sortIndex);
}

// The ids come in the list's present order: order of adding, until showGiftsToReceive has sorted
// the list.
std::vector<std::string> FriendsScrollCollection::rewardGiftIds() {
    std::vector<std::string> ids;
    if (rewardGifts())
        for (const RewardGiftVO& gift : *rewardGifts())
            ids.push_back(gift.m_UniqueId);
    return ids;
}

// Matches by object and not by content, so the caller must pass the very gift held in the array.
void FriendsScrollCollection::removeThisGift(const GiftPtr& gift) {
    if (!s_GiftsToGive || !gift)
        return;
    s_GiftsToGive->removeElementsIf(
        [&gift](const rt::Value& value) { return value.as<managers::vo::GiftVO>() == gift; }, 1);
}

void FriendsScrollCollection::claimDailyBonus() {
    if (!s_DailyBonus)
        return;
    // Cleared first: a grant that reaches back here finds nothing to grant twice.
    const RewardPtr reward = std::move(s_DailyBonus);
    s_DailyBonus = nullptr;
    // The reward is granted even without a player; only the counting and the event below need one.
    managers::LootManager::giveReward(reward, kGiftSourceStatsGainSource[kGiftSourceDailyBonus]);
    const auto& player = Player::player();
    if (!player)
        return;
    player->increaseDailyBonusCount();
    // Sent after the count has been raised, so listeners find the player already updated.
    CustomEvent event(std::string(Player::kEventRecievedGift), rt::Value(-1));
    player->dispatchEvent(event);
}

// Claims in two steps: the reward is granted here, and completeClaimRewardGift then removes the
// gift. An unknown id does nothing.
void FriendsScrollCollection::claimRewardGift(const std::string& uniqueId) {
    auto& gifts = rewardGifts();
    if (!gifts)
        return;
    const auto found = std::find_if(gifts->begin(), gifts->end(),
                                    [&uniqueId](const RewardGiftVO& gift) { return gift.m_UniqueId == uniqueId; });
    if (found == gifts->end())
        return;
    // A copy, because the calls below may change the vector and leave the iterator dangling. For
    // the same reason completeClaimRewardGift searches again by id.
    const RewardGiftVO gift = *found;
    // A source outside the table, negative or too large, is booked as a gift from a player.
    const std::string_view source =
        gift.m_GiftSource >= 0 && static_cast<size_t>(gift.m_GiftSource) < kGiftSourceStatsGainSource.size()
            ? kGiftSourceStatsGainSource[static_cast<size_t>(gift.m_GiftSource)]
            : kGiftSourceStatsGainSource[kGiftSourcePlayer];
    // A beast has to be placed before its gift is used up, so removal is left to the placement's
    // callback. That callback holds its own copy of the id, since it can run after this call has
    // returned.
    if (gift.m_Reward->m_Type == engine::RewardTag::kRewardTypeBeast) {
        const auto monster =
            managers::MonsterManager::createMonster(gift.m_Reward->getId(), gift.m_Reward->getMonsterLevel());
        // The failure is logged and the gift stays in the list, unclaimed.
        if (!monster) {
            Debug::error("FriendsScrollCollection: reward gift " + uniqueId + " names no beast " +
                         std::to_string(gift.m_Reward->getId()));
            return;
        }
        // The gift stays until the beast has a home.
        managers::BuildingManager::startNewMonsterPlacement(
            monster, source, [uniqueId] { completeClaimRewardGift(uniqueId); }, rt::Value(true));
        managers::DialogManager::closeAll();
        return;
    }
    managers::LootManager::giveReward(gift.m_Reward, source);
    completeClaimRewardGift(uniqueId);
}

// Can run long after the claim began, when the list may have been reset or the gift removed; it
// then returns without touching the player.
void FriendsScrollCollection::completeClaimRewardGift(const std::string& uniqueId) {
    auto& gifts = rewardGifts();
    if (!gifts)
        return;
    const auto found = std::find_if(gifts->begin(), gifts->end(),
                                    [&uniqueId](const RewardGiftVO& gift) { return gift.m_UniqueId == uniqueId; });
    if (found == gifts->end())
        return;
    gifts->erase(found);
    // The player keeps its own record of the gift, which has to go along with the list entry.
    if (const auto& player = Player::player())
        player->removeRewardGift(uniqueId);
}

// ---- the list ----

void FriendsScrollCollection::initBehaviour() {
    // The content container holds the rows only, so the scroll range is theirs.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void FriendsScrollCollection::initVariablesInternal() {
    if (const auto& player = Player::player()) {
        m_ListenedPlayer = player;
        m_Listening = true;
        // The event redraws the list only once canGiveGift(-1) has turned false; before that the
        // rows stay as they are.
        m_GiveGiftListener = player->addEventListener(Player::kEventGiveGift, [this](gpu2d::events::Event&) {
            const auto& local = Player::player();
            if (local && !local->canGiveGift(-1))
                updateDisplay();
        });
    }
    // The friends are merged before the base class initialises, so m_AllFriends is filled by the
    // time a tab asks for it.
    createTotalFriendList();
    ScrollCollection::initVariablesInternal();
}

void FriendsScrollCollection::initCompletedInternal() {
    // The reply can outlast the list, so the callback tests both cases: the weak pointer has
    // expired when the object is gone, and the flag is false when it was cleaned up but is still
    // held. The captured this is used only when both tests pass.
    const std::weak_ptr<bool> alive = m_Alive;
    managers::GiftManager::getGiftsToClaim([this, alive](const rt::ArrayPtr& gifts) {
        // A reply after the list ended still stores the gifts.
        if (const auto living = alive.lock(); living && *living)
            onGiftsToClaimLoaded(gifts);
        else
            Player::onLoadGiftsToClaimCountCalculated(gifts);
    });
    ScrollCollection::initCompletedInternal();
}

void FriendsScrollCollection::onGiftsToClaimLoaded(const rt::ArrayPtr& gifts) {
    Player::onLoadGiftsToClaimCountCalculated(gifts);
    // Stored whichever page is open; on another page the rows are built later, by the switch to
    // Gifts.
    s_GiftsToGive = gifts;
    if (m_FriendsDialogState == kStateGifts)
        showGiftsToReceive();
}

// The flag drops first, so from here on a gift reply takes the path that does not use this object.
void FriendsScrollCollection::cleanupInternal() {
    *m_Alive = false;
    if (m_Listening) {
        if (const auto player = m_ListenedPlayer.lock())
            player->removeEventListener(Player::kEventGiveGift, m_GiveGiftListener);
        m_Listening = false;
        m_GiveGiftListener = {};
    }
    ScrollCollection::cleanupInternal();
}

void FriendsScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // Added on top of the end position the base class has just worked out, so the call above must
    // come first.
    m_FinalObjectPosition.y += kScrollEndExtra;
}

// Collects the friends of both platforms, gives each player id one summary and leaves m_AllFriends
// sorted by medals. If the Friends page is open, its rows are rebuilt as well.
void FriendsScrollCollection::createTotalFriendList() {
    using managers::ios::FriendPlayerInfo;
    // Each platform friend with the one summary of its player id.
    struct Entry {
        std::shared_ptr<FriendPlayerInfo> source;
        InfoPtr info;
    };
    std::vector<Entry> merged;
    // Shared by both append calls, so a friend known to both platforms gets the same summary
    // object twice and not two rival ones.
    std::unordered_map<int32_t, InfoPtr> infos;
    const auto append = [&](const std::optional<managers::ios::FriendPlayerInfos>& friends) {
        if (!friends)
            return;
        for (const auto& friendInfo : *friends) {
            // The id arrives as a floating-point number, and converting one outside the int32_t
            // range is undefined, so the range is tested before the cast. NaN, -1 and 2147483648
            // are all skipped.
            if (!friendInfo || !std::isfinite(friendInfo->m_PlayerId) || friendInfo->m_PlayerId < 0 ||
                friendInfo->m_PlayerId > INT32_MAX)
                continue;
            const auto id = static_cast<int32_t>(friendInfo->m_PlayerId);
            InfoPtr& info = infos[id];
            // Looks first among the summaries of this run, then in the cache; a new one is made
            // only when both fail.
            if (!info)
                info = managers::PlayerInfoManager::findCached(id);
            if (!info) {
                // Known only by name until the server has told more.
                info = std::make_shared<managers::PlayerInfoVO>(id);
                info->m_Name = friendInfo->m_PlayerName;
            }
            info->m_FriendSource = friendInfo->m_FriendSource;
            merged.push_back({friendInfo, info});
        }
    };
    // Game Center is appended first, so where the pass below finds a friend twice, its entry is
    // the one that stays.
    if (managers::ios::GameCenterManager::s_CanViewGameCenter)
        append(managers::ios::GameCenterManager::s_PlayerFriends);
    if (managers::ios::FacebookManager::s_CanAccessFacebook)
        append(managers::ios::FacebookManager::s_PlayerFriends);
    if (merged.size() > 2) {
        // Linear in the list: the first entry of an id stays, the later ones go.
        std::unordered_map<int32_t, size_t> firstOf;
        std::vector<Entry> kept;
        for (Entry& entry : merged) {
            const int32_t id = entry.info->m_Id;
            // kept.size() is the index the entry will have if it is new; emplace leaves an
            // existing id alone and returns its place. Ids 7, 9, 7 give 7 at 0 and 9 at 1; the
            // third entry finds index 0 and is not kept.
            const auto [at, isNew] = firstOf.emplace(id, kept.size());
            if (isNew) {
                kept.push_back(std::move(entry));
                continue;
            }
            // The later entry is dropped, and the first carries both platform flags, on the
            // platform record and on the summary.
            Entry& first = kept[at->second];
            const uint32_t both = managers::GiftManager::kFriendSourceFlagGameCenter |
                                  managers::GiftManager::kFriendSourceFlagFacebook;
            first.source->m_FriendSource = both;
            first.info->m_FriendSource = both;
        }
        merged = std::move(kept);
    }
    m_AllFriends.clear();
    m_AllFriends.reserve(merged.size());
    for (const Entry& entry : merged)
        m_AllFriends.push_back(entry.info);
    // Most medals first. The comparison must stay strict, as std::sort requires; friends with
    // equal medals come in no fixed order.
    std::sort(m_AllFriends.begin(), m_AllFriends.end(),
              [](const InfoPtr& a, const InfoPtr& b) { return a->m_Medals > b->m_Medals; });
    if (m_FriendsDialogState == kStateFriends) {
        // Rows are released before the objects are removed, because releaseRows finds them through
        // m_AllScrollObjects.
        releaseRows("friend");
        removeAllScrollableObjects();
        onShowFriends();
    }
}

void FriendsScrollCollection::onSwitchFriendsDialogState(int32_t state) {
    // A tap on the open tab neither rebuilds the rows nor loses the scroll position.
    if (state == m_FriendsDialogState)
        return;
    if (m_FriendsDialogState == kStateGifts)
        releaseRows("gift");
    else if (m_FriendsDialogState == kStateFriends)
        releaseRows("friend");
    // Set before the rows are built: showGiftsToReceive returns unless the state is Gifts, and the
    // window's messages read it too.
    m_FriendsDialogState = state;
    removeAllScrollableObjects();
    // Scroll position and content go back to the start, so a new page opens at its first row and
    // not where the last one was left.
    m_ScrollObjectRelativePosition = 0;
    if (m_DragObject) {
        if (m_ScrollDirection == kDirectionY)
            m_DragObject->setY(m_InitialObjectPosition.y);
    }
    if (state == kStateFriends)
        onShowFriends();
    else if (state == kStateGifts)
        showGiftsToReceive();
}

// Unbinds valueName from each row's clip, then cleans up the rows' elements and takes them out of
// m_Children. It must run while m_AllScrollObjects still holds the clips.
void FriendsScrollCollection::releaseRows(std::string_view valueName) {
    // The rows' elements go with their clips, so none is left bound or listening.
    std::vector<std::shared_ptr<HudElement>> rows = rowElements();
    for (const auto& clip : m_AllScrollObjects)
        removeVariable(valueName, clip->name());
    for (const auto& row : rows) {
        row->cleanup();
        // The loop walks a separate vector, so erasing from m_Children is allowed here, and that
        // vector keeps each element alive through its cleanup.
        std::erase(m_Children, row);
    }
}

std::vector<std::shared_ptr<HudElement>> FriendsScrollCollection::rowElements() const {
    std::vector<std::shared_ptr<HudElement>> rows;
    // A clip without an element is left out, so the result can be shorter than the list of clips.
    for (const auto& clip : m_AllScrollObjects)
        if (auto row = getChildElementByDisplay(clip.get()))
            rows.push_back(std::move(row));
    return rows;
}

// Only creates and positions the clip, and returns null when the symbol cannot be created. An
// empty name leaves the clip the name it came with. Binding and adding to the list are left to the
// caller, which binds the row's values first.
std::shared_ptr<rt::DisplayObject> FriendsScrollCollection::addRow(const char* symbol, const std::string& name,
                                                                   double x, double y) {
    std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(symbol);
    if (!clip)
        return nullptr;
    if (!name.empty())
        clip->setName(name);
    clip->setX(x);
    clip->setY(y);
    return clip;
}

void FriendsScrollCollection::onShowFriends() {
    double step = 0;
    for (size_t i = 0; i < m_AllFriends.size(); ++i) {
        const auto clip = addRow(kFriendRowSymbol, {}, 0, 0);
        // All friend rows use one symbol, so when one cannot be created the rest are not tried.
        if (!clip)
            return;
        // Bound under the clip's name before checkDisplay sets up the row, so the friend is
        // already there when the row looks for it.
        addVariable(PlayerInfoBinding::of(m_AllFriends[i]), "friend", clip->name());
        // The height is known only once the clip exists, hence the move after creation. A height
        // of 80 with a spacing of 5 puts the rows at 0, 85 and 170.
        step = clip->height() + m_YSpacing;
        clip->setY(static_cast<double>(i) * step);
        addScrollableObject(clip);
        HudManager::checkDisplay(clip, this, true);
    }
}

void FriendsScrollCollection::showGiftsToReceive() {
    // Reached from the gift reply as well as from a tab, so it checks again that the list is still
    // in use and on the Gifts page.
    if (isCleanedUp() || m_FriendsDialogState != kStateGifts)
        return;
    // A waiting daily bonus widens the gap by 1 between all the rows, not just below its own.
    const double gap = s_DailyBonus ? m_XBuffer + 1 : m_XBuffer;
    double y = 0;
    const auto place = [&](const std::shared_ptr<rt::DisplayObject>& clip) {
        addScrollableObject(clip);
        HudManager::checkDisplay(clip, this, true);
        // Moves to the next row's place and drops the fraction. With a gap of 5 and rows 60.5
        // high, y goes from 0 to 65 and then to 130.
        y = std::trunc(y + gap + clip->height());
    };
    if (s_DailyBonus) {
        // If this row cannot be created only the bonus is left out; the gifts below still start at
        // y 0.
        if (const auto clip = addRow(kDailyBonusRowSymbol, {}, kGiftRowsX, y)) {
            addVariable(rt::Value(s_DailyBonus), "reward", clip->name());
            place(clip);
        }
    }
    if (auto& gifts = rewardGifts()) {
        // Sorts the class-wide list itself, lowest key first. Being stable, it keeps gifts with
        // equal keys in their present order, so a redraw does not shuffle them.
        std::stable_sort(gifts->begin(), gifts->end(),
                         [](const RewardGiftVO& a, const RewardGiftVO& b) { return RewardGiftVO::compare(a, b) < 0; });
        for (const RewardGiftVO& gift : *gifts) {
            // The gift's id is part of the clip name, which gives each reward row a name of its
            // own to bind "reward" and "info" to.
            const auto clip = addRow(kRewardGiftRowSymbol,
                                     std::string(kRewardGiftRowSymbol) + kRewardGiftNamePart + gift.m_UniqueId,
                                     kGiftRowsX, y);
            if (!clip)
                break;
            addVariable(rt::Value(gift.m_Reward), "reward", clip->name());
            addVariable(rt::Value(gift.m_GiverName), "info", clip->name());
            place(clip);
        }
    }
    if (s_GiftsToGive) {
        // The server's gifts as delivered, present elements only.
        std::vector<GiftPtr> gifts;
        s_GiftsToGive->forEachElement([&gifts](uint32_t, const rt::Value& value) {
            if (auto gift = value.as<managers::vo::GiftVO>())
                gifts.push_back(std::move(gift));
        });
        for (const GiftPtr& gift : gifts) {
            // Admin gifts get a row symbol of their own. If either symbol cannot be created the
            // loop ends, and the rows already placed stay.
            const char* symbol =
                gift->m_GiftStatus == managers::vo::GiftVO::kGiftStatusAdmin ? kAdminGiftRowSymbol : kGiftRowSymbol;
            const auto clip = addRow(symbol, {}, kGiftRowsX, y);
            if (!clip)
                break;
            addVariable(rt::Value(gift), "gift", clip->name());
            place(clip);
        }
    }
    // Refreshed last, so that gifts which came with a late reply also clear the window's "no
    // gifts" message. Under any other parent the cast gives null and nothing happens.
    if (auto* window = dynamic_cast<dialog::FriendsDialog*>(m_Parent))
        window->showFriendsDialogMessage(false);
}

} // namespace game::hud
