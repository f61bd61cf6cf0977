/*
 * Builds the two synthetic JSON documents as wide text, each from its own fixed-seed Mersenne
 * Twister, so every call with the same target yields the same text. A Generator turns raw draws
 * into indices, picks characters from the two alphabets and formats numbers. launcherData and
 * languagePack append whole sections while a running UTF-8 size is below the target, so the result
 * passes the target by up to one section plus the closing brackets. utf8Size keeps that running
 * size without converting the text.
 */
#include "bench_documents.h"

#include <cstdint>
#include <random>

namespace zorv::bench {

namespace {

// Common characters of program and category names, all in code page 936.
constexpr std::wstring_view kHan =
    L"\u5FAE\u4FE1\u529E\u516C\u8F6F\u4EF6\u6E38\u620F\u97F3\u4E50\u89C6\u9891\u6D4F\u89C8\u5668\u5DE5\u5177"
    L"\u7F51\u7EDC\u7CFB\u7EDF\u8BBE\u7F6E\u6587\u6863\u56FE\u7247\u7F16\u8F91\u5F00\u53D1\u5B66\u4E60\u5E38"
    L"\u7528\u4E0B\u8F7D\u804A\u5929\u76F8\u518C\u8BB0\u4E8B\u672C\u8BA1\u7B97\u5668\u8868\u683C\u6F14\u793A";
constexpr std::wstring_view kAscii = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    // The raw 32-bit draw taken modulo n, so n must not be zero.
    std::size_t below(std::size_t n) { return random_() % n; }
    std::wstring han(std::size_t count) { return pick(kHan, count); }
    std::wstring ascii(std::size_t count) { return pick(kAscii, count); }
    // Yields 0 to limit-1 as decimal text with no padding, e.g. number(6) gives one of "0" to "5".
    std::wstring number(std::uint32_t limit) { return std::to_wstring(random_() % limit); }

private:
    // Each character is drawn on its own from the alphabet; a count of 0 gives an empty string and
    // makes no draws.
    std::wstring pick(std::wstring_view from, std::size_t count) {
        std::wstring text;
        for (std::size_t k = 0; k < count; ++k) text += from[below(from.size())];
        return text;
    }
    // The only source of draws, so the sequence of calls on a Generator fixes the document: adding
    // or moving a draw changes every later value.
    std::mt19937 random_;
};

// The UTF-8 size of a text whose non-ASCII characters are all in the Basic Multilingual Plane.
std::size_t utf8Size(const std::wstring& text) {
    std::size_t size = 0;
    // ASCII counts 1 byte, units below 0x800 count 2, the rest 3; e.g. two ASCII letters and two
    // Han characters give 2 + 6 = 8.
    for (wchar_t unit : text) size += unit < 0x80 ? 1 : (unit < 0x800 ? 2 : 3);
    return size;
}

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring item(Generator& g, std::size_t id) {
    // One name in three is 4 to 11 ASCII characters; the rest are 2 to 6 Han characters.
    const std::wstring name = g.below(3) == 0 ? g.ascii(4 + g.below(8)) : g.han(2 + g.below(5));
    // Each doubled backslash pair in the literal puts two backslashes in the text, which JSON
    // reads as one escaped backslash.
    const std::wstring folder = L"C:\\\\Program Files\\\\" + g.ascii(3 + g.below(9)) + L"\\\\" + g.han(2);
    // The draw for param always happens, so an empty param still advances the generator; time is
    // "17" followed by up to eight unpadded digits, and size like "123.5" because the fraction has
    // no padding.
    std::wstring text = L"{\"id\":" + std::to_wstring(id) + L",\"name\":" + quoted(name) +
                        L",\"path\":" + quoted(folder + L"\\\\" + g.ascii(5) + L".exe") +
                        L",\"param\":" + quoted(g.below(4) == 0 ? L"--" + g.ascii(6) : L"") +
                        L",\"dir\":" + quoted(folder) + L",\"icon\":\"cache/icon/" + g.ascii(16) + L".png\"" +
                        L",\"type\":" + g.number(6) + L",\"runAs\":" + (g.below(5) == 0 ? L"true" : L"false") +
                        L",\"count\":" + g.number(5000) + L",\"time\":17" + g.number(100000000) +
                        L",\"size\":" + g.number(500) + L"." + g.number(100) + L",\"hotkey\":\"\"" +
                        L",\"pinyin\":" + quoted(g.ascii(6)) + L",\"tags\":[" + g.number(20) + L"," + g.number(20) + L"]}";
    return text;
}

}  // namespace

std::wstring launcherData(std::size_t targetBytes) {
    Generator g(1234);
    std::wstring text = L"{\"version\":\"1.3.3\",\"categories\":[";
    // The running size starts with the header's UTF-8 size; the closing "]}" is never counted.
    std::size_t items = 0, size = utf8Size(text);
    // The size test comes before each category, so a target at or below the header's size gives an
    // empty categories array that is still valid JSON.
    for (std::size_t c = 0; size < targetBytes; ++c) {
        std::wstring category = c > 0 ? L"," : L"";
        category += L"{\"id\":" + std::to_wstring(c) + L",\"name\":" + quoted(g.han(2 + g.below(4))) +
                    L",\"icon\":\"folder\",\"hide\":false,\"items\":[";
        // 20 to 59 items per category; item ids keep counting across categories, so each id
        // appears once in the document.
        const std::size_t count = 20 + g.below(40);
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0) category += L',';
            category += item(g, items++);
        }
        category += L"]}";
        size += utf8Size(category);
        text += category;
    }
    return text + L"]}";
}

std::wstring languagePack(std::size_t targetBytes) {
    Generator g(99);
    std::wstring text = L"{";
    // Counts the opening brace; a target of 0 or 1 gives "{}".
    std::size_t size = 1;
    for (std::size_t s = 0; size < targetBytes; ++s) {
        std::wstring section = s > 0 ? L"," : L"";
        section += L"\"" + g.ascii(4 + g.below(5)) + std::to_wstring(s) + L"\":{";
        // Every section holds exactly 60 entries, and each key ends with its index k.
        for (std::size_t k = 0; k < 60; ++k) {
            if (k > 0) section += L',';
            // One value in three gets a literal {name} placeholder between its two Han runs, and
            // one in eight ends with \n, a JSON newline escape.
            section += L"\"" + g.ascii(3 + g.below(6)) + L"." + g.ascii(3 + g.below(8)) + std::to_wstring(k) +
                       L"\":\"" + g.han(4 + g.below(12)) + (g.below(3) == 0 ? L"{name}" : L"") +
                       g.han(2 + g.below(6)) + (g.below(8) == 0 ? L"\\n" : L"") + L"\"";
        }
        section += L"}";
        size += utf8Size(section);
        text += section;
    }
    return text + L"}";
}

}  // namespace zorv::bench
