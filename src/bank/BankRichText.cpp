// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/BankRichText.h"

#include "bank/LibXml.h"
#include "richtext/RtfWriter.h"
#include "text/Base64.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <limits>
#include <memory>
#include <variant>

namespace tevrix {
namespace {

// HTML widths and heights in pixels are multiplied by this to give twips, so width="40" becomes
// 600 twips.
constexpr int kTwipsPerPixel = 15;
// A list item at level 2 is indented 720 twips, and its first line is pulled back by one step so
// that the marker hangs in front of the text.
constexpr int kListIndent = 360;  // twips per list level
// Below this depth an element's whole text content is read in the format it inherited and its
// markup is ignored, which bounds the recursion on nested input.
constexpr size_t kMaxDepth = 256; // deeper markup is read as flat text

// Lowers ASCII letters byte by byte; the cast to uint8_t keeps the argument to tolower
// non-negative for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<uint8_t>(c)));
    return text;
}

// The style attribute without blanks, lower case: "font-weight:bold;".
std::string Style(const xmlNode* node) {
    std::string style = Lower(XmlAttribute(node, "style"));
    // Only spaces and tabs are removed, so "font-weight: bold" matches "font-weight:bold" but a
    // line break inside the attribute does not.
    std::erase_if(style, [](char c) { return c == ' ' || c == '\t'; });
    return style;
}

// A plain substring test, so "font-weight:bolder" also counts as containing "font-weight:bold".
bool Has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Reads only the leading digits: "120px" gives 120, "50%" gives 50, and "auto" or an empty value
// gives 0. Each step is capped at 100000, so the int cannot overflow and the twips product stays
// at or below 1,500,000.
int PixelAttribute(const xmlNode* node, const char* name) {
    const std::string value = XmlAttribute(node, name);
    int pixels = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            break;
        pixels = std::min(pixels * 10 + (c - '0'), 100'000);
    }
    return pixels;
}

// Walks the parsed tree depth first and builds one RichDocument. Text gathers in m_paragraph until
// a block boundary, and finished paragraphs go either to the document or, while m_inCell is set,
// to the current cell. Losses and unsupported pictures are written into the owner. Run moves the
// document out, so each walker serves one tree.
class HtmlWalker {
public:
    HtmlWalker(const std::vector<BankFile>& files, BankRichText& owner)
        : m_files(files), m_owner(owner) {}

    // The last paragraph is flushed first; EndParagraph outside a cell closes any open table
    // before pushing it, so the order of the blocks is kept.
    RichDocument Run(const xmlNode* root) {
        Children(root, RichCharFormat{}, 0);
        EndParagraph();
        EndTable();
        return std::move(m_document);
    }

private:
    // Next is the number the following <li> of an ordered list shows; it starts at 1 for each
    // <ol>.
    struct ListLevel {
        bool Ordered = false;
        int Next = 1;
    };

    void Children(const xmlNode* node, const RichCharFormat& format, size_t depth) {
        for (const xmlNode* child = node->children; child; child = child->next)
            Node(child, format, depth + 1);
    }

