/*
 * Wraps an alliance leaderboard row as a runtime object so that it can be bound and read by name,
 * and unwraps it again in C++. A row goes in through of(), which makes a new wrapper sharing
 * ownership of it, and comes back out through alliance(). The accessors forward to the row at each
 * call, so a later change to the row shows through a wrapper that already exists.
 */
#include "game/hud/social/LeaderboardAllianceBinding.h"

#include "managers/social/vo/LeaderboardAllianceVO.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardAllianceBinding, "com.vexmoor.game.hud", rt::Object,
                [](rt::ClassBuilder<LeaderboardAllianceBinding>& c) {
                    // These strings are the keys for lookups by name and are independent of the
                    // C++ accessor names: renaming an accessor leaves its key as it is.
                    c.reader("m_Id", &LeaderboardAllianceBinding::id)
                        .reader("m_Name", &LeaderboardAllianceBinding::name)
                        .reader("m_Description", &LeaderboardAllianceBinding::description)
                        .reader("m_ChallengePoints", &LeaderboardAllianceBinding::challengePoints)
                        .reader("m_ChallengesWon", &LeaderboardAllianceBinding::challengesWon)
                        .reader("m_Trophies", &LeaderboardAllianceBinding::trophies)
                        .reader("getIconFilename", &LeaderboardAllianceBinding::getIconFilename);
                })

LeaderboardAllianceBinding::LeaderboardAllianceBinding(std::shared_ptr<managers::vo::LeaderboardAllianceVO> alliance)
    : m_Alliance(std::move(alliance)) {}

LeaderboardAllianceBinding::~LeaderboardAllianceBinding() = default;

rt::Value LeaderboardAllianceBinding::of(const std::shared_ptr<managers::vo::LeaderboardAllianceVO>& alliance) {
    // A null row gives a null value instead of an empty wrapper, which upholds what the accessors
    // below rely on. Two calls for one row give two distinct wrappers around the same row.
    return alliance ? rt::Value(std::make_shared<LeaderboardAllianceBinding>(alliance)) : rt::Value::null();
}

std::shared_ptr<managers::vo::LeaderboardAllianceVO> LeaderboardAllianceBinding::alliance(const rt::Value& value) {
    const auto binding = value.isObject() ? value.as<LeaderboardAllianceBinding>() : nullptr;
    return binding ? binding->m_Alliance : nullptr;
}

// The accessors dereference m_Alliance without a test, so a wrapper built directly through the
// constructor needs a non-null row.
int32_t LeaderboardAllianceBinding::id() const { return m_Alliance->m_Id; }
std::string LeaderboardAllianceBinding::name() const { return m_Alliance->m_Name; }
std::string LeaderboardAllianceBinding::description() const { return m_Alliance->m_Description; }
int32_t LeaderboardAllianceBinding::challengePoints() const { return m_Alliance->m_ChallengePoints; }
int32_t LeaderboardAllianceBinding::challengesWon() const { return m_Alliance->m_ChallengesWon; }
int32_t LeaderboardAllianceBinding::trophies() const { return m_Alliance->m_Trophies; }
std::string LeaderboardAllianceBinding::getIconFilename() const { return m_Alliance->getIconFilename(); }

} // namespace game::hud
