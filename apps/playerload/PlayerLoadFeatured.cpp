/*
 * Marks the given featured items as viewed, then prints the current list in data order, the same
 * list reordered, and whether everything has been viewed. The marks must come first, because both
 * the ordering and the last line depend on them.
 */
#include "playerload/PlayerLoadFeatured.h"

#include "contentc/ContentError.h"

#include "managers/events/FeaturedManager.h"

#include <ostream>
#include <sstream>

namespace playerload {

namespace {

using managers::FeaturedManager;

std::string playerLoadFeaturedIds(const FeaturedManager::List& list) {
    std::string ids;
    for (const auto& tag : list) {
        // The comma goes before each id but the first, so an empty list gives an empty string.
        if (!ids.empty())
            ids += ",";
        ids += std::to_string(tag->id);
    }
    return ids;
}

} // namespace

bool playerLoadFeaturedOption(std::string_view argument) {
    return argument.rfind("--seen=", 0) == 0;
}

void playerLoadFeatured(const std::vector<std::string>& command, std::ostream& output) {
    for (size_t i = 1; i < command.size(); ++i) {
        const std::string& argument = command[i];
        if (!playerLoadFeaturedOption(argument))
            throw contentc::ContentError("featured: bad option " + argument);
        // Skips the seven characters of "--seen=": "--seen=12,34" leaves "12,34". An empty value
        // gives no ids.
        std::istringstream ids(argument.substr(7));
        for (std::string id; std::getline(ids, id, ',');) {
            // Nine digits at most keep the number within an int, so stoi cannot overflow.
            if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos)
                throw contentc::ContentError("featured: bad id " + id);
            FeaturedManager::markViewed(std::stoi(id));
        }
    }
    FeaturedManager::List current = FeaturedManager::getCurrentFeatured();
    output << "current " << playerLoadFeaturedIds(current) << "\n";
    // Reorders the list in place, so the data order has to be printed before this call.
    FeaturedManager::orderFeatured(current);
    output << "order " << playerLoadFeaturedIds(current) << "\n";
    output << "viewed-all " << (FeaturedManager::viewedAll() ? 1 : 0) << "\n";
}

} // namespace playerload
