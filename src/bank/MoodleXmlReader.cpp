// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/MoodleXmlReader.h"

#include "bank/BankNumber.h"
#include "bank/LibXml.h"
#include "text/Base64.h"
#include "text/Strings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <limits>
#include <memory>

namespace tevrix {
namespace {

// Callers pass only non-null nodes. IsElement checks for null before calling this.
std::string_view Name(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

bool IsElement(const xmlNode* node, std::string_view name) {
    // The null check lets nested lookups such as Child(Child(a, "name"), "text") run through
    // missing elements.
    return node && node->type == XML_ELEMENT_NODE && Name(node) == name;
}

// This returns the first child element of that name. Text and comment nodes are passed over, and a
// null node gives null.
const xmlNode* Child(const xmlNode* node, std::string_view name) {
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (IsElement(child, name))
            return child;
    return nullptr;
}

std::vector<const xmlNode*> Children(const xmlNode* node, std::string_view name) {
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (IsElement(child, name))
            found.push_back(child);
    return found;
}

// xmlNodeGetContent joins all descendant text. The libxml2 copy is freed here, and a null node
// gives an empty string.
std::string Content(const xmlNode* node) {
    if (!node)
        return {};
    xmlChar* text = xmlNodeGetContent(node);
    std::string content = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return content;
}

// Only "1" and "true" count after trimming. "TRUE" and "yes" read as false.
bool IsTrue(const std::string& text) {
    const std::string value = Trim(text);
    return value == "1" || value == "true";
}

// A <text>'s HTML: its text, or the markup of its children when the HTML
// stands in the XML as elements rather than escaped or in CDATA.
std::string Markup(const xmlNode* node) {
    if (!node)
        return {};
    // The XML is parsed with XML_PARSE_NOCDATA, so HTML in CDATA arrives as text. That takes the
    // plain Content path.
    bool elements = false;
    for (const xmlNode* child = node->children; child; child = child->next)
        elements |= child->type == XML_ELEMENT_NODE;
    if (!elements)
        return Content(node);
    std::string markup;
    xmlBufferPtr buffer = xmlBufferCreate();
    for (const xmlNode* child = node->children; child; child = child->next) {
        // One buffer is reused, so it is emptied before each child is dumped.
        xmlBufferEmpty(buffer);
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            // Text goes back into HTML escaped, as it stood in the XML.
            xmlChar* escaped = xmlEncodeSpecialChars(nullptr, child->content);
            markup += reinterpret_cast<const char*>(escaped);
            xmlFree(escaped);
            continue;
        }
        // The element is serialised with its subtree, at level 0 and without formatting. For
        // example, <text>a <b>x</b></text> yields "a <b>x</b>".
        xmlNodeDump(buffer, child->doc, const_cast<xmlNode*>(child), 0, 0);
        markup += reinterpret_cast<const char*>(xmlBufferContent(buffer));
    }
    xmlBufferFree(buffer);
    return markup;
}

// An element holding <text> and maybe <file>s, with its format attribute.
BankText ReadText(const xmlNode* element) {
    BankText text;
    if (!element)
        return text;
    text.Content = Markup(Child(element, "text"));
    const std::string format = XmlAttribute(element, "format");
    // A missing format attribute, or any other value, counts as HTML.
    text.IsHtml = format != "plain_text" && format != "markdown";
    for (const xmlNode* file : Children(element, "file")) {
        BankFile entry;
        entry.Name = XmlAttribute(file, "name");
        const auto bytes = Base64Decode(Content(file));
        // A file whose base64 does not decode is kept with empty content and marked damaged.
        entry.Damaged = !bytes;
        entry.Content = bytes.value_or("");
        text.Files.push_back(std::move(entry));
    }
    return text;
}

// What a '&' at `i` starts: the length of a character or entity reference
// XML knows, or 0.
size_t XmlReferenceLength(std::string_view xml, size_t i) {
    size_t end = i + 1;
    const bool numeric = end < xml.size() && xml[end] == '#';
    if (numeric)
        ++end;
    // The name scan stops after about 32 characters.
    while (end < xml.size() && end - i <= 32 && std::isalnum(static_cast<uint8_t>(xml[end])))
        ++end;
    // A reference needs a closing ';' and a name. "&amp;" gives 5 and "&#160;" gives 6. "&nbsp;"
    // and "&#;" give 0. The numeric scan accepts letters, so "&#x41;" also counts.
    if (end >= xml.size() || xml[end] != ';' || end == i + 1 + (numeric ? 1 : 0))
        return 0;
    const std::string_view name = xml.substr(i + 1, end - i - 1);
    const bool known = numeric || name == "amp" || name == "lt" || name == "gt" || name == "quot" ||
                       name == "apos";
    return known ? end - i + 1 : 0;
}

// Moodle XML written by hand or by other programs often holds HTML's named
// entities (&nbsp;, &laquo;) and bare ampersands outside CDATA: they become
// what their authors meant, character references and &amp;. CDATA sections
// are left as they are.
std::string ResolveHtmlEntities(std::string_view xml) {
    constexpr std::string_view kCdataStart = "<![CDATA[";
    std::string out;
    out.reserve(xml.size());
    for (size_t i = 0; i < xml.size(); ++i) {
        // A CDATA section is copied verbatim through its "]]>", or through the end of the input if
        // it is unclosed.
        if (xml.compare(i, kCdataStart.size(), kCdataStart) == 0) {
            const size_t close = xml.find("]]>", i);
            const size_t end = close == std::string_view::npos ? xml.size() : close + 3;
            out.append(xml.substr(i, end - i));
            // end - 1 is used because the loop's ++i moves on to end.
            i = end - 1;
            continue;
        }
        if (xml[i] != '&') {
            out += xml[i];
            continue;
        }
        // References XML already knows pass through unchanged.
        if (const size_t length = XmlReferenceLength(xml, i)) {
            out.append(xml.substr(i, length));
            i += length - 1;
            continue;
        }
        size_t end = i + 1;
        while (end < xml.size() && end - i <= 32 && std::isalnum(static_cast<uint8_t>(xml[end])))
            ++end;
        const std::string name(xml.substr(i + 1, end - i - 1));
        const htmlEntityDesc* entity =
            end < xml.size() && xml[end] == ';' && !name.empty()
                ? htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()))
                : nullptr;
        // "&nbsp;" is looked up in libxml2's HTML table and becomes "&#160;". i then skips the
        // ';'.
        if (entity) {
            out += "&#" + std::to_string(entity->value) + ";";
            i = end;
        } else {
            // Every other '&' is escaped. "AT&T" becomes "AT&amp;T", and "&bogus;" becomes
            // "&amp;bogus;".
            out += "&amp;";
        }
    }
    return out;
}