    // Text and CDATA nodes are emitted directly. Comments and other node kinds are skipped.
    // Elements past kMaxDepth are flattened to their text.
    void Node(const xmlNode* node, const RichCharFormat& format, size_t depth) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            Text(reinterpret_cast<const char*>(node->content), format);
            return;
        }
        if (node->type != XML_ELEMENT_NODE)
            return;
        if (depth > kMaxDepth) {
            xmlChar* text = xmlNodeGetContent(node);
            if (text)
                Text(reinterpret_cast<const char*>(text), format);
            xmlFree(text);
            return;
        }
        // Names are lowered so that <P> and <p> take the same path.
        const std::string name = Lower(reinterpret_cast<const char*>(node->name));
        // These elements are dropped together with everything inside them.
        if (name == "script" || name == "style" || name == "head" || name == "title" ||
            name == "noscript")
            return;
        // A line break stays inside the current paragraph as "\n"; Append clears any pending
        // blank, so blanks right after it vanish.
        if (name == "br") {
            Append("\n", format);
            return;
        }
        if (name == "img") {
            Image(node, format);
            return;
        }
        // The level is pushed before the children are read, so nested <li> elements see the deeper
        // level through m_lists.size().
        if (name == "ul" || name == "ol") {
            EndParagraph();
            m_lists.push_back({name == "ol", 1});
            Children(node, format, depth);
            m_lists.pop_back();
            EndParagraph();
            return;
        }
        // An <li> outside any list still gets level 1 and a bullet.
        if (name == "li") {
            ListItem(node, format, depth);
            return;
        }
        // A table inside a cell is not built as a table; it falls through to the generic path,
        // where each of its rows, being a block, becomes a paragraph of the outer cell.
        if (name == "table" && !m_inCell) {
            Table(node, format, depth);
            return;
        }
        // The format is copied, so what this element adds reaches its descendants only and not its
        // following siblings.
        RichCharFormat inner = format;
        ApplyCharacterFormat(name, node, inner);
        const bool block = IsBlock(name);
        if (block) {
            EndParagraph();
            // Alignment is set after the previous paragraph is closed, so it lands on the
            // paragraph this block opens.
            Align(node, name);
        }
        Children(node, inner, depth);
        if (block)
            EndParagraph();
    }

    static bool IsBlock(const std::string& name) {
        static const char* const kBlocks[] = {
            "p",      "div",        "h1",     "h2",  "h3",      "h4",      "h5",
            "h6",     "blockquote", "center", "pre", "section", "article", "header",
            "footer", "tr",         "dt",     "dd",  "address", "figure",  "caption"};
        return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
    }

    // Flags are only ever set, never cleared: a span styled font-weight:normal inside <b> stays
    // bold. If both super- and subscript apply, subscript wins because it is checked last.
    static void ApplyCharacterFormat(const std::string& name, const xmlNode* node,
                                     RichCharFormat& format) {
        const std::string style = Style(node);
        if (name == "b" || name == "strong" || name == "th" ||
            (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') ||
            Has(style, "font-weight:bold") || Has(style, "font-weight:700"))
            format.Bold = true;
        if (name == "i" || name == "em" || name == "cite" || Has(style, "font-style:italic"))
            format.Italic = true;
        if (name == "u" || name == "ins" || Has(style, "text-decoration:underline"))
            format.Underline = true;
        if (name == "s" || name == "strike" || name == "del" ||
            Has(style, "text-decoration:line-through"))
            format.StrikeOut = true;
        if (name == "sup" || Has(style, "vertical-align:super"))
            format.VerticalPosition = RichVerticalPosition::Superscript;
        if (name == "sub" || Has(style, "vertical-align:sub"))
            format.VerticalPosition = RichVerticalPosition::Subscript;
        if (name == "a") {
            const std::string href = XmlAttribute(node, "href");
            // Links longer than 1024 bytes are dropped without a recorded loss.
            if (!href.empty() && href.size() <= 1024)
                format.Link = href;
        }
    }

    // Center is checked before right and justify; "left" or no alignment leaves the paragraph's
    // default.
    void Align(const xmlNode* node, const std::string& name) {
        const std::string style = Style(node);
        const std::string align = Lower(XmlAttribute(node, "align"));
        if (name == "center" || align == "center" || Has(style, "text-align:center"))
            m_paragraph.Format.Alignment = RichAlignment::Center;
        else if (align == "right" || Has(style, "text-align:right"))
            m_paragraph.Format.Alignment = RichAlignment::Right;
        else if (align == "justify" || Has(style, "text-align:justify"))
            m_paragraph.Format.Alignment = RichAlignment::Justify;
    }

    // For a second-level item, LeftIndent is 720 and FirstLineIndent is -360, so the marker starts
    // at 360 and its tab jumps to the stop at 720, where the text begins. The marker uses the
    // default format, so a bold item does not bold its number.
    void ListItem(const xmlNode* node, const RichCharFormat& format, size_t depth) {
        EndParagraph();
        const int level = std::max<int>(1, static_cast<int>(m_lists.size()));
        m_paragraph.Format.LeftIndent = kListIndent * level;
        m_paragraph.Format.FirstLineIndent = -kListIndent;
        m_paragraph.Format.TabStops = {{kListIndent * level, RichTabKind::Left}};
        std::string marker = "\u2022\t";
        if (!m_lists.empty() && m_lists.back().Ordered)
            marker = std::to_string(m_lists.back().Next++) + ".\t";
        Append(marker, RichCharFormat{});
        Children(node, format, depth);
        EndParagraph();
    }

    // Any open paragraph and any earlier table are closed first, so that this table gets its own
    // fresh RichTable.
    void Table(const xmlNode* node, const RichCharFormat& format, size_t depth) {
        EndParagraph();
        EndTable();
        m_table.emplace();
        const std::string border = XmlAttribute(node, "border");
        // A table counts as bordered when its border attribute is present and not "0", or when its
        // style contains the word border anywhere.
        m_table->Bordered = (!border.empty() && border != "0") || Has(Style(node), "border");
        Rows(node, format, depth);
        EndTable();
    }

    // Rows may stand in the table itself or in its thead, tbody and tfoot.
    void Rows(const xmlNode* node, const RichCharFormat& format, size_t depth) {
        // Text and other elements directly inside the table are ignored; a caption is read through
        // Node like ordinary content.
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = Lower(reinterpret_cast<const char*>(child->name));
            if (name == "tr")
                Row(child, format, depth + 1);
            else if (name == "thead" || name == "tbody" || name == "tfoot")
                Rows(child, format, depth + 1);
            else if (name == "caption")
                Node(child, format, depth + 1);
        }
    }

    // Only td and th children become cells. Each cell's paragraphs gather in m_cell while m_inCell
    // is set and are then moved into the cell. The width is 0 when the cell has no width
    // attribute. A row with no cells, or with no table open, is dropped.
    void Row(const xmlNode* node, const RichCharFormat& format, size_t depth) {
        RichTableRow row;
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = Lower(reinterpret_cast<const char*>(child->name));
            if (name != "td" && name != "th")
                continue;
            m_inCell = true;
            RichCharFormat inner = format;
            ApplyCharacterFormat(name, child, inner);
            // This alignment goes on the cell's first paragraph, because m_paragraph was emptied
            // by the EndParagraph before the row.
            Align(child, name);
            Children(child, inner, depth + 1);
            EndParagraph();
            m_inCell = false;
            RichTableCell cell;
            cell.Width = PixelAttribute(child, "width") * kTwipsPerPixel;
            cell.Paragraphs = std::move(m_cell);
            m_cell.clear();
            row.Cells.push_back(std::move(cell));
        }
        if (!row.Cells.empty() && m_table)
            m_table->Rows.push_back(std::move(row));
    }

    // A table with no rows leaves no block behind.
    void EndTable() {
        if (m_table && !m_table->Rows.empty())
            m_document.Blocks.push_back(std::move(*m_table));
        m_table.reset();
    }

    // An unresolved source leaves nothing, and its loss has already been recorded by Resolve.
    // Bytes the rich text cannot carry go to OtherPictures with no loss recorded. A size is set
    // only when both width and height are positive, so 100 by 50 gives 1500 by 750 twips.
    void Image(const xmlNode* node, const RichCharFormat& format) {
        const std::string source = XmlAttribute(node, "src");
        std::optional<BankFile> file = Resolve(source);
        if (!file)
            return;
        const auto pictureFormat = PictureFormatOf(file->Content);
        if (!pictureFormat) {
            m_owner.OtherPictures.push_back(std::move(*file));
            return;
        }
        RichPicture picture;
        picture.Format = *pictureFormat;
        picture.Data = std::move(file->Content);
        const int width = PixelAttribute(node, "width");
        const int height = PixelAttribute(node, "height");
        if (width > 0 && height > 0) {
            picture.WidthTwips = width * kTwipsPerPixel;
            picture.HeightTwips = height * kTwipsPerPixel;
        }
        // A blank pending before the picture is written first, so in "text <img>" the blank
        // between them survives.
        EndPendingSpace();
        m_paragraph.Runs.push_back(RichRun{format, {}, std::move(picture)});
    }

    // The bytes an <img src> names, or nothing with the loss noted.
    std::optional<BankFile> Resolve(const std::string& source) {
        // "@@PLUGINFILE@@/my%20pic.png?x=1" is unescaped and then cut at "?", giving "my pic.png".
        // It is matched exactly against the embedded names, the first match wins, and a copy is
        // returned.
        constexpr std::string_view kPluginFile = "@@PLUGINFILE@@/";
        if (source.rfind(kPluginFile, 0) == 0) {
            std::string name = source.substr(kPluginFile.size());
            if (char* unescaped = xmlURIUnescapeString(name.c_str(), 0, nullptr)) {
                name = unescaped;
                xmlFree(unescaped);
            }
            name = name.substr(0, name.find('?'));
            const auto found = std::find_if(m_files.begin(), m_files.end(),
                                            [&](const BankFile& f) { return f.Name == name; });
            if (found == m_files.end()) {
                m_owner.Losses.push_back("the picture \"" + name + "\" is not in the bank");
                return std::nullopt;
            }
            if (found->Damaged) {
                m_owner.Losses.push_back("the picture \"" + name + "\" does not decode");
                return std::nullopt;
            }
            return *found;
        }
        // Only data addresses marked ;base64 before the comma are decoded; any other data address
        // is recorded as not decoding.
        if (source.rfind("data:", 0) == 0) {
            const size_t comma = source.find(',');
            const bool base64 = comma != std::string::npos &&
                                source.substr(0, comma).find(";base64") != std::string::npos;
            const auto bytes =
                base64 ? Base64Decode(std::string_view(source).substr(comma + 1)) : std::nullopt;
            if (!bytes) {
                m_owner.Losses.push_back("a picture given as data does not decode");
                return std::nullopt;
            }
            return BankFile{"image", *bytes, false};
        }
        // Any other address, such as a web link, is not fetched; the message quotes at most its
        // first 80 bytes.
        m_owner.Losses.push_back("the picture \"" + source.substr(0, 80) +
                                 "\" is not in the bank (only embedded pictures are taken)");
        return std::nullopt;
    }

    // HTML's white space: every run of blanks is one blank, none at the
    // start of a paragraph or after a line break.
    void Text(const char* text, const RichCharFormat& format) {
        // Blanks only set m_pendingSpace; the next visible character decides whether a blank is
        // written. If the blank stood in this node's text, it joins out in this node's format. If
        // it came from an earlier node, it is appended alone in m_lastFormat. In "<b>a </b>b" the
        // blank stays bold; in "a<b> b</b>" it becomes part of the bold " b". A blank at the end
        // of a node stays pending for the next node.
        std::string out;
        bool ownBlank = false; // the blank under way stands in this text
        for (const char* p = text; *p; ++p) {
            const char c = *p;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                m_pendingSpace = true;
                ownBlank = true;
                continue;
            }
            // A blank takes the format of the text it stands in.
            if (m_pendingSpace && (!out.empty() || (ownBlank && !AtLineStart())))
                out += ' ';
            else if (m_pendingSpace && !AtLineStart())
                Append(" ", m_lastFormat);
            m_pendingSpace = false;
            ownBlank = false;
            out += c;
        }
        if (!out.empty())
            Append(out, format);
    }

    // True for an empty paragraph and after "\n" or "\t", so no blank follows a list marker
    // "1.\t"; false after a picture.
    bool AtLineStart() const {
        if (m_paragraph.Runs.empty())
            return true;
        const RichRun& last = m_paragraph.Runs.back();
        return !last.Picture &&
               (last.Text.empty() || last.Text.back() == '\n' || last.Text.back() == '\t');
    }

    void EndPendingSpace() {
        if (m_pendingSpace && !AtLineStart())
            Append(" ", m_lastFormat);
        m_pendingSpace = false;
    }

    // Text is merged into the last run when the formats are equal and that run is not a picture.
    // m_lastFormat records the format so that a blank pending from this text can later be written
    // in it.
    void Append(std::string_view text, const RichCharFormat& format) {
        if (text == "\n")
            m_pendingSpace = false;
        if (!m_paragraph.Runs.empty() && !m_paragraph.Runs.back().Picture &&
            m_paragraph.Runs.back().Format == format)
            m_paragraph.Runs.back().Text += text;
        else
            m_paragraph.Runs.push_back(RichRun{format, std::string(text), std::nullopt});
        m_lastFormat = format;
    }

    // Trailing spaces and line breaks are trimmed from the end, and runs that become empty are
    // removed, stopping at a picture. An empty paragraph is discarded, so closing several nested
    // blocks in a row adds no blank paragraphs. Outside a cell, an open table is closed first so
    // that the paragraph follows it. The reset also clears the alignment.
    void EndParagraph() {
        m_pendingSpace = false;
        // Trailing blanks and breaks carry nothing.
        while (!m_paragraph.Runs.empty() && !m_paragraph.Runs.back().Picture) {
            std::string& text = m_paragraph.Runs.back().Text;
            while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
                text.pop_back();
            if (!text.empty())
                break;
            m_paragraph.Runs.pop_back();
        }
        if (!m_paragraph.Runs.empty()) {
            if (m_inCell) {
                m_cell.push_back(std::move(m_paragraph));
            } else {
                EndTable();
                m_document.Blocks.push_back(std::move(m_paragraph));
            }
        }
        m_paragraph = RichParagraph{};
    }

    // A reference to the caller's files, which must outlive the walker.
    const std::vector<BankFile>& m_files;
    BankRichText& m_owner;
    RichDocument m_document;
    RichParagraph m_paragraph;
    // The format of the last appended text, used for a blank that ended an earlier node.
    RichCharFormat m_lastFormat;
    bool m_pendingSpace = false;
    std::vector<ListLevel> m_lists;
    // The table being filled; it is empty between tables.
    std::optional<RichTable> m_table;
    bool m_inCell = false;
    std::vector<RichParagraph> m_cell;
};

