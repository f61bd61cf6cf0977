/*
 * Keeps UTF-16 text in a counted heap record whose buffer is sized in bytes and keeps room for a
 * zero unit after the content. WideTextRecord grows the buffer through ensureRoom, grow and
 * moveToNewBuffer and writes into it. WideText holds one counted reference, shares the record on
 * copy, and creates it on the first write. 8-bit texts go through textToWide, and added texts are
 * cut at their first zero unit. The record's clean-up entry frees the buffer, so the last release
 * frees buffer, table and record.
 */
#include "foundation/text/wide_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zorv {
namespace {

// Buffers stay below 2 GB, so every length and position fits an int.
constexpr std::uint64_t kMaxCapacity = 0x7FFFFFFE;
constexpr std::size_t kCreateCapacity = 12;
// A string resource holds at most 65535 units.
constexpr int kMaxResourceUnits = 65535;

// The kind's one routine lands at entry 3, so release frees the buffer before the record.
constexpr SlotRoutine kWideTextRoutines[] = {&WideTextRecord::freeBufferSlot};

}  // namespace

// ---------------------------------------------------------------- the record

WideTextRecord* WideTextRecord::create(std::size_t capacity) {
    // A capacity of 0 asks for the default of 12 bytes (six units); the cap is checked after the
    // one-unit minimum is applied.
    if (capacity == 0) capacity = kCreateCapacity;
    // Never smaller than the zero unit that ends the content, which readers rely on.
    capacity = std::max<std::size_t>(capacity, sizeof(wchar_t));
    if (capacity > kMaxCapacity) return nullptr;
    auto* record = makeCountedRecord<WideTextRecord>(nullptr, kWideTextRoutines);
    if (record == nullptr) return nullptr;
    record->buffer = static_cast<wchar_t*>(heapAllocZeroed(capacity, record->heap));
    if (record->buffer == nullptr) {
        // The count is 1, so this release runs freeBuffer (a null buffer is ignored) and frees the
        // table and the record.
        CountedRecord::release(record);
        return nullptr;
    }
    record->capacity = capacity;
    return record;
}

WideTextRecord* WideTextRecord::createWith(std::wstring_view units) {
    // An empty view gets a record of the default capacity and has nothing to append.
    WideTextRecord* record = create(units.size());
    if (record != nullptr && !record->append(units)) {
        CountedRecord::release(record);
        return nullptr;
    }
    return record;
}

void WideTextRecord::freeBuffer(WideTextRecord* record) {
    if (record == nullptr) return;
    heapFree(record->buffer, record->heap);
    record->buffer = nullptr;
    record->capacity = 0;
    record->length = 0;
}

std::intptr_t WideTextRecord::freeBufferSlot(void* record, const SlotValues&) {
    freeBuffer(static_cast<WideTextRecord*>(static_cast<SlotRecord*>(record)));
    return 0;
}

std::wstring_view WideTextRecord::untilZero(std::wstring_view units) {
    // find gives npos when there is no zero; min turns that into the whole view.
    return units.substr(0, std::min(units.find(L'\0'), units.size()));
}

std::wstring_view WideTextRecord::content() const {
    return buffer != nullptr ? std::wstring_view(buffer, length) : std::wstring_view();
}

std::wstring_view WideTextRecord::text() const { return untilZero(content()); }

bool WideTextRecord::ensureRoom(std::size_t n, std::size_t tailBytes) {
    // Bytes for the present and new units plus tailBytes, summed in 64 bits so the sum cannot
    // wrap.
    const std::uint64_t required = 2 * (std::uint64_t{length} + n) + tailBytes;
    return capacity >= required || grow(n, required);
}

bool WideTextRecord::grow(std::size_t n, std::uint64_t atLeast) {
    // Example: capacity 12, length 5, grow(2, 16): doubled is 24 + 4 + 2 = 30, needed is max(16,
    // 14 + 2) = 16, and clamp gives a 30-byte buffer. Doubling spares repeated appends a new
    // buffer each time; clamp never goes below needed nor above the cap.
    const std::uint64_t doubled = (buffer != nullptr ? 2 * std::uint64_t{capacity} : 0) + 2 * std::uint64_t{n} + 2;
    const std::uint64_t needed = std::max<std::uint64_t>(atLeast, 2 * (std::uint64_t{length} + n) + 2);
    if (needed > kMaxCapacity) return false;
    return moveToNewBuffer(std::clamp(doubled, needed, kMaxCapacity), content());
}

