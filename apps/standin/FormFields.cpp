/*
 * Splits a form body at "&" and the first "=" of each part, and decodes names and values only
 * after the split, so an escaped "&" or "=" stays inside its text.
 */
#include "standin/FormFields.h"

#include "rt/net/URLVariables.h"

#include <algorithm>

namespace standin {

FormFields FormFields::parse(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    // The last part sets start to size + 1, which ends the loop.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view part = body.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const size_t equals = part.find('=');
        // Without "=" the whole part is the name and its value is empty; "a=b=c" gives "a" the
        // value "b=c".
        const std::string name = decode(part.substr(0, equals));
        fields.m_Fields[name] =
            equals == std::string_view::npos ? std::string() : decode(part.substr(equals + 1));
    }
    return fields;
}

std::string FormFields::get(const std::string& name) const {
    const auto found = m_Fields.find(name);
    return found == m_Fields.end() ? std::string() : found->second;
}

std::string FormFields::decode(std::string_view text) {
    // A form's "+" is a space; "%2B" stays a plus once the escapes are decoded.
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return rt::URLVariables::unescape(spaced);
}

} // namespace standin
