/*
 * Tests the text lookup from tag to finished message, before and after init. Until init runs, msg
 * answers from the built-in texts; afterwards it uses the tables that init took from the data
 * table or that parseXML built. A looked-up text then goes through positional values, nested
 * ^tags, #variables and case options, each covered by a table of cases. The current language, the
 * tables and the session services are shared state, so the fixture resets them around each case,
 * and data has to be loaded before init is called.
 */
#include "engine/app/LocalizationManager.h"

#include "managers/DataTableFixture.h"

#include "engine/app/Globals.h"
#include "engine/app/LocTokenVO.h"
#include "generated/localization.h"
#include "managers/session/SessionServices.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/XML.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::LocalizationManager;

// {"key": value, ...} as a plain object.
rt::ObjectPtr object(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto result = rt::Object::create();
    for (const auto& [name, value] : members)
        result->set(name, value);
    return result;
}

// A message entry: texts by language number, the rest missing.
rt::ArrayPtr entry(std::vector<std::string> texts) {
    auto result = rt::Array::create();
    for (std::string& text : texts)
        result->push(rt::Value(std::move(text)));
    return result;
}

// The base class supplies loadDataTable and countLog. Its SetUp runs first and its TearDown last,
// so the data table exists for as long as the state built on it is in use.
class LocalizationManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // get() still answers after a null install, as the session cases near the end show, so
        // this puts the services back to their default and does not switch them off.
        managers::SessionServices::install(nullptr);
        LocalizationManager::reset();
        // This is the number that #playerId and the "(pid: 1234)" ending are expected to show.
        game::Globals::playerID = 1234;
    }
    void TearDown() override {
        LocalizationManager::reset();
        game::Globals::reset();
        managers::SessionServices::install(nullptr);
        DataTableTest::TearDown();
    }

    // Loads English texts (tag -> text) and dialogs into the data table, then runs init.
    void initWith(const std::vector<std::pair<std::string, std::string>>& english,
                  rt::DictionaryPtr dialogs = rt::Dictionary::create()) {
        auto messages = rt::Dictionary::create();
        // msg looks up the cleaned form of a tag, so the table has to be keyed by it: "DONE" is
        // stored as "done". A raw key with capitals would not be found.
        for (const auto& [tag, text] : english)
            messages->insert(rt::Value(LocalizationManager::getCleanArrayKey(tag)), rt::Value(entry({text})));
        // init reads the two tables by these keys, so the load has to come first.
        loadDataTable(object({{LocalizationManager::kDataKeyMessages, rt::Value(messages)},
                              {LocalizationManager::kDataKeyDialogs, rt::Value(dialogs)}}));
        LocalizationManager::init();
    }
};

// ---- keys and the built-in texts ----------------------------------------------------------------

TEST_F(LocalizationManagerTest, CleanKeysIgnoreCaseTrailingWhiteSpaceAndSpaces) {
    // Trailing white space goes first, including the no-break and ideographic spaces, then letters
    // are lowered beyond ASCII too, and each remaining space becomes one underscore. "Two  Words"
    // has two spaces and so gives two underscores. Only spaces are replaced: a tab inside a tag
    // stays a tab.
    const std::pair<const char*, const char*> cases[] = {
        {"Lost Connection ", "lost_connection"}, {"lost_connection", "lost_connection"},
        {"Two  Words\t\n", "two__words"},        {"tab\tinside", "tab\tinside"},
        {"Été Ünd\u00a0\u3000", "été_ünd"},      {"", ""},
    };
    for (const auto& [tag, key] : cases)
        EXPECT_EQ(LocalizationManager::getCleanArrayKey(tag), key) << tag;
}

