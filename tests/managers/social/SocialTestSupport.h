/*
 * Lets social managers run without a real player, user interface or server. The recording services
 * answer from public fields and log calls, while the fixture installs them, decodes the posted
 * batches and builds the replies. A test sets fields and scripts replies, triggers the manager,
 * calls `exchange`, and then reads `sent`, `calls` and `dialogs`.
 */
#pragma once

// Shared by the global chat and referral tests: recording social services,
// the tuning values they read, and a transaction server whose answers are
// scripted per service.

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "formats/json/JSON.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/SocialServices.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vex::test {

// Getters read the public fields and setters write the same ones, so a test can arrange state by
// assignment, and what a manager stores is seen by its next query.
class RecordingSocialServices : public managers::SocialServices {
public:
    bool playerDataLoaded() override { return true; }
    std::shared_ptr<gpu2d::events::EventDispatcher> playerDispatcher() override { return player; }
    bool isPlayerMuted(int32_t playerId) override { return muted.count(playerId) > 0; }
    int32_t playerLevel() override { return level; }
    bool tutorialComplete(int32_t tutorialId) override { return completed.count(tutorialId) > 0; }
    bool getReferralWindowOpen() override { return windowOpen; }
    void setReferralWindowOpen() override { windowOpen = true; }
    // A referring id of 0 stands for not referred; resetting the field to 0 lets a test enter a
    // code again.
    bool getWasReferred() override { return referringId != 0; }
    int32_t getReferringPlayerId() override { return referringId; }
    void setReferringPlayerId(int32_t playerId) override { referringId = playerId; }
    void addReferringReward(const managers::vo::ReferralRewardTag& tag, int32_t referredPlayerId) override;
    void addReferredReward(const managers::vo::ReferralRewardTag& tag) override;
    // Each dialog gets its own dispatcher, kept in `dialogs`. The test closes a dialog by
    // dispatching the close event on the one the manager was given.
    std::shared_ptr<rt::EventDispatcher> infoDialog(std::string_view title, std::string_view text) override {
        calls.push_back("infoDialog " + std::string(title) + " | " + std::string(text));
        dialogs.push_back(std::make_shared<rt::EventDispatcher>());
        return dialogs.back();
    }
    void enterReferralCodeDialog() override { calls.push_back("enterReferralCodeDialog"); }
    void startLoading(std::string_view key) override { calls.push_back("startLoading " + std::string(key)); }
    void doneLoading(std::string_view key) override { calls.push_back("doneLoading " + std::string(key)); }

    // Created together with the services, so managers can attach listeners as soon as the services
    // are installed.
    std::shared_ptr<gpu2d::events::EventDispatcher> player =
        std::make_shared<gpu2d::events::EventDispatcher>();
    std::set<int32_t> muted;
    std::set<int32_t> completed;
    int32_t level = 1;
    int32_t referringId = 0;
    bool windowOpen = false;
    // One log for several kinds of call, in the order they happened, so its last entry shows what
    // the manager did most recently.
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<rt::EventDispatcher>> dialogs;
};

// Registers one tuning value as if its definition had just been read. The row is wrapped in an
// outer array, so {5} becomes a table with a single row holding 5.
inline void setTuningValue(int32_t id, const std::string& name, std::vector<double> row) {
    auto tag = std::make_shared<game::MacroValVO>();
    tag->id = id;
    tag->name = name;
    auto rows = rt::Array::create();
    rows->push(rt::Value(rt::Vector<double>::create(std::move(row))));
    tag->valArr = rt::Value(rows);
    game::Macro::onTagEntered(tag);
}

// A manager test whose server answers each service with the next scripted
// body for it (else {"success": true}) and records "service [params]".
class SocialManagerTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        managers::TransactionManager::init();
        managers::TimeManager::setServerTime(1000);
        // Installed here so that a derived SetUp, which calls this first, can initialise its
        // manager with the services in place.
        social = std::make_shared<RecordingSocialServices>();
        managers::SocialServices::install(social);
        fake->setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            if (request.url != kTransactionsUrl)
                return std::nullopt;
            const DecodedRequest decoded = decodeTransactionRequest(request.body);
            auto header = rt::Object::create();
            header->set("time", managers::TimeManager::getServerTime());
            auto body = rt::Array::create();
            for (const rt::Value& entry : decoded.batch->items()) {
                const rt::ArrayPtr transaction = entry.as<rt::Array>();
                const std::string service = transaction->at(0).toString();
                // Logged before the reply is chosen, so refused and unscripted requests appear as
                // well. The parameters are JSON, as in claimReferringReward [20,2].
                sent.push_back(service + " " + formats::json::JSON::encode(transaction->at(1)));
                rt::Value result;
                // Looking up an unknown service creates an empty queue, which then falls through
                // to the default success reply.
                auto& queued = scripted[service];
                if (!queued.empty()) {
                    result = queued.front();
                    // A scripted reply is used once, oldest first. A repeated request needs its
                    // own script, or it gets the default.
                    queued.pop_front();
                } else {
                    auto ok = rt::Object::create();
                    ok->set("success", true);
                    result = rt::Value(ok);
                }
                // One entry per transaction, in batch order, with the service name repeated in the
                // entry.
                body->push(replyEntry(service, {result}));
            }
            return rt::FakeHttpReply::ok(frameReply(rt::Value(header), rt::Value(body)));
        });
    }
    void TearDown() override {
        managers::SocialServices::install(nullptr);
        engine::Defs::current().reset();
        ManagerTest::TearDown();
    }
    // Replies may queue follow-ups: a few rounds send those too.
    void exchange() {
        // A reply to the first flush can queue a request for the second, and so on. A chain of
        // more than three requests needs another call.
        for (int round = 0; round < 3; ++round) {
            managers::TransactionManager::flush();
            runFrames(5);
        }
    }
    void script(const std::string& service, const std::string& json) {
        scripted[service].push_back(formats::json::JSON::decode(json));
    }
    // The added space makes the whole service name match, so a longer name with the same beginning
    // is not counted.
    int sentCount(std::string_view service) const {
        int count = 0;
        for (const std::string& line : sent)
            count += line.rfind(std::string(service) + " ", 0) == 0 ? 1 : 0;
        return count;
    }

    std::shared_ptr<RecordingSocialServices> social;
    std::map<std::string, std::deque<rt::Value>> scripted;
    // One line per transaction, not per request: a batch of two services adds two lines.
    std::vector<std::string> sent;
};

} // namespace vex::test
