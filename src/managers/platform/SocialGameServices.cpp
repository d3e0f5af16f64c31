/*
 * Keeps the one installed SocialGameServices object and supplies the default implementation, which
 * mostly writes log lines in place of acting on a game. Callers reach the object through get, and
 * install swaps it. The default playerInfosFromArray does real work: it turns server rows into
 * player cards and passes nested player summaries on to PlayerInfoManager.
 */
#include "managers/platform/SocialGameServices.h"

#include "managers/social/PlayerInfoManager.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

namespace managers::ios {

namespace {

constexpr std::string_view kSocialGameServicesLogChannel = "SocialGameServices";

// Returns the pointer itself by reference so that install can replace it. The default object is
// built on first use, so no start-up order is needed.
std::shared_ptr<SocialGameServices>& installedSocialGameServices() {
    static std::shared_ptr<SocialGameServices> services = std::make_shared<SocialGameServices>();
    return services;
}

void logSocialGameCall(std::string_view what) {
    rt::Log::info(kSocialGameServicesLogChannel, what);
}

} // namespace

PetShareDialog::~PetShareDialog() = default;
SocialGameServices::~SocialGameServices() = default;

SocialGameServices& SocialGameServices::get() {
    // The reference does not keep the object alive, so do not hold it across a call to install.
    return *installedSocialGameServices();
}

std::shared_ptr<SocialGameServices>
SocialGameServices::install(std::shared_ptr<SocialGameServices> services) {
    std::shared_ptr<SocialGameServices> previous = std::move(installedSocialGameServices());
    // The move above has emptied the slot; a null argument is replaced by a new default here, so
    // get has an object to dereference.
    installedSocialGameServices() = services ? std::move(services) : std::make_shared<SocialGameServices>();
    return previous;
}

void SocialGameServices::infoDialog(std::string_view title, std::string_view text) {
    logSocialGameCall("infoDialog " + std::string(title) + ": " + std::string(text));
}

void SocialGameServices::confirmationDialogSelectWhichGameCenterSave(DialogResult, const rt::ObjectPtr&) {
    // Without the dialog nobody answers: the question stays open, as an
    // unanswered dialog would leave it.
    logSocialGameCall("confirmationDialogSelectWhichGameCenterSave");
}

void SocialGameServices::resetLoadingProgress() {
    logSocialGameCall("resetLoadingProgress");
}

void SocialGameServices::showLoadingScreen(bool flag) {
    logSocialGameCall(std::string("showLoadingScreen ") + (flag ? "true" : "false"));
}

void SocialGameServices::updateHud() {}

void SocialGameServices::forceReload() {
    logSocialGameCall("forceReload");
}

FriendPlayerInfos SocialGameServices::playerInfosFromArray(const rt::Value& rows) {
    FriendPlayerInfos infos;
    // Anything that is not an array gives an empty result.
    const rt::ArrayPtr list = rows.as<rt::Array>();
    if (!list)
        return infos;
    // Present rows only: a reply may name one row at index 4,000,000,000.
    list->forEachElement([&infos](uint32_t, const rt::Value& row) {
        // Skipped rows leave no gap, so positions in the result need not match the row indexes.
        if (!row.isObject())
            return;
        auto info = std::make_shared<FriendPlayerInfo>();
        // Only the id and the name are filled in; m_FriendSource keeps its default of 0.
        info->m_PlayerId = row.get("playerId").toNumber();
        info->m_PlayerName = row.get("playerName").toString();
        // The friend's summary (medals, level, alliance) for the friends page.
        if (const rt::Value player = row.get("player"); player.isObject())
            PlayerInfoManager::playerInfoFromObject(player);
        infos.push_back(std::move(info));
    });
    return infos;
}

void SocialGameServices::dispatchOnMainPlayer(std::string_view type, int32_t value) {
    logSocialGameCall("dispatchOnMainPlayer " + std::string(type) + " " + std::to_string(value));
}

} // namespace managers::ios
