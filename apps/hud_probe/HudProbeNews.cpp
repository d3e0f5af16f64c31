/*
 * Feeds the daily news dialog from local data, and can also log opened links and imitate the
 * social login state. ProbeUrlTrace installs its replacements in start() and undoes them in its
 * destructor, guided by flags that start() sets. openProbeNews serves the delivery folder unless a
 * news file was given, starts the fetch and passes the panels on once they arrive; resetProbeNews
 * undoes that. Both sides share one static ProbeNewsState, whose fileGiven flag keeps
 * openProbeNews from replacing the transport set up by start().
 */
#include "hud_probe/HudProbeNews.h"

#include "engine/app/Globals.h"
#include "game/session/GameServices.h"
#include "hud_probe/HudProbe.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/SocialShareManager.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/net/HttpTransport.h"
#include "rt/platform/FakeSocialShareExtension.h"
#include "rt/platform/UrlOpener.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hudprobe {

namespace {

constexpr int32_t kProbeNewsWordsPerPanel = 100;
constexpr int32_t kProbeNewsWithoutBanners = 0;
// Frames the fetch may take before the probe gives up on it.
constexpr int kProbeNewsFrames = 60;
// Polls of the transport within the opening frame.
constexpr int kProbeNewsPolls = 4;

// Holds references to the frame counter and the stream, so a line shows the frame at the moment of
// opening, and both must outlive the opener.
class ProbeUrlOpener final : public rt::UrlOpener {
public:
    ProbeUrlOpener(const int& frame, std::ostream& out) : m_Frame(frame), m_Out(out) {}
    // Reports success without opening anything, so the caller sees a link that worked.
    bool open(const std::string& url) override {
        m_Out << m_Frame << " url " << url << '\n';
        return true;
    }

private:
    const int& m_Frame;
    std::ostream& m_Out;
};

// The previous settings are meaningful while served is true; openProbeNews fills them and
// resetProbeNews puts them back.
struct ProbeNewsState {
    bool served = false;
    // --news brought the file: the dialog pages it instead of the delivery folder's.
    bool fileGiven = false;
    std::vector<std::string> previousCdns;
    std::string previousCdnUrl;
    std::string previousStorage;
};

ProbeNewsState& probeNewsState() {
    static ProbeNewsState state;
    return state;
}

// Checks, then reschedules itself with one less. Starting from 60 it checks at 60 down to 0, 61
// times in all, then logs an error and the dialog stays closed.
void deliverProbeNewsWhenFetched(int framesLeft) {
    if (!managers::GlobalDataManager::dailyNewsInited()) {
        if (framesLeft <= 0) {
            rt::Log::error("hud_probe", "the daily news did not arrive");
            return;
        }
        rt::Application::instance().callLater(0, [framesLeft] { deliverProbeNewsWhenFetched(framesLeft - 1); });
        return;
    }
    managers::GlobalDataManager::requestDailyNewsPanels(
        kProbeNewsWordsPerPanel, kProbeNewsWithoutBanners,
        [](const managers::GlobalDataManager::NewsPanels& panels) { game::GameServices::showNewsPanels(panels); });
}

} // namespace

ProbeUrlTrace::ProbeUrlTrace(ProbeNewsOptions options, const int& frame, std::ostream& out)
    : m_Options(options), m_Frame(frame), m_Out(out) {}

// Each flag guards its own undo, so a trace that was not started, or whose start() threw part way,
// restores just what had been marked as changed.
ProbeUrlTrace::~ProbeUrlTrace() {
    if (m_Started)
        rt::UrlOpener::install(std::move(m_Previous));
    if (m_NewsServed) {
        probeNewsState().fileGiven = false;
        rt::setHttpTransport(nullptr);
        game::Globals::SERVER_DEV_CDNS = m_PreviousCdns;
        rt::Config::instance().set("cdnUrl", m_PreviousCdnUrl);
    }
    if (m_SocialSet) {
        rt::SocialShareExtension::install(nullptr);
        managers::ios::FacebookManager::reset();
        managers::ios::SocialShareManager::reset();
    }
}

// Returns false with index and options untouched for an argument it does not know. For {"--news",
// "a.json"} at index 0 it stores the file name and leaves index at 1, on the consumed value.
bool ProbeUrlTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                               ProbeNewsOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--print-urls") {
        options.printUrls = true;
        return true;
    }
    if (argument != "--news" && argument != "--social")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error(argument + " needs a value");
    const std::string& value = arguments[++index];
    if (argument == "--news") {
        options.newsFile = value;
    } else {
        if (value != "none" && value != "out" && value != "in")
            throw std::runtime_error("--social is none, out or in, not " + value);
        options.social = value;
    }
    return true;
}

