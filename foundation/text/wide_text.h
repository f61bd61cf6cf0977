// A growable UTF-16 text. `WideText` is a handle onto a counted `WideTextRecord` on the
// process heap: copies share one text and see each other's changes, `clone` makes a
// text of its own. A `WideText` without a record holds no text and answers neutrally;
// the operations that add text make a record on demand.
//
// Argument kinds: an 8-bit text is converted from code page 936 unless a code page is
// given; a UTF-16 text (`...WideBytes`) is read up to its first zero unit; another
// `WideText` (`...Buffer`) means its content, none when it has no record. Positions and
// counts are in UTF-16 units; whatever a caller passes, nothing is read or written
// outside a text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/conversions.h"
#include "foundation/text/counted_record.h"

namespace zorv {

// The record behind a WideText. Its buffer is zero-filled when allocated and every unit
// from the length to the buffer's end stays 0, so the content is always followed by a
// zero unit (capacity >= 2 * length + 2 bytes).
struct WideTextRecord : CountedRecord {
    enum Slot : std::size_t { kFreeBuffer = kCleanup };

    wchar_t* buffer = nullptr;  // null when there is none
    std::size_t capacity = 0;   // in bytes
    std::size_t length = 0;     // in units

    // A record with count 1 and a zero-filled buffer of `capacity` bytes (0 means 12,
    // never less than one zero unit); null when the heap cannot supply it.
    static WideTextRecord* create(std::size_t capacity = 0);
    // A record created with the units' count as its capacity, then holding the units;
    // null when the heap cannot supply it.
    static WideTextRecord* createWith(std::wstring_view units);
    // The clean-up entry: frees the buffer and sets buffer, capacity and length to 0.
    static void freeBuffer(WideTextRecord* record);
    static std::intptr_t freeBufferSlot(void* record, const SlotValues& values);

    // The units before the first zero unit.
    static std::wstring_view untilZero(std::wstring_view units);

    // The length units of content.
    std::wstring_view content() const;
    // The content up to its first zero unit: what searches, trims and splits see.
    std::wstring_view text() const;

    // Makes room for n more units and `tailBytes` after them (the zero unit by default);
    // false, changing nothing, when the buffer cannot grow.
    bool ensureRoom(std::size_t n, std::size_t tailBytes = 2);
    // Grows the buffer to 2 * capacity + 2n + 2 bytes (2n + 2 without a buffer), or to
    // `atLeast` when that is more; false, changing nothing, when that cannot be had.
    bool grow(std::size_t n, std::uint64_t atLeast = 0);
    // Adds the units at the end; false when there is no room.
    bool append(std::wstring_view units);
    // Adds the units and CR LF at the end; false when there is no room.
    bool appendLine(std::wstring_view units);
    // Inserts the units before `position` (at the end when it is outside 0..length).
    bool insert(std::wstring_view units, int position);

    // Index of the first occurrence at or after `start`; -1 when none or start is outside 0..length.
    int find(std::wstring_view pattern, int start, bool ignoreCase) const;
    // Index of the last occurrence that starts before `end`; -1 when none or end is outside 0..length.
    int findLast(std::wstring_view pattern, int end, bool ignoreCase) const;
    // Replaces `count` units from `start` (to the end when negative or too many).
    bool replaceRange(int start, int count, std::wstring_view replacement);
    // Replaces occurrences from `start`, at most `count` of them (all for 0), left to right.
    bool replaceAll(std::wstring_view pattern, std::wstring_view replacement, int start, int count,
                    bool ignoreCase);
    // A new record holding `count` units from `start` (fewer at the end); null when out of range.
    WideTextRecord* mid(int start, int count) const;
    // Removes leading and trailing units that occur in `set`; false when the set is empty.
    bool trim(std::wstring_view set);
    // The pieces between occurrences of the separator, as views into the buffer (valid
    // until the text changes); false when the separator is empty.
    bool split(std::wstring_view separator, bool skipEmpty, std::vector<std::wstring_view>& pieces) const;

private:
    // Units that lie in this very buffer are copied into `keep` first, since growing frees them.
    std::wstring_view outsideBuffer(std::wstring_view units, std::wstring& keep) const;
    // Keeps the new length and zeroes the units that a shorter text leaves.
    void setLength(std::size_t newLength);
    // Puts the units into a new zero-filled buffer of `newCapacity` bytes in place of
    // the current one; false, changing nothing, when that is too small or cannot be had.
    bool moveToNewBuffer(std::uint64_t newCapacity, std::wstring_view units);
};

class WideText {
public:
    static constexpr int kDefaultCapacity = 11;  // bytes of a record made on demand

