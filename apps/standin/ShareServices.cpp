/*
 * Checks the list sent to "shareBeast" against a table of per-position rules, stores the card as
 * JSON text and answers links built from the player id and the pet's index. The check runs first
 * and covers count, types and ranges, so the later steps read positions and convert numbers
 * without testing them again. A card the player has already stored is not inserted twice, and the
 * answer is the same either way.
 */
#include "standin/ShareServices.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"
#include "standin/ValueJson.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace standin {

namespace {

constexpr const char* kShareServicesLog = "ShareServices";
constexpr const char* kShareFailed = "Failed to get url";
constexpr size_t kShareParameterCount = 18;
constexpr size_t kShareMaxText = 256;
constexpr size_t kShareImage = 3;
constexpr size_t kSharePetIndex = 2;
// Held as a double because it is compared with what toNumber() returns; a double represents this
// maximum exactly.
constexpr double kShareIntMax = std::numeric_limits<int32_t>::max();

// What each of the 18 values may be: a text, or a whole number within its range.
struct ShareField {
    // When set, least and most are not read and kShareMaxText limits the value instead.
    bool text;
    double least;
    double most;
};

// A rule's position here is the value's position in the parameter list. kSharePetIndex and
// kShareImage count in the same order, so moving a row means changing them too.
constexpr std::array<ShareField, kShareParameterCount> kShareFields = {{
    {true, 0, 0},              // player's name
    {true, 0, 0},              // pet's name
    {false, 0, kShareIntMax},  // pet's index
    {true, 0, 0},              // image address
    {true, 0, 0},              // element
    {false, 0, 100},           // echelon
    {false, 0, 100},           // crystal percent
    {false, 1, kShareIntMax},  // level
    {false, 0, kShareIntMax},  // power
    {false, 0, kShareIntMax},  // attack
    {false, 0, kShareIntMax},  // defense
    {false, 0, kShareIntMax},  // speed
    {false, 0, kShareIntMax},  // maximum health
    {true, 0, 0},              // first skill
    {true, 0, 0},              // its description
    {true, 0, 0},              // second skill
    {true, 0, 0},              // its description
    {true, 0, 0},              // rarity
}};

// rfind from position 0 can match only at the very start, which makes this a prefix test; it is
// case-sensitive.
bool isShareImage(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

bool isShareCard(const rt::Array& params) {
    if (params.length() != kShareParameterCount)
        return false;
    for (size_t index = 0; index < kShareParameterCount; ++index) {
        const rt::Value& value = params.at(static_cast<uint32_t>(index));
        const ShareField& field = kShareFields[index];
        if (field.text) {
            if (!value.isString() || value.toString().size() > kShareMaxText)
                return false;
            continue;
        }
        if (!value.isNumber())
            return false;
        const double number = value.toNumber();
        // The negated range test also refuses NaN, for which both comparisons are false. trunc
        // refuses fractions: an echelon of 2.5 lies within 0 to 100 but differs from 2.
        if (!(number >= field.least && number <= field.most) || number != std::trunc(number))
            return false;
    }
    return isShareImage(params.at(kShareImage).toString());
}

ServiceResult shareBeast(ServiceContext& context, const rt::Array& params) {
    if (!isShareCard(params)) {
        rt::Log::info(kShareServicesLog, "shareBeast: not a pet card from player " + std::to_string(context.playerId));
        return rt::Value(kShareFailed);
    }
    const auto petIndex = static_cast<int64_t>(params.at(kSharePetIndex).toNumber());
    nlohmann::json card = nlohmann::json::array();
    for (uint32_t index = 0; index < kShareParameterCount; ++index)
        card.push_back(ValueJson::toJson(params.at(index)));
    // The same card again (a re-send after a lost reply, or the pet shared
    // unchanged) is stored once: its links are the same.
    const std::string stored = card.dump();
    // The comparison is on the whole text, so a level going from 7 to 8 adds a new row beside the
    // old one.
    Statement same = context.database.query(
        "SELECT 1 FROM shared_pets WHERE player_id = ? AND pet_index = ? AND card = ?", context.playerId, petIndex,
        stored);
    if (!same.step())
        context.database
            .query("INSERT INTO shared_pets (player_id, pet_index, created, card) VALUES (?, ?, ?, ?)",
                   context.playerId, petIndex, context.serverTime, stored)
            .run();
    const std::string player = std::to_string(context.playerId);
    // Player 12 sharing pet 3 gives "12/3". No row id is included, so later cards of that pet get
    // the same links.
    const std::string pet = player + "/" + std::to_string(petIndex);
    return ServiceResult(rt::Value(context.shareBase + "collection/" + player),
                         {rt::Value(context.shareBase + "pet/" + pet), rt::Value(context.shareBase + "image/" + pet)});
}

} // namespace

void registerShareServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS shared_pets (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL,
            pet_index INTEGER NOT NULL,
            created INTEGER NOT NULL,
            card TEXT NOT NULL
        ))sql");
    services.add("shareBeast", shareBeast);
}

} // namespace standin
