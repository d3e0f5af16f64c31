/*
 * Tests the way of the daily news from the fetched JSON to the pages handed to a caller. A fake
 * HTTP reply feeds the fetch, which files the texts of each panel under a tag; a request then cuts
 * those texts into pages and, if asked, waits for the banner images. The page tests call the
 * static parsing functions directly and need no fixture. The others fetch first and request
 * afterwards, and most use a recording service that holds back banner loads, so that a test
 * decides when and in which order they end.
 */
#include "managers/session/GlobalDataManager.h"

#include "managers/DataFileFixture.h"

#include "engine/app/LocalizationManager.h"
#include "managers/session/DailyNewsServices.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "rt/display/Sprite.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using managers::GlobalDataManager;
using Panels = GlobalDataManager::NewsPanels;

// The fake transport answers by address, so this has to be the address the fetch builds from the
// data CDN and the news file name.
const std::string kNewsUrl = std::string(vex::test::kDataCdn) + "fancyDailyNews/fancyDailyNews.json";

// Builds numbered words with single spaces and none at the end: a count of 3 gives "w0 w1 w2". The
// numbers make a lost or swapped word show up in a comparison.
std::string wordsText(int count) {
    std::string text;
    for (int index = 0; index < count; ++index)
        text += (index ? " w" : "w") + std::to_string(index);
    return text;
}

// Counts spaces, not words, since a page is measured in the parts between spaces. "a  b" has two
// spaces and so three parts, the middle one empty, and an empty page still counts as one part.
size_t partCount(std::string_view page) {
    return static_cast<size_t>(std::count(page.begin(), page.end(), ' ')) + 1;
}

// Files texts by tag (English only) and keeps each banner load for the test to settle.
class RecordingNewsServices : public managers::DailyNewsServices {
public:
    // Keeps both callbacks of one load. A test may call them late or more than once, to play a
    // slow or a repeated completion.
    struct Banner {
        std::string url;
        BannerLoaded onLoaded;
        BannerFailed onFailed;
    };
    void insertTagObject(std::string_view tag, const rt::Value& texts) override {
        filed[std::string(tag)] = texts;
    }
    // Falls back to the tag itself when nothing was filed or the "e" text is missing.
    std::string msg(std::string_view tag) override {
        const auto found = filed.find(std::string(tag));
        if (found == filed.end() || found->second.get("e").isNullish())
            return std::string(tag);
        return found->second.get("e").toString();
    }
    // Only stores the callbacks and calls neither, so a request with banners stays open until the
    // test settles its loads.
    void loadBanner(std::string_view url, BannerLoaded onLoaded, BannerFailed onFailed) override {
        banners.push_back({std::string(url), std::move(onLoaded), std::move(onFailed)});
    }

    std::map<std::string, rt::Value> filed;
    // In the order of the requests, so an index tells which load a test settles.
    std::vector<Banner> banners;
};

class DailyNewsTest : public vex::test::DataFileTest {
protected:
    // A new recorder for each test keeps filed texts and banners apart. Tests that want the
    // default services install null afterwards.
    void SetUp() override {
        DataFileTest::SetUp();
        news = std::make_shared<RecordingNewsServices>();
        managers::DailyNewsServices::install(news);
    }
    // The reply has to be in place before the fetch starts. A failed fetch counts as inited too,
    // so error replies also pass the wait of at most four frames. The ASSERT leaves only this
    // helper, not the test that called it.
    void fetch(const rt::FakeHttpReply& reply) {
        fake->reply(kNewsUrl, reply);
        GlobalDataManager::dailyNewsInit();
        for (int frame = 0; frame < 4 && !GlobalDataManager::dailyNewsInited(); ++frame)
            runFrames();
        ASSERT_TRUE(GlobalDataManager::dailyNewsInited());
    }
    // Requests pages; each delivery is appended to `deliveries`.
    void request(int32_t words, int32_t mode) {
        // The callback captures the fixture and may be held until the banners settle, so a
        // delivery can come long after this call returns.
        GlobalDataManager::requestDailyNewsPanels(
            words, mode, [this](const Panels& panels) { deliveries.push_back(panels); });
    }

    std::shared_ptr<RecordingNewsServices> news;
    std::vector<Panels> deliveries;
};