bool WideTextRecord::moveToNewBuffer(std::uint64_t newCapacity, std::wstring_view units) {
    // The new buffer must hold the units and a zero unit after them.
    if (newCapacity > kMaxCapacity || newCapacity < 2 * std::uint64_t{units.size()} + 2) return false;
    auto* fresh = static_cast<wchar_t*>(heapAllocZeroed(static_cast<std::size_t>(newCapacity), heap));
    if (fresh == nullptr) return false;
    // The units are copied before the old buffer is freed, since they may be that buffer's
    // content. The fresh block is zero-filled, so everything after them is zero.
    std::copy(units.begin(), units.end(), fresh);
    heapFree(buffer, heap);
    buffer = fresh;
    capacity = static_cast<std::size_t>(newCapacity);
    length = units.size();
    return true;
}

std::wstring_view WideTextRecord::outsideBuffer(std::wstring_view units, std::wstring& keep) const {
    const auto first = reinterpret_cast<std::uintptr_t>(units.data());
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    // A view into this buffer would dangle once grow frees it, so it is copied into `keep`, which
    // the caller holds for the rest of the write.
    if (buffer == nullptr || units.empty() || first < start || first >= start + capacity) return units;
    keep.assign(units);
    return keep;
}

void WideTextRecord::setLength(std::size_t newLength) {
    // Units dropped off the end are zeroed, so the buffer past the content stays zero.
    if (newLength < length) std::fill(buffer + newLength, buffer + length, L'\0');
    length = newLength;
}

bool WideTextRecord::append(std::wstring_view units) {
    std::wstring keep;
    units = outsideBuffer(units, keep);
    if (!ensureRoom(units.size())) return false;
    std::copy(units.begin(), units.end(), buffer + length);
    length += units.size();
    return true;
}

bool WideTextRecord::appendLine(std::wstring_view units) {
    std::wstring keep;
    units = outsideBuffer(units, keep);
    // Room for the units, CR LF and the zero unit after them.
    if (!ensureRoom(units.size(), 8)) return false;
    wchar_t* end = std::copy(units.begin(), units.end(), buffer + length);
    end[0] = L'\r';
    end[1] = L'\n';
    length += units.size() + 2;
    return true;
}

bool WideTextRecord::insert(std::wstring_view units, int position) {
    std::wstring keep;
    units = outsideBuffer(units, keep);
    if (!ensureRoom(units.size())) return false;
    // A negative position or one past the end appends: with length 5, position 9 becomes 5.
    const std::size_t at = position < 0 || static_cast<std::size_t>(position) > length ? length : position;
    // Room was made first, so shifting the tail right by units.size() stays inside the buffer;
    // memmove because source and target overlap.
    std::memmove(buffer + at + units.size(), buffer + at, (length - at) * sizeof(wchar_t));
    std::copy(units.begin(), units.end(), buffer + at);
    length += units.size();
    return true;
}

// ---------------------------------------------------------------- the object

WideText::WideText(const WideText& other) noexcept : record_(other.record_) { CountedRecord::addRef(record_); }

// The moved-from object holds no record, so its destructor releases nothing.
WideText::WideText(WideText&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}

// Copy-and-swap: the parameter holds the new reference, copied or moved in, and the old record is
// released when the parameter is destroyed.
WideText& WideText::operator=(WideText other) noexcept {
    std::swap(record_, other.record_);
    return *this;
}

WideText::~WideText() { release(); }

void WideText::attachRecord(WideTextRecord* record) {
    if (record == nullptr) return;
    CountedRecord::addRef(record);  // first, so attaching the record already held keeps it alive
    *this = WideText(record);
}

