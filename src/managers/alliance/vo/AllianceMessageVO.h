#pragma once

#include "managers/social/vo/ChatMessageVO.h"

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace managers {
class FriendsInfoVO;
class PlayerInfoVO;
} // namespace managers

namespace managers::vo {

class BattleLogRecordVO;

// A message of the player's alliance chat: members' texts and shared
// replays, the server's notices and join requests, and withdrawals of other
// messages. Notices and requests carry their localisation parameters.
class AllianceMessageVO : public ChatMessageVO, public std::enable_shared_from_this<AllianceMessageVO> {
public:
    static constexpr int32_t kMessageTypeChat = 1;
    static constexpr int32_t kMessageTypeSticky = 2;
    static constexpr int32_t kMessageTypeRequest = 3;
    static constexpr int32_t kMessageTypeJoinRequest = 4;
    static constexpr int32_t kMessageTypeSystem = 5;
    // Its content is the id, as text, of the message it withdraws.
    static constexpr int32_t kMessageTypeDeleteMessage = 6;
    static constexpr int32_t kMessageTypeReplay = 7;

    static constexpr int32_t kMessageSubTypeDefault = 0;
    static constexpr int32_t kMessageSubTypeMembership = 1;
    static constexpr int32_t kMessageSubTypeMemberRank = 2;
    static constexpr int32_t kMessageSubTypeChallenge = 3;

    // "loc_params": elements joined by the glue; a leading flag marks an
    // element that is a localisation key; name{id} is an index.
    static constexpr std::string_view kMessageLocParamsGlue = "|";
    static constexpr std::string_view kMessageLocParamsFlagNeedsLoc = "`";
    static constexpr std::string_view kMessageLocParamsIndexOpen = "{";
    static constexpr std::string_view kMessageLocParamsIndexClose = "}";
    static constexpr std::string_view kMessageLocParamsIndexPlanetName = "planetName";
    static constexpr std::string_view kMessageLocParamsIndexPlanetTagName = "planetTagName";

    AllianceMessageVO();
    ~AllianceMessageVO() override;

    const std::shared_ptr<FriendsInfoVO>& author() const { return m_Author; }
    // The author's name; empty while there is no author (a join request of
    // a player the member list does not hold yet).
    std::string authorName() const override;

    void parseChallengeParams();
    int32_t getChallengePlanetId() const { return m_ChallengePlanetId; }
    int32_t getChallengeId() const { return m_ChallengeId; }

    // A replay message asks for its battle record and the two players'
    // summaries; once all three have come the record's summaries are set.
    // The answers reach the message only while it is alive (it must be held
    // by a shared pointer).
    void loadReplay();
    void onReplayLoaded(const std::shared_ptr<BattleLogRecordVO>& record);
    void onOpponentLoaded(const std::shared_ptr<PlayerInfoVO>& info);
    void onPlayerLoaded(const std::shared_ptr<PlayerInfoVO>& info);
    void loadPlayersInfos();

    // Text that is not JSON leaves the object null; the message stands.
    void parseParams();

    // Negative when msg1 is shown first: sticky messages, then the later
    // time, then the higher id; 0 for equal ids.
    static int32_t compareViewOrder(const AllianceMessageVO& msg1, const AllianceMessageVO& msg2);
    // The JSON text {"replay":<replay>,"opponent":<opponent>}.
    static std::string createReplayParams(int32_t replay, int32_t opponent);

    // Plain strings, null for messages other than notices and requests.
    rt::ArrayPtr m_LocParams;
    std::shared_ptr<FriendsInfoVO> m_Author;
    std::shared_ptr<BattleLogRecordVO> m_ReplayRecord;
    std::shared_ptr<PlayerInfoVO> m_ReplayOpponent;
    std::shared_ptr<PlayerInfoVO> m_ReplayPlayer;
    int32_t m_ChallengePlanetId = -1;
    int32_t m_ChallengeId = -1;
};

} // namespace managers::vo
