#include "foundation/json/json_parser.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/json/json_code_page.h"
#include "foundation/json/json_work_stack.h"

namespace zorv {

namespace {

bool isBlank(wchar_t unit) { return unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n'; }
bool isQuote(wchar_t unit) { return unit == L'"' || unit == L'\''; }
bool isDigit(wchar_t unit) { return unit >= L'0' && unit <= L'9'; }
// The blanks that the C library's number readers pass over before a number.
bool isLeadingSpace(wchar_t unit) { return unit == L' ' || (unit >= L'\t' && unit <= L'\r'); }

int hexValue(wchar_t unit) {
    if (unit >= L'0' && unit <= L'9') return unit - L'0';
    if (unit >= L'a' && unit <= L'f') return unit - L'a' + 10;
    if (unit >= L'A' && unit <= L'F') return unit - L'A' + 10;
    return -1;
}

// Two units read as hexadecimal up to the first other unit (0 when none is one).
int hexPair(const wchar_t* units) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
        const int digit = hexValue(units[k]);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

// Parse-stack states of an open container.
enum State : std::int32_t {
    kExpectKey = 1,     // objects only
    kExpectValue = 2,   // arrays always; objects after the colon
    kAfterNested = 3,   // a nested container has just closed
};

struct OpenContainer {
    JsonValue* node;
    std::int32_t state;
};

constexpr std::int32_t kFirstStackEntries = 1024;

class Parser {
public:
    Parser(JsonValue* target, const wchar_t* text, std::int32_t length, std::int32_t options)
        : target_(target), text_(text), n_(length), options_(options), stack_(target->heap, kFirstStackEntries) {}
    ~Parser() { target_->heap->release(scratch_); }

    JsonParseResult run();

private:
    JsonParseStatus fail(JsonParseStatus status, std::int32_t stop) {
        stop_ = stop;
        return status;
    }
    bool decodeUnicode() const { return (options_ & kJsonDecodeUnicode) != 0; }

    JsonParseStatus openContainer(JsonType kind);
    JsonParseStatus parseToken();
    JsonParseStatus arrayToken();
    JsonParseStatus memberToken();
    JsonParseStatus topLevelToken();
    JsonParseStatus setFromToken(JsonValue* v, std::int32_t start, std::int32_t length, bool escaped);
    JsonParseStatus storeToken(JsonValue* container, std::int32_t start, std::int32_t length, bool escaped);
    bool unescaped(std::int32_t start, std::int32_t length, bool escaped, std::wstring_view& result);
    void closeTop();
    std::int32_t escapeLength() const;
    std::int32_t quotedRun(wchar_t quote) const;

    JsonValue* target_;
    const wchar_t* text_;
    std::int32_t n_;
    std::int32_t options_;
    JsonWorkStack<OpenContainer> stack_;
    std::int32_t i_ = 0;
    std::int32_t keyStart_ = -1;  // the pending key of the member being read
    std::int32_t keyLength_ = 0;
    bool keyEscaped_ = false;     // the pending key holds a backslash
    wchar_t* scratch_ = nullptr;  // where escaped tokens and keys are decoded
    std::size_t scratchUnits_ = 0;
    std::int32_t stop_ = 0;
};

JsonParseResult Parser::run() {
    if (!stack_.valid()) return {JsonParseStatus::OutOfMemory, 0};
    clearJsonValue(target_);
    JsonParseStatus status = JsonParseStatus::Ok;
    for (i_ = 0; i_ <= n_; ++i_) {
        const wchar_t unit = i_ < n_ ? text_[i_] : L'\0';
        if (unit == L'\0' || isBlank(unit)) continue;
        if (unit == L'{') status = openContainer(JsonType::Object);
        else if (unit == L'[') status = openContainer(JsonType::Array);
        else status = parseToken();
        if (status != JsonParseStatus::Ok) break;
    }
    if (status == JsonParseStatus::Ok && !stack_.empty()) status = fail(JsonParseStatus::Unclosed, n_ + 1);
    if (status != JsonParseStatus::Ok) {
        clearJsonValue(target_);
        return {status, stop_};
    }
    return {};
}

// How far a backslash takes the scan: over "\uXXXX" or over one escaped unit, but
// never past the end of the text.
std::int32_t Parser::escapeLength() const {
    const std::int32_t length = i_ + 1 < n_ && text_[i_ + 1] == L'u' ? 6 : 2;
    return std::min(length, n_ - i_);
}

// The number of units from i on that stand inside the open quote and mean nothing
// there: everything up to the closing quote, a backslash or the end of the text.
std::int32_t Parser::quotedRun(wchar_t quote) const {
    std::int32_t k = i_;
    while (k < n_ && text_[k] != quote && text_[k] != L'\\') ++k;
    return k - i_;
}

void Parser::closeTop() {
    stack_.pop();
    if (!stack_.empty()) stack_.top().state = kAfterNested;
}

JsonParseStatus Parser::openContainer(JsonType kind) {
    const std::int32_t state = kind == JsonType::Object ? kExpectKey : kExpectValue;
    if (stack_.empty()) {
        // At the top the container is the target itself, kept when it already is one.
        const bool made = target_->type == kind ||
                          (kind == JsonType::Object ? makeJsonObject(target_) : makeJsonArray(target_));
        if (!made || !stack_.push({target_, state})) return fail(JsonParseStatus::OutOfMemory, i_);
        return JsonParseStatus::Ok;
    }
    const OpenContainer top = stack_.top();
    if (top.state != kExpectValue) return fail(JsonParseStatus::BadStructure, i_);
    const bool intoArray = top.node->type == JsonType::Array;
    // A pending key may be empty (`{"":{}}`): the member scan hands none over that was missing.
    if (!intoArray && keyStart_ < 0) return fail(JsonParseStatus::BadStructure, i_);
    JsonValue* node = kind == JsonType::Object ? newJsonObject(target_) : newJsonArray(target_);
    if (node == nullptr) return fail(JsonParseStatus::OutOfMemory, i_);
    bool attached = false;
    if (intoArray) {
        attached = appendJsonElement(top.node, node);
    } else {
        std::wstring_view key;
        attached = unescaped(keyStart_, keyLength_, keyEscaped_, key) && putJsonMember(top.node, key, node);
        keyStart_ = -1;
        keyLength_ = 0;
    }
    if (!attached) {
        freeJsonValue(node);
        return fail(JsonParseStatus::OutOfMemory, i_);
    }
    // A node that is attached but cannot be pushed goes with the target when it is cleared.
    if (!stack_.push({node, state})) return fail(JsonParseStatus::OutOfMemory, i_);
    return JsonParseStatus::Ok;
}

JsonParseStatus Parser::parseToken() {
    if (stack_.empty()) {
        if ((options_ & kJsonSkipOutside) != 0) return JsonParseStatus::Ok;
        return topLevelToken();
    }
    return stack_.top().node->type == JsonType::Array ? arrayToken() : memberToken();
}

// Outside any container the whole text is one value. It is read once and ends the
// walk, so a long scalar is not read again at each of its characters and a brace
// inside a top-level string opens nothing.
JsonParseStatus Parser::topLevelToken() {
    const bool escaped = std::wstring_view(text_, static_cast<std::size_t>(n_)).find(L'\\') != std::wstring_view::npos;
    const JsonParseStatus status = setFromToken(target_, 0, n_, escaped);
    if (status == JsonParseStatus::OutOfMemory) stop_ = 0;
    if (status == JsonParseStatus::Ok) i_ = n_;
    return status;
}

JsonParseStatus Parser::arrayToken() {
    JsonValue* array = stack_.top().node;
    if (stack_.top().state == kAfterNested) {
        stack_.top().state = kExpectValue;
        if (text_[i_] == L',') return JsonParseStatus::Ok;
    }
    std::int32_t start = i_, count = 0;
    wchar_t quote = 0;
    bool escaped = false;
    while (i_ < n_) {
        if (quote != 0) {
            const std::int32_t run = quotedRun(quote);
            i_ += run;
            count += run;
            if (i_ >= n_) break;
        }
        const wchar_t unit = text_[i_];
        if (quote == 0 && isBlank(unit)) {
            ++i_;
            if (count == 0) start = i_;
            continue;
        }
        if (isQuote(unit)) {
            if (quote == 0) quote = unit;
            else if (quote == unit) quote = 0;
        } else if (unit == L'\\') {
            const std::int32_t skip = escapeLength();
            i_ += skip;
            count += skip;
            escaped = true;
            continue;
        } else if (quote == 0) {
            if (unit == L'{' || unit == L'[') {
                if (count != 0) return fail(JsonParseStatus::BadToken, start);
                return openContainer(unit == L'{' ? JsonType::Object : JsonType::Array);
            }
            if (unit == L']') {
                closeTop();
                if (count == 0) return JsonParseStatus::Ok;
                break;
            }
            if (unit == L',') {
                if (count == 0) return JsonParseStatus::Ok;
                break;
            }
        }
        ++i_;
        ++count;
    }
    if (quote != 0) return fail(JsonParseStatus::UnclosedQuote, start);
    if (count == 0) return JsonParseStatus::Ok;
    return storeToken(array, start, count, escaped);
}

JsonParseStatus Parser::memberToken() {
    JsonValue* object = stack_.top().node;
    if (stack_.top().state == kAfterNested) {
        stack_.top().state = kExpectKey;
        if (text_[i_] == L',') return JsonParseStatus::Ok;
    }
    if (stack_.top().state != kExpectKey) return fail(JsonParseStatus::BadStructure, i_);
    std::int32_t keyStart = i_, keyLength = 0, valueStart = 0, valueLength = 0;
    wchar_t quote = 0;
    bool readingKey = true, closedQuotedKey = false, closed = false, keyEscaped = false, valueEscaped = false;
    std::int32_t* length = &keyLength;  // the part being read: the key, then the value
    // A key is there once it has units or was quoted: `""` is the empty key, while a
    // member without any key (`{:0}`) is refused.
    const auto hasKey = [&] { return keyLength > 0 || closedQuotedKey; };
    while (i_ < n_) {
        if (quote != 0) {
            const std::int32_t run = quotedRun(quote);
            i_ += run;
            *length += run;
            if (i_ >= n_) break;
        }
        const wchar_t unit = text_[i_];
        if (quote == 0 && isBlank(unit)) {
            ++i_;
            if (readingKey && keyLength == 0) keyStart = i_;
            if (!readingKey && valueLength == 0) valueStart = i_;
            continue;
        }
        if (isQuote(unit) && (quote == 0 || quote == unit)) {
            ++i_;
            if (quote == 0) {
                if (readingKey && hasKey()) return fail(JsonParseStatus::BadStructure, i_);
                if (readingKey) keyStart = i_;
                else ++valueLength;  // a value's quotes belong to its token
                quote = unit;
            } else {
                quote = 0;
                if (readingKey) closedQuotedKey = true;
                else ++valueLength;
            }
            continue;
        }
        if (unit == L'\\') {
            const std::int32_t skip = escapeLength();
            i_ += skip;
            *length += skip;
            (readingKey ? keyEscaped : valueEscaped) = true;
            continue;
        }
        if (quote == 0) {
            if (unit == L':' && readingKey) {
                if (!hasKey()) return fail(JsonParseStatus::BadStructure, i_);
                ++i_;
                valueStart = i_;
                valueLength = 0;
                stack_.top().state = kExpectValue;
                readingKey = false;
                length = &valueLength;
                continue;
            }
            if (unit == L'{' || unit == L'[') {
                if (valueLength != 0) return fail(JsonParseStatus::BadToken, valueStart);
                keyStart_ = keyStart;
                keyLength_ = keyLength;
                keyEscaped_ = keyEscaped;
                return openContainer(unit == L'{' ? JsonType::Object : JsonType::Array);
            }
            if (unit == L'}') {
                closeTop();
                closed = true;
                if (!hasKey()) return JsonParseStatus::Ok;
                break;
            }
            if (unit == L',') break;
            if (readingKey && closedQuotedKey) return fail(JsonParseStatus::BadStructure, i_);
        }
        ++i_;
        ++*length;
    }
    if (hasKey() && valueLength == 0) return fail(JsonParseStatus::BadToken, valueStart);
    if (quote != 0) return fail(JsonParseStatus::UnclosedQuote, keyLength > 0 ? keyStart : valueStart);
    if (!closed) stack_.top().state = kExpectKey;
    keyStart_ = keyStart;
    keyLength_ = keyLength;
    keyEscaped_ = keyEscaped;
    const JsonParseStatus status = storeToken(object, valueStart, valueLength, valueEscaped);
    keyStart_ = -1;
    keyLength_ = 0;
    return status;
}

// The units of a token or key, decoded into the scratch text when they hold escapes
// (which the scan saw).
bool Parser::unescaped(std::int32_t start, std::int32_t length, bool escaped, std::wstring_view& result) {
    const std::wstring_view raw(text_ + start, static_cast<std::size_t>(length));
    if (!escaped) {
        result = raw;
        return true;
    }
    const std::size_t units = raw.size() + 1;
    if (scratchUnits_ < units) {
        auto* grown = static_cast<wchar_t*>(target_->heap->allocate(std::max(units, 2 * scratchUnits_) * sizeof(wchar_t)));
        if (grown == nullptr) return false;
        target_->heap->release(scratch_);
        scratch_ = grown;
        scratchUnits_ = std::max(units, 2 * scratchUnits_);
    }
    std::memcpy(scratch_, raw.data(), raw.size() * sizeof(wchar_t));
    scratch_[raw.size()] = L'\0';
    result = std::wstring_view(scratch_, unescapeJson(scratch_, raw.size(), decodeUnicode()));
    return true;
}

// Sets `v` to the value the token holds: a quoted string (unescaped, without its
// quotes), a literal or a number with the token as its text.
JsonParseStatus Parser::setFromToken(JsonValue* v, std::int32_t start, std::int32_t length, bool escaped) {
    const std::wstring_view token(text_ + start, static_cast<std::size_t>(length));
    if (!token.empty() && isQuote(token.front())) {
        if (token.size() < 2 || token.back() != token.front()) return fail(JsonParseStatus::BadToken, start);
        std::wstring_view units;
        if (!unescaped(start, length, escaped, units)) return fail(JsonParseStatus::OutOfMemory, start);
        units = units.size() >= 2 ? units.substr(1, units.size() - 2) : std::wstring_view{};
        return setJsonString(v, units) ? JsonParseStatus::Ok : fail(JsonParseStatus::OutOfMemory, start);
    }
    bool set = false;
    switch (classifyJsonToken(token)) {
    case 0: set = setJsonNull(v); break;
    case 1: set = setJsonDouble(v, jsonTextToDouble(token), token); break;
    case 2: set = setJsonInt64(v, jsonTextToInt64(token), token); break;
    case 3: set = setJsonBool(v, token.front() == L't'); break;
    default: return fail(JsonParseStatus::BadToken, start);
    }
    return set ? JsonParseStatus::Ok : fail(JsonParseStatus::OutOfMemory, start);
}

// Makes a node of the token and appends it to the array or puts it into the object
// under the pending key.
JsonParseStatus Parser::storeToken(JsonValue* container, std::int32_t start, std::int32_t length, bool escaped) {
    JsonValue* node = newJsonValue(target_);
    if (node == nullptr) return fail(JsonParseStatus::OutOfMemory, start);
    JsonParseStatus status = setFromToken(node, start, length, escaped);
    if (status == JsonParseStatus::Ok) {
        bool stored = false;
        if (container->type == JsonType::Array) {
            stored = appendJsonElement(container, node);
        } else {
            std::wstring_view key;
            stored = unescaped(keyStart_, keyLength_, keyEscaped_, key) && putJsonMember(container, key, node);
        }
        if (stored) return JsonParseStatus::Ok;
        status = fail(JsonParseStatus::OutOfMemory, start);
    }
    freeJsonValue(node);
    return status;
}

bool readsAsDoubleStart(wchar_t unit) { return isDigit(unit) || unit == L'.'; }

bool isNumberUnit(wchar_t unit) {
    return isDigit(unit) || unit == L'.' || unit == L'e' || unit == L'E' || unit == L'+' || unit == L'-';
}

}  // namespace

namespace {
// Parses units that hold no NUL.
JsonParseResult parseUnits(JsonValue* target, const wchar_t* units, std::size_t length, std::int32_t options) {
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 2))
        return {JsonParseStatus::OutOfMemory, 0};
    Parser parser(target, units, static_cast<std::int32_t>(length), options);
    return parser.run();
}
}  // namespace

