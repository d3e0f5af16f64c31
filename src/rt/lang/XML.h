#pragma once

#include "rt/lang/Object.h"

#include <memory>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace rt {

// An XML document (on pugixml). AMF 3 carries XML as text under two markers:
// the legacy XMLDocument and E4X XML; the flag keeps which one it was.
class XML : public Object {
public:
    // Parses the text; a malformed document throws rt::TypeError.
    static std::shared_ptr<XML> parse(std::string_view text, bool legacyDocument = false);

    XML();
    ~XML() override;

    bool isLegacyDocument() const { return m_LegacyDocument; }
    void setLegacyDocument(bool legacy) { m_LegacyDocument = legacy; }

    pugi::xml_document& document() { return *m_Document; }
    const pugi::xml_document& document() const { return *m_Document; }
    // The root element (empty node when the document has none).
    pugi::xml_node root() const;

    // The document's text without declaration, as the runtime writes it.
    std::string toXMLString() const;
    std::string toString() const override { return toXMLString(); }

private:
    std::unique_ptr<pugi::xml_document> m_Document;
    bool m_LegacyDocument = false;
};

} // namespace rt
