// The alliance service's message half: the alliance chat fetched and sent,
// replies merged into one sorted cache, unread counts and the viewed state.
#include "managers/alliance/AllianceManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/TextUtils.h"
#include "managers/alliance/AllianceChatServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/ChatCursor.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace managers {

namespace {

using vo::AllianceMessageVO;

// Keeps the alliance chat in one static cache: a hash by id, a sorted list of the same messages,
// and the cursor, count and checksum that go with them. Replies to fetching and sending all end in
// onMessageCallComplete, which builds a batch, may put it aside for an alliance refresh, merges
// additions and withdrawals, then sorts, trims and recounts. Hash and list have to change
// together. The viewed checksum and view time live in AllianceChatServices, and comparing them
// with the cache tells what is unread.
constexpr std::string_view kAllianceMessagesLog = "AllianceManager";
constexpr std::string_view kGetAllianceMessages = "getAllianceMessages";
constexpr std::string_view kSendAllianceMessage = "sendAllianceMessage";
constexpr std::string_view kAllianceMessageNoValue = "---";
// The placeholders "%1" to "%9" a notice's text may hold.
constexpr uint32_t kAllianceMessagePlaceholders = 9;
// The name a notice gives a member stored without one.
constexpr std::string_view kAllianceMessageUnnamedMember = "alliance_member_unnamed";
// Marks a parameter's place while a notice's text is localised, so the
// parameter itself is inserted afterwards as plain text.
constexpr char kAllianceMessageSlotOpen = '\x01';
constexpr char kAllianceMessageSlotClose = '\x02';

struct AllianceMessageState {
    // Set by initMessages; until then the unread getters report nothing new.
    bool created = false;
    std::unordered_map<int32_t, AllianceManager::MessagePtr> s_MessageHash;
    AllianceManager::MessageList s_MessageList;
    // NaN equals no sum, so the first merge always counts as a change.
    double s_MessageChecksum = NAN;
    double s_LastReceivedMessageTimeSeconds = 0;
    // The cursor sent along with fetches and sends.
    int32_t s_LastReceivedMessageId = 0;
    int32_t s_NewMessageCount = 0;
    // The highest id of the last batch put aside for a refresh: its messages
    // are merged when they come again, refreshed or not.
    int32_t s_PutAsideMessageId = 0;
};

AllianceMessageState& allianceMessageState() {
    static AllianceMessageState s_State;
    return s_State;
}

rt::Value allianceMessageField(const rt::Value& object, std::string_view key) {
    return object.isObject() ? object.get(key) : rt::Value::null();
}

// A missing or null field becomes empty text here, so no word for null can end up in a message.
std::string allianceMessageText(const rt::Value& object, std::string_view key) {
    const rt::Value value = allianceMessageField(object, key);
    return value.isNullish() ? std::string() : value.toString();
}

// Types not named here, withdrawals among them, get the limit for notices.
size_t allianceMessageMaxLength(int32_t type) {
    switch (type) {
    case AllianceMessageVO::kMessageTypeChat:
    case AllianceMessageVO::kMessageTypeSticky:
    case AllianceMessageVO::kMessageTypeReplay:
        return AllianceManager::kMessageMaxLength;
    case AllianceMessageVO::kMessageTypeJoinRequest:
        return AllianceManager::kJoinRequestMaxLength;
    default:
        return AllianceManager::kNoticeMaxLength;
    }
}

// A whole decimal number, or nothing.
std::optional<int32_t> allianceMessageWhole(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up. "12" and "-3" are read; "12a", " 12", "+12", an empty text
    // and a number too large for 32 bits give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The key localised with the parameters put in as they are: a parameter
// (a player's name, a request's text) is never read as a key, a variable or
// a placeholder, whatever it holds.
std::string allianceMessageLocalize(const std::string& key, const rt::ArrayPtr& params) {
    // Every placeholder a text may hold gets its slot, so one the server sent
    // no value for (a member stored without a name) never shows as "%1": the
    // first, the member's name, falls back to a name, the others to nothing.
    const uint32_t given = params ? params->length() : 0;
    auto slots = rt::Array::create();
    // Two parameters still make nine slots, and twelve make twelve.
    for (uint32_t index = 0; index < std::max(given, kAllianceMessagePlaceholders); ++index)
        slots->push(rt::Value(std::string(1, kAllianceMessageSlotOpen) + std::to_string(index) +
                              kAllianceMessageSlotClose));
    // The localiser sees only the numbered marks, not the values that will replace them.
    const std::string localized = LocalizationManager::msg(key, rt::Value(slots));
    // A text with markup gets its parameters as text, never as markup.
    const bool hasMarkup = localized.find('<') != std::string::npos;
    // One pass copies into a separate string, so an inserted value is never scanned again, even if
    // it holds a mark itself. Mark 0 followed by " joined", with the parameter Nova, gives "Nova
    // joined".
    std::string result;
    result.reserve(localized.size());
    for (size_t position = 0; position < localized.size();) {
        const size_t close = localized[position] == kAllianceMessageSlotOpen
                                 ? localized.find(kAllianceMessageSlotClose, position)
                                 : std::string::npos;
        const auto index = close == std::string::npos
                               ? std::nullopt
                               : allianceMessageWhole(
                                     std::string_view(localized).substr(position + 1, close - position - 1));
        // An opening mark without a close, or with something other than a known slot number
        // between, is copied as an ordinary character, and the scan moves on by one.
        if (!index || *index < 0 || static_cast<uint32_t>(*index) >= slots->length()) {
            result += localized[position++];
            continue;
        }
        const auto slot = static_cast<uint32_t>(*index);
        // Without params given is 0, so the null pointer is never followed.
        std::string value = slot < given ? params->at(slot).toString() : std::string();
        if (value.empty() && slot == 0)
            value = LocalizationManager::msg(kAllianceMessageUnnamedMember);
        result += hasMarkup ? engine::TextUtils::escapeHtml(value) : value;
        position = close + 1;
    }
    return result;
}

bool allianceMessageBefore(const AllianceManager::MessagePtr& first,
                           const AllianceManager::MessagePtr& second) {
    return AllianceMessageVO::compareViewOrder(*first, *second) < 0;
}

} // namespace

// ---- requests ---------------------------------------------------------------------------------

void AllianceManager::getMessages(MessagesCallback callback) {
    // Queues without flushing, unlike sendMessage. The callback may be empty, since
    // onMessageCallComplete tests it before the call.
    TransactionManager::queueWithOverride(
        kGetAllianceMessages,
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onMessageCallComplete(callback, data);
        }),
        allianceMessageState().s_LastReceivedMessageId);
}