// Any tab, picture, non-default run format or non-default paragraph format makes a paragraph
// non-plain, and then the whole document becomes RTF.
bool IsPlain(const RichParagraph& paragraph) {
    if (!(paragraph.Format == RichParagraphFormat{}))
        return false;
    return std::all_of(paragraph.Runs.begin(), paragraph.Runs.end(), [](const RichRun& run) {
        return !run.Picture && run.Format == RichCharFormat{} &&
               run.Text.find('\t') == std::string::npos;
    });
}

// A plain text as a document: one paragraph per line, as the station reads it.
RichDocument PlainDocument(const std::string& text) {
    // Carriage returns are removed and each line becomes a paragraph, with empty lines as empty
    // paragraphs. "a\r\n\r\nb\n" gives "a", "", "b", "", and the trimming below leaves three.
    // Since the loop runs while start is at most the size, a final "\n" yields one last empty
    // paragraph, and an empty text yields no blocks at all.
    RichDocument document;
    size_t start = 0;
    std::string normalised = text;
    std::erase(normalised, '\r');
    while (start <= normalised.size()) {
        size_t end = normalised.find('\n', start);
        if (end == std::string::npos)
            end = normalised.size();
        RichParagraph paragraph;
        if (end > start)
            paragraph.Runs.push_back(RichRun{{}, normalised.substr(start, end - start), {}});
        document.Blocks.push_back(std::move(paragraph));
        start = end + 1;
    }
    // Blank lines at the ends carry nothing.
    const auto empty = [](const RichBlock& b) {
        const auto* p = std::get_if<RichParagraph>(&b);
        return p && p->Runs.empty();
    };
    while (!document.Blocks.empty() && empty(document.Blocks.back()))
        document.Blocks.pop_back();
    while (!document.Blocks.empty() && empty(document.Blocks.front()))
        document.Blocks.erase(document.Blocks.begin());
    return document;
}

} // namespace