class MoodleQuestionReader {
public:
    explicit MoodleQuestionReader(const xmlNode* node) : m_node(node) {}

    BankQuestion Read(const std::string& category) {
        // The XML line number is taken from libxml2.
        m_question.Line = static_cast<int>(xmlGetLineNo(m_node));
        m_question.Category = category;
        // The raw type is kept even when it is unknown. An unknown type leaves Type unchanged and
        // reads no answers.
        m_question.SourceType = XmlAttribute(m_node, "type");
        m_question.Name = Trim(Content(Child(Child(m_node, "name"), "text")));
        m_question.Text = ReadText(Child(m_node, "questiontext"));
        // This runs after the question text is read, so the old picture's <img> is appended to
        // that text.
        OldPicture();
        m_question.GeneralFeedback = ReadText(Child(m_node, "generalfeedback"));
        // A missing or unreadable grade keeps the question's existing Grade.
        if (const auto grade = ReadBankNumber(Content(Child(m_node, "defaultgrade"))))
            m_question.Grade = *grade;
        const std::string& type = m_question.SourceType;
        if (type == "multichoice") {
            m_question.Type = BankQuestionType::Choice;
            const xmlNode* single = Child(m_node, "single");
            // A question without <single> is single-answer. A present <single> must say "1" or
            // "true" to be single.
            m_question.Single = !single || IsTrue(Content(single));
            Answers();
        } else if (type == "truefalse") {
            TrueFalse();
        } else if (type == "shortanswer") {
            m_question.Type = BankQuestionType::ShortAnswer;
            m_question.CaseSensitive = IsTrue(Content(Child(m_node, "usecase")));
            Answers();
        } else if (type == "numerical") {
            m_question.Type = BankQuestionType::Numerical;
            // Units count as present when <units> holds at least one <unit>.
            m_question.HasUnits = !Children(Child(m_node, "units"), "unit").empty();
            Answers();
        } else if (type == "matching") {
            Matching();
        } else if (type == "ordering") {
            Ordering();
        } else if (type == "description") {
            m_question.Type = BankQuestionType::Description;
        }
        return std::move(m_question);
    }

private:
    // The picture of the question in the form before embedded files.
    void OldPicture() {
        const xmlNode* data = Child(m_node, "image_base64");
        if (!data)
            return;
        BankFile file;
        file.Name = Trim(Content(Child(m_node, "image")));
        // Only the part after the last '/' is kept, so the name is a bare file name.
        const size_t slash = file.Name.find_last_of('/');
        if (slash != std::string::npos)
            file.Name.erase(0, slash + 1);
        if (file.Name.empty())
            file.Name = "image";
        const auto bytes = Base64Decode(Content(data));
        file.Damaged = !bytes;
        file.Content = bytes.value_or("");
        // The <img> points at @@PLUGINFILE@@, like embedded files, and the file is added to the
        // text's Files.
        m_question.Text.Content += "<p><img src=\"@@PLUGINFILE@@/" + file.Name + "\"></p>";
        m_question.Text.Files.push_back(std::move(file));
    }

