// SPDX-License-Identifier: GPL-3.0-or-later
#include "richtext/RtfWriter.h"

#include "text/Cp1251.h"
#include "text/Hex.h"

#include <cstdio>
#include <variant>

namespace tevrix {
namespace {

// Builds the RTF text in m_out. Document assigns m_out rather than appending to it, and Take moves
// it out, so each object writes one document.
class RtfOutput {
public:
    std::string Take() { return std::move(m_out); }

    void Document(const RichDocument& document) {
        // \uc0: a \uN stands alone, with no substitute character after it.
        m_out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc0\n";
        for (size_t i = 0; i < document.Blocks.size(); ++i) {
            if (const auto* paragraph = std::get_if<RichParagraph>(&document.Blocks[i])) {
                // Only paragraphs are followed by \par. A paragraph before a table still gets one,
                // and a table relies on its own closing \pard instead.
                const bool last = i + 1 == document.Blocks.size();
                Paragraph(*paragraph, false);
                // A paragraph is ended by \par; the last one ends with the document.
                if (!last)
                    m_out += "\\par\n";
            } else {
                Table(std::get<RichTable>(document.Blocks[i]));
            }
        }
        m_out += "}";
    }

private:
    // Writes a backslash, the word and the value in decimal: Number("li", 360) gives "\li360", and
    // a negative indent gives "\fi-180".
    void Number(const char* word, int value) {
        m_out += '\\';
        m_out += word;
        m_out += std::to_string(value);
    }