TEST_F(LocalizationManagerTest, BeforeInitTheBuiltInTextsAnswerWithVariablesOnly) {
    EXPECT_EQ(LocalizationManager::msg("Lost Connection Title"), "Lost Connection!");
    // Before init an unknown tag comes back in its cleaned form. After init it comes back as the
    // caller wrote it, which MissingTextsShowTheTagWithoutFallBack checks.
    EXPECT_EQ(LocalizationManager::msg("No Such Tag"), "no_such_tag");
    EXPECT_EQ(LocalizationManager::msg(""), "");
    // Options are not read before init.
    EXPECT_EQ(LocalizationManager::msg("timeLeft", rt::Value(object({{"upperCase", true}}))), "Time Left:");
    const std::string suspended = LocalizationManager::msg("player_suspended_desc");
    EXPECT_NE(suspended.find("support@example.invalid"), std::string::npos) << suspended;
    // Variables are already resolved at this stage, so the player id appears even in a built-in
    // text.
    EXPECT_TRUE(suspended.ends_with("(pid: 1234)")) << suspended;
    // The language is read on each call, so a change takes effect at once without another init.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageGerman);
    EXPECT_EQ(LocalizationManager::msg("DONE"), "Fertig");
}

TEST_F(LocalizationManagerTest, BeforeInitTheLoadingScreensTitleIsItsTextInEveryLanguage) {
    // The loading screen's art names its title "Loading"; it shows before the data file is read.
    const char* const titles[] = {"Loading", "Chargement", "Caricamento", "Lädt", "Cargando", "Загрузка", "Carregando"};
    // The language number indexes titles directly, so a new language needs a title here too, or
    // the loop would read past the end of the array.
    for (int32_t language = 0; language < LocalizationManager::kLanguageMax; ++language) {
        LocalizationManager::setLanguage(language);
        EXPECT_EQ(LocalizationManager::msg("Loading"), titles[language]) << language;
    }
}

TEST_F(LocalizationManagerTest, TheSupportAddressIsASetting) {
    rt::Config::instance().set("supportEmail", "help@vexmoor.test");
    EXPECT_NE(LocalizationManager::msg("player_suspended_desc").find("help@vexmoor.test"), std::string::npos);
    // No support_email message is supplied here. The token resolves because init adds the
    // configured address to the messages under that tag, which also explains the extra entry
    // counted in the authoring XML test.
    initWith({{"player_suspended_desc", "Write to ^support_email."}});
    EXPECT_EQ(LocalizationManager::msg("player_suspended_desc"), "Write to help@vexmoor.test.");
}

TEST_F(LocalizationManagerTest, EveryBuiltInTextExistsInEveryLanguage) {
    const rt::ObjectPtr record = generated::localization::xmlData();
    int count = 0;
    for (const auto& [key, message] : record->get("msg").asObject()->dynamicMembers()) {
        // This member is passed over and left out of the count below.
        if (key == "0")
            continue;
        ++count;
        const std::string tag = message.get("name").toString();
        for (int32_t language = 0; language < LocalizationManager::kLanguageMax; ++language) {
            LocalizationManager::setLanguage(language);
            const std::string text = LocalizationManager::msg(tag);
            // A missing text would come back as the cleaned tag, so any other result proves that
            // the language has its own text.
            EXPECT_NE(text, LocalizationManager::getCleanArrayKey(tag)) << tag << " " << language;
            // An unresolved variable would stay in the text with its sign, so no '#' may be left.
            EXPECT_EQ(text.find('#'), std::string::npos) << tag << " " << language;
        }
    }
    // Pins the number of texts visited, since the loop above would also pass with an empty record.
    // It has to change whenever a built-in text is added or removed.
    EXPECT_EQ(count, 17);
    const std::vector<managers::vo::LocVarVO>& variables = LocalizationManager::varTags();
    std::vector<std::string> names;
    for (const auto& variable : variables)
        names.push_back(variable.m_Name);
    // The names are held in lower case, which lets #playerId and #PLAYERID find the same variable.
    EXPECT_EQ(names, (std::vector<std::string>{"level", "pet", "playerid", "gamecenter", "itunesstore",
                                               "building"}));
}

// ---- msg after init -----------------------------------------------------------------------------

