#include "tests/support/engine/page_text.h"

#include <windows.h>

#include <array>
#include <climits>
#include <cwctype>

namespace zorv::engine_standin {
namespace {

bool isBlank(wchar_t unit) { return unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n' || unit == 0xA0; }

wchar_t lowered(wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit - L'A' + L'a') : unit; }

// Whether the text at `at` starts with `word`, ignoring the case of ASCII letters.
bool startsWithFolded(std::wstring_view text, std::size_t at, std::wstring_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowered(text[at + i]) != word[i]) return false;
    }
    return true;
}

// Collapses blanks to single spaces and line breaks (kept as '\n') to one, without
// blanks around them or at either end; the text's own line feeds are blanks.
class CollapsedText {
public:
    // A break between lines (a block element), not a blank of the text.
    void lineBreak() {
        pendingBreak_ = !text_.empty();
        pendingSpace_ = false;
    }
    void add(wchar_t unit) {
        if (isBlank(unit)) {
            pendingSpace_ = !text_.empty() && !pendingBreak_;
        } else {
            if (pendingBreak_) text_.push_back(L'\n');
            else if (pendingSpace_) text_.push_back(L' ');
            pendingBreak_ = pendingSpace_ = false;
            text_.push_back(unit);
        }
    }
    void add(std::wstring_view units) {
        for (const wchar_t unit : units) add(unit);
    }
    std::wstring take() { return std::move(text_); }

private:
    std::wstring text_;
    bool pendingSpace_ = false;
    bool pendingBreak_ = false;
};

// A character reference at `at` (which holds '&'): its text, and how many units it
// took; a '&' that starts no known reference stands for itself.
std::wstring decodeReference(std::wstring_view html, std::size_t at, std::size_t& used) {
    used = 1;
    const std::size_t end = html.find(L';', at);
    if (end == std::wstring_view::npos || end - at > 10) return L"&";
    const std::wstring_view name = html.substr(at + 1, end - at - 1);
    static constexpr std::array<std::pair<std::wstring_view, wchar_t>, 6> kNamed{{
        {L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", L' '}}};
    for (const auto& [known, unit] : kNamed) {
        if (name == known) {
            used = end - at + 1;
            return std::wstring(1, unit);
        }
    }
    if (name.size() < 2 || name[0] != L'#') return L"&";
    const bool hex = name[1] == L'x' || name[1] == L'X';
    unsigned long code = 0;
    std::size_t digits = 0;
    for (std::size_t i = hex ? 2 : 1; i < name.size(); ++i, ++digits) {
        const wchar_t unit = name[i];
        unsigned digit;
        if (unit >= L'0' && unit <= L'9') digit = unit - L'0';
        else if (hex && lowered(unit) >= L'a' && lowered(unit) <= L'f') digit = lowered(unit) - L'a' + 10;
        else return L"&";
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF) return L"&";
    }
    if (digits == 0 || code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return L"&";
    used = end - at + 1;
    if (code < 0x10000) return std::wstring(1, static_cast<wchar_t>(code));
    code -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (code >> 10)), static_cast<wchar_t>(0xDC00 + (code & 0x3FF))};
}

// The end of the tag that starts at `at` (the unit after its '>'), quotes in its
// attributes respected; the text's end when it is not closed.
std::size_t tagEnd(std::wstring_view html, std::size_t at) {
    wchar_t quote = 0;
    for (std::size_t i = at + 1; i < html.size(); ++i) {
        const wchar_t unit = html[i];
        if (quote != 0) {
            if (unit == quote) quote = 0;
        } else if (unit == L'"' || unit == L'\'') {
            quote = unit;
        } else if (unit == L'>') {
            return i + 1;
        }
    }
    return html.size();
}

// Where the element's closing tag "</name" starts, at or after `from`; npos without one.
std::size_t closingTag(std::wstring_view html, std::size_t from, std::wstring_view name) {
    for (std::size_t i = html.find(L"</", from); i != std::wstring_view::npos; i = html.find(L"</", i + 2)) {
        if (startsWithFolded(html, i + 2, name)) return i;
    }
    return std::wstring_view::npos;
}

bool startsLine(std::wstring_view name) {
    static constexpr std::array<std::wstring_view, 14> kBlocks{
        L"p", L"div", L"br", L"li", L"ul", L"ol", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L"tr", L"table"};
    for (const std::wstring_view block : kBlocks) {
        if (name == block) return true;
    }
    return false;
}

// Decodes the references of a run of text into `out`.
void addText(std::wstring_view text, CollapsedText& out) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == L'&') {
            std::size_t used = 1;
            out.add(decodeReference(text, i, used));
            i += used;
        } else {
            out.add(text[i++]);
        }
    }
}

}  // namespace

std::wstring decodeDocument(ByteView bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const char* data = reinterpret_cast<const char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, data, size, nullptr, 0);
    if (units > 0) {
        std::wstring text(static_cast<std::size_t>(units), L'\0');
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, data, size, text.data(), units);
        return text;
    }
    return utf8ToWide(bytes, kGbkCodePage);
}

PageText readPageText(std::wstring_view html) {
    CollapsedText title;
    CollapsedText body;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = html.find(L'<', i);
        addText(html.substr(i, open == std::wstring_view::npos ? std::wstring_view::npos : open - i), body);
        if (open == std::wstring_view::npos) break;
        if (startsWithFolded(html, open, L"<!--")) {
            const std::size_t close = html.find(L"-->", open + 4);
            i = close == std::wstring_view::npos ? html.size() : close + 3;
            continue;
        }
        const bool closing = open + 1 < html.size() && html[open + 1] == L'/';
        std::size_t nameEnd = open + (closing ? 2 : 1);
        std::wstring name;
        while (nameEnd < html.size() && std::iswalnum(html[nameEnd])) name.push_back(lowered(html[nameEnd++]));
        if (name.empty() && !closing && (nameEnd >= html.size() || html[nameEnd] != L'!')) {
            body.add(L'<');  // a '<' that starts no tag is text
            i = open + 1;
            continue;
        }
        i = tagEnd(html, open);
        if (!closing && (name == L"script" || name == L"style" || name == L"title")) {
            const std::size_t close = closingTag(html, i, name);
            const std::size_t contentEnd = close == std::wstring_view::npos ? html.size() : close;
            if (name == L"title") addText(html.substr(i, contentEnd - i), title);
            i = close == std::wstring_view::npos ? html.size() : tagEnd(html, close);
            continue;
        }
        if (startsLine(name)) body.lineBreak();
    }
    return {title.take(), body.take()};
}

}  // namespace zorv::engine_standin
