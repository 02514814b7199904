// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/IdentityCheck.h"

#include "config/SettingsFile.h"
#include "text/Format.h"
#include "text/RegExp.h"
#include "text/Strings.h"

namespace tevrix {
namespace {

// Passed with an empty PatternError means the field matched or had no pattern. A failure that
// carries an error means the pattern did not compile, not that the text failed to match.
struct FieldCheck {
    bool Passed = true;
    std::string PatternError;
};

FieldCheck CheckField(const std::string& text, const std::string& pattern) {
    // An empty pattern lets any text pass, the empty text included.
    if (pattern.empty())
        return {};
    const RegExp expression(pattern);
    // A pattern that does not compile fails the field and carries the engine's message for
    // CheckIdentity to report.
    if (!expression.IsValid())
        return {false, expression.Error()};
    // Search accepts a match anywhere in the text; a pattern must anchor itself to demand the
    // whole field.
    return {expression.Search(text), {}};
}

} // namespace

std::string NormalizeIdentityField(std::string_view text) {
    std::string out;
    // Only blanks are collapsed, so "  9   B " becomes "9 B"; a tab inside the text stays as it
    // is.
    for (const char c : Trim(text)) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

IdentityCheckResult CheckIdentity(std::string_view name, std::string_view group,
                                  const IdentityPatterns& patterns, const TextLocale& locale) {
    IdentityCheckResult result;
    result.Name = NormalizeIdentityField(name);
    result.Group = NormalizeIdentityField(group);
    // Both fields are always checked, so a bad group pattern is known even when the name already
    // fails.
    const FieldCheck nameCheck = CheckField(result.Name, patterns.NameExpression);
    const FieldCheck groupCheck = CheckField(result.Group, patterns.GroupExpression);
    if (nameCheck.Passed && groupCheck.Passed)
        return result;

    const bool nameFailed = !nameCheck.Passed;
    // The name wins when both fields fail, so the balloon and any pattern error concern the name
    // only.
    result.Failed = nameFailed ? IdentityField::Name : IdentityField::Group;
    // A pattern that does not compile is the settings' fault, not the
    // pupil's: the message says which setting of which file to correct.
    const std::string& error = nameFailed ? nameCheck.PatternError : groupCheck.PatternError;
    if (!error.empty())
        result.PatternError = locale.TrFormat(
            "Шаблон %s в файле настроек %s не является правильным регулярным выражением: %s",
            {nameFailed ? "UserNameExpression" : "UserGroupExpression", kConfigFileName, error});
    // The balloon's header and text are filled in even when PatternError is set.
    result.BalloonHeader = locale.Tr("Ошибка ввода!");
    // The line break is LF, CR, as the station has always written it.
    result.BalloonText =
        locale.TrFormat("Не соответствует шаблону!\n\rОбразец: \"%s\".",
                        {nameFailed ? patterns.NameExample : patterns.GroupExample});
    return result;
}

} // namespace tevrix
