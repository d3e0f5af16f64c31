#pragma once

// The daily news of a probe run: "open newsInfoDialog" builds the pages from
// the built delivery folder's news file as the game does (100 words a page,
// banners not awaited) and hands them to the game's answer; --print-urls
// prints "<frame> url <address>" for each address given to the URL opener;
// --news <file> is the daily news file the start-up fetch brings (the
// friends window's pages, and the news dialog's then); --social none|out|in is the social extension:
// no Facebook, Facebook reachable and signed out, signed in.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class SocialShareExtension;
class UrlOpener;
} // namespace rt

namespace hudprobe {

struct ProbeNewsOptions {
    bool printUrls = false;
    // The news file of --news; empty for none.
    std::string newsFile;
    // --social: "none", "out", "in"; empty leaves the platform as it is.
    std::string social;
};

class ProbeUrlTrace {
public:
    ProbeUrlTrace(ProbeNewsOptions options, const int& frame, std::ostream& out);
    ~ProbeUrlTrace();
    ProbeUrlTrace(const ProbeUrlTrace&) = delete;
    ProbeUrlTrace& operator=(const ProbeUrlTrace&) = delete;

    // True when the argument is one of this module's options (then taken, with its value).
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeNewsOptions& options);
    // Throws std::runtime_error when the news file cannot be read or its fetch does not end.
    void start();

private:
    ProbeNewsOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
    std::shared_ptr<rt::UrlOpener> m_Previous;
    bool m_Started = false;
    bool m_NewsServed = false;
    std::vector<std::string> m_PreviousCdns;
    std::string m_PreviousCdnUrl;
    bool m_SocialSet = false;
};

// Fetches the news from the probe's delivery folder; the dialog opens in the
// same frame when the reply is there at once, else on the frame it arrives.
void openProbeNews();
// Gives back the delivery address and transport the news took (end of a run).
void resetProbeNews();

} // namespace hudprobe