    WideText() = default;
    // Takes over the caller's reference to the record (may be null).
    explicit WideText(WideTextRecord* adopted) noexcept : record_(adopted) {}
    // Shares the other's record (a reference is added).
    WideText(const WideText& other) noexcept;
    WideText(WideText&& other) noexcept;
    WideText& operator=(WideText other) noexcept;
    // Releases the record reference; the last one frees the record and its buffer.
    ~WideText();

    // --- The object and its record

    // A new object that shares this one's record.
    WideText copy() const { return *this; }
    // The record; null when there is none.
    WideTextRecord* record() const { return record_; }
    // Shares the given record instead of the current one; a null record changes nothing.
    void attachRecord(WideTextRecord* record);
    // A fresh empty record of `capacity` bytes (0 means 12) replaces the current one;
    // false, keeping the current one, for a negative capacity or when none can be made.
    bool create(int capacity = kDefaultCapacity);
    // Releases the record; the next operation that adds text makes a new one.
    void release();

    // --- Building (each makes a record on demand; false when there is no room)

    // Appends string resource `id` of `module` (the program's module when null), cut to
    // maxUnits - 1 units as LoadStringW does; false for a missing string or maxUnits <= 0.
    bool appendResourceString(unsigned id, int maxUnits, HINSTANCE module = nullptr);
    // Appends the first `count` units of the text (all when negative), up to its first zero unit.
    bool appendW(std::wstring_view text, int count = -1);
    // Appends the first `byteCount` bytes (all when negative) converted from the code
    // page, up to the first zero unit; false when the conversion yields nothing.
    bool appendMultiByte(std::string_view bytes, int byteCount = -1, unsigned codePage = kGbkCodePage);
    // Appends the 8-bit text.
    bool appendText(std::string_view text);
    // Appends the UTF-16 text.
    bool appendWideBytes(std::wstring_view text);
    // Appends the other's content; false when the other has no record.
    bool appendBuffer(const WideText& other);
    // The three appends above followed by CR LF.
    bool appendTextLine(std::string_view text);
    bool appendWideBytesLine(std::wstring_view text);
    bool appendBufferLine(const WideText& other);
    // Appends the decimal digits of the value (with a minus sign when negative).
    bool appendNumber(std::int32_t value);
    // Appends one unit.
    bool appendChar(wchar_t unit);
    // Insert before the unit at `position`; a position outside 0..length appends.
    bool insertText(std::string_view text, int position = 0);
    bool insertWideBytes(std::wstring_view text, int position = 0);
    bool insertBuffer(const WideText& other, int position = 0);

    // --- Reading

    // The content up to its first zero unit as 8-bit text; "" without a record.
    std::string toText() const;
    // The content as UTF-16; empty without a record.
    std::wstring toWideBytes() const;
    // The buffer (the content followed by zero units); null when there is none.
    const wchar_t* data() const;
    // The length in units; 0 without a record.
    int length() const;
    // The unit at the index; 0 when the index is outside 0..length-1.
    wchar_t charAt(int index) const;
    // Replaces the unit at the index; false when the index is outside 0..length-1.
    bool setCharAt(int index, wchar_t unit);
    // Empties the text and zeroes its buffer; the record and its capacity stay.
    void clear();

    // --- Comparing, ignoring case: negative, 0 or positive (lstrcmpiW); 0 without a
    // record, -1 when the record has no buffer.
    int compareText(std::string_view text) const;
    int compareWideBytes(std::wstring_view text) const;
    int compareBuffer(const WideText& other) const;

    // --- New texts (each with a record of its own; without a record when this has none)

    // The same capacity, content and length.
    WideText clone() const;
    // Upper or lower case, up to the first zero unit.
    WideText toUpper() const;
    WideText toLower() const;
    // Full-width or half-width forms (LCMapStringEx, "zh-CN"); empty when the mapped text
    // would be longer than this one.
    WideText toFullWidth() const;
    WideText toHalfWidth() const;