TEST_F(LocalizationManagerTest, MarkupIsResolvedInOrder) {
    // One row is one message text, the options passed to msg and the finished result. The options
    // are either an array of values or an object whose "vals" member holds that array beside the
    // flags.
    struct Case {
        std::string text;
        rt::Value options;
        std::string expected;
    };
    // Value n replaces the first %n only, so "%1 and %1" with one value 7 gives "7 and %1". A
    // placeholder without a value stays as written: "%1 of %3" with 3 and 5 gives "3 of %3".
    const rt::Value threeFive(rt::Array::of({3, 5}));
    // The order of steps shows in "&AMP;lt;", which becomes "&lt;" and then "<", so the ampersand
    // is decoded first. #BR also swallows the blanks after it. With both flags set, lowerCase
    // wins. noValueReplacement leaves %, # and ^ tokens alone but still decodes entities. For
    // #level the first object that has the member decides, even with 0, so 0 before 5 gives "0";
    // -3 is shown as "3".
    const std::vector<Case> cases = {
        {"%1 of %2", threeFive, "3 of 5"},
        {"%1 of %2", rt::Value(rt::Array::of({3})), "3 of %2"},
        {"%2 %1", threeFive, "5 3"},
        {"%1 and %1", rt::Value(rt::Array::of({7})), "7 and %1"},
        {"%1 of %3", threeFive, "3 of %3"},
        {"%1 of %2", rt::Value(object({{"vals", threeFive}})), "3 of 5"},
        {"&lt;b&gt;", {}, "<b>"},
        {"#BR   next", {}, "\nnext"},
        {"&AMP;lt; #Quot", {}, "< \""},
        {"hello world", rt::Value(object({{"upperCaseFirst", true}})), "Hello world"},
        {"été", rt::Value(object({{"upperCaseFirst", true}})), "Été"},
        {"Hello", rt::Value(object({{"lowerCase", true}, {"upperCase", true}})), "hello"},
        {"Hello", rt::Value(object({{"upperCase", true}})), "HELLO"},
        {"%1 #playerId ^shop_name &gt;",
         rt::Value(object({{"vals", threeFive}, {"noValueReplacement", true}})), "%1 #playerId ^shop_name >"},
        {"Visit ^shop_name!", {}, "Visit Store!"},
        {"Visit ^starred!", {}, "Visit ^starred!"},
        {"Visit ^no_entry!", {}, "Visit no_entry!"},
        {"Visit ^ now", {}, "Visit ^ now"},
        {"Hello #playerId!", {}, "Hello 1234!"},
        {"#(playerId)x", {}, "1234x"},
        {"#PLAYERID and #playerid", {}, "1234 and 1234"},
        {"#unknownthing stays", {}, "#unknownthing stays"},
        {"#gameCenter, #iTunesStore", {}, "Game Center, iTunes Store"},
        {"#level", {}, "#level"},
        {"#level",
         rt::Value(object({{"objects", rt::Value(rt::Array::of({rt::Value(object({{"level", 0}})),
                                                                rt::Value(object({{"level", 5}}))}))}})),
         "0"},
        {"#level",
         rt::Value(object({{"objects", rt::Value(rt::Array::of({rt::Value(object({{"level", -3}}))}))}})),
         "3"},
        {"%1 ^shop_name #playerId", rt::Value(rt::Array::of({"#level"})), "#level Store 1234"},
    };
    // Targets for the ^tokens in the table. A text that starts with '*' is not inserted, so
    // ^starred stays as written, while a tag with no entry at all loses its '^' and shows its bare
    // name.
    std::vector<std::pair<std::string, std::string>> english = {{"shop_name", "Store"},
                                                                {"starred", "*Store"}};
    // Every row gets its own tag from its index, and the second loop rebuilds the same tag to
    // fetch it, so one init serves the whole table.
    for (size_t index = 0; index < cases.size(); ++index)
        english.emplace_back("case" + std::to_string(index), cases[index].text);
    initWith(english);
    for (size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(LocalizationManager::msg("case" + std::to_string(index), cases[index].options),
                  cases[index].expected)
            << cases[index].text;
    }
}

