// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/RichHtml.h"

#include <variant>

namespace tevrix {
namespace {

// Picture and cell sizes are given in twips and divided by this to get HTML pixels, truncating: a
// picture 3000 by 1500 twips becomes width="200" height="100".
constexpr int kTwipsPerPixel = 15;
// A paragraph counts as a list item only when its LeftIndent equals this value and its
// FirstLineIndent equals its negative.
constexpr int kListIndent = 360;

// The result goes both into element text and into double-quoted attribute values, so '"' is
// escaped as well. A line break becomes <br> and a tab a single space, because HTML would collapse
// both.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        case '\t': out += ' '; break;
        default: out += c;
        }
    }
    return out;
}

const char* Extension(RichPictureFormat format) {
    switch (format) {
    case RichPictureFormat::Png: return ".png";
    case RichPictureFormat::Jpeg: return ".jpg";
    case RichPictureFormat::Bmp: return ".bmp";
    case RichPictureFormat::Wmf: return ".wmf";
    case RichPictureFormat::Emf: return ".emf";
    }
    return "";
}

// A list item as the import writes one: a hanging indent of one level and
// its marker ("•" or "3.") before a tab.
enum class ListKind { None, Bullet, Numbered };

// Returns None unless the indents match exactly and the first run is text holding a tab. The
// marker must sit entirely in that first run.
ListKind ListKindOf(const RichParagraph& paragraph) {
    const RichParagraphFormat& format = paragraph.Format;
    if (format.LeftIndent != kListIndent || format.FirstLineIndent != -kListIndent ||
        paragraph.Runs.empty() || paragraph.Runs.front().Picture)
        return ListKind::None;
    const std::string& text = paragraph.Runs.front().Text;
    const size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return ListKind::None;
    if (text.substr(0, tab) == "\u2022")
        return ListKind::Bullet;
    // Everything before the '.' must be digits, and tab >= 2 demands at least one digit:
    // "12.\tText" has its tab at 3, '.' at 2, and its first non-digit at 2, so it is Numbered;
    // ".\tText" is rejected.
    if (tab >= 2 && text[tab - 1] == '.' && text.find_first_not_of("0123456789") == tab - 1)
        return ListKind::Numbered;
    return ListKind::None;
}

class HtmlOutput {
public:
    explicit HtmlOutput(std::vector<BankFile>& files) : m_files(files) {}

    // Meant for one call per object, because m_out is moved out at the end.
    std::string Document(const RichDocument& document) {
        // One plain paragraph (an answer, most questions) needs no element
        // around it.
        if (document.Blocks.size() == 1) {
            const auto* paragraph = std::get_if<RichParagraph>(&document.Blocks[0]);
            // A list-shaped paragraph has non-default indents, so it never takes this path and
            // always gets its <ul> or <ol>.
            if (paragraph && paragraph->Format == RichParagraphFormat{}) {
                for (const RichRun& run : paragraph->Runs)
                    Run(run, 0);
                return std::move(m_out);
            }
        }
        for (const RichBlock& block : document.Blocks) {
            if (const auto* paragraph = std::get_if<RichParagraph>(&block)) {
                const ListKind kind = ListKindOf(*paragraph);
                SwitchList(kind);
                if (kind == ListKind::None)
                    Paragraph(*paragraph, "p", 0);
                else
                    Paragraph(*paragraph, "li", paragraph->Runs.front().Text.find('\t') + 1);
            } else {
                // A table between list items closes the open list; items after it start a new one.
                SwitchList(ListKind::None);
                Table(std::get<RichTable>(block));
            }
        }
        // Closes a list still open after the last block, so the HTML is always balanced.
        SwitchList(ListKind::None);
        return std::move(m_out);
    }

private:
    // Consecutive items of one kind stay in one list. A change from bullet to numbered closes the
    // <ul> before opening the <ol>.
    void SwitchList(ListKind kind) {
        if (kind == m_list)
            return;
        if (m_list != ListKind::None)
            m_out += m_list == ListKind::Bullet ? "</ul>" : "</ol>";
        if (kind != ListKind::None)
            m_out += kind == ListKind::Bullet ? "<ul>" : "<ol>";
        m_list = kind;
    }

