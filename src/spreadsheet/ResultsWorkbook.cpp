// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/ResultsWorkbook.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "results/ResultColumns.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <utility>
#include <xlsxwriter.h>

namespace tevrix {
namespace {

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\.
std::string SheetName(const std::string& wanted) {
    std::string name;
    size_t characters = 0;
    // Characters are counted as UTF-8 code points. A byte of the form 10xxxxxx continues the
    // previous character and is not counted, so "Тест" is 8 bytes but 4 characters. The limit of
    // 31 is on characters, not bytes.
    for (size_t i = 0; i < wanted.size() && characters < 31; ++i) {
        const char c = wanted[i];
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos)
            continue;
        name += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    // The loop stops as soon as the 31st character's first byte has been counted. For a multi-byte
    // character, that lead byte (11xxxxxx) is left alone at the end and is removed here.
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0xC0)
        name.pop_back(); // a character cut short by the limit
    // A name left empty, for example one made only of forbidden characters, falls back to
    // "Sheet1".
    return name.empty() ? "Sheet1" : name;
}

// The temporary file libxlsxwriter writes to; removed with this object.
class TemporaryFile {
public:
    TemporaryFile() {
        m_path = TempRoot() + "tevrix-workbook-XXXXXX";
        // mkstemp replaces the trailing XXXXXX in m_path itself, which is why the string's own
        // buffer is passed.
        const int fd = mkstemp(m_path.data());
        if (fd < 0)
            throw IoError{"cannot create a temporary file in " + TempRoot()};
        // Only the name is kept; libxlsxwriter opens the path itself.
        close(fd);
    }
    // This runs on every exit from ResultsWorkbook, including when it throws, so the temporary
    // file does not stay behind.
    ~TemporaryFile() { std::remove(m_path.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A workbook being written; one that is not closed by Close() (a failure on
// the way) is closed, and so freed, when this object goes.
class Workbook {
public:
    Workbook(const std::string& path, lxw_workbook_options& options)
        : m_workbook(workbook_new_opt(path.c_str(), &options)) {
        if (!m_workbook)
            throw IoError{"cannot create the workbook " + path};
    }
    ~Workbook() {
        if (m_workbook)
            workbook_close(m_workbook);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    lxw_workbook* Get() const { return m_workbook; }
    // std::exchange clears the member before closing. The destructor then never closes the
    // workbook a second time, even when this close fails.
    bool Close() { return workbook_close(std::exchange(m_workbook, nullptr)) == LXW_NO_ERROR; }

private:
    lxw_workbook* m_workbook;
};

// Integer and real cells are written unformatted, date cells with the date format, and every other
// kind as text.
void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const ResultCell& cell,
               lxw_format* dateFormat) {
    switch (cell.Kind) {
    case ResultCell::Type::Integer:
    case ResultCell::Type::Real:
        worksheet_write_number(sheet, row, column, cell.Number, nullptr);
        break;
    case ResultCell::Type::Date:
        // An OLE date is Excel's own serial date.
        worksheet_write_number(sheet, row, column, cell.Number, dateFormat);
        break;
    default: worksheet_write_string(sheet, row, column, cell.Text.c_str(), nullptr); break;
    }
}

} // namespace

std::string ResultsWorkbook(const std::vector<TResultTest>& runs, const std::string& sheetName) {
    // The file lives outside the inner block. The workbook is closed when the block ends, and only
    // then are the bytes read back.
    const TemporaryFile file;
    {
        lxw_workbook_options options{};
        // In this mode rows must be written in ascending order: the header row 0 first, then rows
        // 1 to n, as the loops below do.
        options.constant_memory = LXW_TRUE; // rows go to disk as they are written
        // options.tmpdir points into this string, so it must live as long as the workbook.
        std::string tmpdir = TempRoot();
        options.tmpdir = tmpdir.data();
        Workbook workbook(file.Path(), options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook.Get(), SheetName(sheetName).c_str());
        lxw_format* bold = workbook_add_format(workbook.Get());
        format_set_bold(bold);
        lxw_format* dateFormat = workbook_add_format(workbook.Get());
        format_set_num_format(dateFormat, "dd.mm.yyyy hh:mm:ss");
        const std::vector<std::string>& names = ResultColumnNames();
        for (size_t c = 0; c < names.size(); ++c) {
            worksheet_write_string(sheet, 0, lxw_col_t(c), names[c].c_str(), bold);
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // With no runs, the filter still spans rows 0 to 1.
        worksheet_autofilter(sheet, 0, 0, lxw_row_t(std::max<size_t>(runs.size(), 1)),
                             lxw_col_t(names.size() - 1));
        for (size_t r = 0; r < runs.size(); ++r) {
            const std::vector<ResultCell> cells = ResultCells(runs[r]);
            for (size_t c = 0; c < cells.size(); ++c)
                WriteCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), cells[c], dateFormat);
        }
        if (!workbook.Close())
            throw IoError{"cannot write the workbook " + file.Path()};
    }
    // The raw bytes are returned in a std::string used only as a byte container.
    const std::vector<uint8_t> bytes = ReadFileBytes(file.Path());
    return {bytes.begin(), bytes.end()};
}

} // namespace tevrix