void AllianceManager::sendMessage(std::string_view content, MessagesCallback callback) {
    // Outside an alliance the callback is not run either, so a caller must not wait for it.
    if (!isInAlliance())
        return;
    TransactionManager::queue(
        kSendAllianceMessage,
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onSendMessageComplete(callback, data);
        }),
        AllianceMessageVO::kMessageTypeChat, std::string(content),
        allianceMessageState().s_LastReceivedMessageId, newRequestId());
    TransactionManager::flush();
}

bool AllianceManager::canSendAllianceMessage() {
    return false;
}

// ---- the cache --------------------------------------------------------------------------------

const AllianceManager::MessageList& AllianceManager::getCachedMessages() {
    // This is the live list, changed by the next merge or clear; a caller who needs it to last has
    // to copy it.
    return allianceMessageState().s_MessageList;
}

int32_t AllianceManager::getNumNewMessages() {
    const AllianceMessageState& current = allianceMessageState();
    return current.created ? current.s_NewMessageCount : 0;
}

bool AllianceManager::newMessagesArrived() {
    const AllianceMessageState& current = allianceMessageState();
    if (!current.created)
        return false;
    // Compared as the int that was stored: a sum of server times is far
    // beyond an int and would otherwise never equal it again.
    return rt::num::toInt32(current.s_MessageChecksum) != AllianceChatServices::get().viewedMessageChecksum();
}