// The new record replaces the held one, which the assignment releases.
bool WideText::create(int capacity) {
    if (capacity < 0) return false;
    WideTextRecord* record = WideTextRecord::create(static_cast<std::size_t>(capacity));
    if (record == nullptr) return false;
    *this = WideText(record);
    return true;
}

// record_ is cleared before the release, so this object never points at a freed record.
void WideText::release() { CountedRecord::release(std::exchange(record_, nullptr)); }

WideTextRecord* WideText::ensureRecord() {
    if (record_ == nullptr) create();
    return record_;
}

std::wstring_view WideText::units() const { return record_ != nullptr ? record_->content() : std::wstring_view(); }

bool WideText::appendUnits(std::wstring_view units) {
    WideTextRecord* record = ensureRecord();
    return record != nullptr && record->append(units);
}

bool WideText::appendLineUnits(std::wstring_view units) {
    WideTextRecord* record = ensureRecord();
    return record != nullptr && record->appendLine(units);
}

bool WideText::insertUnits(std::wstring_view units, int position) {
    WideTextRecord* record = ensureRecord();
    return record != nullptr && record->insert(units, position);
}

bool WideText::appendResourceString(unsigned id, int maxUnits, HINSTANCE module) {
    // With a maximum of 0, LoadStringW writes a pointer to the resource into the buffer
    // instead of text; that call is never made.
    if (maxUnits <= 0) return false;
    // The cap of 65536 units is the longest resource plus its terminator.
    const int room = std::min(maxUnits, kMaxResourceUnits + 1);
    WideTextRecord* record = ensureRecord();
    if (record == nullptr) return false;
    std::wstring loaded(static_cast<std::size_t>(room) + 1, L'\0');
    const int units = ::LoadStringW(module != nullptr ? module : ::GetModuleHandleW(nullptr), id, loaded.data(), room);
    // 0 (no such string) adds nothing and fails.
    if (units <= 0) return false;
    return record->append(std::wstring_view(loaded.data(), static_cast<std::size_t>(std::min(units, room))));
}

bool WideText::appendW(std::wstring_view text, int count) {
    // A negative count takes the whole view; either way the text stops at its first zero unit.
    if (count >= 0) text = text.substr(0, static_cast<std::size_t>(count));
    return appendUnits(WideTextRecord::untilZero(text));
}

bool WideText::appendMultiByte(std::string_view bytes, int byteCount, unsigned codePage) {
    if (byteCount >= 0) bytes = bytes.substr(0, static_cast<std::size_t>(byteCount));
    // The record is made before conversion, so a text that fails to convert or is empty still
    // leaves an empty record behind and gives false.
    WideTextRecord* record = ensureRecord();
    const std::wstring wide = textToWide(bytes, codePage);
    return record != nullptr && !wide.empty() && record->append(WideTextRecord::untilZero(wide));
}

bool WideText::appendText(std::string_view text) { return appendUnits(WideTextRecord::untilZero(textToWide(text))); }

bool WideText::appendWideBytes(std::wstring_view text) { return appendUnits(WideTextRecord::untilZero(text)); }

bool WideText::appendBuffer(const WideText& other) {
    // A source without a record fails. Appending a text to itself works, because append copies a
    // view of its own buffer first.
    if (other.record_ == nullptr) return false;
    return appendUnits(other.units());
}

bool WideText::appendTextLine(std::string_view text) {
    return appendLineUnits(WideTextRecord::untilZero(textToWide(text)));
}

bool WideText::appendWideBytesLine(std::wstring_view text) { return appendLineUnits(WideTextRecord::untilZero(text)); }

bool WideText::appendBufferLine(const WideText& other) {
    if (other.record_ == nullptr) return false;
    return appendLineUnits(other.units());
}

bool WideText::appendNumber(std::int32_t value) { return appendUnits(std::to_wstring(value)); }

bool WideText::appendChar(wchar_t unit) {
    WideTextRecord* record = ensureRecord();
    // Room is tested as for two units, which keeps a spare unit after the new one.
    if (record == nullptr || !record->ensureRoom(2)) return false;
    record->buffer[record->length++] = unit;
    return true;
}