// ---- pages --------------------------------------------------------------------------------------

TEST(DailyNewsPages, TheFirstPageTakesOneMorePartThanTheRest) {
    struct Case {
        int32_t words;
        std::string text;
        std::vector<size_t> pageParts;
    };
    // With n words a page, the first page takes n + 1 parts and the later ones n: 500 parts at 100
    // give 101, 100, 100, 100 and 99. The double space makes an empty part that counts, so "a  b
    // c" at 2 splits into 3 and 1.
    const Case cases[] = {
        {100, wordsText(150), {101, 49}},
        {100, wordsText(101), {101}},
        {100, wordsText(100), {100}},
        {100, wordsText(500), {101, 100, 100, 100, 99}},
        {400, wordsText(500), {401, 99}},
        {2, "a  b c", {3, 1}},
        {3, "", {1}},
    };
    for (const Case& test : cases) {
        const std::vector<std::string> pages =
            GlobalDataManager::parseContentIntoPages(test.words, test.text);
        std::vector<size_t> parts;
        std::string joined;
        for (size_t index = 0; index < pages.size(); ++index) {
            parts.push_back(partCount(pages[index]));
            // The space at a page break belongs to neither page, so putting one back between pages
            // must give the original text exactly.
            joined += (index > 0 ? " " : "") + pages[index];
        }
        EXPECT_EQ(parts, test.pageParts)
            << test.words << " words a page, " << partCount(test.text) << " parts";
        EXPECT_EQ(joined, test.text) << "pages keep every part, in order";
    }
    EXPECT_EQ(GlobalDataManager::parseContentIntoPages(2, "a  b c"), (std::vector<std::string>{"a  b", "c"}));
}

TEST(DailyNewsPages, TextAndLinkAreEscapedAroundTheAnchor) {
    struct Case {
        const char* page;
        const char* link;
        const char* content;
    };
    const Case cases[] = {
        {"see https://news.test/a now", "https://news.test/a",
         "see <a href=\"https://news.test/a\">https://news.test/a</a> now"},
        {"no address here", "", "no address here"},
        {"<b>5 & 6</b> http://x.test/?a=1&b=\"2\"\nnext", "http://x.test/?a=1&b=\"2\"",
         "&lt;b&gt;5 &amp; 6&lt;/b&gt; <a href=\"http://x.test/?a=1&amp;b=&quot;2&quot;\">"
         "http://x.test/?a=1&amp;b=&quot;2&quot;</a>\nnext"},
        {"httpd is not a link; ftp://x.test neither, https://y.test is", "https://y.test",
         "httpd is not a link; ftp://x.test neither, <a href=\"https://y.test\">https://y.test</a> is"},
    };
    // The two functions work as a pair: the link found by the first tells the second where to
    // place the anchor. An empty link means none was found, and then the page is only escaped.
    for (const Case& test : cases) {
        const std::string link = GlobalDataManager::parseLink(test.page);
        EXPECT_EQ(link, test.link) << test.page;
        EXPECT_EQ(GlobalDataManager::replaceLinkWithHtml(test.page, link), test.content) << test.page;
    }
}

// ---- the fetch ------------------------------------------------------------------------------------

TEST_F(DailyNewsTest, PanelsAreFiledAsMessagesAndCutIntoPages) {
    const std::string json = R"({"panels": [{"imageUrl": "news/a.png", "e": "Hello there", "g": "Hallo"},)"
                             R"( {"e": ")" +
                             wordsText(7) + R"("}]})";
    fetch(rt::FakeHttpReply::ok(json));
    EXPECT_FALSE(GlobalDataManager::dailyNewsFailed());
    EXPECT_EQ(GlobalDataManager::jsonNews(), json);
    ASSERT_EQ(news->filed.count("daily_news_tag_0"), 1u);
    const rt::Value first = news->filed["daily_news_tag_0"];
    EXPECT_EQ(first.get("e"), rt::Value("Hello there"));
    EXPECT_EQ(first.get("g"), rt::Value("Hallo"));
    // The panel has no "f" text, and the filed object shows that as null, not as an empty text.
    EXPECT_TRUE(first.get("f").isNull());
    ASSERT_EQ(news->filed.count("daily_news_tag_1"), 1u);

    // At 3 words a page, "Hello there" fits on one page, while the seven words of the second panel
    // split into 4 and 3. That makes three pages from two panels.
    request(3, GlobalDataManager::kWithoutBanners);
    ASSERT_EQ(deliveries.size(), 1u);
    const Panels& pages = deliveries[0];
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->m_Content, "Hello there");
    EXPECT_EQ(pages[0]->m_BannerUrl, "news/a.png");
    EXPECT_EQ(pages[1]->m_Content, "w0 w1 w2 w3");
    EXPECT_EQ(pages[2]->m_Content, "w4 w5 w6");
    // The index counts panels, not pages: the third page still belongs to panel 1.
    EXPECT_EQ(pages[2]->m_BannerIndex, 1);
    EXPECT_TRUE(pages[2]->m_BannerUrl.empty());
    EXPECT_TRUE(news->banners.empty());
}