    // `skip`: bytes of the first run that are the list marker.
    void Paragraph(const RichParagraph& paragraph, const char* tag, size_t skip) {
        // Indexed by the alignment's numeric value, so the order must match RichAlignment's
        // values. Left never indexes it, because it writes no style.
        static const char* const kAlign[] = {"", "center", "right", "justify"};
        m_out += std::string("<") + tag;
        if (paragraph.Format.Alignment != RichAlignment::Left)
            m_out += std::string(" style=\"text-align: ") +
                     kAlign[static_cast<int>(paragraph.Format.Alignment)] + "\"";
        m_out += ">";
        for (size_t i = 0; i < paragraph.Runs.size(); ++i)
            Run(paragraph.Runs[i], i == 0 ? skip : 0);
        m_out += std::string("</") + tag + ">";
    }

    void Run(const RichRun& run, size_t skip) {
        const RichCharFormat& format = run.Format;
        std::string open;
        std::string close;
        // Opening tags are appended and closing tags prepended, so they nest correctly: bold and
        // italic give "<b><i>" ... "</i></b>", with a link always outermost.
        const auto wrap = [&](bool on, const std::string& start, const char* end) {
            if (!on)
                return;
            open += start;
            close = std::string(end) + close;
        };
        wrap(!format.Link.empty(), "<a href=\"" + Escape(format.Link) + "\">", "</a>");
        wrap(format.Bold, "<b>", "</b>");
        wrap(format.Italic, "<i>", "</i>");
        wrap(format.Underline, "<u>", "</u>");
        wrap(format.StrikeOut, "<s>", "</s>");
        wrap(format.VerticalPosition == RichVerticalPosition::Superscript, "<sup>", "</sup>");
        wrap(format.VerticalPosition == RichVerticalPosition::Subscript, "<sub>", "</sub>");
        m_out += open;
        if (run.Picture)
            Picture(*run.Picture);
        else
            m_out += Escape(std::string_view(run.Text).substr(std::min(skip, run.Text.size())));
        m_out += close;
    }

    void Picture(const RichPicture& picture) {
        // Numbering counts on from the files already in m_files: with two there, the next picture
        // is image3 plus its extension.
        const std::string name =
            "image" + std::to_string(m_files.size() + 1) + Extension(picture.Format);
        m_files.push_back({name, picture.Data, false});
        m_out += "<img src=\"@@PLUGINFILE@@/" + name + "\"";
        // Sizes are written only when both are known; otherwise the picture keeps its own size.
        if (picture.WidthTwips > 0 && picture.HeightTwips > 0)
            m_out += " width=\"" + std::to_string(picture.WidthTwips / kTwipsPerPixel) +
                     "\" height=\"" + std::to_string(picture.HeightTwips / kTwipsPerPixel) + "\"";
        m_out += " alt=\"\">";
    }

    void Table(const RichTable& table) {
        m_out += table.Bordered ? "<table border=\"1\">" : "<table>";
        for (const RichTableRow& row : table.Rows) {
            m_out += "<tr>";
            for (const RichTableCell& cell : row.Cells) {
                m_out += cell.Width > 0
                             ? "<td width=\"" + std::to_string(cell.Width / kTwipsPerPixel) + "\">"
                             : std::string("<td>");
                // Paragraphs in cells are never checked for list markers.
                for (const RichParagraph& paragraph : cell.Paragraphs)
                    Paragraph(paragraph, "p", 0);
                m_out += "</td>";
            }
            m_out += "</tr>";
        }
        m_out += "</table>";
    }

    // A reference to the caller's vector, which must outlive this object.
    std::vector<BankFile>& m_files;
    std::string m_out;
    ListKind m_list = ListKind::None;
};

} // namespace

// A fresh HtmlOutput per call, so list state never carries over from one document to the next.
std::string RichDocumentToHtml(const RichDocument& document, std::vector<BankFile>& files) {
    return HtmlOutput(files).Document(document);
}

} // namespace tevrix