void ProbeUrlTrace::start() {
    if (m_Options.printUrls) {
        m_Previous = rt::UrlOpener::install(std::make_shared<ProbeUrlOpener>(m_Frame, m_Out));
        m_Started = true;
    }
    if (!m_Options.social.empty()) {
        using managers::ios::FacebookManager;
        auto extension = std::make_shared<rt::FakeSocialShareExtension>();
        // "none" means unreachable and logged out, "out" reachable but logged out, "in" reachable
        // and logged in. The extension and the managers' static flags are set alike so that they
        // agree.
        const bool reachable = m_Options.social != "none";
        extension->facebookSupported = reachable;
        extension->authenticated = m_Options.social == "in";
        rt::SocialShareExtension::install(extension);
        managers::ios::SocialShareManager::m_CanAccessSocialShare = reachable;
        FacebookManager::s_CanAccessFacebook = reachable;
        FacebookManager::s_LoggedIn = m_Options.social == "in";
        m_SocialSet = true;
    }
    if (!m_Options.newsFile.empty()) {
        std::ifstream input(m_Options.newsFile, std::ios::binary);
        if (!input)
            throw std::runtime_error("cannot read the news file " + m_Options.newsFile);
        const std::string news((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        // The delivery network answers the news file and nothing else.
        auto transport = rt::FakeHttpTransport::install();
        const std::string newsUrl =
            std::string(kProbeCdnUrl) + std::string(managers::GlobalDataManager::kDailyNewsUrlStr);
        // The text and address are captured by value because the responder is called after this
        // block's locals are gone.
        transport->setResponder([newsUrl, news](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            // The query is cut off before comparing, so a version or cache parameter does not
            // matter. Without a "?" find() gives npos and the whole address is compared.
            if (std::string_view(request.url).substr(0, request.url.find('?')) != newsUrl)
                return rt::FakeHttpReply::withStatus(404);
            return rt::FakeHttpReply::ok(news);
        });
        m_PreviousCdns = game::Globals::SERVER_DEV_CDNS;
        m_PreviousCdnUrl = rt::Config::instance().getString("cdnUrl");
        rt::Config::instance().set("cdnUrl", kProbeCdnUrl);
        game::Globals::loadSettings();
        // Assigned after loadSettings(), so whatever that call may put in the list does not
        // remain.
        game::Globals::SERVER_DEV_CDNS = {kProbeCdnUrl};
        // Set before the fetch, so the destructor still restores the settings if the throw below
        // happens.
        m_NewsServed = true;
        probeNewsState().fileGiven = true;
        managers::GlobalDataManager::dailyNewsInit();
        for (int poll = 0; poll < kProbeNewsPolls && !managers::GlobalDataManager::dailyNewsInited(); ++poll)
            rt::httpTransport().poll();
        if (!managers::GlobalDataManager::dailyNewsInited())
            throw std::runtime_error("the news file was not fetched");
    }
}

void openProbeNews() {
    ProbeNewsState& state = probeNewsState();
    // The served test keeps a second opening from saving the probe's own address over the real
    // previous settings.
    if (!state.served && !state.fileGiven) {
        state.served = true;
        state.previousCdns = game::Globals::SERVER_DEV_CDNS;
        state.previousCdnUrl = rt::Config::instance().getString("cdnUrl");
        state.previousStorage = rt::Config::instance().getString("storageDir");
        // With an error_code temp_directory_path does not throw; on failure it returns an empty
        // path and the folder becomes relative.
        std::error_code ignored;
        serveProbeCdnDownloads((std::filesystem::temp_directory_path(ignored) / "hud_probe_news").string());
        game::Globals::SERVER_DEV_CDNS = {kProbeCdnUrl};
    }
    managers::GlobalDataManager::dailyNewsInit();
    // The probe's delivery folder answers at once: the reply is taken in this frame, so the
    // dialog opens on the frame of its script line.
    for (int poll = 0; poll < kProbeNewsPolls && !managers::GlobalDataManager::dailyNewsInited(); ++poll)
        rt::httpTransport().poll();
    // If the polls above completed the fetch, the panels are requested at once; otherwise waiting
    // continues over later frames.
    deliverProbeNewsWhenFetched(kProbeNewsFrames);
}

void resetProbeNews() {
    ProbeNewsState& state = probeNewsState();
    // Cleared even when nothing was served here, so the next opening can use the delivery folder.
    state.fileGiven = false;
    if (!state.served)
        return;
    rt::setHttpTransport(nullptr);
    game::Globals::SERVER_DEV_CDNS = state.previousCdns;
    rt::Config::instance().set("cdnUrl", state.previousCdnUrl);
    rt::Config::instance().set("storageDir", state.previousStorage);
    // Clearing served makes the next openProbeNews save the settings afresh.
    state = ProbeNewsState();
}

} // namespace hudprobe
