/*
 * Carries the player's exchanges with the server and the accessors over its save record. Requests
 * are queued on TransactionManager with a handler that later stores the answer in the player or in
 * Globals, so results are not there when the requesting method returns. Accessors reach into
 * m_PlayerSaveData, whose parts may be absent: reads then give a neutral value and writes to the
 * record are dropped. The VIP test builds on those accessors, combining the last purchase, the
 * amount bought and the stored expiry to decide whether a promotion runs.
 */
#include "game/player/Player.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/util/MathUtils.h"
#include "engine/util/NameRule.h"
#include "engine/util/Utils.h"
#include "game/player/PlayerServices.h"
#include "game/player/vo/PlayerInfoVO.h"
#include "generated/io2/IapSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/Position.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <optional>
#include <string>
#include <utility>

namespace game {

namespace {

using managers::TimeManager;
using managers::TransactionManager;

constexpr std::string_view kPlayerServerLog = "Player";
// Serves both as the length of the VIP window and as the number of seconds in a day when
// testVipEligibility turns days into a timestamp.
constexpr double kPlayerServerVipWindowSecs = 86400;
// 14 days of 86400 seconds; the last purchase must be older than this.
constexpr double kPlayerServerVipLapseSecs = 1209600;
constexpr double kPlayerServerVipMinUsdBought = 50;

// The pointer is borrowed from the record, so use it at once and do not keep it. Null means that
// the record or its stats part is absent, and callers must check.
io2::PlayerStatsSaveData* playerServerStats(const std::shared_ptr<io2::PlayerSaveData>& record) {
    return record ? record->m_PlayerStatsSaveData.get() : nullptr;
}

io2::IapSaveData* playerServerIap(const std::shared_ptr<io2::PlayerSaveData>& record) {
    return record ? record->m_IapSaveData.get() : nullptr;
}

// Element 1 of a reply list, or undefined.
rt::Value playerServerPayload(const rt::ArrayPtr& reply) {
    return reply && reply->length() > 1 ? reply->at(1) : rt::Value();
}

// A name the client sends follows the server's rule (NameRule), in the form
// the server stores; the server checks again, this keeps a malformed name
// from ever leaving the device.
std::optional<std::string> playerServerAcceptedName(std::string_view name) {
    return engine::NameRule::accepted(name);
}

} // namespace

// ---- single player fields ----

void Player::setServerField(std::string_view name, const rt::Value& value) {
    // The update carries just this one key, so other fields are not sent along. It is only queued
    // here; a caller that needs it sent at once must flush.
    auto fields = rt::Object::create();
    fields->set(name, value);
    TransactionManager::queue("updatePlayerFields",
                              TransactionManager::Callback(rt::bind(this, &Player::setServerFieldCallback)),
                              rt::Value(fields));
}

// Nothing in the reply is used: callers set their local value themselves and do not wait for
// confirmation.
void Player::setServerFieldCallback(const rt::ArrayPtr&) {}

void Player::updateLastActive() {
    // Raised before the request goes out and lowered only by updateLastActiveHandler once a time
    // has arrived.
    m_WaitingOnLastActiveSTS = true;
    TransactionManager::queue("getLastActiveTime",
                              TransactionManager::Callback(rt::bind(this, &Player::updateLastActiveHandler)),
                              playerID);
    TransactionManager::flush();
}

void Player::updateLastActiveHandler(const rt::ArrayPtr& reply) {
    // A reply that is not a list, or carries no time, leaves the request open.
    if (!reply || reply->length() < 2)
        return;
    // The length check above guarantees that element 1 exists. The time is stored before the
    // waiting flag drops, so whoever sees the flag down also sees the new value.
    m_LastActiveSTS = playerServerPayload(reply).toNumber();
    rt::Log::info(kPlayerServerLog, "Last active time for player ID " + rt::Value(playerID).toString() +
                                        " updated to " + rt::Value(m_LastActiveSTS).toString());
    m_WaitingOnLastActiveSTS = false;
}

// Keeps a colour index already within 0 to 4 and draws a new one otherwise, for example for -1 or
// 5. The index is sent in both cases.
void Player::assignGlowbugColor() {
    if (glowBugColorIndex < 0 || glowBugColorIndex > 4)
        glowBugColorIndex = engine::MathUtils::randInRangeInt(0, 4);
    setServerField("glowBugColorIndex", glowBugColorIndex);
}

// ---- position and level ----

void Player::setPlanetPos(double x, double y, double z) {
    // The position lives twice, in the save record and in planetPos, and both must be written
    // together or the saved place drifts from the live one. The live vector is created on first
    // use, even without a save record.
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlanetPos) {
        m_PlayerSaveData->m_PlanetPos->setX(x);
        m_PlayerSaveData->m_PlanetPos->setY(y);
        m_PlayerSaveData->m_PlanetPos->setZ(z);
    }
    if (!planetPos)
        planetPos = std::make_shared<engine::IsoVec>(0, 0, 0);
    planetPos->x = x;
    planetPos->y = y;
    planetPos->z = z;
}