TEST_F(LocalizationManagerTest, MissingTextsShowTheTagWithoutFallBack) {
    auto messages = rt::Dictionary::create();
    // The second text is empty and the later ones are absent. Both count as missing: French and
    // Russian below return the tag as passed and do not borrow the English "Hello".
    messages->insert(rt::Value("greeting"), rt::Value(entry({"Hello", ""})));
    // An entry must be an array of texts; a bare string under a key is treated like a missing
    // message.
    messages->insert(rt::Value("not_an_entry"), rt::Value("Hello"));
    loadDataTable(object({{LocalizationManager::kDataKeyMessages, rt::Value(messages)},
                          {LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create())}}));
    LocalizationManager::init();
    EXPECT_EQ(LocalizationManager::msg("Greeting "), "Hello");
    EXPECT_EQ(LocalizationManager::msg("No Such Tag"), "No Such Tag");
    EXPECT_EQ(LocalizationManager::msg("not_an_entry"), "not_an_entry");
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    EXPECT_EQ(LocalizationManager::msg("Greeting"), "Greeting");
    LocalizationManager::setLanguage(LocalizationManager::kLanguageRussian);
    EXPECT_EQ(LocalizationManager::msg("greeting"), "greeting");
}

TEST_F(LocalizationManagerTest, NestedTagsStopAtEightLevels) {
    // The chain deep0 to deep9 is one step longer than the limit, so where the lookup starts
    // decides whether the last token is reached.
    initWith({{"loop", "x ^loop"},
              {"ping", "a^pong"},
              {"pong", "b ^ping"},
              {"deep0", "^deep1"},
              {"deep1", "^deep2"},
              {"deep2", "^deep3"},
              {"deep3", "^deep4"},
              {"deep4", "^deep5"},
              {"deep5", "^deep6"},
              {"deep6", "^deep7"},
              {"deep7", "^deep8"},
              {"deep8", "bottom ^deep9"},
              {"deep9", "below"}});
    // The message itself gives one x and the eight nested levels give eight more, nine in all; the
    // token in the last one is left unexpanded.
    EXPECT_EQ(LocalizationManager::msg("loop"), "x x x x x x x x x ^loop");
    // The alternating pair counts against the same limit: ping at the top, pong and ping in turn
    // below it, and ping again at level eight, where ^pong stays.
    EXPECT_EQ(LocalizationManager::msg("ping"), "ab ab ab ab a^pong");
    EXPECT_EQ(LocalizationManager::msg("deep1"), "bottom below");
    // From deep0 the eighth level is deep8, so its ^deep9 stays. From deep1 the eighth level is
    // deep9 itself, which has no further token, and the text completes.
    EXPECT_EQ(LocalizationManager::msg("deep0"), "bottom ^deep9");
}

TEST_F(LocalizationManagerTest, TagsThatMultiplyStopAtTheWorkBudgetWithOneWarning) {
    // Six-fold self-reference: within eight levels it would take 6^8 look-ups.
    initWith({{"loop", "^loop ^loop ^loop ^loop ^loop ^loop"},
              {"wide", std::string(40000, 'w') + " ^wide ^wide"},
              {"fine", "a ^leaf ^leaf"},
              {"leaf", "b"}});
    const std::string loop = LocalizationManager::msg("loop");
    // The depth limit alone does not bound the work when each level branches, so lookups and
    // output length are capped separately. Expansion stops when a cap is reached, and the text
    // built so far is returned.
    EXPECT_LE(LocalizationManager::lastMsgLookups(), LocalizationManager::kMsgLookupBudget);
    EXPECT_LE(loop.size(), LocalizationManager::kMsgOutputBudget);
    EXPECT_NE(loop.find("^loop ^loop"), std::string::npos) << "the unexpanded tokens stay as written";
    EXPECT_EQ(countLog("\"loop\" needs more than its budget"), 1);

    // The output budget holds too, and each call has its own budget.
    const std::string wide = LocalizationManager::msg("wide");
    // Here the length is the tight limit: each level adds 40000 characters and two more tokens, so
    // the output cap matters after very few lookups.
    EXPECT_LE(wide.size(), LocalizationManager::kMsgOutputBudget);
    EXPECT_NE(wide.find("^wide"), std::string::npos);
    EXPECT_EQ(countLog("\"wide\" needs more than its budget"), 1);

    EXPECT_EQ(LocalizationManager::msg("fine"), "a b b");
    // The two ^leaf tokens are counted and the lookup of the message itself is not. The figure
    // also shows that the count starts again with each call.
    EXPECT_EQ(LocalizationManager::lastMsgLookups(), 2);
    // One warning each for "loop" and "wide", however many tokens were left unexpanded, and none
    // for "fine".
    EXPECT_EQ(countLog("needs more than its budget"), 2);
}

