// The thin operations: one engine function each, with the view first. What they settle
// is the text form at the boundary (see web_view_host.h) and the neutral answers.
// Strings the engine returns are copied on the view's thread, before its next call.
#include <algorithm>
#include <cstring>

#include "foundation/text/memory.h"
#include "webview/adapters/script_values.h"
#include "webview/host/web_view_host.h"

namespace zorv {
namespace {

using Api = engine::EngineApi;

// A UTF-16 argument given as bytes: the caller's units, always NUL-terminated here so
// that the engine never reads past them; no address for an empty array.
class WideArgument {
public:
    // present_ is decided from the bytes before conversion, so only an empty array gives a null
    // pointer. Any non-empty array yields a pointer into text_, which lives as long as this
    // object, and each caller keeps that object across its viewCall.
    explicit WideArgument(ByteView bytes) : present_(!bytes.empty()), text_(bytesToWide(bytes)) {}
    const wchar_t* get() const { return present_ ? text_.c_str() : nullptr; }

private:
    bool present_;
    std::wstring text_;
};

// The narrow forms convert from code page 936 and always pass a pointer. An empty string reaches
// the engine as an empty wide string, while the ByteView forms pass null for no bytes.
std::wstring wide(const std::string& text) { return textToWide(text, kGbkCodePage); }

// Engine strings are copied at once; a null answer, as from a missing export, becomes an empty
// string.
std::string copyText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// For engine results in UTF-8 that the caller wants in the kit's text form; null gives an empty
// string without any conversion.
std::string textOfUtf8(const char* text) { return text != nullptr ? utf8ToText(std::string_view(text)) : std::string(); }

// UTF-16 bytes with the NUL unit; the two zero bytes of an empty string for none.
Bytes wideResult(const wchar_t* text) {
    // Example: "ab" gives its four UTF-16 bytes plus two zero bytes, six in all; null gives just
    // the two zero bytes.
    Bytes bytes = text != nullptr ? wideToBytes(std::wstring_view(text)) : Bytes();
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Copies at most `limit` bytes of the UTF-8 form into the zeroed field (which keeps a NUL after them).
template <std::size_t N>
void putUtf8(char (&field)[N], const std::string& text, std::size_t limit) {
    // The text is converted from code page 936 to UTF-8 first, so the limit counts UTF-8 bytes.
    // The field is never written past the limit, and the zeroed bytes after the copy end the
    // string.
    const std::string utf8 = textToUtf8(text, kGbkCodePage);
    std::memcpy(field, utf8.data(), std::min(utf8.size(), limit));
}

}  // namespace

// The source comes back in the engine's own bytes, unconverted.
std::string WebViewHost::source() const {
    return onViewThread([&] { return copyText(callEngine(api().wkeGetSource, view_)); });
}

// Only the value is converted from code page 936 to UTF-8, and the name is passed as its own
// bytes. setDebugConfigUtf8 passes both unchanged.
void WebViewHost::setDebugConfig(const std::string& name, const std::string& value) {
    const std::string utf8 = textToUtf8(value, kGbkCodePage);
    viewCall<&Api::wkeSetDebugConfig>(name.c_str(), utf8.c_str());
}

void WebViewHost::setDebugConfigUtf8(const std::string& name, const std::string& value) {
    viewCall<&Api::wkeSetDebugConfig>(name.c_str(), value.c_str());
}

void WebViewHost::setNavigationToNewWindowEnabled(bool enabled) {
    viewCall<&Api::wkeSetNavigationToNewWindowEnable>(enabled);
}
void WebViewHost::setMouseEnabled(bool enabled) { viewCall<&Api::wkeSetMouseEnabled>(enabled); }
void WebViewHost::setTouchEnabled(bool enabled) { viewCall<&Api::wkeSetTouchEnabled>(enabled); }
void WebViewHost::setNpapiPluginsEnabled(bool enabled) { viewCall<&Api::wkeSetNpapiPluginsEnabled>(enabled); }
void WebViewHost::setHeadlessEnabled(bool enabled) { viewCall<&Api::wkeSetHeadlessEnabled>(enabled); }
void WebViewHost::setDragEnabled(bool enabled) { viewCall<&Api::wkeSetDragEnable>(enabled); }
void WebViewHost::setDragDropEnabled(bool enabled) { viewCall<&Api::wkeSetDragDropEnable>(enabled); }
void WebViewHost::setMemoryCacheEnabled(bool enabled) { viewCall<&Api::wkeSetMemoryCacheEnable>(enabled); }

// type and port are copied as given. Each text is cut to its field size minus one, so the last
// byte stays zero from the allocation. When the block cannot be allocated, the call returns and
// the view's proxy is left as it was.
void WebViewHost::setProxy(std::uint32_t type, const std::string& host, std::uint16_t port,
                           const std::string& userName, const std::string& password) {
    // A zeroed process-heap block, freed right after the call (the engine copies it).
    auto* record = static_cast<engine::ProxyRecord*>(heapAllocZeroed(sizeof(engine::ProxyRecord)));
    if (record == nullptr) return;
    record->type = type;
    putUtf8(record->host, host, sizeof(record->host) - 1);
    record->port = port;
    putUtf8(record->userName, userName, sizeof(record->userName) - 1);
    putUtf8(record->password, password, sizeof(record->password) - 1);
    viewCall<&Api::wkeSetViewProxy>(static_cast<const engine::ProxyRecord*>(record));
    heapFree(record);
}

// Like source, the name is returned unconverted; setName passes the caller's bytes as they are.
std::string WebViewHost::name() const {
    return onViewThread([&] { return copyText(callEngine(api().wkeGetName, view_)); });
}
void WebViewHost::setName(const std::string& name) { viewCall<&Api::wkeSetName>(name.c_str()); }
void WebViewHost::sleep() { viewCall<&Api::wkeSleep>(); }
void WebViewHost::wake() { viewCall<&Api::wkeWake>(); }
bool WebViewHost::isAwake() const { return viewBool<&Api::wkeIsAwake>(); }

// setUserAgent("") still hands the engine an empty string, whereas setUserAgentW with no bytes
// hands it null.
void WebViewHost::setUserAgent(const std::string& userAgent) {
    const std::wstring text = wide(userAgent);
    viewCall<&Api::wkeSetUserAgentW>(text.c_str());
}
void WebViewHost::setUserAgentW(ByteView userAgent) {
    const WideArgument text(userAgent);
    viewCall<&Api::wkeSetUserAgentW>(text.get());
}

// Each load pair calls the same export. The W form passes the caller's UTF-16 bytes (null when
// empty), and the narrow form passes code-page-936 text converted to UTF-16.
void WebViewHost::loadW(ByteView url) {
    const WideArgument text(url);
    viewCall<&Api::wkeLoadW>(text.get());
}
void WebViewHost::load(const std::string& url) {
    const std::wstring text = wide(url);
    viewCall<&Api::wkeLoadW>(text.c_str());
}
// loadUrl and loadUrlW use wkeLoadURLW, a separate export from the wkeLoadW used by load and
// loadW.
void WebViewHost::loadUrlW(ByteView url) {
    const WideArgument text(url);
    viewCall<&Api::wkeLoadURLW>(text.get());
}
void WebViewHost::loadUrl(const std::string& url) {
    const std::wstring text = wide(url);
    viewCall<&Api::wkeLoadURLW>(text.c_str());
}
// Besides the view, the only argument is the markup itself, converted the same way as a URL.
void WebViewHost::loadHtmlW(ByteView html) {
    const WideArgument text(html);
    viewCall<&Api::wkeLoadHTMLW>(text.get());
}
void WebViewHost::loadHtml(const std::string& html) {
    const std::wstring text = wide(html);
    viewCall<&Api::wkeLoadHTMLW>(text.c_str());
}
void WebViewHost::loadFileW(ByteView path) {
    const WideArgument text(path);
    viewCall<&Api::wkeLoadFileW>(text.get());
}
void WebViewHost::loadFile(const std::string& path) {
    const std::wstring text = wide(path);
    viewCall<&Api::wkeLoadFileW>(text.c_str());
}

// The body is handed over as raw bytes with its size as an int. An empty body passes a null
// pointer and zero, while 3 bytes give the data pointer and 3.
void WebViewHost::postUrlW(ByteView url, ByteView data) {
    const WideArgument text(url);
    viewCall<&Api::wkePostURLW>(text.get(), reinterpret_cast<const char*>(data.empty() ? nullptr : data.data()),
                                static_cast<int>(data.size()));
}
void WebViewHost::postUrl(const std::string& url, ByteView data) {
    const std::wstring text = wide(url);
    viewCall<&Api::wkePostURLW>(text.c_str(), reinterpret_cast<const char*>(data.empty() ? nullptr : data.data()),
                                static_cast<int>(data.size()));
}

// Both read wkeGetURL and treat its answer as UTF-8: urlUtf8 returns those bytes unchanged, and
// url converts them to the kit's text.
std::string WebViewHost::urlUtf8() const {
    return onViewThread([&] { return copyText(callEngine(api().wkeGetURL, view_)); });
}
std::string WebViewHost::url() const {
    return onViewThread([&] { return textOfUtf8(callEngine(api().wkeGetURL, view_)); });
}

bool WebViewHost::isLoading() const { return viewBool<&Api::wkeIsLoading>(); }
bool WebViewHost::isLoadingSucceeded() const { return viewBool<&Api::wkeIsLoadingSucceeded>(); }
bool WebViewHost::isLoadingFailed() const { return viewBool<&Api::wkeIsLoadingFailed>(); }
bool WebViewHost::isLoadingCompleted() const { return viewBool<&Api::wkeIsLoadingCompleted>(); }
bool WebViewHost::isDocumentReady() const { return viewBool<&Api::wkeIsDocumentReady>(); }
void WebViewHost::stopLoading() { viewCall<&Api::wkeStopLoading>(); }
void WebViewHost::reload() { viewCall<&Api::wkeReload>(); }

// The title is read in UTF-16 and converted to code page 936; titleW returns the same UTF-16 as
// bytes ending in a NUL unit.
std::string WebViewHost::title() const {
    return onViewThread([&] { return wideToText(callEngine(api().wkeGetTitleW, view_), kGbkCodePage); });
}
Bytes WebViewHost::titleW() const {
    return onViewThread([&] { return wideResult(callEngine(api().wkeGetTitleW, view_)); });
}

int WebViewHost::width() const { return viewCall<&Api::wkeGetWidth>(); }
int WebViewHost::height() const { return viewCall<&Api::wkeGetHeight>(); }
int WebViewHost::contentWidth() const { return viewCall<&Api::wkeGetContentWidth>(); }
int WebViewHost::contentHeight() const { return viewCall<&Api::wkeGetContentHeight>(); }
bool WebViewHost::canGoBack() const { return viewBool<&Api::wkeCanGoBack>(); }
bool WebViewHost::goBack() { return viewBool<&Api::wkeGoBack>(); }
bool WebViewHost::canGoForward() const { return viewBool<&Api::wkeCanGoForward>(); }
bool WebViewHost::goForward() { return viewBool<&Api::wkeGoForward>(); }

void WebViewHost::editorSelectAll() { viewCall<&Api::wkeEditorSelectAll>(); }
void WebViewHost::editorUnselect() { viewCall<&Api::wkeEditorUnSelect>(); }
void WebViewHost::editorCopy() { viewCall<&Api::wkeEditorCopy>(); }
void WebViewHost::editorCut() { viewCall<&Api::wkeEditorCut>(); }
void WebViewHost::editorPaste() { viewCall<&Api::wkeEditorPaste>(); }
void WebViewHost::editorDelete() { viewCall<&Api::wkeEditorDelete>(); }
void WebViewHost::editorUndo() { viewCall<&Api::wkeEditorUndo>(); }
void WebViewHost::editorRedo() { viewCall<&Api::wkeEditorRedo>(); }

// cookie reads the UTF-8 export and converts it. cookieW reads the separate wide export and
// returns its UTF-16 bytes ending in a zero unit.
std::string WebViewHost::cookie() const {
    return onViewThread([&] { return textOfUtf8(callEngine(api().wkeGetCookie, view_)); });
}
Bytes WebViewHost::cookieW() const {
    return onViewThread([&] { return wideResult(callEngine(api().wkeGetCookieW, view_)); });
}
// url and cookie are passed as the caller's bytes, with no code-page conversion.
void WebViewHost::setCookie(const std::string& url, const std::string& cookie) {
    viewCall<&Api::wkeSetCookie>(url.c_str(), cookie.c_str());
}
void WebViewHost::setCookieEnabled(bool enabled) { viewCall<&Api::wkeSetCookieEnabled>(enabled); }
bool WebViewHost::isCookieEnabled() const { return viewBool<&Api::wkeIsCookieEnabled>(); }

// The jar path and the jar's full path go to two different exports, each offered in a UTF-16-bytes
// form and a code-page-936 form.
void WebViewHost::setCookieJarPathW(ByteView path) {
    const WideArgument text(path);
    viewCall<&Api::wkeSetCookieJarPath>(text.get());
}
void WebViewHost::setCookieJarPath(const std::string& path) {
    const std::wstring text = wide(path);
    viewCall<&Api::wkeSetCookieJarPath>(text.c_str());
}
void WebViewHost::setCookieJarFullPathW(ByteView path) {
    const WideArgument text(path);
    viewCall<&Api::wkeSetCookieJarFullPath>(text.get());
}
void WebViewHost::setCookieJarFullPath(const std::string& path) {
    const std::wstring text = wide(path);
    viewCall<&Api::wkeSetCookieJarFullPath>(text.c_str());
}
void WebViewHost::setLocalStorageFullPathW(ByteView path) {
    const WideArgument text(path);
    viewCall<&Api::wkeSetLocalStorageFullPath>(text.get());
}
void WebViewHost::setLocalStorageFullPath(const std::string& path) {
    const std::wstring text = wide(path);
    viewCall<&Api::wkeSetLocalStorageFullPath>(text.c_str());
}

void WebViewHost::setMediaVolume(float volume) { viewCall<&Api::wkeSetMediaVolume>(volume); }
float WebViewHost::mediaVolume() const { return viewCall<&Api::wkeGetMediaVolume>(); }
void WebViewHost::setFocus() { viewCall<&Api::wkeSetFocus>(); }
void WebViewHost::killFocus() { viewCall<&Api::wkeKillFocus>(); }

// The engine's script value is returned as the engine gave it; runScript differs only in
// converting the script from code page 936.
engine::ScriptValue WebViewHost::runScriptW(ByteView script) {
    const WideArgument text(script);
    return viewCall<&Api::wkeRunJSW>(text.get());
}
engine::ScriptValue WebViewHost::runScript(const std::string& script) {
    const std::wstring text = wide(script);
    return viewCall<&Api::wkeRunJSW>(text.c_str());
}

// The script is converted before the hop to the view thread and read there by reference. Getting
// the frame, running the script and converting the result happen in one onViewThread call. The
// script runs outside a closure, and its result becomes text through the main frame's execution
// state and this host's engine.
std::string WebViewHost::runScriptInMainFrame(const std::string& script) {
    const std::string utf8 = textToUtf8(script, kGbkCodePage);
    return onViewThread([&] {
        const engine::EngineApi& engine = api();
        engine::Frame frame = callEngine(engine.wkeWebFrameGetMainFrame, view_);
        const engine::ScriptValue value = callEngine(engine.wkeRunJsByFrame, view_, frame, utf8.c_str(), false);
        return jsValueToText(callEngine(engine.wkeGetGlobalExecByFrame, view_, frame), value, *engine_);
    });
}

// The script's bytes go to wkeRunJS unchanged, unlike runScript, which converts them.
engine::ScriptValue WebViewHost::runScriptUtf8(const std::string& script) {
    return viewCall<&Api::wkeRunJS>(script.c_str());
}
engine::ScriptValue WebViewHost::runScriptInFrameUtf8(engine::Frame frame, const std::string& script, bool inClosure) {
    return viewCall<&Api::wkeRunJsByFrame>(frame, script.c_str(), inClosure);
}
// Same export as runScriptInFrameUtf8: only the script is converted from code page 936 to UTF-8,
// and inClosure is passed through.
engine::ScriptValue WebViewHost::runScriptInFrame(engine::Frame frame, const std::string& script, bool inClosure) {
    const std::string utf8 = textToUtf8(script, kGbkCodePage);
    return viewCall<&Api::wkeRunJsByFrame>(frame, utf8.c_str(), inClosure);
}

// contextOut is given to the engine as is; nothing here checks it or fills it.
void WebViewHost::mainWorldScriptContext(engine::Frame frame, void* contextOut) {
    viewCall<&Api::wkeWebFrameGetMainWorldScriptContext>(frame, contextOut);
}
engine::ScriptState WebViewHost::globalExec() const { return viewCall<&Api::wkeGlobalExec>(); }
void WebViewHost::setZoomFactor(float factor) { viewCall<&Api::wkeSetZoomFactor>(factor); }
float WebViewHost::zoomFactor() const { return viewCall<&Api::wkeGetZoomFactor>(); }
void WebViewHost::setEditable(bool editable) { viewCall<&Api::wkeSetEditable>(editable); }
int WebViewHost::cursorInfoType() const { return viewCall<&Api::wkeGetCursorInfoType>(); }
// The value pointer is passed through without being copied or owned here; the key is the caller's
// bytes.
void WebViewHost::setUserKeyValue(const std::string& key, void* value) {
    viewCall<&Api::wkeSetUserKeyValue>(key.c_str(), value);
}
void* WebViewHost::userKeyValue(const std::string& key) const {
    return viewCall<&Api::wkeGetUserKayValue>(key.c_str());
}

void WebViewHost::setDragFiles(int clientX, int clientY, int screenX, int screenY,
                               const std::vector<std::string>& files) {
    onViewThread([&] {
        const engine::EngineApi& engine = api();
        // The strings are made with twice the character count as their length; each text
        // is held with as many zero units after it, so the engine stays inside it
        // whether it counts that length in bytes or in characters.
        std::vector<std::wstring> texts;
        std::vector<engine::EngineString> strings;
        // The reserve keeps each wstring in place while later ones are added, so the buffer handed
        // to wkeCreateStringW for an earlier file does not move. All the texts live until
        // wkeSetDragFiles returns.
        texts.reserve(files.size());
        for (const std::string& file : files) {
            std::wstring text = wide(file);
            // wcslen stops at the first zero unit, so a name with an embedded NUL is counted only
            // up to it. Example: "a.txt" has 5 characters, so the text grows to 10 units with five
            // zeros after it, and wkeCreateStringW is told 10.
            const std::size_t characters = std::wcslen(text.c_str());
            text.resize(characters * 2, L'\0');
            texts.push_back(std::move(text));
            strings.push_back(callEngine(engine.wkeCreateStringW, texts.back().c_str(), characters * 2));
        }
        // An empty list sends a null array and a count of zero.
        callEngine(engine.wkeSetDragFiles, view_, POINT{clientX, clientY}, POINT{screenX, screenY},
                   strings.empty() ? nullptr : strings.data(), static_cast<int>(strings.size()));
    });
}

engine::Frame WebViewHost::mainFrame() const { return viewCall<&Api::wkeWebFrameGetMainFrame>(); }
void WebViewHost::setCspCheckEnabled(bool enabled) { viewCall<&Api::wkeSetCspCheckEnable>(enabled); }
// The interface name is passed as the caller's bytes.
void WebViewHost::setNetInterface(const std::string& netInterface) {
    viewCall<&Api::wkeSetViewNetInterface>(netInterface.c_str());
}
bool WebViewHost::isMainFrame(engine::Frame frame) const { return viewBool<&Api::wkeIsMainFrame>(frame); }
bool WebViewHost::isWebRemoteFrame(engine::Frame frame) const { return viewBool<&Api::wkeIsWebRemoteFrame>(frame); }
void WebViewHost::collectGarbage(int delayMs) { viewCall<&Api::wkeGC>(delayMs); }

// No text (nullopt) passes null, while an empty string passes a pointer to an empty string, so the
// two reach the engine differently.
void WebViewHost::setDeviceParameter(const std::string& name, const std::optional<std::string>& text, int integer,
                                     float number) {
    viewCall<&Api::wkeSetDeviceParameter>(name.c_str(), text.has_value() ? text->c_str() : nullptr, integer, number);
}

// The plugin directory is converted from code page 936 here; the W form takes UTF-16 bytes and
// passes null for no bytes.
void WebViewHost::addPluginDirectory(const std::string& path) {
    const std::wstring text = wide(path);
    viewCall<&Api::wkeAddPluginDirectory>(text.c_str());
}
void WebViewHost::addPluginDirectoryW(ByteView path) {
    const WideArgument text(path);
    viewCall<&Api::wkeAddPluginDirectory>(text.get());
}
// Returns the execution state of the given frame, whereas globalExec takes no frame.
engine::ScriptState WebViewHost::globalExecByFrame(engine::Frame frame) const {
    return viewCall<&Api::wkeGetGlobalExecByFrame>(frame);
}

}  // namespace zorv
