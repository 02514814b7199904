// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RecordedAnswer.h"

#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

namespace tevrix {
namespace {

// The parts of "a;b;c;" (the last ";" ends a part, it does not start one).
std::vector<std::string> Parts(const std::string& text) {
    // "1;3;" gives {"1","3"}, and "1;;2" gives {"1","","2"}, keeping the empty part. An empty text
    // gives no parts.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(';', start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The whole text must be a decimal int. For example, "12a", " 12" and an out-of-range value are
// rejected, while "-3" is accepted.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A 1-based variant number of the text, as a 0-based index below `count`.
std::optional<int> VariantIndex(std::string_view text, int count) {
    // With count 4, "2" gives 1, while "0", "5" and "x" give nullopt.
    const std::optional<int> number = Number(text);
    if (!number || *number < 1 || *number > count)
        return std::nullopt;
    return *number - 1;
}

// A negative count gives an empty order.
std::vector<int32_t> Identity(int count) {
    std::vector<int32_t> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// "v-e;" per variant: the entry chosen for variant v, by `entryOf`.
template <typename EntryOf>
ChosenEntriesAnswer ReadEntries(const std::string& text, int count, EntryOf entryOf) {
    // Every variant starts at kNoEntry. A part without a dash, or with a variant number outside
    // 1..count, is skipped, and a later part for the same variant overwrites an earlier one. For
    // example, "2-3;" with count 4 sets Chosen[1] to 2.
    ChosenEntriesAnswer answer;
    answer.Chosen.assign(size_t(count), ChosenEntriesAnswer::kNoEntry);
    for (const std::string& part : Parts(text)) {
        const size_t dash = part.find('-');
        if (dash == std::string::npos)
            continue;
        const std::optional<int> variant =
            VariantIndex(std::string_view(part).substr(0, dash), count);
        if (variant)
            answer.Chosen[size_t(*variant)] = entryOf(std::string_view(part).substr(dash + 1));
    }
    return answer;
}

// The 1-based entry number becomes 0-based. Zero, a negative number or non-digits give kNoEntry.
int PositionEntry(std::string_view text) {
    const std::optional<int> number = Number(text);
    return number && *number >= 1 ? *number - 1 : ChosenEntriesAnswer::kNoEntry;
}

// Unlike PositionEntry, an unrecognised text gives 0 here, not kNoEntry.
int TrueFalseEntry(std::string_view text) {
    if (text == "Да")
        return 1;
    if (text == "Нет")
        return 2;
    return 0;
}

// Number fields in display order, each "label text" or "text". A field
// whose label is one number's own (and no other number has it) showed that
// number; the others take the numbers left, in order.
RecordedAnswer ReadNumbers(const TTask& task, const std::string& text) {
    // The count is capped at the slot count, so `used` and the label lookups stay within the
    // task's slots.
    const int count = std::min<int>(task.NumberCount, TTask::kNumberSlotCount);
    // A number's label identifies its field only if it is non-empty and unique among the first
    // `count` labels. With labels "x", "", "x", no field is labelled.
    const auto labelled = [&](int f) {
        for (int other = 0; other < count; ++other)
            if (other != f && task.NumberLabel(other) == task.NumberLabel(f))
                return false;
        return !task.NumberLabel(f).empty();
    };
    RecordedAnswer recorded;
    NumberFieldsAnswer fields;
    std::vector<int32_t> order;
    std::vector<bool> used(size_t(count), false);
    // Parts beyond `count` fields are ignored.
    for (std::string part : Parts(text)) {
        if (int(fields.Fields.size()) == count)
            break;
        int32_t shown = -1;
        // The first unused labelled number whose label and a space start the part claims it. The
        // prefix is then stripped, so the field keeps only the typed value.
        for (int f = 0; f < count && shown < 0; ++f) {
            const std::string prefix = task.NumberLabel(f) + " ";
            if (labelled(f) && !used[size_t(f)] && part.rfind(prefix, 0) == 0) {
                shown = f;
                part.erase(0, prefix.size());
            }
        }
        if (shown >= 0)
            used[size_t(shown)] = true;
        order.push_back(shown);
        // Any comma in any field switches the separator to ','.
        if (part.find(',') != std::string::npos)
            recorded.DecimalSeparator = ',';
        fields.Fields.push_back(part);
    }
    // Fields without a label take the lowest unused numbers in display order. With labels "", "x",
    // "" and text "5;x 2;", the first pass gives {-1,1}, this pass gives {0,1}, and the next loop
    // appends 2.
    for (int32_t& shown : order) {
        for (int f = 0; f < count && shown < 0; ++f) {
            if (!used[size_t(f)]) {
                shown = f;
                used[size_t(f)] = true;
            }
        }
    }
    // Numbers no field showed are appended, so the order names every number once.
    for (int f = 0; f < count; ++f)
        if (!used[size_t(f)])
            order.push_back(f);
    recorded.VariantOrder = order;
    recorded.Answer = fields;
    return recorded;
}

// The point must start exactly with "x=" and contain "; y=". For example, "x=12; y=7" gives
// (12,7), and anything else gives nullopt.
std::optional<PointAnswer::Point> ReadPoint(const std::string& text) {
    const size_t x = text.find("x=");
    const size_t separator = text.find("; y=");
    if (x != 0 || separator == std::string::npos)
        return std::nullopt;
    const std::optional<int> px = Number(std::string_view(text).substr(2, separator - 2));
    const std::optional<int> py = Number(std::string_view(text).substr(separator + 4));
    if (!px || !py)
        return std::nullopt;
    return PointAnswer::Point{*px, *py};
}

} // namespace

// The display order defaults to the task's own order. Only number input returns an order of its
// own.
RecordedAnswer RecordedAnswer::Read(const TTask& task, const std::string& text) {
    const int variants = task.VariantCount();
    RecordedAnswer recorded;
    recorded.VariantOrder = Identity(variants);
    switch (task.Kind) {
    case TaskKind::tkSingleChoice:
        // A text that is not a valid variant number leaves the choice empty.
        recorded.Answer = SingleChoiceAnswer{VariantIndex(text, variants)};
        break;
    case TaskKind::tkMultipleChoice: {
        MultipleChoiceAnswer ticked;
        ticked.Ticked.assign(size_t(variants), false);
        // ChosenVariants has already dropped out-of-range and repeated numbers, so each index fits
        // `Ticked`.
        for (const int v : ChosenVariants(task, text))
            ticked.Ticked[size_t(v)] = true;
        recorded.Answer = ticked;
        break;
    }
    case TaskKind::tkOrdering:
    case TaskKind::tkMatching: recorded.Answer = ReadEntries(text, variants, PositionEntry); break;
    case TaskKind::tkTrueFalse:
        recorded.Answer = ReadEntries(text, variants, TrueFalseEntry);
        break;
    case TaskKind::tkNumberInput: return ReadNumbers(task, text);
    case TaskKind::tkTextInput: recorded.Answer = TypedTextAnswer{text}; break;
    case TaskKind::tkPointOnImage: recorded.Answer = PointAnswer{ReadPoint(text)}; break;
    case TaskKind::tkComposeWord: recorded.Answer = ComposedWordAnswer{text}; break;
    // Any other kind keeps the default answer.
    default: break;
    }
    return recorded;
}

// Only indices below VariantCount, each at most once. Every kind other than single and multiple
// choice gives an empty list.
std::vector<int> ChosenVariants(const TTask& task, const std::string& text) {
    std::vector<int> chosen;
    if (task.Kind == TaskKind::tkSingleChoice) {
        if (const std::optional<int> v = VariantIndex(text, task.VariantCount()))
            chosen.push_back(*v);
    } else if (task.Kind == TaskKind::tkMultipleChoice) {
        for (const std::string& part : Parts(text)) {
            const std::optional<int> v = VariantIndex(part, task.VariantCount());
            // Repeats are dropped, keeping the order in which each variant first appears.
            if (v && std::find(chosen.begin(), chosen.end(), *v) == chosen.end())
                chosen.push_back(*v);
        }
    }
    return chosen;
}

} // namespace tevrix
