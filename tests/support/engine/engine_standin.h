// The stand-in web engine: a DLL named "mb.dll", built for both targets from
// tests/support/engine, that the tests and the program's demo run use in place of the
// real engine, which is not on this machine.
//
// What it does like the engine:
// - exports every function of webview/engine/engine_api.h under its undecorated name,
//   caller-cleans, declared from that same list, with the results the program expects;
// - keeps views, each with a 32-bit top-down DIB of its size in a memory DC (the view
//   DC, and the DC handed to the paint callback), the registered callbacks, the
//   settings block it was started with (212 bytes, read exactly), the global table of
//   bound script functions, script values (undefined, null, true, false, strings),
//   engine strings, and every script it was asked to run;
// - loads a URL as the engine does for the program: after wkeLoadURLW, wkeLoadW,
//   wkeLoadFileW (the path as given) or wkeReload has returned, on the view's thread,
//   it calls the view's load-URL-begin callback with a request job, takes the bytes
//   handed back through wkeNetSetData during that call as the document, and paints;
// - paints with GDI what a person can read: the served page's title, its address and
//   its text with the tags removed, on white, every pixel opaque; wkeRepaintIfNeeded
//   draws a view that changed (load, resize) and calls its paint callback; wkeGetViewDC
//   and wkePaint give the same pixels at the view's current size;
// - answers jsToStringW with "undefined", "null", "true", "false" or the string, and jsArg
//   past the arguments passed with undefined; any execution state reads any value;
//   jsGetWebView gives the view whose page made the call, jsIsString is true for strings only.
//
// What it does not do: no layout, no style, no script engine (scripts are recorded
// and answered with the result a test set for that exact text, else undefined), no
// network and no file loading of its own (a request the program does not answer
// leaves the load failed), no input handling (events are recorded and answered with
// the result a test set, else 0), no frames beyond one main frame per view.
//
// What it checks, each failure a violation in its list: every call is made on the
// thread that made the view (calls naming no view, or view 0: on the thread that
// initialised the engine), after the engine was initialised, once; no call names view 0,
// an unknown or a destroyed view, or a stale execution state, engine string or request;
// the settings block and the proxy record are read only as far as they are readable
// (the size of a heap block of any of the process's heaps, else its committed pages),
// a shorter block is a violation; wkePaint writes only into a buffer it can size (a
// heap block, or an allocation of its own pages, that starts there) and that holds the
// whole view, else it paints nothing; wkeNetSetData only during the load-URL-begin
// call, whose answer must match whether data was given; lengths handed with texts do
// not run past the text's NUL (wkeCreateStringW also records what lies between the NUL
// and the length, as far as the text's storage goes).
//
// Tests drive it through the control exports below ("stub" + name), found with
// GetProcAddress like the engine's own (tests/support/engine/engine_control.h does
// both). Page actions for an end-to-end run: tests/support/engine/page_action_runner.h.
#pragma once

#include <windows.h>

#include "webview/engine/engine_api.h"

// Kinds of script values at the control exports.
#define ZORV_STANDIN_UNDEFINED 1
#define ZORV_STANDIN_NULL 2
#define ZORV_STANDIN_TRUE 3
#define ZORV_STANDIN_FALSE 4
#define ZORV_STANDIN_STRING 5

// Texts of a view that a test can replace: what wkeGetTitleW, wkeGetURL and
// wkeGetCookie / wkeGetCookieW answer.
#define ZORV_STANDIN_TITLE 0
#define ZORV_STANDIN_URL 1
#define ZORV_STANDIN_COOKIE 2

