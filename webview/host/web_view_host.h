// One web view of the engine, living in a window of the program (the host). The engine
// draws the page off screen; the host object subclasses the host window, forwards its
// size, keyboard, mouse, wheel, context-menu, cursor, focus and input-method messages to
// the view, and copies the view's pixels to the window: per-pixel alpha through
// UpdateLayeredWindow on a layered host, ordinary painting otherwise. It answers the
// hit test of a frameless host so that its borders can be dragged, applies optional
// maximize bounds, renders the whole page into a BMP image, registers the engine's
// callbacks through adapters it owns, and offers one thin operation per engine function.
//
// Texts: a plain operation takes and gives 8-bit text in code page 936; a name ending
// in W takes or gives UTF-16 as bytes (results with their NUL unit); a name ending in
// Utf8 passes the caller's text unchanged.
//
// Threads: the host procedure, createView and destroyView run on the host window's
// thread. Any other operation called from another thread is carried to that thread and
// waited for (ViewThreadCourier); when it cannot run there in time, or there is no view
// to carry it to, it answers neutrally and nothing reaches the engine.
// The engine's paint callback may come from any thread and touches only the host window
// and the device context it is given.
//
// The object owns its adapters and maximize bounds, not the host window. It cannot be
// copied: a copy would destroy the same view and free the same adapters twice.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/text/conversions.h"
#include "webview/adapters/callback_adapter.h"
#include "webview/engine/engine_api.h"
#include "webview/engine/engine_library.h"
#include "webview/engine/engine_startup.h"  // kHostObjectProperty
#include "webview/host/view_thread_courier.h"

namespace zorv {

// Makes the buffer `size` zero bytes; false when the memory cannot be had.
using CaptureBufferAllocator = bool (*)(Bytes& buffer, std::size_t size);

struct WebViewHostOptions {
    const EngineLibrary* engine = nullptr;        // null: the program's engine
    DWORD crossThreadWaitMilliseconds = 5000;      // how long a call from another thread waits
    CaptureBufferAllocator allocateCapture = nullptr;  // null: the heap
};

class WebViewHost {
public:
    explicit WebViewHost(const WebViewHostOptions& options = {});
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;
    // destroy: the view is taken out of its host and destroyed.
    virtual ~WebViewHost();

    // ---- Host window and life cycle ----

    // Makes the view in the host (starting the engine when needed), subclasses the host
    // and sizes the view to its client area. Transparent: the host becomes layered.
    // False, changing nothing, when this object has a view, the host is no window or has
    // a view of another object; false when the engine makes no view (then the host is
    // remembered all the same).
    bool createView(HWND host, bool transparent);
    // Takes the view out of the host and destroys it; frees every adapter in any case.
    // The property goes and the earlier procedure is put back, unless a procedure was put
    // in front of the host's since: that one keeps its place, and the host procedure
    // passes every message on to the earlier one until the window goes.
    virtual void destroyView();
    // The host procedure's work for one message (the table in web_view_host.cpp).
    virtual LRESULT handleHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    // Fills the maximize size and position from the bounds and answers false (handled);
    // true, touching nothing, when there are no bounds.
    virtual bool applyMaxBounds(MINMAXINFO* info);
    // The hit-test code of the screen point in lParam: 5-pixel borders, a 10 x 10 grip at
    // the bottom-right, HTCLIENT inside or when the host is maximized.
    virtual LRESULT hitTestBorder(LPARAM lParam);
    // Frees every adapter and empties the table.
    virtual void releaseCallbacks();
    // The window the engine has as the view's host.
    HWND hostWindow() const;
    // Maximize bounds: (x, y, x + width, y + height).
    void setMaxBounds(int x, int y, int width, int height);
    // Whether WM_NCHITTEST is answered by hitTestBorder.
    void setBorderHitTest(bool on);
    engine::View viewHandle() const { return view_; }

    // The window procedure installed on the host.
    static LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // Installs hostWindowProc and the "wkeEThis" property, unless the host runs it already
    // or has a view; a host procedure that an earlier view left in the host's chain takes
    // the object where it stands.
    static void subclassHost(HWND host, WebViewHost* object);
    // The engine's paint callback; the user parameter is the host window.
    static void ZORV_ROUTINE_CALL onPaintUpdated(engine::View view, void* host, HDC dc, int x, int y, int width,
                                                 int height) noexcept;

    // ---- Operations: one engine function each ----

