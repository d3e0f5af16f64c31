/*
 * Keeps an alliance's member rows, medal minimum, icon, listeners and points. The members list
 * holds the current members, while m_MemberHash finds rows by id and may also remember players who
 * left. Both, like the listener list, are created on first use, so a null pointer means empty.
 * Rows are shared between the two, and updateMemberList brings them in line with a new list.
 */
#include "managers/alliance/AllianceVO.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/UIManager.h"
#include "managers/social/FriendsInfoVO.h"

#include <algorithm>

namespace managers {

// Does not look the id up first: a second call with the same id appends another row, and the hash
// then points to the newer one.
AllianceVO::MemberPtr AllianceVO::addMember(double memberID) {
    auto member = std::make_shared<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER, "", 0, "", memberID);
    if (!members)
        members = std::make_unique<MemberList>();
    members->push_back(member);
    if (!m_MemberHash)
        m_MemberHash = std::make_unique<std::unordered_map<double, MemberPtr>>();
    (*m_MemberHash)[memberID] = member;
    return member;
}

// A row found here is no proof of membership, since the hash can still hold someone who left.
// Gives null for an unknown id.
AllianceVO::MemberPtr AllianceVO::getMember(double memberID) const {
    if (!m_MemberHash)
        return nullptr;
    const auto found = m_MemberHash->find(memberID);
    return found == m_MemberHash->end() ? nullptr : found->second;
}

// Rows are compared by object, not by id, so a member who stays must be passed as the same shared
// row. Those who stay keep their old order and new ones go to the end: A, B, C updated with C, D,
// A becomes A, C, D.
void AllianceVO::updateMemberList(const MemberList& newMemberList) {
    if (!members)
        members = std::make_unique<MemberList>();
    if (!m_MemberHash)
        m_MemberHash = std::make_unique<std::unordered_map<double, MemberPtr>>();
    // Identity sets keep this linear in the two lists' sizes.
    std::unordered_map<const FriendsInfoVO*, bool> wanted;
    for (const MemberPtr& member : newMemberList)
        wanted[member.get()] = true;
    std::erase_if(*members, [&](const MemberPtr& member) { return !wanted.count(member.get()); });
    std::unordered_map<const FriendsInfoVO*, bool> present;
    for (const MemberPtr& member : *members)
        present[member.get()] = true;
    for (const MemberPtr& member : newMemberList) {
        // emplace fails for a row already listed, which also drops repeats within the new list.
        if (!member || !present.emplace(member.get(), true).second)
            continue;
        (*m_MemberHash)[member->friendID] = member;
        members->push_back(member);
    }
    // A member who left keeps their row for a return, but replies naming ever
    // new players must not grow the hash without end.
    if (m_MemberHash->size() > kMaxRememberedMembers) {
        // Rebuilding from the current members forgets everyone who left; if they return, getMember
        // no longer finds their old row.
        m_MemberHash->clear();
        for (const MemberPtr& member : *members)
            (*m_MemberHash)[member->friendID] = member;
    }
}

// Rounds to the nearest multiple of the interval, halves upwards. If the interval were 100, 149
// would give 100 and 150 would give 200. The result is capped at the largest multiple that fits in
// 32 bits, so the cast cannot overflow and the value stays a multiple.
int32_t AllianceVO::roundMinMedals(int64_t medals) {
    const int64_t interval = kMinMedalCountInterval;
    if (medals <= 0)
        return 0;
    const int64_t rounded = (medals + interval / 2) / interval * interval;
    return static_cast<int32_t>(std::min<int64_t>(rounded, INT32_MAX / interval * interval));
}

void AllianceVO::setMemberMinMedals(int32_t medals) {
    m_MemberMinMedals = roundMinMedals(medals);
}

std::string AllianceVO::isPrivateName() const {
    return AllianceManager::getIsPrivateName(isPrivate);
}

// Uses the mascot's portrait in its evolution and skin. Without a known mascot, a placeholder
// tells an existing or pending alliance from none at all; the result is empty if that image has no
// file name.
std::string AllianceVO::getIconFilename() const {
    if (const auto tag = MonsterManager::getTagByID(iconId))
        return tag->getHudFilenamePortrait(m_IconEvoId, tag->getSkinIndex(m_IconSkinId));
    const char* key = exists() || id == kAllianceIdPending ? "No mascot but alliance" : "no alliance icon";
    return UIManager::getImageFilename(key, 0).value_or(std::string());
}

// An id can be registered once. A repeated call keeps the first listener, so replacing one means
// removing it first.
void AllianceVO::addUpdateListener(ListenerId listenerId, Listener listener) {
    if (!m_UpdateListeners)
        m_UpdateListeners = std::make_unique<std::vector<std::pair<ListenerId, Listener>>>();
    for (const auto& entry : *m_UpdateListeners) {
        if (entry.first == listenerId)
            return;
    }
    m_UpdateListeners->emplace_back(listenerId, std::move(listener));
}

void AllianceVO::removeUpdateListener(ListenerId listenerId) {
    if (!m_UpdateListeners)
        return;
    std::erase_if(*m_UpdateListeners, [&](const auto& entry) { return entry.first == listenerId; });
}

void AllianceVO::onUpdate() {
    if (!m_UpdateListeners)
        return;
    // Works on a copy so that listeners may add or remove entries while being called. One removed
    // during the round can still be called in it; one added waits for the next update.
    const auto listeners = *m_UpdateListeners;
    for (const auto& entry : listeners)
        entry.second(*this);
}

// The pending challenge points are added at each call and not stored, so the result can change
// while m_Points does not.
int32_t AllianceVO::points() const {
    return m_Points + AllianceManager::getChallengePendingPointsForAlliance(id);
}

} // namespace managers