bool WideText::insertText(std::string_view text, int position) {
    return insertUnits(WideTextRecord::untilZero(textToWide(text)), position);
}

bool WideText::insertWideBytes(std::wstring_view text, int position) {
    return insertUnits(WideTextRecord::untilZero(text), position);
}

bool WideText::insertBuffer(const WideText& other, int position) {
    if (other.record_ == nullptr) return false;
    return insertUnits(other.units(), position);
}

std::string WideText::toText() const { return wideToText(units()); }

std::wstring WideText::toWideBytes() const { return std::wstring(units()); }

const wchar_t* WideText::data() const { return record_ != nullptr ? record_->buffer : nullptr; }

int WideText::length() const { return static_cast<int>(units().size()); }

wchar_t WideText::charAt(int index) const {
    const std::wstring_view content = units();
    // An index outside the content gives a zero unit instead of a read past it.
    return index >= 0 && static_cast<std::size_t>(index) < content.size() ? content[index] : L'\0';
}

bool WideText::setCharAt(int index, wchar_t unit) {
    // A passing check means a record with content, so record_ is not null below.
    if (index < 0 || static_cast<std::size_t>(index) >= units().size()) return false;
    record_->buffer[index] = unit;
    return true;
}

void WideText::clear() {
    if (record_ == nullptr || record_->buffer == nullptr) return;
    // The whole capacity is zeroed and the buffer is kept for later writes.
    std::memset(record_->buffer, 0, record_->capacity);
    record_->length = 0;
}

int WideText::compareUnits(std::wstring_view other) const {
    // No record compares as equal; a record without a buffer compares as less.
    if (record_ == nullptr) return 0;
    if (record_->buffer == nullptr) return -1;
    const std::wstring terminated(WideTextRecord::untilZero(other));
    // lstrcmpiW reads both sides up to a zero unit: the buffer's content ends at its first zero,
    // and `terminated` supplies one for the other side.
    return ::lstrcmpiW(record_->buffer, terminated.c_str());
}

int WideText::compareText(std::string_view text) const { return compareUnits(textToWide(text)); }

int WideText::compareWideBytes(std::wstring_view text) const { return compareUnits(text); }

int WideText::compareBuffer(const WideText& other) const { return compareUnits(other.units()); }

WideText WideText::clone() const {
    if (record_ == nullptr || record_->buffer == nullptr) return {};
    // The copy gets the same capacity and the whole buffer, zero tail included; a source without a
    // record or buffer gives an empty WideText.
    WideText result(WideTextRecord::create(record_->capacity));
    if (result.record_ == nullptr) return {};
    std::memcpy(result.record_->buffer, record_->buffer, record_->capacity);
    result.record_->length = record_->length;
    return result;
}

WideText WideText::toUpper() const {
    WideText result = clone();
    // The conversion runs in place on the copy and stops at the first zero unit.
    if (result.record_ != nullptr) ::CharUpperW(result.record_->buffer);
    return result;
}

WideText WideText::toLower() const {
    WideText result = clone();
    if (result.record_ != nullptr) ::CharLowerW(result.record_->buffer);
    return result;
}

WideText WideText::mapWidth(DWORD mapFlag) const {
    if (record_ == nullptr || record_->buffer == nullptr) return {};
    WideText result(WideTextRecord::create(record_->capacity));
    // An empty source gives a new empty record without calling LCMapStringEx with no units.
    if (result.record_ == nullptr || record_->length == 0) return result;
    // Room for as many units as the source: a longer mapping fails and leaves the text empty.
    const int units = static_cast<int>(record_->length);
    const int written = ::LCMapStringEx(L"zh-CN", mapFlag, record_->buffer, units, result.record_->buffer, units,
                                        nullptr, nullptr, 0);
    // written is 0 on failure, which leaves the length at 0.
    result.record_->length = static_cast<std::size_t>(std::max(written, 0));
    return result;
}

WideText WideText::toFullWidth() const { return mapWidth(LCMAP_FULLWIDTH); }

WideText WideText::toHalfWidth() const { return mapWidth(LCMAP_HALFWIDTH); }

}  // namespace zorv