    std::string source() const;
    void setDebugConfig(const std::string& name, const std::string& value);
    void setDebugConfigUtf8(const std::string& name, const std::string& value);
    void setNavigationToNewWindowEnabled(bool enabled);
    void setMouseEnabled(bool enabled);
    void setTouchEnabled(bool enabled);
    void setNpapiPluginsEnabled(bool enabled);
    void setHeadlessEnabled(bool enabled);
    void setDragEnabled(bool enabled);
    void setDragDropEnabled(bool enabled);
    void setMemoryCacheEnabled(bool enabled);
    // Hands the engine a proxy record: texts as UTF-8, cut to 99 (host) and 49 bytes.
    void setProxy(std::uint32_t type, const std::string& host, std::uint16_t port, const std::string& userName = {},
                  const std::string& password = {});
    std::string name() const;
    void setName(const std::string& name);
    void sleep();
    void wake();
    bool isAwake() const;
    void setUserAgent(const std::string& userAgent);
    void setUserAgentW(ByteView userAgent);
    void loadW(ByteView url);
    void load(const std::string& url);
    void loadUrlW(ByteView url);
    void loadUrl(const std::string& url);
    void loadHtmlW(ByteView html);
    void loadHtml(const std::string& html);
    void loadFileW(ByteView path);
    void loadFile(const std::string& path);
    void postUrlW(ByteView url, ByteView data);
    void postUrl(const std::string& url, ByteView data);
    std::string urlUtf8() const;
    std::string url() const;
    bool isLoading() const;
    bool isLoadingSucceeded() const;
    bool isLoadingFailed() const;
    bool isLoadingCompleted() const;
    bool isDocumentReady() const;
    void stopLoading();
    void reload();
    std::string title() const;
    Bytes titleW() const;
    int width() const;
    int height() const;
    int contentWidth() const;
    int contentHeight() const;
    bool canGoBack() const;
    bool goBack();
    bool canGoForward() const;
    bool goForward();
    void editorSelectAll();
    void editorUnselect();
    void editorCopy();
    void editorCut();
    void editorPaste();
    void editorDelete();
    void editorUndo();
    void editorRedo();
    std::string cookie() const;
    Bytes cookieW() const;
    void setCookie(const std::string& url, const std::string& cookie);
    void setCookieEnabled(bool enabled);
    bool isCookieEnabled() const;
    void setCookieJarPathW(ByteView path);
    void setCookieJarPath(const std::string& path);
    void setCookieJarFullPathW(ByteView path);
    void setCookieJarFullPath(const std::string& path);
    void setLocalStorageFullPathW(ByteView path);
    void setLocalStorageFullPath(const std::string& path);
    void setMediaVolume(float volume);
    float mediaVolume() const;
    void setFocus();
    void killFocus();
    engine::ScriptValue runScriptW(ByteView script);
    engine::ScriptValue runScript(const std::string& script);
    // The script's value as text, run in the main frame (not in a closure).
    std::string runScriptInMainFrame(const std::string& script);
    engine::ScriptValue runScriptUtf8(const std::string& script);
    engine::ScriptValue runScriptInFrameUtf8(engine::Frame frame, const std::string& script, bool inClosure = false);
    engine::ScriptValue runScriptInFrame(engine::Frame frame, const std::string& script, bool inClosure = false);
    // The second value goes to the engine unchanged (where it puts the context).
    void mainWorldScriptContext(engine::Frame frame, void* contextOut);
    engine::ScriptState globalExec() const;
    void setZoomFactor(float factor);
    float zoomFactor() const;
    void setEditable(bool editable);
    int cursorInfoType() const;
    void setUserKeyValue(const std::string& key, void* value);
    void* userKeyValue(const std::string& key) const;
    // The points go as two pairs of 32-bit values, then the list of engine strings and its count.
    void setDragFiles(int clientX, int clientY, int screenX, int screenY, const std::vector<std::string>& files);
    engine::Frame mainFrame() const;
    void setCspCheckEnabled(bool enabled);
    void setNetInterface(const std::string& netInterface);
    bool isMainFrame(engine::Frame frame) const;
    bool isWebRemoteFrame(engine::Frame frame) const;
    // The whole page as a 32-bit top-down BMP file; empty without a view, for an empty
    // or oversized page, or when the memory cannot be had.
    Bytes capturePageBitmap();
    void collectGarbage(int delayMs);
    void setDeviceParameter(const std::string& name, const std::optional<std::string>& text = std::nullopt,
                            int integer = 0, float number = 0.0f);
    void addPluginDirectory(const std::string& path);
    void addPluginDirectoryW(ByteView path);
    engine::ScriptState globalExecByFrame(engine::Frame frame) const;

    // ---- Registrations: one adapter per kind; a new one replaces (and frees) the old ----

