// Searching, replacing, cutting, trimming and splitting a WideText. They make no record
// on demand: without a text they give -1, false, 0 or a text without a record.
#include "foundation/text/wide_text.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>

namespace zorv {
namespace {

// True when the position argument lies in 0..limit.
bool within(int position, std::size_t limit) {
    // The sign is tested before the cast, so a negative position never wraps to a huge size; the
    // limit itself passes, so with a limit of 5 the end position 5 is accepted and 6 is not.
    return position >= 0 && static_cast<std::size_t>(position) <= limit;
}

int indexOrNone(std::size_t at) { return at == std::wstring_view::npos ? -1 : static_cast<int>(at); }

}  // namespace

// ---------------------------------------------------------------- the record

int WideTextRecord::find(std::wstring_view pattern, int start, bool ignoreCase) const {
    // Both pattern and searched text stop at their first zero unit, and `start` is checked against
    // that shorter size. A start past an embedded zero unit but still within the length therefore
    // gives -1.
    pattern = untilZero(pattern);
    const std::wstring_view searched = text();
    if (buffer == nullptr || pattern.empty() || !within(start, searched.size())) return -1;
    if (!ignoreCase) return indexOrNone(searched.find(pattern, static_cast<std::size_t>(start)));
    // StrStrIW needs a zero-terminated pattern, and the view may run on past its end, so it is
    // copied first. `buffer + start` needs no copy because a zero unit always follows the content.
    const std::wstring terminated(pattern);
    const wchar_t* hit = ::StrStrIW(buffer + start, terminated.c_str());
    return hit != nullptr ? static_cast<int>(hit - buffer) : -1;
}

// `end` is checked against the full length and then clipped to the text before any zero unit. A
// hit only has to start before `end`: in "abcab" with pattern "ab" and end 4, rfind from 3 gives
// 3, and that match runs to 5.
int WideTextRecord::findLast(std::wstring_view pattern, int end, bool ignoreCase) const {
    pattern = untilZero(pattern);
    if (buffer == nullptr || pattern.empty() || !within(end, length)) return -1;
    const std::size_t before = std::min(static_cast<std::size_t>(end), text().size());
    // With no position before `end` there is nothing to search, and this also keeps `before - 1`
    // from wrapping.
    if (before == 0) return -1;
    if (!ignoreCase) return indexOrNone(text().rfind(pattern, before - 1));
    // shlwapi has no exact reverse search (the exact one above is our own); the ignore-case
    // one walks forwards with the forward search, so both directions agree on what matches.
    int last = -1;
    // Each forward search restarts one unit after the last hit, so overlapping hits count. In
    // "aaa" with pattern "aa" and end 3, hits fall at 0 and then 1, and the result is 1.
    for (int at = find(pattern, 0, true); at >= 0 && static_cast<std::size_t>(at) < before;
         at = find(pattern, at + 1, true)) {
        last = at;
    }
    return last;
}

// `count` is clamped to what follows `start`: with a length of 10, start 7 and count 5, rest and
// removed are both 3.
bool WideTextRecord::replaceRange(int start, int count, std::wstring_view replacement) {
    if (buffer == nullptr || !within(start, length)) return false;
    const std::size_t from = static_cast<std::size_t>(start);
    const std::size_t rest = length - from;
    const std::size_t removed = count < 0 || static_cast<std::size_t>(count) > rest ? rest : count;
    std::wstring keep;
    // The copy is needed because ensureRoom may move the buffer, which would leave a replacement
    // taken from this text dangling.
    replacement = outsideBuffer(untilZero(replacement), keep);
    // Tested for the replacement's units even when the text gets shorter.
    if (!ensureRoom(replacement.size())) return false;
    const std::size_t tail = rest - removed;
    // The tail moves first, with memmove since the ranges overlap; copying the replacement first
    // would overwrite tail units whenever it is longer than the removed part.
    std::memmove(buffer + from + replacement.size(), buffer + from + removed, tail * sizeof(wchar_t));
    std::copy(replacement.begin(), replacement.end(), buffer + from);
    // setLength zeroes the units a shorter text leaves, keeping the zero unit after the content.
    setLength(from + replacement.size() + tail);
    return true;
}

// Matches never overlap because the next search starts after the whole pattern: "aaaa" with
// pattern "aa" and replacement "b" gives "bb". The result is built apart from the buffer, so a
// replacement that contains the pattern is not matched again.
bool WideTextRecord::replaceAll(std::wstring_view pattern, std::wstring_view replacement, int start, int count,
                                bool ignoreCase) {
    pattern = untilZero(pattern);
    replacement = untilZero(replacement);
    if (buffer == nullptr || count < 0 || !within(start, length) || pattern.empty()) return false;
    int at = find(pattern, start, ignoreCase);
    // Without any match the text is left untouched and the call reports false.
    if (at < 0) return false;
    const std::wstring_view source = text();
    std::wstring result;
    std::size_t from = 0;
    std::size_t replaced = 0;
    while (at >= 0) {
        result.append(source.substr(from, static_cast<std::size_t>(at) - from)).append(replacement);
        from = static_cast<std::size_t>(at) + pattern.size();
        ++replaced;
        if (count > 0 && replaced == static_cast<std::size_t>(count)) break;
        at = find(pattern, static_cast<int>(from), ignoreCase);
    }
    result.append(source.substr(from));
    // Sized for the old text plus what longer replacements add.
    const std::uint64_t added = replacement.size() > pattern.size() ? replacement.size() - pattern.size() : 0;
    // The sum is taken in 64 bits so it cannot overflow. Example: a length of 4, with "aa"
    // replaced by "bbb" twice, gives 8 + 2 + 2·1·2 = 14 bytes, exactly enough for 6 units and the
    // zero unit.
    return moveToNewBuffer(2 * std::uint64_t{length} + 2 + 2 * added * replaced, result);
}

WideTextRecord* WideTextRecord::mid(int start, int count) const {
    if (buffer == nullptr || !within(start, length) || count < 0) return nullptr;
    // substr clamps `count` to the remaining units, and a start equal to the length gives an empty
    // record. A null from createWith becomes a WideText without a record.
    return createWith(content().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

// Example: " ab " with the set " " gives first 1 and last 2, so count is 2 and the text becomes
// "ab".
bool WideTextRecord::trim(std::wstring_view set) {
    const std::wstring units(untilZero(set));  // a copy: the set may be this very text
    if (buffer == nullptr || units.empty()) return false;
    const std::wstring_view kept = text();
    const std::size_t first = kept.find_first_not_of(units);
    // When every unit is in the set, the text becomes empty but keeps its record and buffer.
    if (first == std::wstring_view::npos) {
        setLength(0);
        return true;
    }
    const std::size_t count = kept.find_last_not_of(units) - first + 1;
    // The ranges overlap, so memmove; both indices are taken before any unit moves.
    std::memmove(buffer, buffer + first, count * sizeof(wchar_t));
    setLength(count);
    return true;
}

// With the separator ",": "a,,b," gives "a" and "b" when skipping, and "a", "", "b", "" when not.
bool WideTextRecord::split(std::wstring_view separator, bool skipEmpty, std::vector<std::wstring_view>& pieces) const {
    separator = untilZero(separator);
    if (buffer == nullptr || separator.empty()) return false;
    const std::wstring_view whole = text();
    std::size_t from = 0;
    for (std::size_t at = whole.find(separator); at != std::wstring_view::npos; at = whole.find(separator, from)) {
        if (at > from || !skipEmpty) pieces.push_back(whole.substr(from, at - from));
        from = at + separator.size();
    }
    // Also the whole text when the separator does not occur, even an empty one.
    if (from < whole.size() || !skipEmpty || from == 0) pieces.push_back(whole.substr(from));
    return true;
}

// ---------------------------------------------------------------- the object

int WideText::findWideBytes(std::wstring_view pattern, int start, bool ignoreCase) const {
    return record_ != nullptr ? record_->find(pattern, start, ignoreCase) : -1;
}

int WideText::findText(std::string_view pattern, int start, bool ignoreCase) const {
    // The 8-bit pattern is converted to UTF-16 first, so the comparison happens on UTF-16 units.
    return findWideBytes(textToWide(pattern), start, ignoreCase);
}

int WideText::findBuffer(const WideText& pattern, int start, bool ignoreCase) const {
    // A pattern text without a record gives an empty pattern and so -1.
    return findWideBytes(pattern.units(), start, ignoreCase);
}

int WideText::findLastWideBytes(std::wstring_view pattern, std::optional<int> end, bool ignoreCase) const {
    // A missing `end` means the length, which is 0 when there is no record.
    return record_ != nullptr ? record_->findLast(pattern, end.value_or(length()), ignoreCase) : -1;
}

int WideText::findLastText(std::string_view pattern, std::optional<int> end, bool ignoreCase) const {
    return findLastWideBytes(textToWide(pattern), end, ignoreCase);
}

int WideText::findLastBuffer(const WideText& pattern, std::optional<int> end, bool ignoreCase) const {
    return findLastWideBytes(pattern.units(), end, ignoreCase);
}

bool WideText::replaceRangeWideBytes(int start, int count, std::wstring_view replacement) {
    return record_ != nullptr && record_->replaceRange(start, count, replacement);
}

bool WideText::replaceRangeText(int start, int count, std::string_view replacement) {
    return replaceRangeWideBytes(start, count, textToWide(replacement));
}

bool WideText::replaceRangeBuffer(int start, int count, const WideText& replacement) {
    return replaceRangeWideBytes(start, count, replacement.units());
}

bool WideText::replaceAllWideBytes(std::wstring_view pattern, std::wstring_view replacement, int start, int count,
                                   bool ignoreCase) {
    return record_ != nullptr && record_->replaceAll(pattern, replacement, start, count, ignoreCase);
}

bool WideText::replaceAllText(std::string_view pattern, std::string_view replacement, int start, int count,
                              bool ignoreCase) {
    return replaceAllWideBytes(textToWide(pattern), textToWide(replacement), start, count, ignoreCase);
}

bool WideText::replaceAllBuffer(const WideText& pattern, const WideText& replacement, int start, int count,
                                bool ignoreCase) {
    return replaceAllWideBytes(pattern.units(), replacement.units(), start, count, ignoreCase);
}

WideText WideText::mid(int start, int count) const {
    return WideText(record_ != nullptr ? record_->mid(start, count) : nullptr);
}

WideText WideText::left(int n) const { return mid(0, n); }

WideText WideText::right(int n) const {
    if (n < 0) return {};
    // With a length of 5, n = 3 gives mid(2, 3) and n = 8 gives mid(0, 8), which is the whole
    // text.
    return mid(std::max(length() - n, 0), n);
}

bool WideText::trimWideBytes(std::wstring_view set) { return record_ != nullptr && record_->trim(set); }

bool WideText::trimText(std::string_view set) { return trimWideBytes(textToWide(set)); }

bool WideText::trimBuffer(const WideText& set) { return trimWideBytes(set.units()); }

// Only the space unit is in the set.
bool WideText::trimSpaces() { return trimWideBytes(L" "); }

int WideText::toInt(bool hexadecimal) const {
    // StrToIntExW reads from the buffer's start up to the first zero unit; when it fails the
    // result is 0, whatever it left in `value`.
    if (record_ == nullptr || record_->buffer == nullptr) return 0;
    int value = 0;
    return ::StrToIntExW(record_->buffer, hexadecimal ? STIF_SUPPORT_HEX : STIF_DEFAULT, &value) ? value : 0;
}

bool WideText::splitUnits(std::wstring_view separator, bool skipEmpty, std::vector<std::wstring_view>& pieces) const {
    return record_ != nullptr && record_->split(separator, skipEmpty, pieces);
}

int WideText::split(const WideText& separator, std::vector<WideText>& pieces, bool skipEmpty) const {
    std::vector<WideText> made;
    std::vector<std::wstring_view> views;
    // A separator without a record gives 0 and an empty list. A piece whose record cannot be made
    // is still an entry, one without a record.
    if (separator.record_ != nullptr && splitUnits(separator.units(), skipEmpty, views)) {
        made.reserve(views.size());
        for (const std::wstring_view piece : views) made.emplace_back(WideTextRecord::createWith(piece));
    }
    const int count = static_cast<int>(made.size());
    pieces = std::move(made);  // last: the old entries may hold this very object
    return count;
}

int WideText::splitToWideBytes(std::wstring_view separator, std::vector<std::wstring>& pieces, bool skipEmpty) const {
    std::vector<std::wstring_view> views;
    if (!splitUnits(separator, skipEmpty, views)) return 0;
    for (const std::wstring_view piece : views) pieces.emplace_back(piece);
    // The count includes entries the list held before the call.
    return static_cast<int>(pieces.size());
}

int WideText::splitToTexts(std::string_view separator, std::vector<std::string>& pieces, bool skipEmpty) const {
    std::vector<std::wstring_view> views;
    if (!splitUnits(textToWide(separator), skipEmpty, views)) return 0;
    // Each piece is converted back to 8-bit text on its own.
    for (const std::wstring_view piece : views) pieces.push_back(wideToText(piece));
    return static_cast<int>(pieces.size());
}

}  // namespace zorv
