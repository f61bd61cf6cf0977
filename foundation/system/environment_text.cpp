#include "foundation/system/environment_text.h"

#include <windows.h>

#include "foundation/text/conversions.h"

namespace zorv {
namespace {

// The most units an expansion may take, its NUL included; a text that needs more (the
// system's own limit is 32,768) stays unexpanded.
constexpr DWORD kMostUnits = 40960;

}  // namespace

std::string expandEnvironment(std::string_view text) {
    // Without a "%" there is nothing to expand, and the text stays as it is byte for byte
    // (its way through UTF-16 would change bytes that are no character of code page 936).
    if (text.find('%') == std::string_view::npos) return std::string(text);
    const std::wstring wide = textToWide(text);
    if (wide.empty()) return std::string(text);
    std::wstring expanded(wide.size() + 1, L'\0');
    // The system answers the units it needs, with the NUL, when they do not fit; another
    // thread may set a longer value in between, so the buffer grows a few times at most.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD units =
            ::ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
        if (units == 0 || units > kMostUnits) return std::string(text);
        if (units <= expanded.size()) return wideToText(std::wstring_view(expanded.data(), units - 1));
        expanded.assign(units, L'\0');
    }
    return std::string(text);
}

}  // namespace zorv