    void setTitleChangedHandler(Forwarded3Routine routine, void* param = nullptr);
    void setUrlChangedHandler(Forwarded3Routine routine, void* param = nullptr);
    void setUrlChanged2Handler(Forwarded4Routine routine, void* param = nullptr);
    void setAlertHandler(AlertBoxRoutine routine, void* param = nullptr);
    void setConfirmHandler(ConfirmBoxRoutine routine, void* param = nullptr);
    void setPromptHandler(PromptBoxRoutine routine, void* param = nullptr);
    void setNavigationHandler(Forwarded4Routine routine, void* param = nullptr);
    void setCreateViewHandler(Forwarded5Routine routine, void* param = nullptr);
    void setDocumentReadyHandler(Forwarded2Routine routine, void* param = nullptr);
    void setDocumentReady2Handler(Forwarded3Routine routine, void* param = nullptr);
    void setLoadingFinishHandler(Forwarded5Routine routine, void* param = nullptr);
    void setDownloadHandler(Forwarded3Routine routine, void* param = nullptr);
    void setConsoleHandler(Forwarded7Routine routine, void* param = nullptr);
    void setLoadUrlBeginHandler(LoadUrlBeginRoutine routine, void* param = nullptr);
    void setLoadUrlEndHandler(Forwarded6Routine routine, void* param = nullptr);
    void setDidCreateScriptContextHandler(Forwarded6Routine routine, void* param = nullptr);
    void setWillReleaseScriptContextHandler(Forwarded5Routine routine, void* param = nullptr);
    void setNetResponseHandler(Forwarded4Routine routine, void* param = nullptr);
    void setMouseOverUrlChangedHandler(Forwarded3Routine routine, void* param = nullptr);
    void setWillMediaLoadHandler(Forwarded4Routine routine, void* param = nullptr);
    // Opens the developer tools at the path (UTF-16 bytes; empty: no path).
    void showDevtoolsW(Forwarded2Routine routine, ByteView path, void* param = nullptr);
    void showDevtools(Forwarded2Routine routine, const std::string& path, void* param = nullptr);

    // The adapter held for a kind; null when none.
    const CallbackAdapter* callbackAdapter(engine::CallbackKind kind) const {
        return callbackThunks_[static_cast<std::size_t>(kind)].get();
    }
    const RECT& maxBounds() const { return maxBounds_; }
    bool borderHitTest() const { return borderHitTest_; }

protected:
    const engine::EngineApi& api() const { return engine_->api(); }
    LRESULT forward(HWND host, UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    // Runs `work` where the engine may be called (carried to the host's thread when
    // needed) and gives its answer; the neutral answer when it could not run.
    template <typename Work>
    auto onViewThread(Work work) const -> decltype(work()) {
        using Result = decltype(work());
        if (courier_.here()) return work();
        if constexpr (std::is_void_v<Result>) {
            courier_.carry([&] { work(); });
        } else {
            Result result{};
            courier_.carry([&] { result = work(); });
            return result;
        }
    }
    // Calls the export with the view first and the given arguments.
    template <auto Export, typename... Args>
    auto viewCall(Args... args) const {
        return onViewThread([&] { return callEngine(api().*Export, view_, args...); });
    }
    template <auto Export, typename... Args>
    bool viewBool(Args... args) const {
        return engine::engineTrue(viewCall<Export>(args...));
    }
    // Makes the kind's adapter of the routine (none for a null routine), hands it to
    // `registerEntry`, then frees the old one; nothing changes when no adapter can be made.
    template <engine::CallbackKind Kind, typename EngineCallback, typename Routine, typename Register>
    void replaceAdapter(Routine routine, Register registerEntry);
    template <engine::CallbackKind Kind, typename EngineCallback, auto Export, typename Routine>
    void registerCallback(Routine routine, void* param);
    void registerDevtools(Forwarded2Routine routine, const wchar_t* path, void* param);
    bool makePaintAdapter();
    void placeImeWindows(HWND host) const;
    void paintHost(HWND host) const;
    Bytes captureOnViewThread();

    engine::View view_ = nullptr;
    WNDPROC previousWndProc_ = nullptr;
    HWND host_ = nullptr;
    bool borderHitTest_ = false;
    RECT maxBounds_{};
    std::array<std::unique_ptr<CallbackAdapter>, engine::kCallbackKindCount> callbackThunks_;
    const EngineLibrary* engine_;
    CaptureBufferAllocator allocateCapture_;
    mutable ViewThreadCourier courier_;
};

// The BMP file of a top-down 32-bit image (54-byte header, then the pixels unchanged),
// written into `file`, which holds 54 + width x height x 4 bytes with the pixels at 54.
void writePageBitmapHeader(Bytes& file, int width, int height);

// The byte size of that file; 0 when the size is empty or does not fit the file's 32-bit fields.
std::size_t pageBitmapFileSize(int width, int height);

}  // namespace zorv
