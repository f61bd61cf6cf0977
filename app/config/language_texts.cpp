/*
 * Holds the language texts as three JSON documents, one per section, which loadLanguagePacks
 * builds from the base pack and an optional overlay and publishes as one shared set behind swap_.
 * Readers take the current set through current() and keep it alive by their own shared pointer.
 * They lock that set's read mutex around each access to its trees, so within a set one thread at a
 * time finds a text or turns a section into JSON.
 */
#include "app/config/language_texts.h"

#include <windows.h>

#include <array>
#include <utility>

#include "foundation/json/json_document.h"
#include "foundation/text/wide_case.h"

namespace zorv {

// The three section documents and the lock under which one thread at a time reads them
// (a tree is used by one thread at a time).
struct LanguageTexts::Sections {
    // Indexed by LanguageSection: Exe, Main and Set are 0, 1 and 2, the same order as
    // kSectionNames.
    std::array<JsonDocument, 3> documents;
    mutable std::mutex read;

    const JsonDocument& of(LanguageSection section) const { return documents[static_cast<std::size_t>(section)]; }
};

namespace {

constexpr std::string_view kBasePackFile = "/lang/zh-CN.min.json";
constexpr std::array<std::string_view, 3> kSectionNames = {"exe", "main", "set"};

// A section's JSON text into its document; no text gives an empty object.
void loadSection(JsonDocument& section, std::string_view json) {
    if (json.empty()) {
        section.load();
    } else {
        section.load(json);
    }
}

std::string packText(const PackReader& pack, std::string_view file) {
    const Bytes bytes = pack.readFile(file);
    return std::string(bytes.begin(), bytes.end());
}

// Whether the units at `at` are "{" + name + "}", the name without regard to case.
bool placeholderAt(std::wstring_view text, std::size_t at, std::wstring_view name) {
    // The length test comes first so that the closing-brace index stays inside the text: with text
    // "{n}", at 0 and name "n", 3 units remain, enough for 3, and text[2] is '}'.
    if (text.size() - at < name.size() + 2 || text[at] != L'{' || text[at + 1 + name.size()] != L'}') return false;
    return equalIgnoringCaseW(text.substr(at + 1, name.size()), name);
}

}  // namespace

// Language 0 with "zh-CN", and language 1 outside debug mode, name the base file itself as the
// overlay.
std::string languageOverlayFile(std::int32_t language, bool debug, std::string_view userDefaultLanguage) {
    switch (language) {
        case 0:
            if (userDefaultLanguage == "zh-CN") return "/lang/zh-CN.min.json";
            if (userDefaultLanguage == "zh-TW") return "/lang/zh-TW.min.json";
            return {};
        case 1:
            return debug ? "/lang/zh-CN.json" : "/lang/zh-CN.min.json";
        case 2:
            return "/lang/zh-TW.min.json";
        default:
            return {};
    }
}

std::wstring replacePlaceholder(std::wstring_view text, std::wstring_view name, std::wstring_view value) {
    if (name.empty()) return std::wstring(text);
    std::wstring result;
    result.reserve(text.size());
    // The scan never reads an inserted value again: "Hi {Name}" with name "name" and value
    // "{name}" gives "Hi {name}", not an endless loop.
    for (std::size_t at = 0; at < text.size();) {
        if (placeholderAt(text, at, name)) {
            result.append(value);
            at += name.size() + 2;
        } else {
            result.push_back(text[at++]);
        }
    }
    return result;
}

LanguageTexts::LanguageTexts() : current_(std::make_shared<Sections>()) {}

LanguageTexts::~LanguageTexts() = default;

void LanguageTexts::loadLanguagePacks(const PackReader& pack, std::int32_t language, bool debug,
                         std::string_view userDefaultLanguage) {
    // The new set is built completely before any lock is taken, so readers keep using the old set
    // meanwhile.
    auto fresh = std::make_shared<Sections>();
    // One scratch document parses the base and then the overlay. Each section is cut out of it as
    // JSON text and loaded into, or merged over, its own document.
    JsonDocument work;
    work.load(packText(pack, kBasePackFile));
    for (std::size_t i = 0; i < kSectionNames.size(); ++i) {
        loadSection(fresh->documents[i], work.toJson(kSectionNames[i]));
    }

    const std::string overlayFile = languageOverlayFile(language, debug, userDefaultLanguage);
    const std::string overlay = overlayFile.empty() ? std::string() : packText(pack, overlayFile);
    if (!overlay.empty()) {
        work.load(overlay);
        for (std::size_t i = 0; i < kSectionNames.size(); ++i) {
            fresh->documents[i].mergeJson({}, work.toJson(kSectionNames[i]), kJsonDefaultOptions, true);
        }
    }
    work.freeTree();

    // The old set is released only at the function's end, after the lock, so freeing its trees
    // never holds up current().
    std::shared_ptr<const Sections> old;
    {
        std::lock_guard lock(swap_);
        old = std::exchange(current_, std::move(fresh));
    }
    // The old set goes when its last reader lets go of it (here, when there is none).
}

std::shared_ptr<const LanguageTexts::Sections> LanguageTexts::current() const {
    std::lock_guard lock(swap_);
    return current_;
}

std::string LanguageTexts::localizedText(std::string_view key, std::span<const Placeholder> placeholders) const {
    const auto sections = current();
    std::string found;
    {
        // Only the lookup needs the set's lock; the conversions below work on the copied text.
        std::lock_guard lock(sections->read);
        found = sections->of(LanguageSection::Exe).asText(key);
    }
    if (found.empty() || placeholders.empty()) return found;
    std::wstring wide = textToWide(found);
    // Placeholders apply in turn to the previous result: with a → "{b}" and then b → "x", "{a}"
    // becomes "x".
    for (const Placeholder& placeholder : placeholders) {
        wide = replacePlaceholder(wide, textToWide(placeholder.name), textToWide(placeholder.value));
    }
    return wideToText(std::wstring_view(wide));
}

std::string LanguageTexts::sectionJson(LanguageSection section) const {
    const auto sections = current();
    std::lock_guard lock(sections->read);
    const std::string json = sections->of(section).toJson();
    return json.empty() ? std::string("{}") : json;
}

}  // namespace zorv
