// The web engine's interface as this program calls it: the handle and value types, the
// two fixed records it is handed, the callback signatures, and every exported function
// with its declared signature. The engine ("mb.dll") is bound at run time
// (webview/engine/engine_library.h); nothing links against it. Self-contained on
// purpose (Windows headers only): the tests' stand-in engine declares its exports from
// this same list.
//
// Conventions of the engine:
// - Every export and every callback is caller-cleans (cdecl), on both targets.
// - A boolean result is read from its low byte only (engineTrue); a boolean argument
//   reaches the engine as one byte, 1 or 0.
// - Strings the engine returns belong to it: copy them at once.
// - Script values are 64-bit (returned in EDX:EAX on i686).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Expands to __cdecl, so the caller removes the arguments after each call. On x64 the compiler
// ignores the keyword and uses that target's single convention, so the same declarations serve
// both builds.
#define ZORV_ENGINE_CALL __cdecl

namespace zorv::engine {

// Opaque engine handles. Each is pointer-sized; the engine alone knows what is behind.
struct ViewRecord;
// Declared and never defined: each handle is a distinct incomplete pointer type, so a ScriptState
// cannot be passed where a View is expected without a cast, and the program cannot look inside
// one.
struct ScriptStateRecord;
// The engine's string object: wkeGetStringW reads its characters, wkeSetStringW fills it (as the
// prompt callback does with its result), and wkeCreateStringW makes one from a text and a length.
struct StringRecord;
// The job handed to the LoadUrlBegin callback; wkeNetSetData answers it with a data pointer and a
// byte length.
struct NetJobRecord;
// Obtained from wkeWebFrameGetMainFrame and handed back to the frame exports, such as
// wkeRunJsByFrame, wkeIsMainFrame and wkeGetGlobalExecByFrame.
struct FrameRecord;
using View = ViewRecord*;                // one web view; null = none
using ScriptState = ScriptStateRecord*;  // the execution state of one script call
using EngineString = StringRecord*;      // a string object owned by the engine
using NetJob = NetJobRecord*;            // one resource request in flight
using Frame = FrameRecord*;              // one frame of a page

// A script value, passed through untouched.
using ScriptValue = std::int64_t;
// A boolean result: only its low byte counts.
using BoolResult = std::uint32_t;
// Masks to the low byte, so whatever the upper 24 bits hold is ignored. For example 0x00000100
// reads as false and 0xFFFFFF01 as true.
inline bool engineTrue(BoolResult result) { return (result & 0xFFu) != 0; }

// A pointer-sized word: the arguments and results of callback kinds whose meaning is
// the engine's business and that the program only forwards.
using Word = std::uintptr_t;

// The caret rectangle, returned by value.
struct CaretRect {
    // Four 32-bit fields with no padding between them, so the record is 4 × 4 = 16 bytes, as the
    // assertion below pins.
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
// Fails the build if a field changes width, since the record must match the engine's result byte
// for byte.
static_assert(sizeof(CaretRect) == 16);

// The proxy description handed to wkeSetViewProxy (208 bytes).
struct ProxyRecord {
    std::uint32_t type;    // the caller's proxy type
    char host[100];        // UTF-8, at most 99 bytes, NUL-terminated
    // At offset 104: host ends at 4 + 100 = 104, which is already 2-byte aligned, so no padding
    // comes before the port.
    std::uint16_t port;
    // Starts at 106 = 104 + 2; char arrays need no alignment, so it follows the port directly.
    char userName[50];     // UTF-8, at most 49 bytes, NUL-terminated
    // Starts at 156 = 106 + 50.
    char password[50];     // UTF-8, at most 49 bytes, NUL-terminated
    // At 206 = 156 + 50; it brings the record to 208, a multiple of the 4-byte alignment the
    // uint32_t type gives it, so no hidden padding remains.
    std::uint16_t unused;  // zero
};
// The engine reads 208 bytes at the address it is given; these checks fail the build if a field's
// size, order or alignment moves any offset.
static_assert(sizeof(ProxyRecord) == 208);
// Directly after the 4-byte type field.
static_assert(offsetof(ProxyRecord, host) == 4);
// 4 + 100: the host array is full-length, with no padding after it.
static_assert(offsetof(ProxyRecord, port) == 104);
static_assert(offsetof(ProxyRecord, userName) == 106);
static_assert(offsetof(ProxyRecord, password) == 156);
// The last two bytes, so the record ends exactly at 208.
static_assert(offsetof(ProxyRecord, unused) == 206);

// The settings block handed to wkeInitializeEx (212 bytes): a zero proxy part and one
// word of flags. The program passes flags 4: the paint callback may come from a thread
// other than the one that made the view.
struct EngineSettings {
    // Kept as raw bytes rather than a ProxyRecord, though of the same 208-byte size;
    // value-initialising the settings zeroes this part entirely.
    std::uint8_t proxy[208];
    // At offset 208, which is 4 × 52 and so already 4-aligned; the record has no padding and is
    // 208 + 4 = 212 bytes.
    std::uint32_t flags;
};
// The engine reads 212 bytes from wkeInitializeEx's argument; a change to either field's size
// breaks the build here.
static_assert(sizeof(EngineSettings) == 212);
// Confirms flags follows the proxy part with no gap.
static_assert(offsetof(EngineSettings, flags) == 208);
// The value the program puts in EngineSettings::flags.
inline constexpr std::uint32_t kPaintFromAnyThread = 4;

// ---- Callbacks, as the engine calls them: (view, user parameter, ...) ----

// The view's pixels changed in (x, y, width, height); the DC holds the view's 32-bpp bitmap.
using PaintUpdatedCallback = void(ZORV_ENGINE_CALL*)(View, void* param, HDC dc, int x, int y, int width, int height);
// A request begins; true when the callback answered it through wkeNetSetData.
using LoadUrlBeginCallback = bool(ZORV_ENGINE_CALL*)(View, void* param, const char* utf8Url, NetJob job);
using AlertBoxCallback = void(ZORV_ENGINE_CALL*)(View, void* param, EngineString message);
// True when the user said Yes.
using ConfirmBoxCallback = bool(ZORV_ENGINE_CALL*)(View, void* param, EngineString message);
// True when the callback filled `result` (wkeSetStringW).
using PromptBoxCallback = bool(ZORV_ENGINE_CALL*)(View, void* param, EngineString message,
                                                  EngineString defaultText, EngineString result);
// A bound script function: the call's state and the user parameter given at binding.
using BoundFunctionCallback = ScriptValue(ZORV_ENGINE_CALL*)(ScriptState state, void* param);

// The kinds that the program only forwards, by their argument count.
using Forwarded2Callback = Word(ZORV_ENGINE_CALL*)(View, void* param);
using Forwarded3Callback = Word(ZORV_ENGINE_CALL*)(View, void* param, Word);
using Forwarded4Callback = Word(ZORV_ENGINE_CALL*)(View, void* param, Word, Word);
using Forwarded5Callback = Word(ZORV_ENGINE_CALL*)(View, void* param, Word, Word, Word);
using Forwarded6Callback = Word(ZORV_ENGINE_CALL*)(View, void* param, Word, Word, Word, Word);
using Forwarded7Callback = Word(ZORV_ENGINE_CALL*)(View, void* param, Word, Word, Word, Word, Word);

// Every callback kind a view holds one adapter for, in the host's table order.
enum class CallbackKind : int {
    // Value 0; the order fixes every index into callbackArgumentCount's table, so inserting a kind
    // means inserting its count at the same place. 3 arguments: view, param and one word, as
    // wkeOnTitleChanged's Forwarded3Callback takes.
    TitleChanged,
    // Index 1; 3 arguments, matching the Forwarded3Callback of wkeOnURLChanged.
    URLChanged,
    // Index 2; 4 arguments, matching the Forwarded4Callback of wkeOnURLChanged2.
    URLChanged2,
    // Index 3; 3 arguments: view, param and the message string of AlertBoxCallback.
    AlertBox,
    // Index 4; 3 arguments, the same shape as AlertBox, but its callback's result is a boolean.
    ConfirmBox,
    // Index 5; 5 arguments: view, param, message, default text and the result string.
    PromptBox,
    // Index 6; 4 arguments, matching the Forwarded4Callback of wkeOnNavigation.
    Navigation,
    // Index 7; 5 arguments, matching the Forwarded5Callback of wkeOnCreateView.
    CreateView,
    // Index 8; 2 arguments, view and param only, as wkeOnDocumentReady's Forwarded2Callback takes.
    DocumentReady,
    // Index 9; 3 arguments, matching wkeOnDocumentReady2's Forwarded3Callback.
    DocumentReady2,
    // Index 10; 5 arguments, matching wkeOnLoadingFinish's Forwarded5Callback.
    LoadingFinish,
    // Index 11; 3 arguments, matching wkeOnDownload's Forwarded3Callback.
    Download,
    // Index 12; 7 arguments, the largest count with PaintUpdated, matching wkeOnConsole's
    // Forwarded7Callback.
    Console,
    // Index 13; 4 arguments: view, param, the UTF-8 URL and the NetJob.
    LoadUrlBegin,
    // Index 14; 6 arguments, matching wkeOnLoadUrlEnd's Forwarded6Callback.
    LoadUrlEnd,
    // Index 15; 7 arguments: view, param, the DC and the four coordinates of the changed
    // rectangle.
    PaintUpdated,
    // Index 16; 6 arguments, matching wkeOnDidCreateScriptContext's Forwarded6Callback.
    DidCreateScriptContext,
    // Index 17; 5 arguments, matching wkeOnWillReleaseScriptContext's Forwarded5Callback.
    WillReleaseScriptContext,
    // Index 18; 4 arguments, matching the Forwarded4Callback that wkeNetOnResponse takes.
    NetOnResponse,
    // Index 19; 3 arguments, matching wkeOnMouseOverUrlChanged's Forwarded3Callback.
    MouseOverUrlChanged,
    // Index 20; 4 arguments, matching wkeOnWillMediaLoad's Forwarded4Callback.
    WillMediaLoad,
    // Index 21, the last; 2 arguments, matching the Forwarded2Callback that wkeShowDevtools takes
    // along with its path.
    ShowDevtools,
};
// Nothing ties this to the enumeration: adding a kind needs this raised and a count added to the
// table, or callbackArgumentCount would read past the table for the new kind.
inline constexpr int kCallbackKindCount = 22;

// The number of arguments the engine passes to each kind's callback.
inline constexpr int callbackArgumentCount(CallbackKind kind) {
    // One count per kind in enumerator order, each including the view and the user parameter. For
    // example PromptBox has value 5, and counts[5] is 5. More than 22 initialisers fail the build;
    // with fewer, the missing counts would be 0.
    constexpr int counts[kCallbackKindCount] = {3, 3, 4, 3, 3, 5, 4, 5, 2, 3, 5, 3, 7, 4, 6, 7, 6, 5, 4, 3, 4, 2};
    // The enumerator's value is used directly as the index, with no range check, so only declared
    // kinds may be passed.
    return counts[static_cast<int>(kind)];
}

// ---- Exports: X(name, result, (parameters)) ----
// The list is the one place that names an export and its signature.
#define ZORV_ENGINE_EXPORTS(X)                                                                                  \
    X(wkeIsInitialize, zorv::engine::BoolResult, ())                                                           \
    X(wkeInitializeEx, void, (const zorv::engine::EngineSettings* settings))                                   \
    X(wkeInitialize, void, ())                                                                                 \
    X(wkeCreateWebView, zorv::engine::View, ())                                                                \
    X(wkeSetHandle, void, (zorv::engine::View view, HWND window))                                              \
    X(wkeOnPaintUpdated, void, (zorv::engine::View view, zorv::engine::PaintUpdatedCallback callback, void* param)) \
    X(wkeSetTransparent, void, (zorv::engine::View view, bool transparent))                                    \
    X(wkeResize, void, (zorv::engine::View view, int width, int height))                                       \
    X(wkeRepaintIfNeeded, void, (zorv::engine::View view))                                                     \
    X(wkeGetViewDC, HDC, (zorv::engine::View view))                                                            \
    X(wkeFireKeyDownEvent, zorv::engine::BoolResult,                                                           \
      (zorv::engine::View view, unsigned virtualKey, unsigned flags, bool systemKey))                          \
    X(wkeFireKeyUpEvent, zorv::engine::BoolResult,                                                             \
      (zorv::engine::View view, unsigned virtualKey, unsigned flags, bool systemKey))                          \
    X(wkeFireKeyPressEvent, zorv::engine::BoolResult,                                                          \
      (zorv::engine::View view, unsigned charCode, unsigned flags, bool systemKey))                            \
    X(wkeFireMouseEvent, zorv::engine::BoolResult,                                                             \
      (zorv::engine::View view, unsigned message, int x, int y, unsigned flags))                               \
    X(wkeFireContextMenuEvent, zorv::engine::BoolResult, (zorv::engine::View view, int x, int y, unsigned flags)) \
    X(wkeFireMouseWheelEvent, zorv::engine::BoolResult,                                                        \
      (zorv::engine::View view, int x, int y, int delta, unsigned flags))                                      \
    X(wkeSetFocus, void, (zorv::engine::View view))                                                            \
    X(wkeKillFocus, void, (zorv::engine::View view))                                                           \
    X(wkeGetCaretRect, zorv::engine::CaretRect, (zorv::engine::View view))                                     \
    X(wkeFireWindowsMessage, zorv::engine::BoolResult,                                                         \
      (zorv::engine::View view, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result))     \
    X(wkeDestroyWebView, void, (zorv::engine::View view))                                                      \
    X(wkeGetHostHWND, HWND, (zorv::engine::View view))                                                         \
    X(wkeRunJS, zorv::engine::ScriptValue, (zorv::engine::View view, const char* utf8Script))                  \
    X(wkeGetContentWidth, int, (zorv::engine::View view))                                                      \
    X(wkeGetContentHeight, int, (zorv::engine::View view))                                                     \
    X(wkeGetWidth, int, (zorv::engine::View view))                                                             \
    X(wkeGetHeight, int, (zorv::engine::View view))                                                            \
    X(wkePaint, void, (zorv::engine::View view, void* bits, int pitch))                                        \
    X(wkeOnTitleChanged, void, (zorv::engine::View view, zorv::engine::Forwarded3Callback callback, void* param)) \
    X(wkeOnURLChanged, void, (zorv::engine::View view, zorv::engine::Forwarded3Callback callback, void* param)) \
    X(wkeOnURLChanged2, void, (zorv::engine::View view, zorv::engine::Forwarded4Callback callback, void* param)) \
    X(wkeOnAlertBox, void, (zorv::engine::View view, zorv::engine::AlertBoxCallback callback, void* param))   \
    X(wkeOnConfirmBox, void, (zorv::engine::View view, zorv::engine::ConfirmBoxCallback callback, void* param)) \
    X(wkeOnPromptBox, void, (zorv::engine::View view, zorv::engine::PromptBoxCallback callback, void* param)) \
    X(wkeOnNavigation, void, (zorv::engine::View view, zorv::engine::Forwarded4Callback callback, void* param)) \
    X(wkeOnCreateView, void, (zorv::engine::View view, zorv::engine::Forwarded5Callback callback, void* param)) \
    X(wkeOnDocumentReady, void, (zorv::engine::View view, zorv::engine::Forwarded2Callback callback, void* param)) \
    X(wkeOnDocumentReady2, void,                                                                               \
      (zorv::engine::View view, zorv::engine::Forwarded3Callback callback, void* param))                       \
    X(wkeOnLoadingFinish, void, (zorv::engine::View view, zorv::engine::Forwarded5Callback callback, void* param)) \
    X(wkeOnDownload, void, (zorv::engine::View view, zorv::engine::Forwarded3Callback callback, void* param))  \
    X(wkeOnConsole, void, (zorv::engine::View view, zorv::engine::Forwarded7Callback callback, void* param))   \
    X(wkeOnLoadUrlBegin, void, (zorv::engine::View view, zorv::engine::LoadUrlBeginCallback callback, void* param)) \
    X(wkeOnLoadUrlEnd, void, (zorv::engine::View view, zorv::engine::Forwarded6Callback callback, void* param)) \
    X(wkeOnDidCreateScriptContext, void,                                                                       \
      (zorv::engine::View view, zorv::engine::Forwarded6Callback callback, void* param))                       \
    X(wkeOnWillReleaseScriptContext, void,                                                                     \
      (zorv::engine::View view, zorv::engine::Forwarded5Callback callback, void* param))                       \
    X(wkeNetOnResponse, void, (zorv::engine::View view, zorv::engine::Forwarded4Callback callback, void* param)) \
    X(wkeOnMouseOverUrlChanged, void,                                                                          \
      (zorv::engine::View view, zorv::engine::Forwarded3Callback callback, void* param))                       \
    X(wkeOnWillMediaLoad, void, (zorv::engine::View view, zorv::engine::Forwarded4Callback callback, void* param)) \
    X(wkeShowDevtools, void,                                                                                   \
      (zorv::engine::View view, const wchar_t* path, zorv::engine::Forwarded2Callback callback, void* param))  \
    X(wkeJsBindFunction, void,                                                                                 \
      (const char* name, zorv::engine::BoundFunctionCallback function, void* param, unsigned argumentCount))   \
    X(jsArg, zorv::engine::ScriptValue, (zorv::engine::ScriptState state, int index))                          \
    X(jsToStringW, const wchar_t*, (zorv::engine::ScriptState state, zorv::engine::ScriptValue value))         \
    X(jsTrue, zorv::engine::ScriptValue, ())                                                                   \
    X(jsFalse, zorv::engine::ScriptValue, ())                                                                  \
    X(jsUndefined, zorv::engine::ScriptValue, ())                                                              \
    X(jsStringW, zorv::engine::ScriptValue, (zorv::engine::ScriptState state, const wchar_t* text))            \
    X(jsGetWebView, zorv::engine::View, (zorv::engine::ScriptState state))                                     \
    X(jsIsString, zorv::engine::BoolResult, (zorv::engine::ScriptValue value))                                 \
    X(wkeGetSource, const char*, (zorv::engine::View view))                                                    \
    X(wkeSetDebugConfig, void, (zorv::engine::View view, const char* name, const char* value))                 \
    X(wkeSetNavigationToNewWindowEnable, void, (zorv::engine::View view, bool enabled))                        \
    X(wkeSetMouseEnabled, void, (zorv::engine::View view, bool enabled))                                       \
    X(wkeSetTouchEnabled, void, (zorv::engine::View view, bool enabled))                                       \
    X(wkeSetNpapiPluginsEnabled, void, (zorv::engine::View view, bool enabled))                                \
    X(wkeSetHeadlessEnabled, void, (zorv::engine::View view, bool enabled))                                    \
    X(wkeSetDragEnable, void, (zorv::engine::View view, bool enabled))                                         \
    X(wkeSetDragDropEnable, void, (zorv::engine::View view, bool enabled))                                     \
    X(wkeSetMemoryCacheEnable, void, (zorv::engine::View view, bool enabled))                                  \
    X(wkeSetViewProxy, void, (zorv::engine::View view, const zorv::engine::ProxyRecord* proxy))                \
    X(wkeGetName, const char*, (zorv::engine::View view))                                                      \
    X(wkeSetName, void, (zorv::engine::View view, const char* name))                                           \
    X(wkeSleep, void, (zorv::engine::View view))                                                               \
    X(wkeWake, void, (zorv::engine::View view))                                                                \
    X(wkeIsAwake, zorv::engine::BoolResult, (zorv::engine::View view))                                         \
    X(wkeSetUserAgentW, void, (zorv::engine::View view, const wchar_t* userAgent))                             \
    X(wkeLoadW, void, (zorv::engine::View view, const wchar_t* url))                                           \
    X(wkeLoadURLW, void, (zorv::engine::View view, const wchar_t* url))                                        \
    X(wkeLoadHTMLW, void, (zorv::engine::View view, const wchar_t* html))                                      \
    X(wkeLoadFileW, void, (zorv::engine::View view, const wchar_t* path))                                      \
    X(wkePostURLW, void, (zorv::engine::View view, const wchar_t* url, const char* data, int length))          \
    X(wkeGetURL, const char*, (zorv::engine::View view))                                                       \
    X(wkeIsLoading, zorv::engine::BoolResult, (zorv::engine::View view))                                       \
    X(wkeIsLoadingSucceeded, zorv::engine::BoolResult, (zorv::engine::View view))                              \
    X(wkeIsLoadingFailed, zorv::engine::BoolResult, (zorv::engine::View view))                                 \
    X(wkeIsLoadingCompleted, zorv::engine::BoolResult, (zorv::engine::View view))                              \
    X(wkeIsDocumentReady, zorv::engine::BoolResult, (zorv::engine::View view))                                 \
    X(wkeStopLoading, void, (zorv::engine::View view))                                                         \
    X(wkeReload, void, (zorv::engine::View view))                                                              \
    X(wkeGetTitleW, const wchar_t*, (zorv::engine::View view))                                                 \
    X(wkeCanGoBack, zorv::engine::BoolResult, (zorv::engine::View view))                                       \
    X(wkeGoBack, zorv::engine::BoolResult, (zorv::engine::View view))                                          \
    X(wkeCanGoForward, zorv::engine::BoolResult, (zorv::engine::View view))                                    \
    X(wkeGoForward, zorv::engine::BoolResult, (zorv::engine::View view))                                       \
    X(wkeEditorSelectAll, void, (zorv::engine::View view))                                                     \
    X(wkeEditorUnSelect, void, (zorv::engine::View view))                                                      \
    X(wkeEditorCopy, void, (zorv::engine::View view))                                                          \
    X(wkeEditorCut, void, (zorv::engine::View view))                                                           \
    X(wkeEditorPaste, void, (zorv::engine::View view))                                                         \
    X(wkeEditorDelete, void, (zorv::engine::View view))                                                        \
    X(wkeEditorUndo, void, (zorv::engine::View view))                                                          \
    X(wkeEditorRedo, void, (zorv::engine::View view))                                                          \
    X(wkeGetCookie, const char*, (zorv::engine::View view))                                                    \
    X(wkeGetCookieW, const wchar_t*, (zorv::engine::View view))                                                \
    X(wkeSetCookie, void, (zorv::engine::View view, const char* url, const char* cookie))                      \
    X(wkeSetCookieEnabled, void, (zorv::engine::View view, bool enabled))                                      \
    X(wkeIsCookieEnabled, zorv::engine::BoolResult, (zorv::engine::View view))                                 \
    X(wkeSetCookieJarPath, void, (zorv::engine::View view, const wchar_t* path))                               \
    X(wkeSetCookieJarFullPath, void, (zorv::engine::View view, const wchar_t* path))                           \
    X(wkeSetLocalStorageFullPath, void, (zorv::engine::View view, const wchar_t* path))                        \
    X(wkeSetMediaVolume, void, (zorv::engine::View view, float volume))                                        \
    X(wkeGetMediaVolume, float, (zorv::engine::View view))                                                     \
    X(wkeRunJSW, zorv::engine::ScriptValue, (zorv::engine::View view, const wchar_t* script))                  \
    X(wkeRunJsByFrame, zorv::engine::ScriptValue,                                                              \
      (zorv::engine::View view, zorv::engine::Frame frame, const char* utf8Script, bool inClosure))            \
    X(wkeWebFrameGetMainWorldScriptContext, void,                                                              \
      (zorv::engine::View view, zorv::engine::Frame frame, void* contextOut))                                  \
    X(wkeGlobalExec, zorv::engine::ScriptState, (zorv::engine::View view))                                     \
    X(wkeSetZoomFactor, void, (zorv::engine::View view, float factor))                                         \
    X(wkeGetZoomFactor, float, (zorv::engine::View view))                                                      \
    X(wkeSetEditable, void, (zorv::engine::View view, bool editable))                                          \
    X(wkeGetCursorInfoType, int, (zorv::engine::View view))                                                    \
    X(wkeSetUserKeyValue, void, (zorv::engine::View view, const char* key, void* value))                       \
    X(wkeGetUserKayValue, void*, (zorv::engine::View view, const char* key))                                   \
    X(wkeSetDragFiles, void,                                                                                   \
      (zorv::engine::View view, POINT clientPoint, POINT screenPoint, zorv::engine::EngineString* files, int count)) \
    X(wkeCreateStringW, zorv::engine::EngineString, (const wchar_t* text, std::size_t length))                 \
    X(wkeWebFrameGetMainFrame, zorv::engine::Frame, (zorv::engine::View view))                                 \
    X(wkeSetCspCheckEnable, void, (zorv::engine::View view, bool enabled))                                     \
    X(wkeSetViewNetInterface, void, (zorv::engine::View view, const char* netInterface))                       \
    X(wkeIsMainFrame, zorv::engine::BoolResult, (zorv::engine::View view, zorv::engine::Frame frame))          \
    X(wkeIsWebRemoteFrame, zorv::engine::BoolResult, (zorv::engine::View view, zorv::engine::Frame frame))     \
    X(wkeGC, void, (zorv::engine::View view, int delayMs))                                                     \
    X(wkeSetDeviceParameter, void,                                                                             \
      (zorv::engine::View view, const char* name, const char* text, int integer, float number))                \
    X(wkeAddPluginDirectory, void, (zorv::engine::View view, const wchar_t* path))                             \
    X(wkeGetGlobalExecByFrame, zorv::engine::ScriptState, (zorv::engine::View view, zorv::engine::Frame frame)) \
    X(wkeNetSetData, void, (zorv::engine::NetJob job, const void* data, int length))                           \
    X(wkeGetStringW, const wchar_t*, (zorv::engine::EngineString text))                                        \
    X(wkeSetStringW, void, (zorv::engine::EngineString text, const wchar_t* characters, std::size_t length))

// The typed routine of each export: Routines::wkeResize is `void (*)(View, int, int)`.
struct Routines {
// Each entry becomes `using name = result(__cdecl*) params;`: the parenthesised parameter list is
// pasted straight after the pointer declarator, which is why every entry wraps its parameters in
// parentheses. An entry with () gives a routine without parameters, such as jsTrue.
#define ZORV_ENGINE_ROUTINE_TYPE(name, result, params) using name = result(ZORV_ENGINE_CALL*) params;
    // Expanding the list inside Routines keeps these aliases out of the enclosing namespace, so
    // they don't clash with EngineApi's members of the same names.
    ZORV_ENGINE_EXPORTS(ZORV_ENGINE_ROUTINE_TYPE)
#undef ZORV_ENGINE_ROUTINE_TYPE
};

// One entry per export, null when the engine lacks it.
struct EngineApi {
// Each member has the type Routines::name and the export's own name, and starts null. Member order
// follows the list, the same order as kExportNames, so the i-th name and the i-th member describe
// the same export.
#define ZORV_ENGINE_TABLE_ENTRY(name, result, params) Routines::name name = nullptr;
    // Expanded from the same list as Routines and kExportNames, so a new export needs only one new
    // X(...) line to get its type, its member and its name.
    ZORV_ENGINE_EXPORTS(ZORV_ENGINE_TABLE_ENTRY)
#undef ZORV_ENGINE_TABLE_ENTRY
};

// The exports' names in the table's order, for lookup and for checks of an export list.
inline constexpr const char* kExportNames[] = {
#define ZORV_ENGINE_EXPORT_NAME(name, result, params) #name,
    ZORV_ENGINE_EXPORTS(ZORV_ENGINE_EXPORT_NAME)
#undef ZORV_ENGINE_EXPORT_NAME
};
// The total byte size of the array divided by the size of one pointer gives the number of names.
inline constexpr std::size_t kExportCount = sizeof(kExportNames) / sizeof(kExportNames[0]);
// Adding or removing an X(...) entry fails the build here until this number is changed too, so a
// line lost from the list cannot pass unseen.
static_assert(kExportCount == 135, "the engine interface has 135 exports");

}  // namespace zorv::engine