TEST_F(LocalizationManagerTest, AnInsertedValueIsNotScannedForVariables) {
    initWith({{"pet", "Pet: #pet!"}, {"both", "#pet and #level"}});
    // Wraps one record as {"objects": [record]}, the shape in which msg searches for variable
    // values.
    const auto withObjects = [](rt::ObjectPtr values) {
        return rt::Value(object({{"objects", rt::Value(rt::Array::of({rt::Value(std::move(values))}))}}));
    };
    // Scanning goes on behind the inserted value. If it went over the result again, "x#pet" would
    // have its own token replaced, and "x#level" below would become "x5".
    EXPECT_EQ(LocalizationManager::msg("pet", withObjects(object({{"pet", "x#pet"}}))), "Pet: x#pet!");
    EXPECT_EQ(LocalizationManager::msg("both", withObjects(object({{"pet", "x#level"}, {"level", 5}}))),
              "x#level and 5");
}

TEST_F(LocalizationManagerTest, ValuesInsertedIntoMarkupStayText) {
    initWith({{"joined", "<font size='20'>%1</font> joined"}, {"plain", "%1 joined"}});
    // The value holds an opening font tag without its end, so inserting it raw would break the
    // markup around it. In a message with markup the characters <, > and & are escaped, while
    // quotes stay as they are.
    const rt::Value name(rt::Array::of({rt::Value("<font size='40'>Bob & co")}));
    EXPECT_EQ(LocalizationManager::msg("joined", name),
              "<font size='20'>&lt;font size='40'&gt;Bob &amp; co</font> joined");
    // A message without markup inserts the value as it is.
    EXPECT_EQ(LocalizationManager::msg("plain", name), "<font size='40'>Bob & co joined");
}

TEST_F(LocalizationManagerTest, MissingTablesAreEmpty) {
    loadDataTable(object({{"Other.key", 1}}));
    LocalizationManager::init();
    // Each missing table is logged once and then treated as empty; init still completes.
    EXPECT_EQ(countLog("LocalizationManager.messages"), 1);
    EXPECT_EQ(countLog("LocalizationManager.dialogs"), 1);
    // DONE has a built-in text, yet the tag comes back, because the built-in texts are no longer
    // consulted after init.
    EXPECT_EQ(LocalizationManager::msg("DONE"), "DONE");
    EXPECT_EQ(LocalizationManager::getDialog("any"), nullptr);
    // Works on the empty table too. The tag is cleaned on insertion, and "e" is the member that
    // holds the English text.
    LocalizationManager::insertTagObject("News Title", rt::Value(object({{"e", "News"}})));
    EXPECT_EQ(LocalizationManager::msg("news_title"), "News");

    // Without any data table as well.
    LocalizationManager::reset();
    // LocalizationManager has to be reset as well, or the tables from the first init would still
    // be in place.
    managers::GlobalDataManager::reset();
    LocalizationManager::init();
    EXPECT_EQ(LocalizationManager::msg("DONE"), "DONE");
}

// ---- dialogs, imports and art -------------------------------------------------------------------

TEST_F(LocalizationManagerTest, DialogsGiveEveryFieldInTheCurrentLanguage) {
    // A dialog is an array used by name: each field holds an entry with one text per language,
    // just like a message.
    auto dialog = rt::Array::create();
    dialog->set("header", rt::Value(entry({"Title", "Titre"})));
    dialog->set("body", rt::Value(entry({"Body &amp; more", ""})));
    dialog->set("button1", rt::Value(entry({"OK", "D'accord"})));
    auto dialogs = rt::Dictionary::create();
    dialogs->insert(rt::Value("confirm_box"), rt::Value(dialog));
    initWith({}, dialogs);

    EXPECT_EQ(LocalizationManager::getDialog("nothing"), nullptr);
    const rt::ArrayPtr english = LocalizationManager::getDialog("Confirm Box");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->get("header").toString(), "Title");
    // Dialog fields are returned as stored. The entity is still encoded here, whereas msg would
    // have turned it into a plain ampersand.
    EXPECT_EQ(english->get("body").toString(), "Body &amp; more");
    EXPECT_EQ(english->get("button1").toString(), "OK");
    // A field that the dialog does not have reads as an empty string, so callers need no separate
    // check for it.
    EXPECT_EQ(english->get("button2").toString(), "");
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    const rt::ArrayPtr french = LocalizationManager::getDialog("confirm_box");
    EXPECT_EQ(french->get("button1").toString(), "D'accord");
    // An empty translation stays empty: there is no fall-back to English and, unlike msg, no tag
    // in its place.
    EXPECT_EQ(french->get("body").toString(), "");
}

