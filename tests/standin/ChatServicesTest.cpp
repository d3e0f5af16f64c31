#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "standin/AdminCommand.h"
#include "standin/AdminServices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class ChatServices : public StandinFixture {
protected:
    // A refused room is reported here with its key, but the session is still returned, because a
    // helper with a return value can't use the ASSERT macros.
    Session player(const std::string& uuid, const std::string& name, const std::string& room) {
        const Session session = client().start(uuid);
        answer(session, "setPlayerName", {rt::Value(name)});
        EXPECT_EQ(answer(session, "updatePlayerLanguage", {rt::Value(room)}), rt::Value(true)) << room;
        return session;
    }
    rt::Value send(const Session& session, const std::string& text) {
        return answer(session, "sendGlobalChatMessage", {rt::Value(text)});
    }
    // The default of 0 asks for all the room has to show; a higher lastId leaves out what the
    // player has already seen.
    rt::ArrayPtr poll(const Session& session, int lastId = 0) {
        return answer(session, "getGlobalChatMessages", {rt::Value(lastId)}).as<rt::Array>();
    }
    // The ASSERTs leave only this helper, not the calling test, which runs on with the clock
    // unmoved.
    void advance(int seconds) {
        const auto result = client().http().Post(
            "/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}", "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
    // Returns the command's exit code and drops its output. The command is handed kServerTime
    // itself, whatever advance has added to the server's clock.
    int admin(const std::vector<std::string>& arguments) {
        std::ostringstream out, errors;
        std::vector<std::string> all{"--db=" + databasePath().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runAdminCommand(all, out, errors, kServerTime);
    }
};

TEST_F(ChatServices, RoomsServeTheirOwnMessagesWithTheAuthorsStoredName) {
    const Session a = player("chat-a", "Ada", "en3");
    const Session b = player("chat-b", "Bob", "en0");
    // The spaces around the text are there to be trimmed: the content read back below is "hello".
    EXPECT_EQ(send(a, "  hello ").get("success"), rt::Value(true));
    EXPECT_EQ(poll(b)->length(), 0u);
    // Changing rooms also brings the messages sent there before the player came.
    EXPECT_EQ(answer(b, "updatePlayerLanguage", {rt::Value("en3")}), rt::Value(true));
    const rt::ArrayPtr messages = poll(b);
    ASSERT_EQ(messages->length(), 1u);
    const rt::Value message = messages->at(0);
    EXPECT_EQ(message.get("type"), rt::Value(1));
    EXPECT_EQ(message.get("authorId").toNumber(), static_cast<double>(a.playerId));
    EXPECT_EQ(message.get("authorName"), rt::Value("Ada"));
    EXPECT_EQ(message.get("content"), rt::Value("hello"));
    EXPECT_EQ(message.get("creationTime").toNumber(), static_cast<double>(kServerTime));
    EXPECT_EQ(message.get("flagCount"), rt::Value(0));
    // Only messages above the last id come again.
    EXPECT_EQ(poll(b, message.get("id").toInt32())->length(), 0u);
    // A report counts.
    answer(b, "flagGlobalChatMessage", {message.get("id")});
    // Polls from 0 again, since the message's own id as lastId would hide it.
    EXPECT_EQ(poll(b)->at(0).get("flagCount"), rt::Value(1));
}

TEST_F(ChatServices, RoomKeysOutsideTheRoomsAreRefusedAndTheKeyKept) {
    const Session a = player("chat-a", "Ada", "en3");
    // Each key breaks the form of a good one such as en3 in its own way: number too high,
    // capitals, one letter, no number, a leading zero, a digit for a letter, a minus sign.
    for (const char* refused : {"en99", "en6", "EN1", "e1", "en", "en01", "1n1", "en-1"})
        EXPECT_EQ(answer(a, "updatePlayerLanguage", {rt::Value(refused)}), rt::Value(false)) << refused;
    EXPECT_EQ(answer(a, "updatePlayerLanguage", {rt::Value(3)}), rt::Value(false));
    send(a, "still here");
    // Bob joins en3 and finds the message, so the refusals left Ada in her old room.
    const Session b = player("chat-b", "Bob", "en3");
    EXPECT_EQ(poll(b)->length(), 1u);
    // The session start reports the stored key.
    EXPECT_EQ(client().startSession({"chat-a"}).value("language", std::string()), "en3");
}

TEST_F(ChatServices, TextsAndRatesOutsideTheRulesAreRefused) {
    const Session a = player("chat-a", "Ada", "fr1");
    const std::string invalid = "global_chat_invalid_message";
    // 201 characters is one above the limit; a line break and the control character 0x7F are
    // refused inside otherwise good text.
    for (const std::string& text : {std::string(), std::string("   "), std::string(201, 'x'),
                                    std::string("a\nb"), std::string("a\x7f")})
        EXPECT_EQ(send(a, text).get("errorMsg"), rt::Value(invalid)) << text;
    EXPECT_EQ(answer(a, "sendGlobalChatMessage", {rt::Value(5)}).get("errorMsg"), rt::Value(invalid));
    // Each accent is two bytes in UTF-8, so this text has 200 characters in 400 bytes and passes
    // only if characters are counted.
    std::string twoHundredAccents;
    for (int index = 0; index < 200; ++index)
        twoHundredAccents += "\xC3\xA9";
    EXPECT_EQ(send(a, twoHundredAccents).get("success"), rt::Value(true)) << "characters, not bytes";
    // With the accented text these make five accepted messages, so the next is the sixth. The
    // refused texts above did not use up the allowance.
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(send(a, "m" + std::to_string(index)).get("success"), rt::Value(true));
    const rt::Value limited = send(a, "sixth");
    EXPECT_EQ(limited.get("error"), rt::Value(true));
    EXPECT_EQ(limited.get("errorMsg"), rt::Value("global_chat_rate_limited"));
    advance(61);
    EXPECT_EQ(send(a, "sixth").get("success"), rt::Value(true));
}

TEST_F(ChatServices, OnlyModeratorsSilenceOthersAndSilencedMessagesAreNotServed) {
    const Session a = player("chat-a", "Ada", "en3");
    const Session b = player("chat-b", "Bob", "en3");
    const Session m = player("chat-m", "Mod", "en3");
    send(a, "hello");
    EXPECT_EQ(answer(b, "silencePlayer", {rt::Value(static_cast<double>(a.playerId))}).get("success"),
              rt::Value(false));
    // Bob has no role yet, so his attempt must leave Ada able to write.
    EXPECT_EQ(send(a, "still").get("success"), rt::Value(true));
    ASSERT_EQ(admin({"set-role", "--player", std::to_string(m.playerId), "--role", "3"}), 0);
    EXPECT_EQ(answer(m, "silencePlayer", {rt::Value(static_cast<double>(m.playerId))}).get("success"),
              rt::Value(false))
        << "never oneself";
    EXPECT_EQ(answer(m, "silencePlayer", {rt::Value(static_cast<double>(a.playerId))}).get("success"),
              rt::Value(true));
    EXPECT_EQ(send(a, "again").get("errorMsg"), rt::Value("global_chat_silenced"));
    // The silence also hides the two messages Ada sent before it.
    EXPECT_EQ(poll(b)->length(), 0u);
    // One second more than 24 h, which is 86400 s.
    advance(86401);
    // "hello" and "still" return; "again" was refused while she was silenced and never comes.
    EXPECT_EQ(poll(b)->length(), 2u) << "the silence lasts 24 h";
}

TEST_F(ChatServices, TheOperatorsStickyAndSystemMessagesReachTheRoom) {
    const Session b = player("chat-b", "Bob", "en0");
    ASSERT_EQ(
        admin({"chat-message", "--key", "en0", "--type", "2", "--content", "Welcome!", "--author", "Staff"}),
        0);
    ASSERT_EQ(admin({"chat-message", "--key", "en0", "--type", "3", "--content", "maintenance_key"}), 0);
    EXPECT_EQ(admin({"chat-message", "--key", "en9", "--type", "2", "--content", "x"}), 2);
    // Type 1 is what players' own messages carry, and the command refuses it.
    EXPECT_EQ(admin({"chat-message", "--key", "en0", "--type", "1", "--content", "x"}), 2);
    // 100 is far above the ids of the two messages just written, so an ordinary one is filtered
    // out and only the sticky one is left.
    const rt::ArrayPtr messages = poll(b, 100);
    ASSERT_EQ(messages->length(), 1u) << "the sticky one always comes";
    EXPECT_EQ(messages->at(0).get("type"), rt::Value(2));
    EXPECT_EQ(messages->at(0).get("authorName"), rt::Value("Staff"));
    const rt::ArrayPtr all = poll(b);
    ASSERT_EQ(all->length(), 2u);
    EXPECT_EQ(all->at(1).get("type"), rt::Value(3));
    EXPECT_EQ(all->at(1).get("content"), rt::Value("maintenance_key"));
}

} // namespace
} // namespace standin::test
