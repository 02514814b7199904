// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the readers of bank XML and HTML share of libxml2.

#include <libxml/tree.h>
#include <string>

namespace tevrix {

// Frees a document libxml2 parsed.
struct XmlDocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// An attribute's value; empty when the element has none.
inline std::string XmlAttribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

} // namespace tevrix
