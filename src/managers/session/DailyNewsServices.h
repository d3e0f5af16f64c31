#pragma once

#include "rt/lang/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObject;
}

namespace managers {

// What the daily news needs of the localisation catalogue (filing and
// looking up texts) and of the movie-clip cache (banner images); tests
// install a recording one. The default files texts in LocalizationManager
// and loads banners through the movie-clip cache (MovieClipAssetManager).
class DailyNewsServices {
public:
    using BannerLoaded = std::function<void(std::shared_ptr<rt::DisplayObject> banner)>;
    using BannerFailed = std::function<void()>;

    // The installed services (the default until install is called).
    static DailyNewsServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<DailyNewsServices> install(std::shared_ptr<DailyNewsServices> services);

    virtual ~DailyNewsServices();

    // Adds or replaces a message: `texts` holds the texts by language code
    // ("e", "f", "i", "g", "s", "r", "p"), null where a language has none.
    virtual void insertTagObject(std::string_view tag, const rt::Value& texts);
    // The text of a tag in the current language, or the tag itself.
    virtual std::string msg(std::string_view tag);
    // Starts loading a banner image at low priority. Exactly one of the two
    // callbacks runs, at most once, possibly before this call returns.
    virtual void loadBanner(std::string_view url, BannerLoaded onLoaded, BannerFailed onFailed);
};

} // namespace managers
