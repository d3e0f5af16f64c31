#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace playerload {

bool playerLoadFeaturedOption(std::string_view argument);

// "featured [--seen=<ids>]": marks the ids seen, then prints "current <ids>"
// (the current featured items in data order), "order <ids>" (the same with
// the seen ones last) and "viewed-all <0|1>". Throws contentc::ContentError
// for a bad option.
void playerLoadFeatured(const std::vector<std::string>& command, std::ostream& output);

} // namespace playerload