    void Answers() {
        for (const xmlNode* node : Children(m_node, "answer")) {
            BankAnswer answer;
            answer.Text = ReadText(node);
            // An answer's text may also stand without a <text> child.
            if (!Child(node, "text"))
                answer.Text.Content = Content(node);
            // A missing or unreadable fraction counts as 0.
            answer.Fraction = ReadBankNumber(XmlAttribute(node, "fraction")).value_or(0);
            answer.Tolerance = ReadBankNumber(Content(Child(node, "tolerance"))).value_or(0);
            // Feedback counts only when its text is not blank.
            answer.HasFeedback = !Trim(Content(Child(node, "feedback"))).empty();
            m_question.Answers.push_back(std::move(answer));
        }
    }

    void TrueFalse() {
        m_question.Type = BankQuestionType::TrueFalse;
        Answers();
        // The last answer with a positive fraction decides: "true" or "1" makes true right, and
        // any other text makes it false. With no positive answer, TrueIsRight stays unchanged.
        for (const BankAnswer& answer : m_question.Answers) {
            const std::string text = Trim(answer.Text.Content);
            if (answer.Fraction > 0)
                m_question.TrueIsRight = text == "true" || text == "1";
        }
    }

    void Matching() {
        m_question.Type = BankQuestionType::Matching;
        for (const xmlNode* node : Children(m_node, "subquestion")) {
            BankPair pair;
            pair.Question = ReadText(node);
            // The answer is kept as trimmed plain text, while the subquestion keeps its HTML and
            // files.
            pair.Answer = Trim(Content(Child(Child(node, "answer"), "text")));
            m_question.Pairs.push_back(std::move(pair));
        }
    }

    void Ordering() {
        m_question.Type = BankQuestionType::Ordering;
        // The grading type is stored as written. The answers keep document order and their
        // fractions.
        m_question.OrderingGrading = Trim(Content(Child(m_node, "gradingtype")));
        Answers();
    }

    const xmlNode* m_node;
    BankQuestion m_question;
};

} // namespace

BankReading ReadMoodleXml(std::string_view xml) {
    // Entities are resolved first, so the XML parser sees only references XML defines.
    const std::string resolved = ResolveHtmlEntities(xml);
    // xmlReadMemory takes an int length.
    if (resolved.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw BankFormatError("the file is too large");
    // The parse recovers from errors, fetches nothing from the network and stays silent. NOCDATA
    // turns CDATA into text, which decides the path taken in Markup.
    const int options = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR |
                        XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, XmlDocumentDeleter> document(xmlReadMemory(
        resolved.data(), static_cast<int>(resolved.size()), "bank.xml", nullptr, options));
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    // A document that does not parse at all also lands here, with a null root.
    if (!IsElement(root, "quiz"))
        throw BankFormatError("not a Moodle XML question bank (no <quiz>)");
    BankReading reading;
    std::string category;
    // Only direct <question> children of <quiz> are read, in document order. A category entry is
    // not a question: it sets the category of the questions after it.
    for (const xmlNode* node : Children(root, "question")) {
        if (XmlAttribute(node, "type") == "category") {
            category = Trim(Content(Child(Child(node, "category"), "text")));
            continue;
        }
        reading.Questions.push_back(MoodleQuestionReader(node).Read(category));
    }
    return reading;
}

} // namespace tevrix