// ---- Control exports: X(name, result, (parameters)) ----
// Texts are UTF-8. A returned text belongs to the stand-in and lives until the next
// call of the same export. Call them on the thread that runs the views.
#define ZORV_STANDIN_CONTROLS(X)                                                                               \
    /* Forgets everything: views, bindings, values, settings, configuration, journal. */                    \
    X(stubReset, void, ())                                                                                    \
    /* The next wkeCreateWebView answers no view. */                                                          \
    X(stubFailNextCreateView, void, ())                                                                       \
    /* What the named wkeFire* function (or wkeFireWindowsMessage) answers from now on. */                    \
    X(stubSetEventResult, void, (const char* function, zorv::engine::BoolResult result))                     \
    /* The content size the view reports; negative: the view's own size again. */                            \
    X(stubSetContentSize, void, (zorv::engine::View view, int width, int height))                            \
    X(stubSetCaretRect, void, (zorv::engine::View view, int x, int y, int width, int height))                \
    /* The view shows the fixed pattern (blue x, green y, red 0x80, alpha 0xFF) or its page. */              \
    X(stubSetPaintPattern, void, (zorv::engine::View view, bool pattern))                                    \
    /* What running exactly that script answers; kind ZORV_STANDIN_*, text for strings. */                   \
    X(stubSetScriptResult, void, (const char* script, int kind, const char* text))                           \
    /* Replaces a view text (ZORV_STANDIN_TITLE, ...); a null text makes it answer no string. */             \
    X(stubSetViewString, void, (zorv::engine::View view, int which, const char* text))                       \
    X(stubClearViewString, void, (zorv::engine::View view, int which))                                       \
    /* The call journal: stubCallCount takes a snapshot that the readers below read. */                      \
    X(stubCallCount, int, ())                                                                                 \
    X(stubCallName, const char*, (int index))                                                                 \
    X(stubCallArgumentCount, int, (int index))                                                                \
    X(stubCallArgument, const char*, (int index, int argument))                                               \
    X(stubCallThread, DWORD, (int index))                                                                     \
    X(stubClearCallLog, void, ())                                                                             \
    /* Violations: stubViolationCount takes a snapshot. */                                                    \
    X(stubViolationCount, int, ())                                                                            \
    X(stubViolation, const char*, (int index))                                                                \
    /* The block wkeInitializeEx was given, as read: bytes copied, -1 when none was given. */                \
    X(stubSettingsBlock, int, (unsigned char* out, int size))                                                 \
    X(stubProxyBlock, int, (zorv::engine::View view, unsigned char* out, int size))                          \
    /* The views made so far, destroyed ones included, in order. */                                          \
    X(stubViewCount, int, ())                                                                                 \
    X(stubView, zorv::engine::View, (int index))                                                              \
    /* Scripts run in the view, in order (stubScriptCount -1: no such view). */                              \
    X(stubScriptCount, int, (zorv::engine::View view))                                                        \
    X(stubScript, const char*, (zorv::engine::View view, int index))                                          \
    /* The last value a setter of the view was given, as the journal writes it; null when never. */          \
    X(stubViewSwitch, const char*, (zorv::engine::View view, const char* function))                          \
    /* The view's document (the bytes its load was answered with) and its address. */                        \
    X(stubViewDocument, const unsigned char*, (zorv::engine::View view, int* length))                        \
    X(stubViewUrl, const char*, (zorv::engine::View view))                                                    \
    /* Runs the work queued for this thread (loads to finish); answers how many ran. */                       \
    X(stubRunPending, int, ())                                                                                \
    /* The page asks for the URL: -1 no load-URL-begin callback, 0 not answered, 1 answered. */              \
    X(stubRequest, int, (zorv::engine::View view, const char* url, const unsigned char** data, int* length)) \
    /* The page calls the bound function with the arguments (kinds and texts); answers the                    \
       reply's kind (its text through `reply`), 0 when the routine's value is not a script value,            \
       -1 when no function of that name is bound. */                                                          \
    X(stubCallBound, int,                                                                                     \
      (const char* name, zorv::engine::View view, int count, const int* kinds, const char* const* texts,     \
       const char** reply))                                                                                   \
    /* The page's alert, confirm and prompt: -1 without a callback, else its answer (alert: 1). */           \
    X(stubFireAlert, int, (zorv::engine::View view, const char* message))                                     \
    X(stubFireConfirm, int, (zorv::engine::View view, const char* message))                                   \
    X(stubFirePrompt, int,                                                                                    \
      (zorv::engine::View view, const char* message, const char* defaultText, const char** result))          \
    /* Calls the paint callback for the rectangle, from this thread or another; 0 without one. */            \
    X(stubFirePaint, int, (zorv::engine::View view, int x, int y, int width, int height, bool fromOtherThread)) \
    /* How often the paint callback was told of the view's changes (wkeRepaintIfNeeded, a finished            \
       load), and through `blank` how many of those showed no served page; -1 for no such view. */            \
    X(stubPaintsAnnounced, int, (zorv::engine::View view, int* blank))                                        \
    /* Runs a page-actions script on this thread, reporting to the file. */                                  \
    X(stubStartActions, void, (const char* script, const wchar_t* reportPath))

namespace zorv::engine_standin {

// The typed routine of each control export.
struct ControlRoutines {
#define ZORV_STANDIN_CONTROL_TYPE(name, result, params) using name = result(ZORV_ENGINE_CALL*) params;
    ZORV_STANDIN_CONTROLS(ZORV_STANDIN_CONTROL_TYPE)
#undef ZORV_STANDIN_CONTROL_TYPE
};

}  // namespace zorv::engine_standin