TEST_F(LocalizationManagerTest, TheAuthoringXmlBuildsBothTables) {
    // The loaded table holds neither of the two keys, so whatever init finds under them must have
    // come from parseXML.
    loadDataTable(object({{"Other.key", 1}}));
    // Covers the reader's edge cases: %20 is decoded to a space, a msg without a name is skipped,
    // and the buttons are numbered by position, whether or not they have a name.
    const auto xml = rt::XML::parse(R"(<root>
        <msg><name>Shop Name</name><e>Big%20Store</e><f>Magasin</f></msg>
        <msg><e>nameless</e></msg>
        <dialog><name>Quit</name><header><e>Leave?</e></header>
          <button><name>b</name><e>Yes</e></button><button><e>No</e></button></dialog>
    </root>)");
    // Has to precede init, which picks up the tables that this call stores in the data table.
    LocalizationManager::parseXML(*xml);
    LocalizationManager::init();
    EXPECT_EQ(LocalizationManager::messages()->size(), 2u); // and the support address
    EXPECT_EQ(LocalizationManager::msg("shop_name"), "Big Store");
    // Compares pointers, not contents: init adopts the very table that parseXML stored and does
    // not make a copy.
    EXPECT_EQ(managers::GlobalDataManager::getData(LocalizationManager::kDataKeyDialogs).asObject(),
              LocalizationManager::dialogs());
    const rt::ArrayPtr quit = LocalizationManager::getDialog("quit");
    EXPECT_EQ(quit->get("header").toString(), "Leave?");
    EXPECT_EQ(quit->get("body").toString(), "");
    EXPECT_EQ(quit->get("button1").toString(), "Yes");
    EXPECT_EQ(quit->get("button2").toString(), "No");
}

TEST_F(LocalizationManagerTest, LocalizeChildrenTranslatesTextFieldsByNameOrText) {
    initWith({{"title_tag", "Title"}, {"DONE", "Done"}});
    auto root = rt::Sprite::create();
    auto byName = rt::TextField::create();
    // The name is a known tag, so it decides the result and the placeholder text is replaced
    // without being looked up.
    byName->setName("title_tag");
    byName->setText("placeholder");
    auto byText = rt::TextField::create();
    // This field has no name set, so its text serves as the tag. It also sits one sprite deeper,
    // which shows that the walk goes down into nested containers.
    byText->setText("done");
    auto untouched = rt::TextField::create();
    // Names are matched exactly, without the cleaning that msg applies, so "Title_Tag" does not
    // find title_tag; its text is no tag either, and the field stays as it is.
    untouched->setName("Title_Tag");
    untouched->setText("keep me");
    auto nested = rt::Sprite::create();
    nested->addChild(byText);
    root->addChild(byName);
    root->addChild(nested);
    root->addChild(untouched);
    LocalizationManager::localizeChildren(*root);
    EXPECT_EQ(byName->text(), "Title");
    EXPECT_EQ(byText->text(), "Done");
    EXPECT_EQ(untouched->text(), "keep me");
}

// ---- tokens, variables and formats --------------------------------------------------------------