TEST_F(DailyNewsTest, NoUsablePanelsFinishTheFetchAndDeliverNoPages) {
    // Null, missing and wrongly typed panels, broken JSON and an empty body are all treated as no
    // news, not as a failure. The reset lets each round fetch anew, and clearing the rules removes
    // the reply of the round before.
    for (const char* json : {R"({"panels": null})", "{}", R"({"panels": 5})", "{not json", ""}) {
        SCOPED_TRACE(json);
        GlobalDataManager::reset();
        fake->clearRules();
        deliveries.clear();
        fetch(rt::FakeHttpReply::ok(json));
        EXPECT_FALSE(GlobalDataManager::dailyNewsFailed());
        request(GlobalDataManager::kWordsPerPanel, GlobalDataManager::kWithoutBanners);
        // With no panels there is no banner to wait for, so this mode answers at once as well.
        request(GlobalDataManager::kWordsPerPanel, GlobalDataManager::kWithBanners);
        ASSERT_EQ(deliveries.size(), 2u);
        EXPECT_TRUE(deliveries[0].empty());
        EXPECT_TRUE(deliveries[1].empty());
    }
    // The recorder is not replaced between rounds, so this covers all five replies.
    EXPECT_TRUE(news->filed.empty());
}

TEST_F(DailyNewsTest, AFailedFetchDeliversNoNewsIsGoodNews) {
    // The default services file the texts in the catalogue, whose step runs first.
    managers::DailyNewsServices::install(nullptr);
    managers::LocalizationManager::init();
    fetch(rt::FakeHttpReply::withStatus(500));
    EXPECT_TRUE(GlobalDataManager::dailyNewsFailed());
    EXPECT_EQ(managers::DailyNewsServices::get().msg("daily_news_tag"), "No news is good news!");
    // A failure still yields one page in both modes, so a caller has something to show and needs
    // no case of its own.
    for (int32_t mode : {GlobalDataManager::kWithoutBanners, GlobalDataManager::kWithBanners}) {
        deliveries.clear();
        request(GlobalDataManager::kWordsPerPanel, mode);
        ASSERT_EQ(deliveries.size(), 1u) << mode;
        ASSERT_EQ(deliveries[0].size(), 1u);
        EXPECT_EQ(deliveries[0][0]->m_Content, "No news is good news!");
    }
}

// ---- banners ----------------------------------------------------------------------------------------

