/*
 * Fills a scrolling list with one of three pages, two battle logs and the pending gifts, and swaps
 * them when the state changes. A log page takes a new m_Request number, holds a wait under its
 * key, and starts an enter-frame loader once its reply arrives; the gift page is built in one go
 * from the array in m_GiftsToGive. stopLoading ends a log page in progress: it unhooks the loader,
 * shows the list, moves m_Request on and releases the wait. A late log reply therefore builds
 * nothing, and m_Alive guards the replies that arrive after destruction.
 */
#include "game/hud/battle/InboxScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/battle/BattleAttackRecord.h"
#include "game/player/Player.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "engine/util/MathUtils.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <utility>

namespace game::hud {

namespace {

constexpr const char* kAttackRecordValue = "attackRecord";
constexpr const char* kGiftValue = "gift";

// Records of other types are still examined and counted by loadOverTime, so 20 examined records
// can give fewer than 20 rows.
bool inboxRowType(int32_t type) {
    return type == managers::PvpManager::kBattleTypePvp || type == managers::PvpManager::kBattleTypeRevenge;
}

} // namespace

RT_DEFINE_CLASS(InboxScrollCollection, "com.vexmoor.game.hud.battle", ScrollCollection,
                [](rt::ClassBuilder<InboxScrollCollection>&) {})

InboxScrollCollection::InboxScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

// Pending replies hold a weak_ptr to this flag. Clearing it covers the time between this body and
// the release of m_Alive, when the pointer has not expired but the object is already going away.
InboxScrollCollection::~InboxScrollCollection() {
    *m_Alive = false;
}

// Stores the page without showing it. initCompletedInternal reads the value, so a later call does
// not change the page on screen.
void InboxScrollCollection::switchInboxState(int32_t state) {
    if (state != -1)
        m_StartingState = state;
}

void InboxScrollCollection::onSwitchInboxState(int32_t state) {
    if (state == m_InboxState)
        return;
    // The page left takes its loader and its wait with it.
    stopLoading();
    // Set before the page is built, because the reply checks, loadingLog and showGiftsToReceive
    // all read it, and an empty log calls its reply handler at once. A state other than the three
    // pages leaves the list empty.
    m_InboxState = state;
    removeAllScrollableObjects();
    m_ScrollObjectRelativePosition = 0;
    if (state == kInboxStateDefense)
        showDefense();
    else if (state == kInboxStateOffense)
        showOffense();
    else if (state == kInboxStateMail)
        showGiftsToReceive();
}

// Follows the order of m_AllScrollObjects and skips clips that have no element, so the result can
// be shorter than the list of clips.
std::vector<std::shared_ptr<HudElement>> InboxScrollCollection::rowElements() const {
    std::vector<std::shared_ptr<HudElement>> rows;
    for (const auto& clip : m_AllScrollObjects) {
        if (auto row = getChildElementByDisplay(clip.get()))
            rows.push_back(std::move(row));
    }
    return rows;
}

// ---- the logs ----

void InboxScrollCollection::showDefense() {
    const uint64_t request = ++m_Request;
    HudManager::startLoading(kLoadDefenseKey, true);
    m_HeldKey = kLoadDefenseKey;
    const Records& log = managers::PvpManager::battleLog();
    if (log.empty()) {
        // With nothing to look up, the reply handler runs directly. The loader still has to run
        // over the empty log, since that is what releases the wait.
        onFriendInfoLoaded(request);
        return;
    }
    const std::weak_ptr<bool> alive = m_Alive;
    managers::PvpManager::loadReplayPlayerInfo(log, [this, alive, request] {
        if (!alive.expired() && *alive.lock())
            onFriendInfoLoaded(request);
    });
}

void InboxScrollCollection::onFriendInfoLoaded(uint64_t request) {
    if (request != m_Request || isCleanedUp() || m_InboxState != kInboxStateDefense)
        return;
    startLoader(kLoadDefenseKey);
}

void InboxScrollCollection::showOffense() {
    const uint64_t request = ++m_Request;
    HudManager::startLoading(kLoadOffenseKey, true);
    m_HeldKey = kLoadOffenseKey;
    const auto& player = Player::player();
    if (!player) {
        // Without a player the page goes through the same path with an empty log, so the wait
        // started above is released as usual.
        onOffenseLoaded(request, {});
        return;
    }
    const std::weak_ptr<bool> alive = m_Alive;
    player->getOffensiveRecords([this, alive, request](const Records& records) {
        if (!alive.expired() && *alive.lock())
            onOffenseLoaded(request, records);
    });
}

void InboxScrollCollection::onOffenseLoaded(uint64_t request, const Records& records) {
    if (request != m_Request || isCleanedUp() || m_InboxState != kInboxStateOffense)
        return;
    // Copied into a member because the loader reads the records over several frames, long after
    // this call has returned.
    m_LoadedOffenseRecords = records;
    startLoader(kLoadOffenseKey);
}

// Both log pages meet here. The counters restart at zero for the new page, and m_FrameListening
// keeps a second listener from being added, which would do two batches a frame.
void InboxScrollCollection::startLoader(const char* key) {
    m_HeldKey = key;
    m_LoadingCount = 0;
    m_LoadingPosition = 0;
    getDisplay()->setVisible(false);
    if (!m_FrameListening) {
        addEventListener(rt::Event::kEnterFrame, rt::bind(this, &InboxScrollCollection::loadOverTime));
        m_FrameListening = true;
    }
}

// The defence page reads the manager's own log, so a change made there between two frames shows up
// in the next one. The offence page reads the copy taken when its reply came.
const InboxScrollCollection::Records& InboxScrollCollection::loadingLog() const {
    return m_InboxState == kInboxStateOffense ? m_LoadedOffenseRecords : managers::PvpManager::battleLog();
}

void InboxScrollCollection::loadOverTime(rt::Event&) {
    if (isCleanedUp())
        return;
    // A copy: a row's construction may reach the log's owner.
    const Records log = loadingLog();
    const int32_t count = engine::MathUtils::mini(static_cast<int32_t>(log.size()), kMaxRecords);
    bool frameDone = false;
    while (m_LoadingCount < count && !frameDone) {
        const RecordPtr& record = log[static_cast<size_t>(m_LoadingCount)];
        if (record && inboxRowType(record->m_Type)) {
            if (auto clip = art::ArtLibrary::create(kRecordRowSymbol)) {
                // The record is bound under the clip's name, which keeps the rows apart, and it is
                // bound before checkDisplay runs on that clip.
                addVariable(rt::Value(std::make_shared<dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id)),
                            kAttackRecordValue, clip->name());
                clip->setX(0);
                // Uses the count of placed rows, not of examined records, so skipped records leave
                // no hole. With a clip 80 high the rows stand at 0, 100 and 200.
                clip->setY((clip->height() + kRowGap) * m_LoadingPosition);
                addScrollableObject(clip);
                HudManager::checkDisplay(clip, this, true);
                ++m_LoadingPosition;
            }
        }
        ++m_LoadingCount;
        frameDone = m_LoadingCount % kRecordsPerFrame == 0;
    }
    // Three records examined end the frame's work, even the last three.
    if (frameDone)
        return;
    // Seven records take 3, 3 and 1, and the third frame finishes. Six take 3 and 3, then a third
    // frame that examines nothing finishes. With two, the first frame sets the count to 3 below
    // and the second frame finishes.
    if (m_LoadingCount > kRecordsPerFrame - 1) {
        getDisplay()->setVisible(true);
        stopLoading();
    } else {
        // Fewer than three examined: the list shows on the next frame.
        m_LoadingCount = kRecordsPerFrame;
    }
}