// The leading bytes are tested in turn, and EMF is recognised by four bytes at offset 40. A BM
// start counts only when the data is longer than 54 bytes.
std::optional<RichPictureFormat> PictureFormatOf(std::string_view bytes) {
    if (bytes.rfind("\x89PNG", 0) == 0)
        return RichPictureFormat::Png;
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0)
        return RichPictureFormat::Jpeg;
    if (bytes.rfind("BM", 0) == 0 && bytes.size() > 54)
        return RichPictureFormat::Bmp;
    if (bytes.rfind("\xD7\xCD\xC6\x9A", 0) == 0 ||
        bytes.rfind(std::string_view("\x01\x00\x09\x00", 4), 0) == 0)
        return RichPictureFormat::Wmf;
    if (bytes.size() > 44 && bytes.substr(40, 4) == " EMF")
        return RichPictureFormat::Emf;
    return std::nullopt;
}

RichDocument BankRichText::ReadHtml(const std::string& html, const std::vector<BankFile>& files) {
    // htmlReadMemory takes an int length; a larger text gives an empty document.
    if (html.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return {};
    // A fragment gets a body of its own so that text before any element is
    // read as text, not as a document's head.
    const std::string page = "<html><body>" + html + "</body></html>";
    // Parse errors are recovered and silenced, no network is used, and NOIMPLIED stops the parser
    // from adding its own html and body, since the wrapper already supplies them.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
    std::unique_ptr<xmlDoc, XmlDocumentDeleter> document(
        htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8", options));
    // The root is the wrapper's html element; the walker reads everything below it.
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root)
        return {};
    return HtmlWalker(files, *this).Run(root);
}

namespace {

// HTML without markup or entities, as the parser would read it: its blanks
// folded into single blanks, in one paragraph.
std::optional<RichDocument> HtmlWithoutMarkup(const std::string& html) {
    // Any "<" or "&" needs the parser. Otherwise blanks fold as HTML folds them, with none at the
    // ends: "  two   words \n" becomes "two words". Text of blanks alone gives a document with no
    // blocks.
    if (html.find_first_of("<&") != std::string::npos)
        return std::nullopt;
    std::string text;
    bool blank = false;
    for (const char c : html) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !text.empty();
            continue;
        }
        if (blank)
            text += ' ';
        blank = false;
        text += c;
    }
    RichDocument document;
    if (!text.empty())
        document.Blocks.push_back(RichParagraph{{}, {RichRun{{}, text, std::nullopt}}});
    return document;
}

} // namespace

