#pragma once

#include <map>
#include <string>
#include <string_view>

namespace standin {

// The variables of a URL-encoded form body ("a=1&b=x%2By"): "+" is a space,
// "%XX" a byte (escapes decoded as rt::URLVariables::unescape does). A name
// given twice keeps its last value.
class FormFields {
public:
    static FormFields parse(std::string_view body);

    bool has(const std::string& name) const { return m_Fields.count(name) != 0; }
    // "" when the variable is missing.
    std::string get(const std::string& name) const;
    const std::map<std::string, std::string>& all() const { return m_Fields; }

    static std::string decode(std::string_view text);

private:
    std::map<std::string, std::string> m_Fields;
};

} // namespace standin