void Player::setActivePlanet(int32_t id) {
    const PlayerPtr& main = player();
    if (!main)
        return;
    // The home level never becomes the active planet: going home changes planetID alone, so
    // activePlanetID still names the last planet visited away from home.
    if (id != homeLevelID) {
        // The comparison must come before activePlanetID is overwritten. Moving to another planet
        // resets planetLUID to -1, while setting the same planet again keeps it.
        if (id != main->activePlanetID)
            main->planetLUID = -1;
        main->activePlanetID = id;
        if (m_PlayerSaveData)
            m_PlayerSaveData->setActivePlanetId(id);
    }
    main->planetID = id;
    if (m_PlayerSaveData)
        m_PlayerSaveData->setPlanetId(id);
}

void Player::updateTimeStats(double seconds) {
    // Converting through toInt32 first keeps the cast defined for NaN and for values outside the
    // range, which a direct cast from double to an unsigned type would not be.
    if (io2::PlayerStatsSaveData* stats = playerServerStats(m_PlayerSaveData))
        stats->setLastServerTime(static_cast<uint32_t>(rt::Value(seconds).toInt32()));
}

// ---- role and counters ----

bool Player::isAdmin() const {
    return m_PlayerType == kPlayerTypeAdmin;
}

bool Player::isMod() const {
    return m_PlayerType == kPlayerTypeMod;
}

int32_t Player::getTotalLogins() const {
    const io2::PlayerStatsSaveData* stats = playerServerStats(m_PlayerSaveData);
    return stats ? stats->getTotalLogins() : 0;
}

int32_t Player::getDaysPlayed() const {
    const io2::PlayerStatsSaveData* stats = playerServerStats(m_PlayerSaveData);
    return stats ? stats->getDaysPlayed() : 0;
}

int32_t Player::getConsecutiveDaysPlayed() const {
    const io2::PlayerStatsSaveData* stats = playerServerStats(m_PlayerSaveData);
    return stats ? stats->getConsecutiveDaysPlayed() : 0;
}

bool Player::getFirstSession() const {
    return m_FirstSession;
}

uint32_t Player::getLastTransactionSts() const {
    const io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData);
    return iap ? iap->getLastTransactionSts() : 0;
}

double Player::getUsdBought() const {
    const io2::PlayerStatsSaveData* stats = statsSaveData();
    return stats ? stats->getUsdBought() : 0;
}

// Stores the given amount as it is, without adding it to the old one. Both values feed
// testVipEligibility.
void Player::recordStorePurchase(double usdBought, uint32_t lastTransactionSts) {
    if (io2::PlayerStatsSaveData* stats = statsSaveData())
        stats->setUsdBought(usdBought);
    if (io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData))
        iap->setLastTransactionSts(lastTransactionSts);
    // Dispatched after both writes, so listeners that read the record see the new values. It goes
    // out even when there is no record to write to.
    CustomEvent event{std::string(kEventUsdBought), rt::Value(usdBought)};
    dispatchEvent(event);
}

// ---- VIP promotion ----

bool Player::testVipEligibility() {
    const double left = TimeManager::timeUntilSTS(getVipExpires());
    if (left > kPlayerServerVipWindowSecs)
        return false;
    if (left > 0)
        return true;
    const io2::PlayerStatsSaveData* stats = playerServerStats(m_PlayerSaveData);
    const double since = TimeManager::timeSinceSTS(getLastTransactionSts());
    if (since > kPlayerServerVipLapseSecs && stats && stats->getUsdBought() >= kPlayerServerVipMinUsdBought) {
        const double now = TimeManager::getServerTime();
        // An expiry of 0 means none was ever set, so the first promotion starts at once and lasts
        // one day.
        if (getVipExpires() == 0) {
            setVipExpires(static_cast<uint32_t>(now + kPlayerServerVipWindowSecs));
            return true;
        }
        // Later promotions are spaced out by a random delay. With 10 days drawn, the calls answer
        // false for 9 days, then the first branch above lets them answer true during the tenth.
        const double days = engine::MathUtils::randInRange(10, 21, false);
        setVipExpires(static_cast<uint32_t>(now + days * kPlayerServerVipWindowSecs));
        return false;
    }
    return false;
}

// The event's content is not used; it only triggers a fresh test, whose result goes to the store.
void Player::testVipEligibilityEvent(rt::Event&) {
    PlayerServices::get().setVipPromotionUnderway(testVipEligibility());
}

uint32_t Player::getVipExpires() const {
    const io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData);
    return iap ? iap->getVipExpiresSts() : 0;
}