JsonParseResult parseJson(JsonValue* target, std::wstring_view text, std::int32_t options) {
    if (target == nullptr || text.empty()) return {JsonParseStatus::NothingToParse, 0};
    return parseUnits(target, text.data(), std::min(text.find(L'\0'), text.size()), options);
}

JsonParseResult parseJsonText(JsonValue* target, std::string_view text, std::int32_t options) {
    if (target == nullptr) return {JsonParseStatus::NothingToParse, 0};
    // The text ends at its first NUL byte, where the conversion stops (a NUL is never
    // part of a double-byte character). The converted text is never "no units at
    // all": it still has its NUL.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 2))
        text = text.substr(0, std::min(text.find('\0'), text.size()));
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 2))
        return {JsonParseStatus::OutOfMemory, 0};
    // Converted into a block of the tree's heap (a code page 936 text never has more
    // units than bytes), which the heap reuses for the next big text.
    auto* units = static_cast<wchar_t*>(target->heap->allocate((text.size() + 1) * sizeof(wchar_t), false));
    if (units == nullptr) return {JsonParseStatus::OutOfMemory, 0};
    const JsonParseResult result = parseUnits(target, units, jsonUnitsFromText(text.data(), text.size(), units), options);
    target->heap->release(units);
    return result;
}

std::size_t unescapeJson(wchar_t* text, std::size_t length, bool decodeUnicode) {
    std::size_t r = 0, w = 0;
    while (r < length) {
        if (text[r] != L'\\' || r + 1 >= length) {
            text[w++] = text[r++];
            continue;
        }
        const wchar_t escaped = text[r + 1];
        switch (escaped) {
        case L'\\':
        case L'/':
        case L'"': text[w++] = escaped; break;
        case L'b': text[w++] = L'\b'; break;
        case L't': text[w++] = L'\t'; break;
        case L'r': text[w++] = L'\r'; break;
        case L'f': text[w++] = L'\f'; break;
        case L'n':
            if (w > 0 && text[w - 1] != L'\r') text[w++] = L'\r';
            text[w++] = L'\n';
            break;
        case L'u':
            if (decodeUnicode && r + 6 <= length) {
                const auto unit = static_cast<wchar_t>(hexPair(text + r + 2) << 8 | hexPair(text + r + 4));
                if (unit != L'\0') text[w++] = unit;
                r += 6;
                continue;
            }
            text[w++] = text[r++];  // left as it is, backslash included
            continue;
        default:
            text[w++] = text[r++];
            continue;
        }
        r += 2;
    }
    std::fill(text + w, text + length, L'\0');
    return w;
}

