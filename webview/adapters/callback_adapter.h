// What a registration hands the engine for one program routine: on i686 an x86 adapter
// (callback_thunk.h), because the program's routines there remove their own arguments
// (ZORV_ROUTINE_CALL) and the engine calls caller-cleans; on x86_64, where there is one
// calling convention, the routine itself, which already forwards every argument
// unchanged. Either way the engine gets the routine's user value unchanged.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "webview/adapters/callback_thunk.h"
#include "webview/engine/engine_api.h"

#if defined(__i386__)
#define ZORV_ROUTINE_CALL __stdcall
#else
#define ZORV_ROUTINE_CALL
#endif

namespace zorv {

// The program routines behind each callback kind: the engine's arguments, the
// program's calling convention.
using PaintUpdatedRoutine = void(ZORV_ROUTINE_CALL*)(engine::View, void* param, HDC dc, int x, int y, int width,
                                                     int height);
using LoadUrlBeginRoutine = bool(ZORV_ROUTINE_CALL*)(engine::View, void* param, const char* utf8Url,
                                                     engine::NetJob job);
using AlertBoxRoutine = void(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::EngineString message);
using ConfirmBoxRoutine = bool(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::EngineString message);
using PromptBoxRoutine = bool(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::EngineString message,
                                                  engine::EngineString defaultText, engine::EngineString result);
using BoundEntryRoutine = engine::ScriptValue(ZORV_ROUTINE_CALL*)(engine::ScriptState state, void* param);
using Forwarded2Routine = engine::Word(ZORV_ROUTINE_CALL*)(engine::View, void* param);
using Forwarded3Routine = engine::Word(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::Word);
using Forwarded4Routine = engine::Word(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::Word, engine::Word);
using Forwarded5Routine = engine::Word(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::Word, engine::Word,
                                                           engine::Word);
using Forwarded6Routine = engine::Word(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::Word, engine::Word,
                                                           engine::Word, engine::Word);
using Forwarded7Routine = engine::Word(ZORV_ROUTINE_CALL*)(engine::View, void* param, engine::Word, engine::Word,
                                                           engine::Word, engine::Word, engine::Word);

// ---- Each callback kind's routine, checked against its argument count ----

// The shape of a program routine (only the program's calling convention matches).
template <typename Routine>
struct RoutineShape;
template <typename Result, typename... Args>
struct RoutineShape<Result(ZORV_ROUTINE_CALL*)(Args...)> {
    // The stack words an i686 adapter pushes for the arguments: one per argument of at
    // most a word, two for a wider one. On x86_64 the same sum is the argument count.
    static constexpr int words =
        (0 + ... + static_cast<int>((sizeof(Args) + sizeof(void*) - 1) / sizeof(void*)));
    // The engine's callback that takes the same arguments and gives the same result.
    using EngineCallback = Result(ZORV_ENGINE_CALL*)(Args...);
};

// The routine type of each kind, and the check that its adapter forwards exactly the
// routine's arguments: the count the adapter is made with (engine::callbackArgumentCount)
// must be the routine's, or the program does not compile, on either target. On i686 a
// wrong count would leave the engine's stack unbalanced after every call.
template <engine::CallbackKind Kind>
struct KindRoutine;

#define ZORV_KIND_ROUTINE(kind, routine)                                                                     \
    template <>                                                                                              \
    struct KindRoutine<engine::CallbackKind::kind> {                                                         \
        using Type = routine;                                                                                \
    };                                                                                                       \
    static_assert(RoutineShape<routine>::words == engine::callbackArgumentCount(engine::CallbackKind::kind), \
                  #kind ": its adapter would forward another number of arguments than its routine takes");
ZORV_KIND_ROUTINE(TitleChanged, Forwarded3Routine)
ZORV_KIND_ROUTINE(URLChanged, Forwarded3Routine)
ZORV_KIND_ROUTINE(URLChanged2, Forwarded4Routine)
ZORV_KIND_ROUTINE(AlertBox, AlertBoxRoutine)
ZORV_KIND_ROUTINE(ConfirmBox, ConfirmBoxRoutine)
ZORV_KIND_ROUTINE(PromptBox, PromptBoxRoutine)
ZORV_KIND_ROUTINE(Navigation, Forwarded4Routine)
ZORV_KIND_ROUTINE(CreateView, Forwarded5Routine)
ZORV_KIND_ROUTINE(DocumentReady, Forwarded2Routine)
ZORV_KIND_ROUTINE(DocumentReady2, Forwarded3Routine)
ZORV_KIND_ROUTINE(LoadingFinish, Forwarded5Routine)
ZORV_KIND_ROUTINE(Download, Forwarded3Routine)
ZORV_KIND_ROUTINE(Console, Forwarded7Routine)
ZORV_KIND_ROUTINE(LoadUrlBegin, LoadUrlBeginRoutine)
ZORV_KIND_ROUTINE(LoadUrlEnd, Forwarded6Routine)
ZORV_KIND_ROUTINE(PaintUpdated, PaintUpdatedRoutine)
ZORV_KIND_ROUTINE(DidCreateScriptContext, Forwarded6Routine)
ZORV_KIND_ROUTINE(WillReleaseScriptContext, Forwarded5Routine)
ZORV_KIND_ROUTINE(NetOnResponse, Forwarded4Routine)
ZORV_KIND_ROUTINE(MouseOverUrlChanged, Forwarded3Routine)
ZORV_KIND_ROUTINE(WillMediaLoad, Forwarded4Routine)
ZORV_KIND_ROUTINE(ShowDevtools, Forwarded2Routine)
#undef ZORV_KIND_ROUTINE

// Every kind has its routine above (a kind left out does not compile here).
template <int... Kinds>
constexpr bool everyKindHasARoutine(std::integer_sequence<int, Kinds...>) {
    return (... && (sizeof(typename KindRoutine<static_cast<engine::CallbackKind>(Kinds)>::Type) > 0));
}
static_assert(everyKindHasARoutine(std::make_integer_sequence<int, engine::kCallbackKindCount>{}));

// One adapter, owned by whoever registered it; freed exactly once, by its destructor.
class CallbackAdapter {
public:
    // The adapter of `routine` (a program routine type above) as the engine's callback
    // type, for n arguments; null when no adapter can be made (no executable memory, or
    // no routine). Both types are named by the caller.
    template <typename EngineCallback, typename Routine>
    static std::unique_ptr<CallbackAdapter> make(Routine routine, int argumentCount) {
        static_assert(std::is_pointer_v<EngineCallback> && std::is_pointer_v<Routine>);
        if (routine == nullptr) return nullptr;
#if defined(__i386__)
        return makeThunk(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(routine)), argumentCount);
#else
        static_assert(std::is_same_v<EngineCallback, Routine>, "one calling convention: the routine is the adapter");
        (void)argumentCount;
        return makeDirect(reinterpret_cast<Entry>(routine));
#endif
    }

    // The adapter of a callback kind's routine, which forwards the kind's arguments.
    template <engine::CallbackKind Kind>
    static std::unique_ptr<CallbackAdapter> forKind(typename KindRoutine<Kind>::Type routine) {
        using Routine = typename KindRoutine<Kind>::Type;
        return make<typename RoutineShape<Routine>::EngineCallback, Routine>(routine,
                                                                            engine::callbackArgumentCount(Kind));
    }

    CallbackAdapter(const CallbackAdapter&) = delete;
    CallbackAdapter& operator=(const CallbackAdapter&) = delete;
    ~CallbackAdapter();

    // The address the engine calls, as the engine's callback type.
    template <typename EngineCallback>
    EngineCallback entry() const {
        return reinterpret_cast<EngineCallback>(entry_);
    }
    // The executable block (i686), null when the routine itself is the entry.
    const void* thunk() const { return thunk_; }

    // How many adapters exist in the process now.
    static int liveCount() { return live_.load(); }

private:
    using Entry = void (*)();
    CallbackAdapter(Entry address, void* thunk);
    static std::unique_ptr<CallbackAdapter> makeThunk(std::uint32_t routine, int argumentCount);
    static std::unique_ptr<CallbackAdapter> makeDirect(Entry address);

    Entry entry_;
    void* thunk_;
    static std::atomic<int> live_;
};

}  // namespace zorv