void Player::setVipExpires(uint32_t sts) {
    if (io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData))
        iap->setVipExpiresSts(sts);
}

// ---- regular promotions (the promotion service's schedule) ----

uint32_t Player::getRegularNextSts() const {
    const io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData);
    return iap ? iap->getRegularNextSts() : 0;
}

uint32_t Player::getRegularStartSts() const {
    const io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData);
    return iap ? iap->getRegularStartSts() : 0;
}

int32_t Player::getRegularPromotionId() const {
    const io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData);
    // Without a record the id is -1, unlike the two timestamps, which fall back to 0.
    return iap ? iap->getRegularPromotionId() : -1;
}

void Player::setRegularNextSts(uint32_t sts) {
    if (io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData))
        iap->setRegularNextSts(sts);
}

void Player::setRegularStartSts(uint32_t sts) {
    if (io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData))
        iap->setRegularStartSts(sts);
}

void Player::setRegularPromotionId(int32_t id) {
    if (io2::IapSaveData* iap = playerServerIap(m_PlayerSaveData))
        iap->setRegularPromotionId(id);
}

// ---- special offers ----

void Player::requestSpecialOffers() {
    TransactionManager::queue(
        "getSpecialOffers", TransactionManager::Callback(rt::bind(this, &Player::getSpecialOffersCallback)));
}

void Player::getSpecialOffersCallback(const rt::ArrayPtr& reply) {
    // A malformed reply leaves the offers already held untouched. Only a reply with a payload
    // replaces them.
    if (!reply || reply->length() <= 1) {
        rt::Log::error(kPlayerServerLog, "Bad data received from getSpecialOffersCallback.");
        return;
    }
    m_SpecialOffers.clear();
    const rt::ArrayPtr offers = reply->at(1).as<rt::Array>();
    if (!offers || offers->length() == 0)
        return;
    for (uint32_t index = 0; index < offers->length(); ++index) {
        const rt::Value& id = offers->at(index);
        // The key alone marks an offer as held, so an id listed twice has no further effect.
        m_SpecialOffers[id.toInt32()] = true;
        rt::Log::info(kPlayerServerLog, "Getting specialOffer " + id.toString());
    }
    // Sent once after the loop, so listeners find the whole set in place.
    CustomEvent event(std::string(kEventSpecialOfferChange), rt::Value(-1));
    dispatchEvent(event);
}

bool Player::hasSpecialOffer(uint32_t id) const {
    // Ids are stored as signed ints, so the argument gets the same conversion: 4294967295 looks up
    // key -1.
    return m_SpecialOffers.count(static_cast<int32_t>(id)) > 0;
}

// ---- player name ----

void Player::setPlayerName(const std::string& requested, std::function<void()> callback) {
    const std::optional<std::string> accepted = playerServerAcceptedName(requested);
    if (!accepted) {
        // Refused before sending: the current name stays.
        rt::Log::warning(kPlayerServerLog, "setPlayerName: refused a name of the wrong length or with "
                                           "control characters");
        PlayerServices::get().errorDialog(managers::LocalizationManager::msg("name_edit_error"), false);
        return;
    }
    // Stands in for the name until the reply arrives; onSetPlayerNameComplete then replaces it
    // with the server's name or clears it.
    Globals::playerName = managers::LocalizationManager::msg("You");
    // The request must not keep the player alive. If the player is gone when the reply comes, the
    // lock fails and neither the name nor the callback is touched.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    TransactionManager::queue(
        "setPlayerName",
        TransactionManager::Callback([weak, callback = std::move(callback)](const rt::ArrayPtr& reply) {
            auto self = std::dynamic_pointer_cast<Player>(weak.lock());
            if (self)
                self->onSetPlayerNameComplete(callback, reply);
        }),
        *accepted);
    TransactionManager::flush();
}

void Player::onSetPlayerNameComplete(const std::function<void()>& callback, const rt::ArrayPtr& reply) {
    const rt::Value result = playerServerPayload(reply);
    if (engine::Utils::getObjectVal(result, "success", false).toBoolean()) {
        // The server's spelling is taken, not the one sent. The global is set before the HUD is
        // redrawn and the caller's callback runs last, so both see the new name.
        Globals::playerName = engine::Utils::getObjectVal(result, "username", "").toString();
        PlayerServices::get().invalidateCachedAllianceMessages();
        PlayerServices::get().updateMainHudDisplay();
        if (callback)
            callback();
        return;
    }
    Globals::playerName.clear();
    PlayerServices::get().errorDialog(managers::LocalizationManager::msg("name_edit_error"), false);
}

std::string Player::getPlayerName() const {
    // The player's own info record takes precedence, so a change to Globals::playerName shows here
    // only while that record is absent.
    if (m_PlayerInfo)
        return m_PlayerInfo->m_Name;
    return Globals::playerName;
}

} // namespace game
