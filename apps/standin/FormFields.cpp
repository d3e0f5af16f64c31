#include "standin/FormFields.h"

namespace standin {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

FormFields FormFields::parse(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view part = body.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const size_t equals = part.find('=');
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
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace standin