    void ParagraphFormat(const RichParagraphFormat& format) {
        // Indexed by the alignment's enum value, so the order must follow the enum's order; value
        // 0 writes no control word.
        static const char* const kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
        m_out += kAlign[static_cast<int>(format.Alignment)];
        // Zero indents and spacings are left out; \pard has already reset them.
        if (format.LeftIndent)
            Number("li", format.LeftIndent);
        if (format.RightIndent)
            Number("ri", format.RightIndent);
        if (format.FirstLineIndent)
            Number("fi", format.FirstLineIndent);
        if (format.SpaceBefore)
            Number("sb", format.SpaceBefore);
        if (format.SpaceAfter)
            Number("sa", format.SpaceAfter);
        for (const RichTabStop& tab : format.TabStops) {
            // The kind of a tab stop goes before its \tx position, and kind 0 writes nothing; the
            // table's order must follow the enum's order.
            static const char* const kTab[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
            m_out += kTab[static_cast<int>(tab.Kind)];
            Number("tx", tab.Position);
        }
        // The blank ends the last control word so that the text after it is not read as part of
        // that word. It is written even when there is no format, after the bare \pard.
        m_out += ' ';
    }

    void Paragraph(const RichParagraph& paragraph, bool inTable) {
        // \pard resets the paragraph format so that nothing carries over from the paragraph
        // before; \intbl marks a paragraph inside a table cell.
        m_out += inTable ? "\\pard\\intbl" : "\\pard";
        ParagraphFormat(paragraph.Format);
        for (const RichRun& run : paragraph.Runs)
            Run(run);
    }

    // A blank after the control words ends the last one; with none, a
    // blank would be text.
    void CharFormat(const RichCharFormat& format) {
        const size_t start = m_out.size();
        if (format.Bold)
            m_out += "\\b";
        if (format.Italic)
            m_out += "\\i";
        if (format.Underline)
            m_out += "\\ul";
        if (format.StrikeOut)
            m_out += "\\strike";
        if (format.VerticalPosition == RichVerticalPosition::Superscript)
            m_out += "\\super";
        if (format.VerticalPosition == RichVerticalPosition::Subscript)
            m_out += "\\sub";
        if (m_out.size() > start)
            m_out += ' ';
    }

    void Run(const RichRun& run) {
        const bool link = !run.Format.Link.empty();
        if (link) {
            // A link is written as a HYPERLINK field: the address goes in the instruction and the
            // run goes in the result.
            m_out += "{\\field{\\*\\fldinst HYPERLINK \"";
            // The address is quoted: a quote inside it is written as %22.
            std::string link = run.Format.Link;
            // The search restarts at the '%' that was just written, and "%22" holds no quote, so
            // the loop ends.
            for (size_t pos = 0; (pos = link.find('"', pos)) != std::string::npos;)
                link.replace(pos, 1, "%22");
            // The address goes through Text, so its backslashes and braces are escaped and its
            // non-ASCII characters are coded like the run's own text.
            Text(link);
            m_out += "\"}{\\fldrslt";
        }
        // The group keeps the run's character format inside it, so the next run starts with no
        // format.
        m_out += '{';
        CharFormat(run.Format);
        if (run.Picture)
            Picture(*run.Picture);
        else
            Text(run.Text);
        m_out += '}';
        if (link)
            m_out += "}}";
    }

    void Text(std::string_view utf8) {
        // DecodeUtf8 moves pos past each code point it reads.
        for (size_t pos = 0; pos < utf8.size();) {
            const char32_t c = DecodeUtf8(utf8, pos);
            Character(c);
        }
    }

    void Character(char32_t c) {
        // These three characters are RTF syntax, so each is written after a backslash.
        if (c == '\\' || c == '{' || c == '}') {
            m_out += '\\';
            m_out += static_cast<char>(c);
        } else if (c == '\t') {
            m_out += "\\tab ";
        } else if (c == '\n') {
            // A newline inside a run becomes a line break within the paragraph, not a new
            // paragraph.
            m_out += "\\line ";
        } else if (c >= 0x20 && c < 0x80) {
            m_out += static_cast<char>(c);
        } else if (c < 0x20) {
            return; // other control characters have no place in the text
        } else {
            std::string utf8;
            AppendUtf8(utf8, c);
            if (c != 0xFFFD && FitsCp1251(utf8))
                Hex(static_cast<uint8_t>(Utf8ToCp1251(utf8)[0]));
            else
                Unicode(c);
        }
    }

    void Hex(uint8_t byte) {
        char hex[8];
        // Eight chars hold the backslash, the quote, two hex digits and the terminator, with room
        // to spare.
        std::snprintf(hex, sizeof hex, "\\'%02x", byte);
        m_out += hex;
    }

    // \uN takes a signed 16-bit number; characters beyond 16 bits go as their
    // UTF-16 surrogate pair.
    void Unicode(char32_t c) {
        const auto unit = [&](uint32_t u) {
            Number("u", static_cast<int16_t>(static_cast<uint16_t>(u)));
            m_out += ' ';
        };
        if (c > 0xFFFF) {
            // For example, U+1F600 gives v = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D
            // and the low unit is 0xDC00 + 0x200 = 0xDE00.
            const uint32_t v = c - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(c);
        }
    }

    void Picture(const RichPicture& picture) {
        // Indexed by RichPictureFormat, so the five entries must follow that enum's order.
        static const char* const kKind[] = {"\\pngblip", "\\jpegblip", "\\dibitmap0",
                                            "\\wmetafile8", "\\emfblip"};
        std::string_view data = picture.Data;
        // A BMP file goes in as the device-independent bitmap after its
        // 14-byte file header.
        if (picture.Format == RichPictureFormat::Bmp)
            data.remove_prefix(std::min<size_t>(14, data.size()));
        m_out += "{\\pict";
        m_out += kKind[static_cast<int>(picture.Format)];
        // The goal size is written only when both sides are positive; otherwise the reader uses
        // the picture's own size.
        if (picture.WidthTwips > 0 && picture.HeightTwips > 0) {
            Number("picwgoal", picture.WidthTwips);
            Number("pichgoal", picture.HeightTwips);
        }
        m_out += '\n';
        // The data is written as hex in lines of 64 bytes, which is 128 digits. A newline follows
        // each full chunk only, so 130 bytes give two lines of 128 digits and a last line of 4.
        for (size_t i = 0; i < data.size(); i += 64) {
            m_out += ToHex(data.substr(i, 64));
            if (i + 64 <= data.size())
                m_out += '\n';
        }
        m_out += '}';
    }

    void Table(const RichTable& table) {
        for (const RichTableRow& row : table.Rows) {
            m_out += "\\trowd";
            // \cellx gives a cell's right edge, not its width, so the widths are added up. Widths
            // 1000 and 0 give \cellx1000\cellx2995, since the default width is 1995.
            int right = 0;
            for (const RichTableCell& cell : row.Cells) {
                // A cell's border words go before the \cellx that defines that cell.
                if (table.Bordered)
                    m_out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
                right += cell.Width > 0 ? cell.Width : kDefaultCellWidth;
                Number("cellx", right);
            }
            m_out += '\n';
            for (const RichTableCell& cell : row.Cells) {
                for (size_t i = 0; i < cell.Paragraphs.size(); ++i) {
                    Paragraph(cell.Paragraphs[i], true);
                    if (i + 1 < cell.Paragraphs.size())
                        m_out += "\\par\n";
                }
                // An empty cell still gets \pard\intbl, so its \cell is read as a cell of the
                // table.
                if (cell.Paragraphs.empty())
                    m_out += "\\pard\\intbl ";
                m_out += "\\cell\n";
            }
            m_out += "\\row\n";
        }
        // After the last row, \pard ends the table, so the blocks that follow are not read as
        // table paragraphs.
        m_out += "\\pard\n";
    }

    // About 3.5 cm, a whole number of pixels (15 twips each) so a width read
    // back from HTML is the same.
    static constexpr int kDefaultCellWidth = 133 * 15;
    std::string m_out;
};

} // namespace

RichText WriteRtf(const RichDocument& document) {
    RtfOutput output;
    output.Document(document);
    return RichText{output.Take()};
}

} // namespace tevrix
