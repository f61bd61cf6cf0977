// Registration of the engine's callbacks: each kind of each view holds one adapter.
// A new registration hands the engine the new adapter first and frees the old one
// after, so the engine never holds an adapter that is gone.
#include "webview/host/web_view_host.h"

namespace zorv {
namespace {

using Api = engine::EngineApi;
using Kind = engine::CallbackKind;

}  // namespace

// Swaps the adapter held for Kind. A non-null routine gets a fresh adapter from
// CallbackAdapter::forKind, and a null routine clears the registration. Making the adapter,
// handing the engine its entry and updating the slot all run inside one onViewThread call, so the
// engine's entry and callbackThunks_ change together on the view's thread.
template <engine::CallbackKind Kind, typename EngineCallback, typename Routine, typename Register>
void WebViewHost::replaceAdapter(Routine routine, Register registerEntry) {
    // Checked at compile time: the deduced Routine must be the kind's own routine type, and
    // EngineCallback must be the shape that routine maps to. A setter that pairs a kind with the
    // wrong routine or export signature therefore fails to build.
    static_assert(std::is_same_v<Routine, typename KindRoutine<Kind>::Type>, "a kind is registered with its routine");
    static_assert(std::is_same_v<EngineCallback, typename RoutineShape<Routine>::EngineCallback>,
                  "the engine is handed the kind's callback type");
    onViewThread([&] {
        std::unique_ptr<CallbackAdapter> adapter;
        // A null routine unregisters: adapter stays empty, the engine is handed a
        // value-initialised (null) callback, and the slot is emptied, which destroys the previous
        // adapter.
        if (routine != nullptr) {
            adapter = CallbackAdapter::forKind<Kind>(routine);
            if (adapter == nullptr) return;  // no adapter can be made: the registration stays as it was
        }
        // The entry is taken as the kind's EngineCallback type; the adapter itself stays owned by
        // this host, and the engine receives only the entry.
        registerEntry(adapter != nullptr ? adapter->entry<EngineCallback>() : EngineCallback{});
        // One slot per kind, indexed by the enum's value. Assigning destroys whatever adapter the
        // slot held: setting the title handler twice frees the first title adapter here, after the
        // engine already points at the second.
        callbackThunks_[static_cast<std::size_t>(Kind)] = std::move(adapter);
    });
}

// Export is a pointer to an EngineApi member, so each setter fixes its engine function at compile
// time, and the lambda calls it with view_, the entry and param unchanged. When that export is
// missing, callEngine calls nothing, yet the new adapter is still stored in the slot.
template <engine::CallbackKind Kind, typename EngineCallback, auto Export, typename Routine>
void WebViewHost::registerCallback(Routine routine, void* param) {
    replaceAdapter<Kind, EngineCallback>(routine,
                                         [&](EngineCallback entry) { callEngine(api().*Export, view_, entry, param); });
}

// Each setter's routine type must equal KindRoutine for its kind, so this one builds only because
// TitleChanged's routine is Forwarded3Routine. Several kinds share one callback shape yet keep
// separate slots.
void WebViewHost::setTitleChangedHandler(Forwarded3Routine routine, void* param) {
    registerCallback<Kind::TitleChanged, engine::Forwarded3Callback, &Api::wkeOnTitleChanged>(routine, param);
}
void WebViewHost::setUrlChangedHandler(Forwarded3Routine routine, void* param) {
    registerCallback<Kind::URLChanged, engine::Forwarded3Callback, &Api::wkeOnURLChanged>(routine, param);
}
void WebViewHost::setUrlChanged2Handler(Forwarded4Routine routine, void* param) {
    // URLChanged2 is a kind of its own: registering it leaves the URLChanged adapter in place, and
    // the two are set independently.
    registerCallback<Kind::URLChanged2, engine::Forwarded4Callback, &Api::wkeOnURLChanged2>(routine, param);
}
void WebViewHost::setAlertHandler(AlertBoxRoutine routine, void* param) {
    registerCallback<Kind::AlertBox, engine::AlertBoxCallback, &Api::wkeOnAlertBox>(routine, param);
}
void WebViewHost::setConfirmHandler(ConfirmBoxRoutine routine, void* param) {
    registerCallback<Kind::ConfirmBox, engine::ConfirmBoxCallback, &Api::wkeOnConfirmBox>(routine, param);
}
void WebViewHost::setPromptHandler(PromptBoxRoutine routine, void* param) {
    registerCallback<Kind::PromptBox, engine::PromptBoxCallback, &Api::wkeOnPromptBox>(routine, param);
}
void WebViewHost::setNavigationHandler(Forwarded4Routine routine, void* param) {
    registerCallback<Kind::Navigation, engine::Forwarded4Callback, &Api::wkeOnNavigation>(routine, param);
}
void WebViewHost::setCreateViewHandler(Forwarded5Routine routine, void* param) {
    registerCallback<Kind::CreateView, engine::Forwarded5Callback, &Api::wkeOnCreateView>(routine, param);
}
void WebViewHost::setDocumentReadyHandler(Forwarded2Routine routine, void* param) {
    registerCallback<Kind::DocumentReady, engine::Forwarded2Callback, &Api::wkeOnDocumentReady>(routine, param);
}
void WebViewHost::setDocumentReady2Handler(Forwarded3Routine routine, void* param) {
    registerCallback<Kind::DocumentReady2, engine::Forwarded3Callback, &Api::wkeOnDocumentReady2>(routine, param);
}
void WebViewHost::setLoadingFinishHandler(Forwarded5Routine routine, void* param) {
    registerCallback<Kind::LoadingFinish, engine::Forwarded5Callback, &Api::wkeOnLoadingFinish>(routine, param);
}
void WebViewHost::setDownloadHandler(Forwarded3Routine routine, void* param) {
    registerCallback<Kind::Download, engine::Forwarded3Callback, &Api::wkeOnDownload>(routine, param);
}
void WebViewHost::setConsoleHandler(Forwarded7Routine routine, void* param) {
    registerCallback<Kind::Console, engine::Forwarded7Callback, &Api::wkeOnConsole>(routine, param);
}
void WebViewHost::setLoadUrlBeginHandler(LoadUrlBeginRoutine routine, void* param) {
    registerCallback<Kind::LoadUrlBegin, engine::LoadUrlBeginCallback, &Api::wkeOnLoadUrlBegin>(routine, param);
}
void WebViewHost::setLoadUrlEndHandler(Forwarded6Routine routine, void* param) {
    registerCallback<Kind::LoadUrlEnd, engine::Forwarded6Callback, &Api::wkeOnLoadUrlEnd>(routine, param);
}
void WebViewHost::setDidCreateScriptContextHandler(Forwarded6Routine routine, void* param) {
    registerCallback<Kind::DidCreateScriptContext, engine::Forwarded6Callback, &Api::wkeOnDidCreateScriptContext>(
        routine, param);
}
void WebViewHost::setWillReleaseScriptContextHandler(Forwarded5Routine routine, void* param) {
    registerCallback<Kind::WillReleaseScriptContext, engine::Forwarded5Callback,
                     &Api::wkeOnWillReleaseScriptContext>(routine, param);
}
void WebViewHost::setNetResponseHandler(Forwarded4Routine routine, void* param) {
    registerCallback<Kind::NetOnResponse, engine::Forwarded4Callback, &Api::wkeNetOnResponse>(routine, param);
}
void WebViewHost::setMouseOverUrlChangedHandler(Forwarded3Routine routine, void* param) {
    registerCallback<Kind::MouseOverUrlChanged, engine::Forwarded3Callback, &Api::wkeOnMouseOverUrlChanged>(routine,
                                                                                                            param);
}
void WebViewHost::setWillMediaLoadHandler(Forwarded4Routine routine, void* param) {
    registerCallback<Kind::WillMediaLoad, engine::Forwarded4Callback, &Api::wkeOnWillMediaLoad>(routine, param);
}

// The devtools export takes a path besides the callback, so it registers through replaceAdapter
// directly. When no adapter can be made for a non-null routine, wkeShowDevtools is not called at
// all.
void WebViewHost::registerDevtools(Forwarded2Routine routine, const wchar_t* path, void* param) {
    replaceAdapter<Kind::ShowDevtools, engine::Forwarded2Callback>(routine, [&](engine::Forwarded2Callback entry) {
        callEngine(api().wkeShowDevtools, view_, path, entry, param);
    });
}

// The bytes are UTF-16 units. An empty view passes a null path rather than an empty string, and
// text outlives the engine call.
void WebViewHost::showDevtoolsW(Forwarded2Routine routine, ByteView path, void* param) {
    const std::wstring text = bytesToWide(path);
    registerDevtools(routine, path.empty() ? nullptr : text.c_str(), param);
}

// The path is in code page 936. As in the wide form, an empty path becomes null: "" gives nullptr,
// while " " gives a one-character path.
void WebViewHost::showDevtools(Forwarded2Routine routine, const std::string& path, void* param) {
    const std::wstring text = textToWide(path, kGbkCodePage);
    registerDevtools(routine, path.empty() ? nullptr : text.c_str(), param);
}

}  // namespace zorv
