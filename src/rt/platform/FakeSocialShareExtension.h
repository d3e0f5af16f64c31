#pragma once

#include "rt/platform/SocialShareExtension.h"

#include <set>
#include <string>
#include <vector>

namespace rt {

// A scriptable social-sharing extension for tests: the answers of its
// queries are fields, every call is written to `calls`, and deliver() sends
// an event as the extension would. It never answers on its own.
class FakeSocialShareExtension : public SocialShareExtension {
public:
    bool isSupported() const override { return supported; }
    void create() override { calls.emplace_back("create"); }
    bool isFacebookSupported() override { return facebookSupported; }
    void initFacebook(std::string_view appId, std::string_view urlSchemeSuffix,
                      bool isFrictionlessRequests) override;
    bool isFacebookAuthenticated() override { return authenticated; }
    void authenticateWithFacebook(std::string_view permissions) override;
    bool isFacebookPermissionGranted(std::string_view permission) override {
        return grantedPermissions.count(std::string(permission)) > 0;
    }
    void logoutFacebook() override;
    void requestMyFacebookProfile() override { calls.emplace_back("requestMyFacebookProfile"); }
    void requestFacebookFriends() override { calls.emplace_back("requestFacebookFriends"); }
    void showFacebookShareDialog(const FacebookShare& share) override;
    void showEmailComposer(std::string_view subject, std::string_view recipient, std::string_view body,
                           bool isHtml) override;

    void deliver(const SocialShareEvent& event) { dispatch(event); }
    // A raw graph answer for `graphPath` with these records.
    void deliverGraph(std::string_view graphPath, std::vector<SocialShareEvent::Friend> records);
    void deliver(std::string_view type);
    int count(std::string_view call) const;

    bool supported = true;
    bool facebookSupported = true;
    bool authenticated = false;
    std::set<std::string> grantedPermissions{"public_profile", "user_friends"};
    std::vector<std::string> calls;
    std::vector<FacebookShare> shares;
};

} // namespace rt