int32_t AllianceManager::lastReceivedMessageId() {
    return allianceMessageState().s_LastReceivedMessageId;
}

// The view time becomes that of the newest message received, not the clock's. With the newest at
// 500, the next recount counts a message at 510 and not the one at 500.
void AllianceManager::setMessagesViewed() {
    AllianceMessageState& current = allianceMessageState();
    AllianceChatServices& services = AllianceChatServices::get();
    services.setViewedMessageChecksum(rt::num::toInt32(current.s_MessageChecksum));
    services.setLastMessageViewTime(current.s_LastReceivedMessageTimeSeconds);
    current.s_NewMessageCount = 0;
}

// Keeps the messages and the cursor. Both checksums become 0, so nothing looks new, and the next
// merge with a sum other than 0 announces a change.
void AllianceManager::invalidateCachedMessages() {
    AllianceMessageState& current = allianceMessageState();
    current.s_MessageChecksum = 0;
    AllianceChatServices::get().setViewedMessageChecksum(0);
    current.s_NewMessageCount = 0;
}

void AllianceManager::clearCachedMessages() {
    AllianceMessageState& current = allianceMessageState();
    current.s_MessageHash.clear();
    current.s_MessageList.clear();
    current.s_MessageChecksum = 0;
    // With the cursor back at 0, the next request no longer refers to messages that were just
    // dropped.
    current.s_LastReceivedMessageId = 0;
    current.s_LastReceivedMessageTimeSeconds = 0;
    current.s_NewMessageCount = 0;
    current.s_PutAsideMessageId = 0;
    AllianceChatServices& services = AllianceChatServices::get();
    // The cache is emptied in any case; the viewed values and the event need a player.
    if (!services.hasPlayer())
        return;
    services.setViewedMessageChecksum(-1);
    // Times of 0 or more lie after -1, so messages fetched again count as new.
    services.setLastMessageViewTime(-1);
    AllianceServices::get().dispatchPlayerEvent(EVENT_ALLIANCE_MESSAGE_UPDATE);
}

// Replaces the state in place. Unlike clearCachedMessages it leaves the player's viewed values
// alone and sends no event.
void AllianceManager::initMessages() {
    AllianceMessageState& current = allianceMessageState();
    current = AllianceMessageState();
    current.created = true;
}

void AllianceManager::onInitialAllianceLoad() {
    if (isInAlliance())
        getMessages(nullptr);
}

// ---- replies ----------------------------------------------------------------------------------

