/*
 * Puts one tournament pool on screen and keeps it current until it is disabled. enable() and the
 * manager's pool event both lead to show(), which stores the record, binds it as a variable and
 * fills in the badge, list, texts and battle-log button; disable() takes back the listeners, the
 * bindings and the visibility. Two listeners on the shared second timer drive the countdown and
 * the manager's refresh. Three flags record what was added, so disable() can run repeatedly, as it
 * does when clean-up follows an earlier call.
 */
#include "game/hud/tournaments/MPTournamentPoolElements.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/MPTournamentScrollCollection.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"

#include <cmath>
#include <string>
#include <utility>

namespace game::hud {

namespace {

// The single static listener is used for both adding and removing, so the timer is handed the same
// one each time. It is tied to no panel object.
const rt::EventListener& poolRefreshListener() {
    static const rt::EventListener listener(&MPTournamentManager::refreshTournamentInfo);
    return listener;
}

rt::Value poolValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(MPTournamentPoolElements, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<MPTournamentPoolElements>&) {})

MPTournamentPoolElements::MPTournamentPoolElements(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // Hidden until the hub shows a pool.
    m_Display->setVisible(false);
}

MPTournamentPoolElements::~MPTournamentPoolElements() = default;

void MPTournamentPoolElements::initVariablesInternal() {
    HudElement::initVariablesInternal();
    m_Medals = std::dynamic_pointer_cast<HudText>(getChildElementByName("player$getMedals"));
    m_Attacks = std::dynamic_pointer_cast<HudText>(getChildElementByName("player$getAttacks"));
    m_EventTimeRemaining = std::dynamic_pointer_cast<HudText>(getChildElementByName("eventTimeRemaining"));
    m_MPScrollCollection = getChildElement<MPTournamentScrollCollection>();
}

void MPTournamentPoolElements::enable(const PoolPtr& pool, const std::shared_ptr<HudElement>& element) {
    if (pool)
        show(pool, element);
}

void MPTournamentPoolElements::onPoolInfoChanged(rt::Event&) {
    if (!m_Pool)
        return;
    // Looked up again by m_PoolId; if the manager returns none, the panel keeps showing the record
    // it has. The null element leaves the stored battle-log button in place.
    if (const auto newest = MPTournamentManager::getPool(m_Pool->m_PoolId))
        show(newest, nullptr);
}

void MPTournamentPoolElements::show(const PoolPtr& pool, const std::shared_ptr<HudElement>& element) {
    m_Pool = pool;
    // Reads m_Pool, so it follows the assignment. It runs on refreshes too, and the mark it leaves
    // in the player's record keeps the dialog from coming back.
    checkTier();
    // The pool's rarity badge: the one that is not the player's medals.
    for (const auto& child : children()) {
        auto images = std::dynamic_pointer_cast<TournamentImages>(child);
        if (images && images->getDisplay()->name() != "myMedals") {
            images->setRarity(m_Pool->m_RarityId);
            break;
        }
    }
    // Bound on each call because a refresh can bring a different record object. The list's
    // setTournament() takes no argument and is called only once this binding is in place.
    addVariable(poolValue(m_Pool), "tournamentPool");
    m_PoolBound = true;
    if (m_MPScrollCollection)
        m_MPScrollCollection->setTournament();
    if (!m_Listening) {
        // Added once: a refresh while enabled keeps the same three listeners.
        if (const auto& timer = managers::TimeManager::secondTimer()) {
            timer->addEventListener(rt::Event::kTimer, rt::bind(this, &MPTournamentPoolElements::updateTimer));
            timer->addEventListener(rt::Event::kTimer, poolRefreshListener());
        }
        addEventListener(MPTournamentManager::kTournamentPoolInfoChanged,
                         rt::bind(this, &MPTournamentPoolElements::onPoolInfoChanged));
        m_Listening = true;
    }
    // Writes the countdown at once, so no old text stays until the next tick.
    showTime();
    m_Display->setVisible(true);
    if (m_Medals)
        m_Medals->updateDisplay();
    if (m_Attacks)
        m_Attacks->updateDisplay();
    // Null, as on a refresh, means keep the earlier button. The button is made visible only when
    // the pool has at least one battle.
    if (element)
        m_Element = element;
    if (m_Element && !m_Pool->getBattles().empty()) {
        m_Element->getDisplay()->setVisible(true);
        if (element) {
            addVariable(poolValue(m_Pool->m_Player), "player", m_Element->getDisplay()->name());
            m_ElementPlayerBound = true;
        }
        m_Element->updateDisplay();
    }
}

void MPTournamentPoolElements::checkTier() {
    const auto& player = Player::player();
    const auto record = player ? player->getMPTournamentData(m_Pool->m_Id) : nullptr;
    // The medals field of this record serves as the mark: 0 is not yet checked, anything else is
    // done. Without a player or a record nothing is marked, so a later show() tries again. A pool
    // of tier 3 against a computed tier 2 opens the dialog; 2 against 2 does not, but both set the
    // mark.
    if (!record || record->getMedals() != 0)
        return;
    if (m_Pool->m_Tier > MPTournamentManager::getTier(m_Pool.get()))
        HudCreationManager::tournamentTierChangeDialog(poolValue(m_Pool));
    // Checked once per event.
    record->setMedals(1);
}

void MPTournamentPoolElements::disable() {
    if (m_Listening) {
        if (const auto& timer = managers::TimeManager::secondTimer()) {
            timer->removeEventListener(rt::Event::kTimer, poolRefreshListener());
            timer->removeEventListener(rt::Event::kTimer, rt::bind(this, &MPTournamentPoolElements::updateTimer));
        }
        removeEventListener(MPTournamentManager::kTournamentPoolInfoChanged,
                            rt::bind(this, &MPTournamentPoolElements::onPoolInfoChanged));
        m_Listening = false;
    }
    if (m_PoolBound) {
        removeVariable("tournamentPool");
        m_PoolBound = false;
    }
    m_Display->setVisible(false);
    if (m_Element) {
        m_Element->getDisplay()->setVisible(false);
        // The variable was bound under the element's display name, so it has to be removed before
        // m_Element is released.
        if (m_ElementPlayerBound)
            removeVariable("player", m_Element->getDisplay()->name());
        m_ElementPlayerBound = false;
        m_Element.reset();
    }
}

void MPTournamentPoolElements::updateTimer(rt::Event&) {
    showTime();
}

void MPTournamentPoolElements::showTime() {
    if (!m_EventTimeRemaining || !m_Pool)
        return;
    double seconds = m_Pool->m_Finish - managers::TimeManager::getServerTime();
    // A finish already past and a NaN or infinite difference all count as 0, so the text never
    // gets a negative time.
    if (!std::isfinite(seconds) || seconds <= 0)
        seconds = 0;
    // With 75 seconds left the flag is passed, with 59 it is not.
    const uint32_t flags = seconds >= 60 ? managers::TimeManager::kTimeFlagSeconds : 0u;
    m_EventTimeRemaining->setText(managers::TimeManager::secsToString(seconds, -1, flags));
}

void MPTournamentPoolElements::cleanupInternal() {
    HudElement::cleanupInternal();
    // Takes the listeners bound to this object off the timer before the references are dropped.
    disable();
    m_MPScrollCollection.reset();
    m_Pool.reset();
}

} // namespace game::hud