void InboxScrollCollection::stopLoading() {
    if (m_FrameListening) {
        removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &InboxScrollCollection::loadOverTime));
        m_FrameListening = false;
        // The loader hid the list until its last row; the next page shows (or hides) it anew.
        getDisplay()->setVisible(true);
    }
    // A reply still on its way finds a newer request and builds nothing.
    ++m_Request;
    // The key is emptied before doneLoading runs, so a repeated or nested call finds no wait to
    // release.
    if (!m_HeldKey.empty())
        HudManager::doneLoading(std::exchange(m_HeldKey, std::string()));
}

// ---- the gifts ----

void InboxScrollCollection::onGiftsToClaimLoaded(const rt::ArrayPtr& gifts) {
    // Kept whichever page is shown, so a later switch to the gift page can build its rows without
    // asking again.
    m_GiftsToGive = gifts;
    m_GiftsLoaded = true;
    if (m_InboxState == kInboxStateMail)
        showGiftsToReceive();
}

void InboxScrollCollection::showGiftsToReceive() {
    // Before the reply the array is null and the page stays empty; onGiftsToClaimLoaded calls
    // again when it arrives.
    if (isCleanedUp() || m_InboxState != kInboxStateMail || !m_GiftsToGive)
        return;
    std::vector<std::shared_ptr<managers::vo::GiftVO>> gifts;
    m_GiftsToGive->forEachElement([&gifts](uint32_t, const rt::Value& value) {
        if (auto gift = value.as<managers::vo::GiftVO>())
            gifts.push_back(std::move(gift));
    });
    const int32_t count = engine::MathUtils::mini(static_cast<int32_t>(gifts.size()), kMaxGifts);
    for (int32_t i = 0; i < count; ++i) {
        const auto& gift = gifts[static_cast<size_t>(i)];
        auto clip = art::ArtLibrary::create(gift->m_GiftStatus == managers::vo::GiftVO::kGiftStatusAdmin ? kAdminGiftRowSymbol
                                                                                                      : kGiftRowSymbol);
        if (!clip)
            return;
        addVariable(rt::Value(gifts[static_cast<size_t>(i)]), kGiftValue, clip->name());
        clip->setX(0);
        // The loop index serves as the row position because a turn either places a row or ends the
        // loop.
        clip->setY(i * (clip->height() + kRowGap));
        addScrollableObject(clip);
        HudManager::checkDisplay(clip, this, true);
    }
}

// ---- life cycle ----

void InboxScrollCollection::initBehaviour() {
    // The content container holds the rows only: its drawn placeholder would
    // cover the dialog and stretch the scroll range.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void InboxScrollCollection::initCompletedInternal() {
    // Runs before the gifts are requested. If the gift page comes first, it is empty until the
    // reply fills it.
    onSwitchInboxState(m_StartingState);
    const std::weak_ptr<bool> alive = m_Alive;
    managers::GiftManager::getGiftsToClaim([this, alive](const rt::ArrayPtr& gifts) {
        if (!alive.expired() && *alive.lock() && !isCleanedUp())
            onGiftsToClaimLoaded(gifts);
    });
    ScrollCollection::initCompletedInternal();
}

void InboxScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    m_FinalObjectPosition.y += kScrollEndExtra;
}

void InboxScrollCollection::cleanupInternal() {
    // Goes before the base clean-up, while the display it makes visible and the listener it
    // removes still belong to a working element.
    stopLoading();
    for (const auto& child : m_Children) {
        if (dynamic_cast<BattleAttackRecord*>(child.get()))
            removeVariable(kAttackRecordValue, child->getDisplay()->name());
    }
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
