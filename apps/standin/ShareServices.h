#pragma once

namespace standin {

class ServiceRegistry;

// Shared pet cards (table shared_pets).
//
// "shareBeast" takes the 18 values of a pet card: texts (at most 256
// characters) for the player's and the pet's names, the image address (http
// or https), the element, the two skills' names and descriptions and the
// rarity; whole numbers for the pet's index, echelon, crystal percent (0-100),
// level and the five stats. It stores a row and answers three links on the
// server's share base: "<base>collection/<player>", "<base>pet/<player>/<index>"
// and "<base>image/<player>/<index>". Any other list is answered "Failed to
// get url" and nothing is stored. The links are made, not served.
void registerShareServices(ServiceRegistry& services);

} // namespace standin
