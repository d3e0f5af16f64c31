/*
 * Records calls into the game as plain strings and turns sent transactions into lines, so that
 * tests can compare whole sequences, order included. The recorder is installed in place of the
 * real game services; the reader flushes the queue and decodes the transport's requests.
 */
#pragma once

// Shared by the game-centre and social manager tests: a recording stand-in
// for the game pieces those managers call, and a reader of the transactions
// they sent.

#include "managers/ManagerTestSupport.h"

#include "managers/platform/SocialGameServices.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/net/FakeHttpTransport.h"

#include <string>
#include <vector>

namespace vex::test {

// All methods append to one list, so the order between different calls is checked too. The exact
// wording is what tests match.
class RecordingSocialGameServices : public managers::ios::SocialGameServices {
public:
    void infoDialog(std::string_view title, std::string_view text) override {
        calls.push_back("infoDialog " + std::string(title) + " / " + std::string(text));
    }
    void confirmationDialogSelectWhichGameCenterSave(DialogResult onResult,
                                                     const rt::ObjectPtr& data) override {
        calls.push_back("confirmation " + data->get("title").toString() + " / " +
                        data->get("info").toString());
        // The callback is kept, not run, so a test chooses the answer and its moment. A later
        // dialog replaces it.
        pendingDialog = std::move(onResult);
    }
    void resetLoadingProgress() override { calls.emplace_back("resetLoadingProgress"); }
    void showLoadingScreen(bool flag) override {
        calls.push_back(std::string("showLoadingScreen ") + (flag ? "true" : "false"));
    }
    void updateHud() override { calls.emplace_back("updateHud"); }
    void forceReload() override { calls.emplace_back("forceReload"); }
    void dispatchOnMainPlayer(std::string_view type, int32_t value) override {
        calls.push_back("dispatchOnMainPlayer " + std::string(type) + " " + std::to_string(value));
    }

    std::vector<std::string> calls;
    // Empty until a question is asked; clearing calls does not clear it.
    DialogResult pendingDialog;
};

// Sends what is queued and lists every transaction sent so far as
// "service param param ...", lists of parameters as "[a,b]".
inline std::vector<std::string> sentTransactions(rt::FakeHttpTransport& transport) {
    // Without the flush, transactions still queued would be absent from the transport.
    managers::TransactionManager::flush();
    std::vector<std::string> lines;
    for (const rt::HttpRequest& request : transport.requests()) {
        // One request carries a batch; each entry holds the service name under "0" and its
        // parameters under "1".
        const DecodedRequest decoded = decodeTransactionRequest(request.body);
        for (uint32_t index = 0; index < decoded.batch->length(); ++index) {
            const rt::Value entry = decoded.batch->at(index);
            std::string line = entry.get("0").toString();
            const rt::ArrayPtr params = entry.get("1").as<rt::Array>();
            // Parameters that are not an array give a null pointer, and the line is then the
            // service name alone.
            for (uint32_t at = 0; params && at < params->length(); ++at) {
                const rt::ArrayPtr list = params->at(at).as<rt::Array>();
                line += " " + (list ? "[" + list->join(",") + "]" : params->at(at).toString());
            }
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace vex::test
