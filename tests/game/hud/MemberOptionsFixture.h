/*
 * Sets up the global state that the member options panel works from, then drives the panel as a
 * host window would. SetUp creates the local player and feeds in an alliance reply; panel() builds
 * the host and panel on first use, bind() publishes the member to show and redraws, and press()
 * taps a button. What a tap queues or plays ends up in m_Sent and m_Sounds through observers, and
 * a confirmation it opens is found with activeConfirmation(). The state lives in static managers,
 * so much of TearDown is putting it back.
 */
#pragma once

// The member options panel and the player card over the bundled art: a
// local player (42) in alliance 57, its members from a player-alliance
// reply, a host element on the stage, the transactions and sounds recorded
// as they are queued and played.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/records/DDLRegistry.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/AllianceMemberOptions.h"
#include "game/player/Player.h"
#include "generated/io2/Io2Global.h"
#include "formats/json/JSON.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/PlayerTitleManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

// A host of the panel: counts its placements, says whether it is the window's list.
class MemberOptionsTestHost : public game::hud::HudElement, public game::hud::AllianceMemberOptions::Host {
public:
    // The null parent makes the host a root element, so the scope of the panel's keys starts at
    // its own display name.
    explicit MemberOptionsTestHost(DisplayPtr display) : HudElement(std::move(display), nullptr) {}
    void repositionMemberOptions(game::hud::AllianceMemberOptions&) override { ++m_Placements; }
    bool isAllianceWindowMemberList() const override { return m_WindowList; }
    int m_Placements = 0;
    bool m_WindowList = false;
};