void AllianceManager::onMessageCallComplete(const MessagesCallback& callback, const rt::ArrayPtr& data) {
    const rt::Value body = data && data->length() > 1 ? data->at(1) : rt::Value::null();
    if (allianceMessageField(body, "error").toBoolean()) {
        // The server no longer sees the player as a member, so the local alliance data is out of
        // date. This and other errors end here without running the callback.
        if (allianceMessageText(body, "errorName") == "notmember")
            refreshPlayerAlliance(nullptr);
        return;
    }
    const std::optional<MessageBatch> batch = buildAllianceMessageVOs(body.as<rt::Array>());
    // Both tests are needed: no data gives no batch, while data holding no objects gives an empty
    // one.
    if (!batch || batch->empty())
        return;
    AllianceMessageState& current = allianceMessageState();

    // A requester missing from the members or a notice newer than the last
    // refresh wants fresh alliance data first. The batch waits for it once:
    // the server may never list a requester, or keep another clock.
    bool refreshDue = false;
    const double refreshTime = playerAllianceRefreshTime();
    for (const auto& [id, message] : *batch) {
        const bool notice = message->m_Type == AllianceMessageVO::kMessageTypeSystem ||
                            message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest;
        refreshDue = refreshDue || !message->m_Author || (notice && refreshTime < message->m_CreationTime);
    }
    // The batch is ordered by id. When ids 41 to 45 are put aside, 45 is stored; on their return
    // 41 is not above 45, so they are merged. The cursor has not moved in between, and this first
    // pass runs no callback.
    if (refreshDue && batch->begin()->first > current.s_PutAsideMessageId) {
        current.s_PutAsideMessageId = batch->rbegin()->first;
        refreshPlayerAlliance(nullptr);
        return;
    }

    for (const auto& [id, message] : *batch) {
        // emplace refuses an id already cached, so the first copy stays and the list gets no
        // duplicate.
        if (message->m_Type != AllianceMessageVO::kMessageTypeDeleteMessage &&
            current.s_MessageHash.emplace(id, message).second)
            current.s_MessageList.push_back(message);
    }
    for (const auto& [id, message] : *batch) {
        if (message->m_Type != AllianceMessageVO::kMessageTypeDeleteMessage)
            continue;
        // A withdrawal's content is the id of the message it removes, written as a number.
        // Unreadable content or an id not in the cache is passed over.
        const auto withdrawn = allianceMessageWhole(message->m_Content);
        const auto found = withdrawn ? current.s_MessageHash.find(*withdrawn) : current.s_MessageHash.end();
        if (found == current.s_MessageHash.end())
            continue;
        // Copied before the erase, which invalidates found; the list is then searched for this
        // same pointer.
        const MessagePtr gone = found->second;
        current.s_MessageHash.erase(found);
        auto& list = current.s_MessageList;
        list.erase(std::remove(list.begin(), list.end(), gone), list.end());
    }
    std::vector<int32_t> ids;
    ids.reserve(batch->size());
    // The ids of withdrawals are included, though they never enter the cache, so the cursor can
    // take them into account.
    for (const auto& [id, message] : *batch)
        ids.push_back(id);
    current.s_LastReceivedMessageId =
        ChatCursor::next(current.s_LastReceivedMessageId, ids, kAllianceMessagesLog);

    // Has to come before the trimming, which cuts from the end. Messages that compare equal keep
    // the order they arrived in.
    std::stable_sort(current.s_MessageList.begin(), current.s_MessageList.end(), allianceMessageBefore);
    // The cache is bounded: sticky messages lead the order, so the oldest go.
    if (current.s_MessageList.size() > kMaxCachedMessages) {
        // The hash entries go first, because their ids are read from the part of the list that
        // resize drops. With a bound of 100 and 103 messages, indexes 100 to 102 would go.
        for (size_t index = kMaxCachedMessages; index < current.s_MessageList.size(); ++index)
            current.s_MessageHash.erase(current.s_MessageList[index]->m_Id);
        current.s_MessageList.resize(kMaxCachedMessages);
    }

    // Counted anew over the whole list, so withdrawn and trimmed messages leave the count and the
    // checksum as well.
    const double lastView = AllianceChatServices::get().lastMessageViewTime();
    int32_t count = 0;
    double checksum = 0;
    for (const MessagePtr& message : current.s_MessageList) {
        count += message->m_CreationTime > lastView ? 1 : 0;
        // The argument order matters: std::max returns its first argument when the second is NaN,
        // so a message without a time cannot spoil the maximum. The value only grows here, even
        // when the newest message is withdrawn.
        current.s_LastReceivedMessageTimeSeconds =
            std::max(current.s_LastReceivedMessageTimeSeconds, message->m_CreationTime);
        checksum += message->m_CreationTime;
    }
    current.s_NewMessageCount = count;
    // NaN on either side, from the start value or a message without a time, counts as a change.
    const bool changed = !(checksum == current.s_MessageChecksum);
    current.s_MessageChecksum = checksum;
    // Runs after the count and checksum are stored, so a callback that marks the messages viewed
    // works on the new figures, and before the event that tells the others.
    if (callback)
        callback(current.s_MessageList);
    if (changed)
        AllianceServices::get().dispatchPlayerEvent(EVENT_ALLIANCE_MESSAGE_UPDATE);
}

