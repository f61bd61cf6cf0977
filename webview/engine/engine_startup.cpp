#include "webview/engine/engine_startup.h"

#include <atomic>

#include "foundation/system/c_boundary.h"
#include "foundation/text/conversions.h"
#include "foundation/text/memory.h"

namespace zorv {
namespace {

std::atomic<HHOOK> tabHook{nullptr};

void initialiseWithSettings(const engine::EngineApi& api) {
    // Taken zeroed from the process heap and freed right after the call, as the engine
    // copies what it needs.
    auto* settings = static_cast<engine::EngineSettings*>(heapAllocZeroed(sizeof(engine::EngineSettings)));
    if (settings == nullptr) return;
    settings->flags = engine::kPaintFromAnyThread;
    callEngine(api.wkeInitializeEx, settings);
    heapFree(settings);
}

}  // namespace

void startWebEngine(const WebEngineStart& options, const EngineLibrary& engine) {
    if (options.loadDll) {
        engine.bindFrom(textToWide(options.dllFolder, kGbkCodePage).c_str() + std::wstring(L"\\mb.dll"));
    }
    const engine::EngineApi& api = engine.api();
    if (engine::engineTrue(callEngine(api.wkeIsInitialize))) return;
    if (options.useSettings) {
        initialiseWithSettings(api);
    } else {
        callEngine(api.wkeInitialize);
    }
    installTabKeyHook();
}

bool installTabKeyHook() {
    if (tabHook.load() != nullptr) return true;
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &tabKeyHookProc, nullptr, ::GetCurrentThreadId());
    tabHook.store(hook);
    return hook != nullptr;
}

HHOOK tabKeyHookHandle() { return tabHook.load(); }

bool emptiesDispatchedTab(HWND window, TabKeyLoopRule rule) {
    if (::GetPropA(window, kHostObjectProperty) == nullptr) return false;
    return rule == nullptr || rule(window);
}

LRESULT CALLBACK tabKeyHookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall(
        [&] {
            if (code >= 0 && wParam == PM_REMOVE && lParam != 0) {
                auto* message = reinterpret_cast<MSG*>(lParam);
                if (message->message == WM_KEYDOWN && message->wParam == VK_TAB) {
                    const TabKeyLoopRule loop = runningLoopTabRule();
                    {
                        // What the page does with the key may run a loop of its own (a
                        // message box, a wait), which follows its own rule, not that of
                        // the loop that took this message.
                        const TabKeyLoopScope dispatching(nullptr);
                        ::TranslateMessage(message);
                        ::DispatchMessageW(message);
                    }
                    // The page has had this Tab; a loop that would hand it over (and
                    // translate it) again must not have it.
                    if (emptiesDispatchedTab(message->hwnd, loop)) message->message = WM_NULL;
                }
            }
            return ::CallNextHookEx(tabHook.load(), code, wParam, lParam);
        },
        [&] { return ::CallNextHookEx(tabHook.load(), code, wParam, lParam); });
}

}  // namespace zorv