    // --- Searching: -1 when there is no occurrence, no text, an empty pattern, or a
    // start or end outside 0..length.

    // Index of the first occurrence at or after `start`.
    int findWideBytes(std::wstring_view pattern, int start = 0, bool ignoreCase = false) const;
    int findText(std::string_view pattern, int start = 0, bool ignoreCase = false) const;
    int findBuffer(const WideText& pattern, int start = 0, bool ignoreCase = false) const;
    // Index of the last occurrence that starts before `end` (the length when not given).
    int findLastWideBytes(std::wstring_view pattern, std::optional<int> end = std::nullopt,
                          bool ignoreCase = false) const;
    int findLastText(std::string_view pattern, std::optional<int> end = std::nullopt, bool ignoreCase = false) const;
    int findLastBuffer(const WideText& pattern, std::optional<int> end = std::nullopt,
                       bool ignoreCase = false) const;

    // --- Replacing: false when there is no text, a start outside 0..length, or nothing found.

    // Replaces `count` units from `start` (to the end when negative or too many); an
    // empty replacement deletes them.
    bool replaceRangeWideBytes(int start, int count, std::wstring_view replacement = {});
    bool replaceRangeText(int start, int count, std::string_view replacement = {});
    bool replaceRangeBuffer(int start, int count, const WideText& replacement);
    // Replaces occurrences of the pattern at or after `start`, left to right and never
    // overlapping, at most `count` of them (all for 0); false for a negative count.
    bool replaceAllWideBytes(std::wstring_view pattern, std::wstring_view replacement, int start = 0,
                             int count = 0, bool ignoreCase = true);
    bool replaceAllText(std::string_view pattern, std::string_view replacement, int start = 0, int count = 0,
                        bool ignoreCase = true);
    bool replaceAllBuffer(const WideText& pattern, const WideText& replacement, int start = 0, int count = 0,
                          bool ignoreCase = true);

    // --- Cutting: a new text; without a record when start is outside 0..length or count is negative.

    // `count` units from `start` (fewer at the end).
    WideText mid(int start, int count) const;
    // The first n units.
    WideText left(int n) const;
    // The last n units (the whole text when it is shorter).
    WideText right(int n) const;

    // --- Trimming leading and trailing units found in a set; false when there is no
    // text or the set is empty.
    bool trimWideBytes(std::wstring_view set);
    bool trimText(std::string_view set);
    bool trimBuffer(const WideText& set);
    // Trims spaces (tabs and line ends stay).
    bool trimSpaces();

    // The integer at the start of the text (StrToIntExW, "0x" hexadecimal when asked);
    // 0 when none is there or there is no text.
    int toInt(bool hexadecimal = false) const;

    // --- Splitting at every occurrence of the separator (exact case). Without an
    // occurrence the whole text is the one piece; empty pieces are dropped when asked.
    // A separator at the end gives an empty last piece only when they are kept.

    // The list then holds exactly the pieces (earlier entries dropped); their number.
    // 0 and an empty list when there is no text or the separator is empty.
    int split(const WideText& separator, std::vector<WideText>& pieces, bool skipEmpty = true) const;
    // The pieces are appended to the list; the number of entries it then holds. 0 and
    // the list unchanged when there is no text or the separator is empty.
    int splitToWideBytes(std::wstring_view separator, std::vector<std::wstring>& pieces,
                         bool skipEmpty = true) const;
    int splitToTexts(std::string_view separator, std::vector<std::string>& pieces, bool skipEmpty = true) const;

private:
    // The record, made on demand; null when none can be made.
    WideTextRecord* ensureRecord();
    // The content; empty without a record.
    std::wstring_view units() const;
    bool appendUnits(std::wstring_view units);
    bool appendLineUnits(std::wstring_view units);
    bool insertUnits(std::wstring_view units, int position);
    int compareUnits(std::wstring_view other) const;
    WideText mapWidth(DWORD mapFlag) const;
    // The record's pieces; false (none) when it cannot split.
    bool splitUnits(std::wstring_view separator, bool skipEmpty, std::vector<std::wstring_view>& pieces) const;

    WideTextRecord* record_ = nullptr;
};

}  // namespace zorv