// The statistic is skipped when the server reports an error; the reply then takes the same way as
// a fetch, error handling included.
void AllianceManager::onSendMessageComplete(const MessagesCallback& callback, const rt::ArrayPtr& data) {
    const rt::Value body = data && data->length() > 1 ? data->at(1) : rt::Value::null();
    if (!allianceMessageField(body, "error").toBoolean())
        fireStat("allianceChatMessage", rt::Object::create(), playerAlliance());
    onMessageCallComplete(callback, data);
}

// Same path as onSendMessageComplete, with the statistic for a shared replay.
void AllianceManager::onSendReplayComplete(const MessagesCallback& callback, const rt::ArrayPtr& data) {
    const rt::Value body = data && data->length() > 1 ? data->at(1) : rt::Value::null();
    if (!allianceMessageField(body, "error").toBoolean())
        fireStat("allianceReplayShare", rt::Object::create(), playerAlliance());
    onMessageCallComplete(callback, data);
}

// ---- building messages ------------------------------------------------------------------------

std::optional<AllianceManager::MessageBatch>
AllianceManager::buildAllianceMessageVOs(const rt::ArrayPtr& allianceMessagesData) {
    if (!allianceMessagesData || allianceMessagesData->length() == 0)
        return std::nullopt;
    MessageBatch batch;
    // The ids are kept apart so that the second loop can erase from the batch without walking the
    // container it changes.
    std::vector<int32_t> noted;
    for (const rt::Value& data : allianceMessagesData->items()) {
        if (!data.isObject())
            continue;
        MessagePtr message = buildAllianceMessageVO(data);
        noted.push_back(message->m_Id);
        // An id that comes twice in one reply keeps its later version.
        batch[message->m_Id] = std::move(message);
    }
    // A message withdrawn in its own batch never reaches the cache; the
    // withdrawal stays and withdraws a cached copy too.
    for (const int32_t id : noted) {
        // May find nothing, because an earlier withdrawal in this loop can have removed the entry.
        const auto found = batch.find(id);
        if (found == batch.end() || found->second->m_Type != AllianceMessageVO::kMessageTypeDeleteMessage)
            continue;
        // With chat message 10 and withdrawal 11 whose content is "10", message 10 leaves the
        // batch and 11 stays.
        if (const auto target = allianceMessageWhole(found->second->m_Content))
            batch.erase(*target);
    }
    return batch;
}

AllianceManager::MessagePtr AllianceManager::buildAllianceMessageVO(const rt::Value& allianceMessageData) {
    auto message = std::make_shared<AllianceMessageVO>();
    message->m_Id = allianceMessageField(allianceMessageData, "id").toInt32();
    message->m_AuthorId = allianceMessageField(allianceMessageData, "player_id").toInt32();
    message->m_Type = allianceMessageField(allianceMessageData, "type").toInt32();
    message->m_SubType = allianceMessageField(allianceMessageData, "sub_type").toInt32();
    // Kept no longer than it can be typed (a join request's text, a chat
    // line), before anything lays it out; the server's notices get more room.
    message->m_Content = engine::TextUtils::capped(allianceMessageText(allianceMessageData, "content"),
                                                   allianceMessageMaxLength(message->m_Type));
    message->m_LocParams = buildAllianceMessageLocParams(allianceMessageData);
    message->m_OtherId = allianceMessageField(allianceMessageData, "other_id").toInt32();
    const rt::Value time = allianceMessageField(allianceMessageData, "timestamp");
    // NaN marks a missing time. It compares false with everything, so such a message is never
    // counted as new.
    message->m_CreationTime = time.isNullish() ? NAN : time.toNumber();
    message->m_Params = allianceMessageText(allianceMessageData, "params");
    message->parseParams();
    // From here on the content may be localised. The length cap was applied before that, so it
    // limits the key or raw text and not the translated result.
    const int32_t type = message->m_Type;
    if (type == AllianceMessageVO::kMessageTypeJoinRequest || type == AllianceMessageVO::kMessageTypeSystem)
        message->m_Content = allianceMessageLocalize(message->m_Content, message->m_LocParams);
    if (type == AllianceMessageVO::kMessageTypeReplay)
        message->loadReplay();
    // Null for someone who is not a known member. Only a join request keeps that null, which is
    // what makes onMessageCallComplete ask for a refresh; other types are given a placeholder
    // author below.
    message->m_Author = getPlayerAllianceMember(message->m_AuthorId);
    const State& current = state();
    if (type == AllianceMessageVO::kMessageTypeSystem)
        message->m_Author = message->m_SubType == AllianceMessageVO::kMessageSubTypeChallenge
                                ? current.s_ChallengeMember
                                : current.s_SystemMember;
    else if (type != AllianceMessageVO::kMessageTypeJoinRequest && !message->m_Author)
        message->m_Author = current.s_NonMember;
    return message;
}

