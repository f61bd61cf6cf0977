/*
 * Binds native routines as global script functions through one shared adapter, and wraps the
 * engine's script-value exports. The first bindJsFunction makes a CallbackAdapter around
 * jsCallEntry; every binding records its engine and hands the engine that adapter's entry, with
 * the routine's address as the user parameter. Each script call reaches jsCallEntry, which runs
 * dispatchJsCall under guardedCall, and dispatchJsCall casts the parameter back to the routine.
 * The other helpers each call one engine export, converting between code page 936 text and UTF-16.
 */
#include "webview/adapters/script_values.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "foundation/system/c_boundary.h"
#include "foundation/text/conversions.h"
#include "webview/adapters/callback_adapter.h"

namespace zorv {
namespace {

// The engine that made the bindings; the shared entry answers undefined through it.
std::atomic<const EngineLibrary*> bindingEngine{nullptr};

// The fallback given to guardedCall answers undefined through the engine recorded by the last
// binding, or a zero ScriptValue when none has been recorded yet.
engine::ScriptValue ZORV_ROUTINE_CALL jsCallEntry(engine::ScriptState state, void* param) noexcept {
    return guardedCall([&] { return dispatchJsCall(state, param); },
                       [] {
                           const EngineLibrary* engine = bindingEngine.load();
                           return engine != nullptr ? callEngine(engine->api().jsUndefined) : engine::ScriptValue{};
                       });
}

struct SharedEntry {
    std::once_flag made;
    std::unique_ptr<CallbackAdapter> adapter;  // never freed: bindings live as long as the process
};

SharedEntry& sharedEntry() {
    static SharedEntry* entry = new SharedEntry;  // outlives every static that might still be called
    return *entry;
}

}  // namespace

engine::BoundFunctionCallback jsBindThunk() {
    SharedEntry& shared = sharedEntry();
    return shared.adapter != nullptr ? shared.adapter->entry<engine::BoundFunctionCallback>() : nullptr;
}

void bindJsFunction(const std::string& name, BoundScriptRoutine routine, unsigned argumentCount,
                    const EngineLibrary& engine) {
    SharedEntry& shared = sharedEntry();
    // call_once makes the adapter at most once, even if bindings race; a make that yields null is
    // not retried, because the lambda returned normally.
    std::call_once(shared.made, [&] {
        shared.adapter = CallbackAdapter::make<engine::BoundFunctionCallback, BoundEntryRoutine>(
            &jsCallEntry, RoutineShape<BoundEntryRoutine>::words);
    });
    if (shared.adapter == nullptr) return;  // no executable memory: nothing can be bound
    // Stored on every binding, so the last binding's engine is the one the fallback and
    // dispatchJsCall use.
    bindingEngine.store(&engine);
    callEngine(engine.api().wkeJsBindFunction, name.c_str(), shared.adapter->entry<engine::BoundFunctionCallback>(),
               reinterpret_cast<void*>(routine), argumentCount);
}

engine::ScriptValue dispatchJsCall(engine::ScriptState state, void* param) {
    // A null routine given at binding arrives here as a null param; the answer is undefined, from
    // the program's engine when no binding has recorded one.
    if (param == nullptr) {
        const EngineLibrary* engine = bindingEngine.load();
        if (engine == nullptr) engine = &programEngine();
        return callEngine(engine->api().jsUndefined);
    }
    return reinterpret_cast<BoundScriptRoutine>(param)(state);
}

engine::ScriptValue jsArgument(engine::ScriptState state, int index, const EngineLibrary& engine) {
    return callEngine(engine.api().jsArg, state, index);
}

std::string jsValueToText(engine::ScriptState state, engine::ScriptValue value, const EngineLibrary& engine) {
    return wideToText(callEngine(engine.api().jsToStringW, state, value), kGbkCodePage);
}

engine::View jsCallingView(engine::ScriptState state, const EngineLibrary& engine) {
    return callEngine(engine.api().jsGetWebView, state);
}

bool jsIsStringValue(engine::ScriptValue value, const EngineLibrary& engine) {
    return engine::engineTrue(callEngine(engine.api().jsIsString, value));
}

engine::ScriptValue jsTrueValue(const EngineLibrary& engine) { return callEngine(engine.api().jsTrue); }

engine::ScriptValue jsFalseValue(const EngineLibrary& engine) { return callEngine(engine.api().jsFalse); }

engine::ScriptValue textToJsString(engine::ScriptState state, std::string_view text, const EngineLibrary& engine) {
    return wideToJsString(state, textToWide(text, kGbkCodePage), engine);
}

engine::ScriptValue wideToJsString(engine::ScriptState state, const std::wstring& text, const EngineLibrary& engine) {
    return callEngine(engine.api().jsStringW, state, text.c_str());
}

}  // namespace zorv
