#include "managers/session/GlobalDataManager.h"

#include "engine/util/TextUtils.h"

#include "engine/app/Globals.h"
#include "formats/json/JSON.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/DailyNewsServices.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <array>
#include <exception>

namespace managers {

namespace {

constexpr std::string_view kGlobalDataManagerNewsLog = "GlobalDataManager";
// The language codes of the message records, in language order.
constexpr std::array<std::string_view, 7> kLanguageCodes = {"e", "f", "i", "g", "s", "r", "p"};

std::vector<std::string_view> splitAtSpaces(std::string_view content) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t space = content.find(' ', start);
        if (space == std::string_view::npos) {
            parts.push_back(content.substr(start));
            return parts;
        }
        parts.push_back(content.substr(start, space - start));
        start = space + 1;
    }
}

// ASCII white space, as a web address ends at it.
bool isWhiteSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

} // namespace

// ---- the fetch ----------------------------------------------------------------------------------

void GlobalDataManager::dailyNewsInit() {
    const std::string url = game::Globals::getCdn(kDailyNewsUrlStr) + std::string(kDailyNewsUrlStr);
    LoadManager::Options options;
    options.method = LoadManager::kGet;
    options.cache = false;
    options.onFault = LoadManager::Handler(&onDailyNewsFailed);
    LoadManager::urlReqEx(url, LoadManager::Handler(&onDailyNewsFetched), options);
}

void GlobalDataManager::onDailyNewsFetched(rt::Event& event) {
    s_RawDailyNewsPanels.clear();
    try {
        const std::string text = LoadManager::replyText(event);
        if (!text.empty()) {
            s_JsonNews = text;
            const rt::Value root = formats::json::JSON::decode(s_JsonNews, false);
            // A missing, null or malformed "panels" is no panels.
            const rt::ArrayPtr panels = root.get("panels").as<rt::Array>();
            DailyNewsServices& services = DailyNewsServices::get();
            for (uint32_t index = 0; panels && index < panels->length(); ++index) {
                const rt::Value& entry = panels->at(index);
                RawNewsPanel panel;
                panel.m_LocTag = std::string(kNewsTagPrefix) + std::to_string(index);
                if (const rt::Value imageUrl = entry.get("imageUrl"); imageUrl.isString())
                    panel.m_BannerUrl = imageUrl.toString();
                auto texts = rt::Object::create();
                for (std::string_view code : kLanguageCodes) {
                    const rt::Value languageText = entry.get(code);
                    texts->set(code, languageText.isUndefined() ? rt::Value::null() : languageText);
                }
                services.insertTagObject(panel.m_LocTag, rt::Value(texts));
                s_RawDailyNewsPanels.push_back(std::move(panel));
            }
        }
    } catch (const std::exception& error) {
        rt::Log::warning(kGlobalDataManagerNewsLog,
                         std::string("GlobalDataManager: the daily news do not parse: ") + error.what());
    }
    m_DailyNewsInited = true;
}

void GlobalDataManager::onDailyNewsFailed(rt::Event& event) {
    rt::Log::info(kGlobalDataManagerNewsLog, "GlobalDataManager: no daily news: " + event.toString());
    auto texts = rt::Object::create();
    texts->set("e", std::string(kNoNewsText));
    DailyNewsServices::get().insertTagObject(kNoNewsTag, rt::Value(texts));
    m_DailyNewsInited = true;
    m_DailyNewsFailed = true;
}

// ---- requests -----------------------------------------------------------------------------------

void GlobalDataManager::requestDailyNewsPanels(int32_t wordsPerPanel, int32_t wantBanners,
                                               NewsCallback callBack) {
    const bool isReusable = !s_LocalizedDailyNewsPanel.empty() &&
                            (allBannersLoaded() || wantBanners == kWithoutBanners) &&
                            splitAtSpaces(s_LocalizedDailyNewsPanel.front()->m_Content).size() ==
                                static_cast<size_t>(std::max(wordsPerPanel, 0));
    if (isReusable) {
        callBack(s_LocalizedDailyNewsPanel);
        return;
    }
    parseDailyNewsPanels(wordsPerPanel);
    if (wantBanners == kWithoutBanners) {
        callBack(s_LocalizedDailyNewsPanel);
        return;
    }
    // The latest requester replaces one still waiting for its banners.
    auto request = std::make_shared<BannerRequest>();
    request->m_Pages = s_LocalizedDailyNewsPanel;
    request->m_CallBack = std::move(callBack);
    s_BannerRequest = request;
    parseBanners(request);
}