// Splits the text at the glue and gives one parameter per element, so positions match the
// placeholders. An element may begin with the flag for localising, and may be a name followed by
// an id between the index marks. Types other than system notices and join requests, and empty
// parameters, give null.
rt::ArrayPtr AllianceManager::buildAllianceMessageLocParams(const rt::Value& allianceMessageData) {
    const int32_t type = allianceMessageField(allianceMessageData, "type").toInt32();
    const rt::Value locParams = allianceMessageField(allianceMessageData, "loc_params");
    if ((type != AllianceMessageVO::kMessageTypeSystem &&
         type != AllianceMessageVO::kMessageTypeJoinRequest) ||
        !locParams.toBoolean())
        return nullptr;
    const std::string text = locParams.toString();
    auto params = rt::Array::create();
    size_t start = 0;
    while (true) {
        // Text without glue is a single element, and glue at the very end adds an empty last one,
        // which still takes its place.
        const size_t glue = text.find(AllianceMessageVO::kMessageLocParamsGlue, start);
        std::string element =
            text.substr(start, glue == std::string::npos ? std::string::npos : glue - start);
        // rfind limited to position 0 is a prefix test; the flag further inside an element is left
        // as text.
        const bool needsLoc = element.rfind(AllianceMessageVO::kMessageLocParamsFlagNeedsLoc, 0) == 0;
        if (needsLoc)
            element.erase(0, AllianceMessageVO::kMessageLocParamsFlagNeedsLoc.size());
        // A separate copy, so assigning value below leaves the view called name intact. An element
        // without both marks, or with an unknown name, goes through as it stands.
        std::string value = element;
        const size_t open = element.find(AllianceMessageVO::kMessageLocParamsIndexOpen);
        const size_t close = open == std::string::npos
                                 ? std::string::npos
                                 : element.find(AllianceMessageVO::kMessageLocParamsIndexClose, open + 1);
        if (close != std::string::npos) {
            const std::string_view name = std::string_view(element).substr(0, open);
            // An id that cannot be read becomes 0 and is looked up like any other; if nothing is
            // found, the placeholder text is used.
            const int32_t id =
                allianceMessageWhole(std::string_view(element).substr(open + 1, close - open - 1))
                    .value_or(0);
            if (name == AllianceMessageVO::kMessageLocParamsIndexPlanetName) {
                // The planet of that id on the current challenge map, if any.
                const ChallengeMapPtr map = getChallengeMap();
                const ChallengePlanetPtr planet = map ? map->getPlanet(id) : nullptr;
                value = planet ? planet->getName() : std::string(kAllianceMessageNoValue);
            } else if (name == AllianceMessageVO::kMessageLocParamsIndexPlanetTagName) {
                const PlanetTagPtr tag = getChallengePlanetTag(id);
                value = tag ? tag->m_LocName : std::string(kAllianceMessageNoValue);
            }
        }
        // Comes after the lookup, so what is localised is the resolved value and not the name with
        // its index.
        if (needsLoc)
            value = LocalizationManager::msg(value);
        params->push(rt::Value(value));
        if (glue == std::string::npos)
            break;
        start = glue + AllianceMessageVO::kMessageLocParamsGlue.size();
    }
    return params;
}

} // namespace managers
