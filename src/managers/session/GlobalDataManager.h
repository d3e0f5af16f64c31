#pragma once

#include "rt/events/Delegate.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
class DisplayObject;
class Event;
class Object;
} // namespace rt

namespace managers {

namespace vo {
class NewsPanelInfoVO;
}

// The global data table: the one AMF 3 object of the data file, read once at
// start-up and kept for the life of the process. Every catalogue takes its
// records out of it by a "Class.field" key.
//
// The data file is the packaged "xml/globaldataios.sno", or the replacement
// the session start names ("patchUrl"); exactly one file is read. A patch
// that cannot be fetched or decoded gives way to the packaged file (and a
// cached copy of it that does not decode is dropped); when the
// packaged file fails too, the player is told ("downloadServerFail") and
// pressing the button starts the load over.
//
// The class also holds the daily news: one JSON file fetched at start-up
// whose panels are filed as messages and cut into pages on request.
class GlobalDataManager {
public:
    using NewsPanels = std::vector<std::shared_ptr<vo::NewsPanelInfoVO>>;
    // Receives the pages of a news request.
    using NewsCallback = rt::Delegate<void(const NewsPanels& panels)>;

    static constexpr std::string_view kBaseAssetFile = "xml/globaldataios.sno";
    // Declared by the data file's format; loading does not check it.
    static constexpr int assetVersion = 11;
    static constexpr std::string_view kDataFileFailedTag = "downloadServerFail";

    static constexpr std::string_view kDailyNewsUrlStr = "fancyDailyNews/fancyDailyNews.json";
    // The page size of the news dialog.
    static constexpr int32_t kWordsPerPanel = 100;
    static constexpr int32_t kWithoutBanners = 0;
    static constexpr int32_t kWithBanners = 1;
    // Filed with the English text kNoNewsText when the news cannot be fetched.
    static constexpr std::string_view kNoNewsTag = "daily_news_tag";
    static constexpr std::string_view kNoNewsText = "No news is good news!";
    // Panel i's texts are filed as kNewsTagPrefix + i.
    static constexpr std::string_view kNewsTagPrefix = "daily_news_tag_";

    GlobalDataManager() = delete;

    // ---- the data table (the start-up step "GlobalDataManager") ----
    // Replaces the file that init reads; must run before init to take effect.
    // Accepts a relative asset path, or a URL under a content-delivery base
    // or the game server; anything else is logged and ignored (false).
    static bool setGlobalDataFile(std::string_view globalDataPathUrl);
    static bool isAcceptedDataFileLocation(std::string_view location);
    static const std::string& globalDataAssetPath() { return s_GlobalDataAssetPath; }
    // Starts loading the table.
    static void init();
    static bool inited() { return m_Inited; }
    // The value stored under the key, or undefined when the table is not read
    // or has no such own property (a reader's type test then sees null).
    static rt::Value getData(std::string_view alias);
    // Stores a value in the loaded table; the table must exist.
    static void setData(std::string_view alias, const rt::Value& object);
    static void cleanup();
    // The load's completion: registers the class aliases and reads one AMF 3
    // object from the inflated bytes. Throws rt::DecodeError when the value is
    // not an object (and whatever the reader throws for malformed bytes); the
    // table is then not read.
    static void readByteArray(rt::ByteArray& byteArray);
    static const std::shared_ptr<rt::Object>& data();

    // ---- daily news (the start-up step "DailyNewsManager") ----
    // Starts the fetch; the step is complete once it has ended either way.
    static void dailyNewsInit();
    static bool dailyNewsInited() { return m_DailyNewsInited; }
    static bool dailyNewsFailed() { return m_DailyNewsFailed; }
    // The news file's text as received (its checksum tells whether the news changed).
    static const std::string& jsonNews() { return s_JsonNews; }
    // Delivers the pages to the callback: at once without banners; with
    // banners once every banner has loaded or failed. A later banner request
    // replaces a requester still waiting. After a failed fetch the pages are
    // one page of the kNoNewsTag text.
    static void requestDailyNewsPanels(int32_t wordsPerPanel, int32_t wantBanners, NewsCallback callBack);
    static const NewsPanels& localizedDailyNewsPanels() { return s_LocalizedDailyNewsPanel; }
    static void onDailyNewsFetched(rt::Event& event);
    static void onDailyNewsFailed(rt::Event& event);

    // Pure steps of the pages (tests).
    // The text split at single spaces: one page when it has at most `words`
    // parts, else a first page of words + 1 parts and then pages of `words`.
    static std::vector<std::string> parseContentIntoPages(int32_t words, std::string_view content);
    // The first "http://" or "https://" address up to the next white space; empty when none.
    static std::string parseLink(std::string_view page);
    // The page as HTML: its text escaped, its first occurrence of the link an anchor.
    static std::string replaceLinkWithHtml(std::string_view page, std::string_view link);

    // Back to the state at process start (tests).
    static void reset();

private:
    struct RawNewsPanel {
        std::string m_BannerUrl;
        std::string m_LocTag;
    };
    // A banner request waiting for its images.
    struct BannerRequest {
        NewsPanels m_Pages;
        NewsCallback m_CallBack;
        int32_t m_Outstanding = 0;
    };

    static bool loadLocally();
    static void onDataFileFailed(uint32_t loadId, rt::Event& event);
    static void showDataFileFailure();

    static void parseDailyNewsPanels(int32_t words);
    static void parseBanners(const std::shared_ptr<BannerRequest>& request);
    static void onBannerSettled(const std::shared_ptr<BannerRequest>& request, int32_t index,
                                const std::shared_ptr<rt::DisplayObject>& image);
    static bool allBannersLoaded();

    static inline std::string s_GlobalDataAssetPath{kBaseAssetFile};
    // The file being loaded: the path in force, or the packaged file after a failed patch.
    static inline std::string s_LoadingPath;
    // Counts loads, so a late callback of an abandoned load is recognised.
    static inline uint32_t s_LoadId = 0;
    static inline bool m_Inited = false;

    static inline bool m_DailyNewsInited = false;
    static inline bool m_DailyNewsFailed = false;
    static inline std::string s_JsonNews;
    static inline std::vector<RawNewsPanel> s_RawDailyNewsPanels;
    static inline NewsPanels s_LocalizedDailyNewsPanel;
    static inline std::shared_ptr<BannerRequest> s_BannerRequest;
};

} // namespace managers
