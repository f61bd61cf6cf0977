// The user-facing texts of the active language, from the language packs in the
// resource pack: "/lang/zh-CN.min.json" is always the base, and an overlay chosen by the
// setting "language" (and the user's default language) is merged over it. Each pack has
// three sections: "exe" (native texts), "main" and "set" (the two pages).
//
// Launch threads and the mouse-hook thread read texts while the user-interface thread
// may load new ones: a load builds a whole new set of documents and swaps it in, and
// every reader holds the set it started with until it is done, so no text is freed
// under a reader.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "foundation/pack/pack_reader.h"

namespace zorv {

enum class LanguageSection { Exe, Main, Set };

// One "{name}" placeholder of a text and what takes its place.
struct Placeholder {
    std::string_view name;
    std::string_view value;
};

// The pack file merged over the base for these settings; "" for none. `language` 0
// follows the user's default language ("zh-CN", "zh-TW"; anything else has no
// overlay), 1 is "zh-CN" (in debug mode the unminified "/lang/zh-CN.json"), 2 "zh-TW",
// any other value no overlay.
std::string languageOverlayFile(std::int32_t language, bool debug, std::string_view userDefaultLanguage);

class LanguageTexts {
public:
    LanguageTexts();
    ~LanguageTexts();
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    // Replaces all three sections by the base merged with the overlay: objects member
    // by member, any other overlay value replacing the base's, members the base lacks
    // added. Missing files give empty sections. Runs on the user-interface thread.
    void loadLanguagePacks(const PackReader& pack, std::int32_t language, bool debug,
                           std::string_view userDefaultLanguage);

    // The native text at the dotted key path of "exe", with each placeholder of a
    // non-empty name replaced in turn (every "{name}", letter case ignored). The
    // replacing works on UTF-16 units, so it never matches inside a double-byte
    // character. "" when the key has no text. Any thread.
    std::string localizedText(std::string_view key, std::span<const Placeholder> placeholders = {}) const;
    // A section as compact JSON text ("{}" for an empty one). Any thread.
    std::string sectionJson(LanguageSection section) const;

private:
    struct Sections;
    std::shared_ptr<const Sections> current() const;

    mutable std::mutex swap_;
    std::shared_ptr<const Sections> current_;
};

// Every "{name}" of the text replaced by the value, the name matched without regard to
// letter case, on UTF-16 units. An empty name replaces nothing.
std::wstring replacePlaceholder(std::wstring_view text, std::wstring_view name, std::wstring_view value);

}  // namespace zorv