int classifyJsonToken(std::wstring_view token) {
    if (token == L"null") return 0;
    if (token == L"true" || token == L"false") return 3;
    bool isDouble = false;
    if (!isJsonNumberText(token, isDouble)) return -1;
    return isDouble ? 1 : 2;
}

bool isJsonNumberText(std::wstring_view token, bool& isDouble) {
    if (token.empty()) return false;
    int dots = 0, exponents = 0, laterSigns = 0;
    for (std::size_t k = 0; k < token.size(); ++k) {
        const wchar_t unit = token[k];
        if (unit <= L' ') continue;
        if (unit == L'.') ++dots;
        else if (k == 0) {
            if (!isDigit(unit) && unit != L'+' && unit != L'-') return false;
        } else if (unit == L'e' || unit == L'E') ++exponents;
        else if (unit == L'+' || unit == L'-') ++laterSigns;
        else if (!isDigit(unit)) return false;
    }
    if (dots > 1 || exponents > 1 || laterSigns > 1) return false;
    isDouble = dots > 0 || exponents > 0 || laterSigns > 0;
    return true;
}

double jsonTextToDouble(std::wstring_view token) {
    std::size_t k = 0;
    while (k < token.size() && isLeadingSpace(token[k])) ++k;
    bool negative = false;
    if (k < token.size() && (token[k] == L'+' || token[k] == L'-')) negative = token[k++] == L'-';
    if (k >= token.size() || !readsAsDoubleStart(token[k])) return 0.0;
    std::string digits;
    for (; k < token.size() && isNumberUnit(token[k]); ++k) digits.push_back(static_cast<char>(token[k]));
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: as the C library reads it (infinity or a tiny value).
        value = std::strtod(digits.c_str(), nullptr);
    } else if (error != std::errc()) {
        value = 0.0;
    }
    (void)end;
    return negative ? -value : value;
}

std::int64_t jsonTextToInt64(std::wstring_view token) {
    std::size_t k = 0;
    while (k < token.size() && isLeadingSpace(token[k])) ++k;
    bool negative = false;
    if (k < token.size() && (token[k] == L'+' || token[k] == L'-')) negative = token[k++] == L'-';
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;  // one past the largest positive value
    std::uint64_t magnitude = 0;
    for (; k < token.size() && isDigit(token[k]); ++k) {
        const auto digit = static_cast<std::uint64_t>(token[k] - L'0');
        if (magnitude > (kLimit - digit) / 10) {
            magnitude = kLimit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) return magnitude >= kLimit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return magnitude >= kLimit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

}  // namespace zorv
