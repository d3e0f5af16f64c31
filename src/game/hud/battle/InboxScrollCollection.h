#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class BattleLogRecordVO;
class GiftVO;
} // namespace managers::vo
namespace rt {
class Event;
}

namespace game::hud {

// The inbox window's list: the defence log, the offence log and the gifts
// waiting to be claimed. The logs are built three records a frame (at most
// 20 examined, battles of types 1 and 2 only) behind the please-wait dialog,
// the list hidden until the last one is placed.
class InboxScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(InboxScrollCollection)
public:
    using RecordPtr = std::shared_ptr<managers::vo::BattleLogRecordVO>;
    using Records = std::vector<RecordPtr>;

    static constexpr int32_t kInboxStateDefense = 1;
    static constexpr int32_t kInboxStateOffense = 2;
    static constexpr int32_t kInboxStateMail = 3;
    static constexpr const char* kLoadDefenseKey = "InboxScrollCollection::loadDefenseOverTime";
    static constexpr const char* kLoadOffenseKey = "InboxScrollCollection::loadOffenseOverTime";
    static constexpr const char* kRecordRowSymbol = "BattleAttackRecordMC";
    static constexpr const char* kGiftRowSymbol = "GiftInboxObjectMC";
    // A staff gift has its own row: it is claimed, never given back.
    static constexpr const char* kAdminGiftRowSymbol = "AdminGiftInboxObjectMC";
    static constexpr int32_t kRecordsPerFrame = 3;
    static constexpr int32_t kMaxRecords = 20;
    static constexpr int32_t kMaxGifts = 20;
    static constexpr double kRowGap = 20;
    static constexpr double kScrollEndExtra = 30;

    InboxScrollCollection(DisplayPtr display, HudElement* parent);
    ~InboxScrollCollection() override;

    // The page to show first; -1 keeps the one set.
    void switchInboxState(int32_t state);
    // Shows the page; the page shown already does nothing.
    void onSwitchInboxState(int32_t state);

    int32_t inboxState() const { return m_InboxState; }
    int32_t startingState() const { return m_StartingState; }
    // A log is being placed over frames (tests).
    bool isLoadingOverFrames() const { return m_FrameListening; }
    // The shown rows' elements, in the order placed (tests, tools).
    std::vector<std::shared_ptr<HudElement>> rowElements() const;

protected:
    void initBehaviour() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void setFinalObjects() override;

private:
    void showDefense();
    void showOffense();
    void onFriendInfoLoaded(uint64_t request);
    void onOffenseLoaded(uint64_t request, const Records& records);
    void onGiftsToClaimLoaded(const rt::ArrayPtr& gifts);
    void showGiftsToReceive();
    // Starts the frame loader over the page's log.
    void startLoader(const char* key);
    void loadOverTime(rt::Event& event);
    // Ends the frame loader and releases the page's wait (once).
    void stopLoading();
    const Records& loadingLog() const;

    int32_t m_InboxState = -1;
    int32_t m_StartingState = kInboxStateDefense;
    int32_t m_LoadingCount = 0;
    int32_t m_LoadingPosition = 0;
    // The pending gifts as delivered; null before the reply.
    rt::ArrayPtr m_GiftsToGive;
    bool m_GiftsLoaded = false;
    Records m_LoadedOffenseRecords;
    // The wait this list holds (empty: none), and the request it belongs to:
    // a reply for an older request builds nothing.
    std::string m_HeldKey;
    uint64_t m_Request = 0;
    bool m_FrameListening = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace game::hud
