/*
 * Reads the input method's result string in two calls, one to get its size and one to fill a wide
 * buffer, then releases the context and posts the text to the window as code page 936 characters.
 * realImeCalls supplies the live Imm functions, and a test can pass its own table.
 */
#include "app/windows/ime_result.h"

#include <algorithm>
#include <string>

#include "app/windows/main_window_filter.h"
#include "foundation/text/conversions.h"

namespace zorv {

const ImeCalls& realImeCalls() {
    static const ImeCalls calls{
        [](HWND window) { return ::ImmGetContext(window); },
        [](HIMC context, void* buffer, DWORD bytes) {
            return ::ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer, bytes);
        },
        [](HWND window, HIMC context) { return ::ImmReleaseContext(window, context); },
    };
    return calls;
}

int takeImeResultWith(HWND window, const ImeCalls& calls) {
    const HIMC context = calls.getContext(window);
    if (context == nullptr) return 0;
    const LONG bytes = calls.getResult(context, nullptr, 0);
    std::wstring result;
    if (bytes > 0) {
        result.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
        const LONG read = calls.getResult(context, result.data(), static_cast<DWORD>(result.size() * sizeof(wchar_t)));
        // The second read may return fewer bytes than the first reported, so the string is cut to
        // what was actually read, or emptied when that read fails.
        result.resize(read > 0 ? std::min(result.size(), static_cast<std::size_t>(read) / sizeof(wchar_t)) : 0);
    }
    calls.releaseContext(window, context);
    if (bytes <= 0) return 0;
    postTextAsChars(window, wideToText(result, 936));
    return 1;
}

}  // namespace zorv