TEST_F(LocalizationManagerTest, TokensRunToTheFirstStopCharacter) {
    // startPos is the index of the sign and endPos the index just past the token, closing
    // parenthesis included. In "Hello #playerId!" the sign is at 6 and the eight letters fill 7 to
    // 14, so the end is 15.
    struct Case {
        std::string text;
        // Start position of an earlier token, or empty to search from the beginning. The search
        // resumes behind that position: for "#a #b", 0 finds the sign at 3, and 3 finds nothing
        // more.
        std::optional<int32_t> after;
        // No value means that getToken must return null. That differs from an empty string, which
        // is the result for a lone sign, as in "a # b".
        std::optional<std::string> token;
        int32_t startPos = 0;
        int32_t endPos = 0;
    };
    const Case cases[] = {
        {"Hello #playerId!", {}, "playerId", 6, 15},
        {"#(playerId)x", {}, "playerId", 0, 11},
        {"ab #(playerId", {}, "playerI", 3, 13},
        {"a # b", {}, "", 2, 3},
        {"#a-b", {}, "a", 0, 2},
        {"#a #b", 0, "b", 3, 5},
        {"#a #b", 3, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const Case& test : cases) {
        managers::vo::LocTokenVO previous;
        previous.startPos = test.after.value_or(0);
        // Only startPos of the previous token is filled in, so the search depends on nothing else
        // in it.
        const auto token = LocalizationManager::getToken(test.text, "#", test.after ? &previous : nullptr);
        if (!test.token) {
            EXPECT_EQ(token, nullptr) << test.text;
            continue;
        }
        ASSERT_NE(token, nullptr) << test.text;
        EXPECT_EQ(token->token, *test.token) << test.text;
        EXPECT_EQ(token->startPos, test.startPos) << test.text;
        EXPECT_EQ(token->endPos, test.endPos) << test.text;
    }
}

TEST_F(LocalizationManagerTest, FormatsWriteNumbersAsPercentages) {
    struct Case {
        const char* format;
        rt::Value value;
        std::string expected;
    };
    // Percentages are multiplied by 100 and rounded: 0.125 is 12.5 and becomes 13%. A value of
    // -0.005 rounds to zero and must not show a minus sign. Text that is a number is converted,
    // "1.5" to 150%, and other text passes through unchanged. An empty or unknown format writes
    // the plain value.
    const Case cases[] = {
        {"percent", rt::Value(0.125), "13%"}, {"absolute percent", rt::Value(-0.5), "50%"},
        {"percent", rt::Value("abc"), "abc"}, {"multiplier", rt::Value("1.5"), "150%"},
        {"percent", rt::Value(-0.005), "0%"}, {"normal", rt::Value(0.5), "0.5"},
        {"", rt::Value(0.5), "0.5"},          {"unknown", rt::Value(2), "2"},
    };
    for (const Case& test : cases) {
        managers::vo::LocVarVO variable;
        variable.m_Name = "v";
        variable.m_Format = test.format;
        EXPECT_EQ(LocalizationManager::formatVarStr(test.value, variable), test.expected) << test.format;
    }
    EXPECT_EQ(LocalizationManager::getVarTag("PlayerID")->m_Name, "playerid");
    EXPECT_EQ(LocalizationManager::getVarTag("nothing"), nullptr);
}

// ---- language and the session's services -------------------------------------------------------

TEST_F(LocalizationManagerTest, DeviceLanguagesChooseTheLanguageAndRegion) {
    // The numbers are the language constants in order. A code without a translation, and an empty
    // one, give 0, which is English.
    const std::pair<const char*, int32_t> cases[] = {{"en", 0}, {"fr", 1}, {"it", 2}, {"de", 3}, {"es", 4},
                                                     {"ru", 5}, {"pt", 6}, {"ja", 0}, {"", 0}};
    for (const auto& [code, language] : cases)
        EXPECT_EQ(LocalizationManager::languageForDeviceCode(code), language) << code;
    // The region is the part before the hyphen, so "pt-BR" gives "pt". The session services must
    // report the same value, because they ask LocalizationManager for it.
    rt::Config::instance().set("language", "pt-BR");
    EXPECT_EQ(LocalizationManager::getRegion(), "pt");
    EXPECT_EQ(managers::SessionServices::get().region(), "pt");
}

TEST_F(LocalizationManagerTest, TheSessionServicesAskForTexts) {
    // Asked before and after init, the same call first gives the built-in text and then the loaded
    // one, so the services hold no text of their own.
    EXPECT_EQ(managers::SessionServices::get().localizedMessage("server_maintenance_title"),
              "Server maintenance");
    initWith({{"server_maintenance_title", "Maintenance"}});
    EXPECT_EQ(managers::SessionServices::get().localizedMessage("server_maintenance_title"), "Maintenance");
}

} // namespace
