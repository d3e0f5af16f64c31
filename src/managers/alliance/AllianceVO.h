#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace managers {

class FriendsInfoVO;

// The client's record of one alliance. There is one per id for the process
// (AllianceManager's hash), so windows holding it see every update.
class AllianceVO {
public:
    using MemberPtr = std::shared_ptr<FriendsInfoVO>;
    using MemberList = std::vector<MemberPtr>;
    using Listener = std::function<void(AllianceVO&)>;
    // Listeners are told apart by this id (functions cannot be compared).
    using ListenerId = uint64_t;

    static constexpr int32_t kAllianceIdPending = -1;
    static constexpr int32_t kMinMedalCountInterval = 50;
    static constexpr int32_t kMaxMemberCount = 50;
    // Rows of members (present or gone) the alliance remembers at most.
    static constexpr size_t kMaxRememberedMembers = 4 * kMaxMemberCount;

    explicit AllianceVO(int32_t id = 0) : id(id) {}

    bool exists() const { return id > 0; }
    bool hasMembers() const { return members && !members->empty(); }
    MemberPtr addMember(double memberID);
    // Null when the id was never a member.
    MemberPtr getMember(double memberID) const;
    // Drops the members not in the new list (by identity), then appends the
    // new ones in order; known members keep their place.
    void updateMemberList(const MemberList& newMemberList);
    int32_t maxMemberCount() const { return kMaxMemberCount; }
    bool isFull() const { return memberCount >= maxMemberCount(); }
    int32_t minMedalCount() const { return m_MemberMinMedals; }
    int32_t memberMinMedals() const { return m_MemberMinMedals; }
    // The nearest multiple of 50 (halfway goes up), never below 0.
    void setMemberMinMedals(int32_t medals);
    static int32_t roundMinMedals(int64_t medals);
    // The count as it is, rounded or not (a copy for editing keeps its record's value).
    void setMemberMinMedalsAsIs(int32_t medals) { m_MemberMinMedals = medals; }
    std::string isPrivateName() const;
    std::string getIconFilename() const;
    void addUpdateListener(ListenerId listenerId, Listener listener);
    void removeUpdateListener(ListenerId listenerId);
    // Calls the listeners over a copy, so one may add or remove listeners.
    void onUpdate();
    int32_t points() const;

    int32_t id = 0;
    std::string name;
    std::string description;
    std::string message;
    int32_t iconId = 0;
    int32_t m_IconEvoId = 0;
    int32_t m_IconSkinId = 0;
    int32_t leaderID = 0;
    std::string leaderName;
    int32_t status = 0;
    int32_t memberCount = 0;
    int32_t m_Points = 0;
    int32_t level = 0;
    int32_t challengesWon = 0;
    int32_t challengesLost = 0;
    int32_t trophies = 0;
    int32_t activeChallengeID = 0;
    int32_t challengeWaitTime = 0;
    std::unique_ptr<MemberList> members;
    std::unique_ptr<std::unordered_map<double, MemberPtr>> m_MemberHash;
    int32_t isPrivate = 0;
    int32_t showdownPosition = 0;

private:
    int32_t m_MemberMinMedals = 0;
    std::unique_ptr<std::vector<std::pair<ListenerId, Listener>>> m_UpdateListeners;
};

} // namespace managers
