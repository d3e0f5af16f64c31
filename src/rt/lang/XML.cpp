/*
 * Wraps a pugixml document that parse fills from text and toXMLString writes back; nodes handed
 * out by root() belong to that document and must not outlive this object.
 */
#include "rt/lang/XML.h"

#include "rt/lang/Error.h"

#include <pugixml.hpp>
#include <sstream>

namespace rt {

XML::XML() : m_Document(std::make_unique<pugi::xml_document>()) {}

XML::~XML() = default;

std::shared_ptr<XML> XML::parse(std::string_view text, bool legacyDocument) {
    auto xml = std::make_shared<XML>();
    xml->m_LegacyDocument = legacyDocument;
    // Empty text gives a document without a root; pugixml would report it as an error.
    if (text.empty())
        return xml;
    // Whitespace-only text is kept only where it is an element's sole content.
    pugi::xml_parse_result result =
        xml->m_Document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        throw TypeError(std::string("XML: the markup is not well-formed (") + result.description() + " at offset " +
                            std::to_string(result.offset) + ")",
                        1090);
    }
    return xml;
}

pugi::xml_node XML::root() const {
    return m_Document->document_element();
}

std::string XML::toXMLString() const {
    std::ostringstream out;
    m_Document->save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

} // namespace rt
