// The stand-in engine as a test holds it: "mb.dll" loaded from the test program's own
// folder (where zorv_beside_engine_standin puts it), its engine exports bound into the
// program's own table type and its control exports into a table of their own, both
// through GetProcAddress as the program does, with readers that turn the journal into
// vectors. Header-only: a test needs nothing else of the stand-in.
#pragma once

#include <windows.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/engine/engine_standin.h"
#include "webview/engine/engine_api.h"

namespace zorv::testing_support {

// One table entry per control export, null when missing.
struct StandInControls {
#define ZORV_STANDIN_CONTROL_ENTRY(name, result, params) engine_standin::ControlRoutines::name name = nullptr;
    ZORV_STANDIN_CONTROLS(ZORV_STANDIN_CONTROL_ENTRY)
#undef ZORV_STANDIN_CONTROL_ENTRY
};

struct EngineCall {
    std::string name;
    std::vector<std::string> arguments;
    DWORD thread = 0;
};

class StandInEngine {
public:
    StandInEngine() : module_(::LoadLibraryW(besideProgram(L"mb.dll").c_str())) {
        if (module_ == nullptr) return;
#define ZORV_STANDIN_BIND(name, result, params) bind(api_.name, #name);
        ZORV_ENGINE_EXPORTS(ZORV_STANDIN_BIND)
#undef ZORV_STANDIN_BIND
#define ZORV_STANDIN_BIND_CONTROL(name, result, params) bind(control_.name, #name);
        ZORV_STANDIN_CONTROLS(ZORV_STANDIN_BIND_CONTROL)
#undef ZORV_STANDIN_BIND_CONTROL
    }
    StandInEngine(const StandInEngine&) = delete;
    StandInEngine& operator=(const StandInEngine&) = delete;
    // The module stays loaded: the process keeps one engine, as the program does.
    ~StandInEngine() = default;

    bool loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }
    const engine::EngineApi& api() const { return api_; }
    const StandInControls& control() const { return control_; }

    std::vector<EngineCall> calls() const {
        std::vector<EngineCall> calls;
        const int count = control_.stubCallCount();
        for (int i = 0; i < count; ++i) {
            EngineCall call{control_.stubCallName(i), {}, control_.stubCallThread(i)};
            for (int j = 0, arguments = control_.stubCallArgumentCount(i); j < arguments; ++j) {
                call.arguments.emplace_back(control_.stubCallArgument(i, j));
            }
            calls.push_back(std::move(call));
        }
        return calls;
    }
    // The calls of that function, in order.
    std::vector<EngineCall> callsOf(const std::string& name) const {
        std::vector<EngineCall> found;
        for (EngineCall& call : calls()) {
            if (call.name == name) found.push_back(std::move(call));
        }
        return found;
    }
    std::vector<std::string> violations() const {
        std::vector<std::string> found;
        for (int i = 0, count = control_.stubViolationCount(); i < count; ++i) found.emplace_back(control_.stubViolation(i));
        return found;
    }
    std::vector<std::string> scripts(engine::View view) const {
        std::vector<std::string> found;
        for (int i = 0, count = control_.stubScriptCount(view); i < count; ++i) found.emplace_back(control_.stubScript(view, i));
        return found;
    }

    // A handle or address as the journal writes it.
    template <typename Pointer>
    static std::string handleText(Pointer pointer) {
        char digits[2 * sizeof(std::uintptr_t)];
        const auto end = std::to_chars(digits, digits + sizeof(digits), reinterpret_cast<std::uintptr_t>(pointer), 16).ptr;
        return "0x" + std::string(digits, end);
    }

    static std::wstring besideProgram(const wchar_t* name) {
        wchar_t path[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring folder(path, length);
        folder.resize(folder.find_last_of(L'\\') + 1);
        return folder + name;
    }

private:
    // The export of that name as the entry's declared type (through the generic
    // routine type, which is what a FARPROC stands for).
    template <typename Routine>
    void bind(Routine& entry, const char* name) const {
        entry = reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(::GetProcAddress(module_, name)));
    }

    HMODULE module_ = nullptr;
    engine::EngineApi api_{};
    StandInControls control_{};
};

}  // namespace zorv::testing_support