void GlobalDataManager::parseDailyNewsPanels(int32_t words) {
    s_LocalizedDailyNewsPanel.clear();
    DailyNewsServices& services = DailyNewsServices::get();
    if (m_DailyNewsFailed) {
        auto page = std::make_shared<vo::NewsPanelInfoVO>();
        page->m_Content = engine::TextUtils::escapeHtml(services.msg(kNoNewsTag));
        s_LocalizedDailyNewsPanel.push_back(std::move(page));
        return;
    }
    for (size_t index = 0; index < s_RawDailyNewsPanels.size(); ++index) {
        const RawNewsPanel& panel = s_RawDailyNewsPanels[index];
        for (const std::string& text : parseContentIntoPages(words, services.msg(panel.m_LocTag))) {
            auto page = std::make_shared<vo::NewsPanelInfoVO>();
            page->m_BannerIndex = static_cast<int32_t>(index);
            page->m_BannerUrl = panel.m_BannerUrl;
            page->m_Link = parseLink(text);
            page->m_Content = replaceLinkWithHtml(text, page->m_Link);
            s_LocalizedDailyNewsPanel.push_back(std::move(page));
        }
    }
}

// ---- banners --------------------------------------------------------------------------------------

void GlobalDataManager::parseBanners(const std::shared_ptr<BannerRequest>& request) {
    // One banner per panel, from the first page of each panel that has one.
    std::vector<std::pair<int32_t, std::string>> banners;
    for (const auto& page : request->m_Pages) {
        if (page->m_BannerUrl.empty())
            continue;
        if (banners.empty() || banners.back().first != page->m_BannerIndex)
            banners.emplace_back(page->m_BannerIndex, page->m_BannerUrl);
    }
    // Counted before any load starts: a banner may settle inside loadBanner.
    request->m_Outstanding = static_cast<int32_t>(banners.size()) + 1;
    DailyNewsServices& services = DailyNewsServices::get();
    for (const auto& [index, url] : banners) {
        services.loadBanner(
            url,
            [request, index](std::shared_ptr<rt::DisplayObject> banner) {
                onBannerSettled(request, index, banner);
            },
            [request, index, url] {
                rt::Log::info(kGlobalDataManagerNewsLog, "GlobalDataManager: news banner " + url + " did not load");
                onBannerSettled(request, index, nullptr);
            });
    }
    // Settles the count taken for the loop itself: with no banners outstanding the requester is answered now.
    onBannerSettled(request, -1, nullptr);
}

void GlobalDataManager::onBannerSettled(const std::shared_ptr<BannerRequest>& request, int32_t index,
                                        const std::shared_ptr<rt::DisplayObject>& image) {
    if (request != s_BannerRequest || request->m_Outstanding <= 0)
        return;
    if (image) {
        for (const auto& page : request->m_Pages) {
            if (page->m_BannerIndex == index)
                page->m_Banner = image;
        }
    }
    if (--request->m_Outstanding > 0)
        return;
    s_BannerRequest.reset();
    NewsCallback callBack = std::move(request->m_CallBack);
    callBack(request->m_Pages);
}

bool GlobalDataManager::allBannersLoaded() {
    return std::all_of(s_LocalizedDailyNewsPanel.begin(), s_LocalizedDailyNewsPanel.end(),
                       [](const auto& page) { return page->m_Banner || page->m_BannerUrl.empty(); });
}

// ---- pages ------------------------------------------------------------------------------------------

std::vector<std::string> GlobalDataManager::parseContentIntoPages(int32_t words, std::string_view content) {
    const std::vector<std::string_view> parts = splitAtSpaces(content);
    if (words >= 0 && static_cast<size_t>(words) >= parts.size())
        return {std::string(content)};
    // The first page takes one part more than the others, as it always has.
    const size_t perPage = static_cast<size_t>(std::max(words, 1));
    std::vector<std::string> pages;
    size_t first = 0;
    size_t count = static_cast<size_t>(std::max(words, 0)) + 1;
    while (first < parts.size()) {
        const size_t end = std::min(first + count, parts.size());
        std::string page;
        for (size_t index = first; index < end; ++index) {
            if (index > first)
                page += ' ';
            page.append(parts[index]);
        }
        pages.push_back(std::move(page));
        first = end;
        count = perPage;
    }
    return pages;
}

std::string GlobalDataManager::parseLink(std::string_view page) {
    for (size_t start = page.find("http"); start != std::string_view::npos;
         start = page.find("http", start + 1)) {
        size_t cursor = start + 4;
        if (cursor < page.size() && page[cursor] == 's')
            ++cursor;
        if (page.substr(cursor, 3) != "://")
            continue;
        size_t end = cursor + 3;
        while (end < page.size() && !isWhiteSpace(page[end]))
            ++end;
        return std::string(page.substr(start, end - start));
    }
    return {};
}

std::string GlobalDataManager::replaceLinkWithHtml(std::string_view page, std::string_view link) {
    const size_t at = link.empty() ? std::string_view::npos : page.find(link);
    if (at == std::string_view::npos)
        return engine::TextUtils::escapeHtml(page);
    const std::string escapedLink = engine::TextUtils::escapeHtml(link);
    return engine::TextUtils::escapeHtml(page.substr(0, at)) + "<a href=\"" + escapedLink + "\">" + escapedLink +
           "</a>" + engine::TextUtils::escapeHtml(page.substr(at + link.size()));
}

} // namespace managers