class MemberOptionsFixture : public DialogFixture {
protected:
    static constexpr int32_t kAlliance = 57;

    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        managers::RegisterClassAliases::registerClassAliases();
        loadContentTable();
        managers::LocalizationManager::init();
        managers::PlayerTitleManager::init();
        game::Macro::init();
        game::hud::HudCreationManager::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::PlayerInfoManager::reset();
        managers::TimeManager::setServerTime(1000000);
        managers::TransactionManager::init();
        // The same id appears as a row in joinAs, which is how the reply's member list includes
        // the local player.
        game::Globals::playerID = 42;
        game::Globals::s_GlobalScale = 1;
        game::hud::AllianceMemberOptions::resetBufferSize();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Local = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Local);
        // Each entry is the service name, a space and the parameters as JSON, so a test can
        // compare a whole request as one string. The observer captures this, so TearDown must
        // clear it.
        managers::TransactionManager::setQueueObserver([this](std::string_view service, const rt::ArrayPtr& params) {
            m_Sent.push_back(std::string(service) + " " + formats::json::JSON::encode(rt::Value(params)));
        });
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
        // Last, so the observer is in place and joinAs can drop whatever the setup and the reply
        // queued; tests begin with m_Sent empty and the player leading.
        joinAs(0);
    }
    void TearDown() override {
        // Runs redraws still queued while the host and its elements exist.
        game::hud::HudManager::update();
        if (m_Host)
            m_Host->cleanup();
        m_Host.reset();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::TransactionManager::setQueueObserver(nullptr);
        managers::SoundManager::setPlayObserver(nullptr);
        managers::AllianceManager::reset();
        managers::PlayerInfoManager::reset();
        managers::TransactionManager::reset();
        game::hud::HudCreationManager::reset();
        game::hud::AllianceMemberOptions::resetBufferSize();
        // NaN instead of a plausible number: arithmetic in code that uses the scale without
        // setting it gives NaN, not a believable size.
        game::Globals::s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
        m_Local.reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        game::Globals::playerID = -1;
        engine::DDLRegistry::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // The player leads (or holds `rank` in) alliance 57 of members 900001
    // captain, 900002 lieutenant, 900003 cadet, 900004 requester.
    void joinAs(int32_t rank) {
        auto members = rt::Array::create();
        // The rank goes both here and in the reply's alliance_rank, so that the list and the
        // player's own standing agree: joinAs(3) gives row 42 rank 3, equal to that of 900002.
        const std::vector<std::pair<int32_t, int32_t>> ranks = {
            {42, rank}, {900001, 1}, {900002, 3}, {900003, 4}, {900004, 7}};
        for (const auto& [id, memberRank] : ranks) {
            auto member = rt::Object::create();
            member->set("player_id", rt::Value(id));
            // Yields M42, M900001 and so on; only 900003 has a name without its id.
            member->set("name", rt::Value(id == 900003 ? "Moss" : "M" + std::to_string(id)));
            member->set("alliance_id", rt::Value(kAlliance));
            member->set("alliance_rank", rt::Value(memberRank));
            member->set("level", rt::Value(12));
            members->push(rt::Value(member));
        }
        auto data = rt::Object::create();
        data->set("id", rt::Value(kAlliance));
        data->set("name", rt::Value("Night Owls"));
        data->set("members", rt::Value(members));
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("alliance_id", rt::Value(kAlliance));
        reply->set("alliance_rank", rt::Value(rank));
        reply->set("alliance_data", rt::Value(data));
        // Handed straight to the response handler, so no request or server is involved.
        managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
        m_Sent.clear();
    }

    // What was queued, without the summary lookups the member records start.
    std::vector<std::string> sends() const {
        std::vector<std::string> kept;
        // rfind with position 0 tests for a prefix; the space keeps a service whose name merely
        // begins the same way.
        for (const std::string& sent : m_Sent)
            if (sent.rfind("getPlayerInfos ", 0) != 0)
                kept.push_back(sent);
        return kept;
    }

    std::shared_ptr<managers::FriendsInfoVO> member(int32_t id) {
        return managers::AllianceManager::getPlayerAllianceMember(id);
    }

    // The panel made the way its hosts make it: its art added to the host's
    // display, converted below the host and started.
    game::hud::AllianceMemberOptions& panel() {
        // Built once; later calls return the same panel, so repeated binds and presses act on one
        // instance and m_Completes keeps counting.
        if (!m_Host) {
            auto holder = rt::Sprite::create();
            holder->setName("host");
            holder->setX(100);
            holder->setY(40);
            runtime().stage().addChild(holder);
            m_Host = game::hud::HudElement::create<MemberOptionsTestHost>(holder);
            auto art = art::ArtLibrary::create("AllianceMemberOptionsMC");
            EXPECT_TRUE(art);
            // bind() passes this same name when it forms the key, so the two have to change
            // together.
            art->setName("options");
            holder->addChild(art);
            // Creates the elements for the art, so the child lookup below has to come after it.
            game::hud::HudManager::checkDisplay(art, m_Host.get(), true);
            m_Panel = m_Host->getChildElement<game::hud::AllianceMemberOptions>();
            EXPECT_TRUE(m_Panel);
            m_Panel->addEventListener(game::hud::AllianceMemberOptions::kEventComplete,
                                      [this](rt::Event&) { ++m_Completes; });
            game::hud::HudManager::update();
        }
        return *m_Panel;
    }

    // Binds the member (null hides the panel) as a host does, and redraws.
    void bind(const std::shared_ptr<managers::FriendsInfoVO>& shown) {
        // Called first because it creates m_Host, which the key is built from.
        auto& options = panel();
        game::hud::HudVariableManager::addToHash(m_Host->getHudElementName("friend", "options"),
                                                 game::hud::FriendsInfoBinding::of(shown));
        options.updateDisplay();
        // Redraws queued by the new value are carried out here, so callers can inspect the panel
        // at once.
        game::hud::HudManager::update();
    }

    std::vector<std::string> shownClasses() {
        std::vector<std::string> names;
        for (const auto& button : panel().shownButtons())
            names.push_back(button->getDisplay()->qualifiedClassName());
        return names;
    }

    // A tap on the panel's button of that class, as a player taps it.
    game::hud::ButtonElement::PlayerPress press(std::string_view artClass) {
        // Lets two presses in a row both count; otherwise the lock from the first could swallow
        // the second.
        game::hud::ButtonElement::resetClickLock();
        const auto button = panel().button(artClass);
        EXPECT_TRUE(button) << artClass;
        // A missing button also gives Hidden; the failed expectation above tells it from a button
        // that is there but not shown.
        return button ? button->pressAsPlayer() : game::hud::ButtonElement::PlayerPress::Hidden;
    }

    // The active dialog as a confirmation, or null.
    static game::hud::dialog::ConfirmationDialog* activeConfirmation() {
        // dynamic_cast gives null both for no active dialog and for one of another kind. The
        // pointer is borrowed, so callers must not delete it.
        return dynamic_cast<game::hud::dialog::ConfirmationDialog*>(managers::DialogManager::getActive());
    }

    game::Player::PlayerPtr m_Local;
    // Null until the first panel() call.
    std::shared_ptr<MemberOptionsTestHost> m_Host;
    std::shared_ptr<game::hud::AllianceMemberOptions> m_Panel;
    int m_Completes = 0;
    // Includes the getPlayerInfos lookups; sends() leaves them out.
    std::vector<std::string> m_Sent;
    std::vector<std::string> m_Sounds;
};

} // namespace vex::test
