#pragma once

namespace standin {

class ServiceRegistry;

// Platform accounts linked to game players.
//
// Game centre: the client sends only hashes of the account id (checksum,
// old checksum, MD5). "getPlayerIdFromPlatformId" answers the player rows of
// the account (none; one {playerId, version}; or playerId -1 when several
// players hold it), "updatePlatformId" saves the session player's
// association (version 1, checksum, MD5) or fills in its missing MD5
// (checksum, MD5), "reassocGameCenterId" moves the session's device to the
// account's player, "newPlayerId" moves it to a new player, and
// "getFriendDataFromPlatformId" turns friends' hashes into player rows.
//
// Facebook: "getFacebookIdFromPlayerId", "addFacebookIdToPlayerId",
// "removeFacebookIdFromPlayerId" keep the player's Facebook id (one player
// per id: an id another player holds is refused), and
// "getFacebookFriendsFromPlayerId" turns Facebook ids into player rows.
//
// Neither identity can be verified here, so every change of an association
// or a device's player is written to platform_id_changes with the digest of
// the session id that made it.
void registerSocialServices(ServiceRegistry& services);

} // namespace standin
