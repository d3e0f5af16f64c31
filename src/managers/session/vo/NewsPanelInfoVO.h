#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}

namespace managers::vo {

// One page of the daily news, ready for display.
class NewsPanelInfoVO {
public:
    // The banner location of the panel the page comes from; empty for none.
    std::string m_BannerUrl;
    // The index of that panel in the news file.
    int32_t m_BannerIndex = 0;
    // The loaded banner image; null until it has loaded (and for good when it failed).
    std::shared_ptr<rt::DisplayObject> m_Banner;
    // HTML text: the page's text escaped, with its first web address as an anchor.
    std::string m_Content;
    // The first web address on the page as written; empty when there is none.
    std::string m_Link;
};

} // namespace managers::vo
