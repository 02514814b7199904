// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/store/Database.h"

#include "teacher/store/PostgresDatabase.h"
#include "teacher/store/SqliteDatabase.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace tevrix::teacher {
namespace {

// rfind starting at position 0 can only match at the start of the text.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string SqlitePath(const std::string& url) {
    constexpr const char* scheme = "sqlite://";
    return StartsWith(url, scheme) ? url.substr(std::char_traits<char>::length(scheme)) : url;
}

} // namespace

int64_t SqlRow::Int(size_t column) const {
    const std::string& text = Text(column);
    int64_t value = 0;
    // The whole text must be a number. NULL reads as "" and "12x" stops early, and both of these
    // throw.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw DatabaseError("not a whole number in the database: \"" + text + "\"");
    return value;
}

double SqlRow::Double(size_t column) const {
    const std::string& text = Text(column);
    char* end = nullptr;
    // strtod on an empty text consumes nothing yet stops at the text's end, hence the separate
    // check for empty.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size())
        throw DatabaseError("not a number in the database: \"" + text + "\"");
    return value;
}

const std::string& SqlRow::Text(size_t column) const {
    // For NULL this returns a reference to a static empty text, so the caller always gets a valid
    // reference.
    static const std::string none;
    const std::optional<std::string>& value = m_columns.at(column);
    return value ? *value : none;
}

std::unique_ptr<Database> OpenDatabase(const std::string& url) {
    if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://"))
        return std::make_unique<PostgresDatabase>(url);
    const std::string path = SqlitePath(url);
    if (path.empty())
        throw DatabaseError("no file named in \"" + url + "\"");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // create_directories returns false without an error when the folder already exists, so only a
    // set error throws.
    if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error)
        throw DatabaseError(folder.string() + ": " + error.message());
    return std::make_unique<SqliteDatabase>(path);
}

std::string DatabaseUrlForLog(const std::string& url) {
    static const std::regex password(R"(^([a-z]+://[^/@:]*:)[^/@]*@)");
    std::string shown = std::regex_replace(url, password, "$1***@");
    static const std::regex parameter(R"(([?&]password=)[^&]*)");
    return std::regex_replace(shown, parameter, "$1***");
}

} // namespace tevrix::teacher
