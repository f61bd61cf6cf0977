// A tiny program that uses the engine the way the launcher does, with no test code in
// it: the stand-in's page actions, named by the environment, drive it from outside.
// It serves "velq:/index.html", binds "sendMessage" (which runs a script and answers
// its first argument, and ends the program for "exit"), loads the page and runs its
// message loop. It gives up after the milliseconds its argument names (20000 without).
#include <windows.h>

#include <cstdlib>

#include "tests/support/engine/engine_control.h"

namespace {

using namespace zorv;

const engine::EngineApi* api = nullptr;
engine::View view = nullptr;

bool ZORV_ENGINE_CALL serve(engine::View, void*, const char* url, engine::NetJob job) {
    static const char kPage[] = "<title>Demo</title><p>served by the demo host</p>";
    if (std::string_view(url) != "file:///velq:/index.html") return false;
    api->wkeNetSetData(job, kPage, static_cast<int>(sizeof(kPage) - 1));
    return true;
}

engine::ScriptValue ZORV_ENGINE_CALL sendMessage(engine::ScriptState state, void*) {
    const wchar_t* command = api->jsToStringW(state, api->jsArg(state, 0));
    if (command != nullptr && std::wstring_view(command) == L"exit") {
        ::PostQuitMessage(0);
        return api->jsTrue();
    }
    api->wkeRunJSW(view, L"javascript:Fn.winEvent.show();");
    return api->jsStringW(state, command != nullptr ? command : L"");
}

}  // namespace

int main(int argc, char** argv) {
    static testing_support::StandInEngine engine;
    if (!engine.loaded()) return 2;
    api = &engine.api();
    api->wkeInitialize();
    view = api->wkeCreateWebView();
    api->wkeResize(view, 320, 200);
    api->wkeOnLoadUrlBegin(view, &serve, nullptr);
    api->wkeJsBindFunction("sendMessage", &sendMessage, nullptr, 6);
    api->wkeLoadURLW(view, L"file:///velq:/index.html");
    ::SetTimer(nullptr, 0, argc > 1 ? static_cast<UINT>(std::atoi(argv[1])) : 20000u, nullptr);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) return 3;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