TEST_F(DailyNewsTest, BannerRequestsAnswerOnceWhenNoBannerIsOutstanding) {
    fetch(rt::FakeHttpReply::ok(
        R"({"panels": [{"imageUrl": "news/a.png", "e": "one two three"},)"
        R"( {"imageUrl": "", "e": "four"}, {"imageUrl": "news/c.png", "e": "five"}]})"));
    // At 1 word a page the first panel gives "one two" and "three"; with "four" and "five" that
    // makes four pages. The second panel has an empty address and starts no load.
    request(1, GlobalDataManager::kWithBanners);
    ASSERT_EQ(news->banners.size(), 2u) << "one load per panel with a banner";
    EXPECT_EQ(news->banners[0].url, "news/a.png");
    EXPECT_EQ(news->banners[1].url, "news/c.png");
    EXPECT_TRUE(deliveries.empty());

    auto image = rt::Sprite::create();
    news->banners[0].onLoaded(image);
    EXPECT_TRUE(deliveries.empty()) << "one banner still outstanding";
    // A failed load settles its banner just as a loaded one does; otherwise one missing image
    // would hold back all the news.
    news->banners[1].onFailed();
    ASSERT_EQ(deliveries.size(), 1u);
    const Panels& pages = deliveries[0];
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]->m_Banner, image);
    EXPECT_EQ(pages[1]->m_Banner, image) << "both pages of the first panel";
    EXPECT_EQ(pages[3]->m_Banner, nullptr);

    // A late duplicate completion calls nobody again.
    news->banners[1].onLoaded(image);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(DailyNewsTest, TheMovieClipCacheLoadsTheBundledBannerAndAMissingOneLeavesItsPageWithout) {
    managers::DailyNewsServices::install(nullptr);
    managers::LocalizationManager::init();
    std::ifstream bundled(vex::test::testDataFolder().parent_path().parent_path() / "content" / "assets" / "ui" /
                              "news_banner.png",
                          std::ios::binary);
    ASSERT_TRUE(bundled.good());
    // The image goes into the package folder under the same relative name that the panel uses, so
    // the real loader can find it there, while the second banner gets a 404.
    writePackage("ui/news_banner.png",
                 std::string(std::istreambuf_iterator<char>(bundled), std::istreambuf_iterator<char>()));
    fake->reply(std::string(vex::test::kDataCdn) + "assets/news/gone.png", rt::FakeHttpReply::withStatus(404));
    fetch(rt::FakeHttpReply::ok(R"({"panels": [{"imageUrl": "ui/news_banner.png", "e": "hello"},)"
                                R"( {"imageUrl": "news/gone.png", "e": "bye"}]})"));
    request(GlobalDataManager::kWordsPerPanel, GlobalDataManager::kWithBanners);
    // Real loading takes several frames. The limit of 40 turns a load that hangs into a failed
    // ASSERT instead of an endless loop.
    for (int frame = 0; frame < 40 && deliveries.empty(); ++frame)
        frameAndUpdate();
    ASSERT_EQ(deliveries.size(), 1u);
    ASSERT_EQ(deliveries[0].size(), 2u);
    ASSERT_NE(deliveries[0][0]->m_Banner, nullptr);
    EXPECT_EQ(deliveries[0][0]->m_Banner->width(), 128);
    EXPECT_EQ(deliveries[0][0]->m_Banner->height(), 48);
    EXPECT_EQ(deliveries[0][1]->m_Banner, nullptr);
    EXPECT_TRUE(hasLog("news banner news/gone.png did not load"));
}

TEST_F(DailyNewsTest, ALaterBannerRequestReplacesTheWaitingOne) {
    fetch(rt::FakeHttpReply::ok(R"({"panels": [{"imageUrl": "news/a.png", "e": "hello"}]})"));
    int firstCalls = 0;
    GlobalDataManager::requestDailyNewsPanels(GlobalDataManager::kWordsPerPanel,
                                              GlobalDataManager::kWithBanners,
                                              [&](const Panels&) { ++firstCalls; });
    request(GlobalDataManager::kWordsPerPanel, GlobalDataManager::kWithBanners);
    // The second request starts a load of its own although the address is the same, so each load
    // can be traced to the request it belongs to.
    ASSERT_EQ(news->banners.size(), 2u);
    news->banners[0].onLoaded(rt::Sprite::create());
    EXPECT_TRUE(deliveries.empty()) << "the first load belongs to the replaced request";
    news->banners[1].onLoaded(rt::Sprite::create());
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(firstCalls, 0);
}

// Reuse shows in the pointers: the same page object comes back at 3 words a page, as "a b c" has 3
// parts, and a new one at 5, where 3 and 5 differ.
TEST_F(DailyNewsTest, PagesAreReusedOnlyWhenTheFirstPageHasThePageSizeInParts) {
    fetch(rt::FakeHttpReply::ok(R"({"panels": [{"e": "a b c"}]})"));
    request(3, GlobalDataManager::kWithoutBanners);
    request(3, GlobalDataManager::kWithoutBanners);
    request(5, GlobalDataManager::kWithoutBanners);
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[1][0], deliveries[0][0]) << "three parts for three words a page: reused";
    EXPECT_NE(deliveries[2][0], deliveries[1][0]) << "rebuilt";
}

} // namespace