RichDocument BankRichText::Read(const BankText& text) {
    // Plain text keeps its line breaks as paragraphs; its blanks are not folded.
    if (!text.IsHtml)
        return PlainDocument(text.Content);
    // Most answers are words alone: they need no parser.
    if (auto plain = HtmlWithoutMarkup(text.Content))
        return std::move(*plain);
    return ReadHtml(text.Content, text.Files);
}

// Losses and OtherPictures accumulate across calls on the same object.
RichText BankRichText::Convert(const BankText& text) {
    return DocumentToRichText(Read(text));
}

// Any table or non-plain paragraph leads to RTF. Otherwise paragraphs are joined with CRLF, and
// line breaks inside runs also become CRLF. An empty document gives empty plain text.
RichText DocumentToRichText(const RichDocument& document) {
    std::string plain;
    bool isPlain = true;
    for (const RichBlock& block : document.Blocks) {
        const auto* paragraph = std::get_if<RichParagraph>(&block);
        if (!paragraph || !IsPlain(*paragraph)) {
            isPlain = false;
            break;
        }
        if (&block != &document.Blocks.front())
            plain += "\r\n";
        for (const RichRun& run : paragraph->Runs)
            for (const char c : run.Text)
                plain += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // Plain text is kept only when every character fits Windows-1251 and the text does not begin
    // with "{\rtf"; a text that does begin that way is written as RTF.
    if (isPlain && FitsCp1251(plain) && plain.rfind("{\\rtf", 0) != 0)
        return RichText{Utf8ToCp1251(plain)};
    return WriteRtf(document);
}

} // namespace tevrix
