// Native routines bound as global script functions, and the small operations with
// which they read their script arguments and build their answers. Texts are 8-bit in
// code page 936; the engine's strings are UTF-16.
//
// Every bound function of the process goes through one shared entry (jsBindThunk):
// the engine calls it with the call's state and the user parameter given at binding,
// which is the address of the program routine to run. The engine calls bound
// functions on the user-interface thread only.
#pragma once

#include <string>
#include <string_view>

#include "webview/engine/engine_api.h"
#include "webview/engine/engine_library.h"

namespace zorv {

// A program routine bound as a script function: the call's state in, the answer out.
using BoundScriptRoutine = engine::ScriptValue (*)(engine::ScriptState state);

// Makes the named global script function call the routine with `argumentCount`
// arguments. The first binding makes the shared entry, which lives until the process ends.
void bindJsFunction(const std::string& name, BoundScriptRoutine routine, unsigned argumentCount,
                    const EngineLibrary& engine = programEngine());

// The shared entry as the engine calls it (null until the first binding); the binding tests read it.
engine::BoundFunctionCallback jsBindThunk();

// With param 0 the undefined value; otherwise the answer of the routine whose address param is.
engine::ScriptValue dispatchJsCall(engine::ScriptState state, void* param);

// The script value of argument `index` (from 0); undefined for one the script did not pass.
engine::ScriptValue jsArgument(engine::ScriptState state, int index, const EngineLibrary& engine = programEngine());
// The value's string form in code page 936; "" when the engine gives no string.
std::string jsValueToText(engine::ScriptState state, engine::ScriptValue value,
                          const EngineLibrary& engine = programEngine());
engine::ScriptValue jsTrueValue(const EngineLibrary& engine = programEngine());
engine::ScriptValue jsFalseValue(const EngineLibrary& engine = programEngine());
// The view whose page made the call; null when the engine cannot tell.
engine::View jsCallingView(engine::ScriptState state, const EngineLibrary& engine = programEngine());
// True when the value is a script string (not undefined, null, a boolean, a number or an
// object, whose string forms are texts too); false when the engine cannot tell.
bool jsIsStringValue(engine::ScriptValue value, const EngineLibrary& engine = programEngine());
// A script string of the text; "" is passed as an empty UTF-16 string, never as no address.
engine::ScriptValue textToJsString(engine::ScriptState state, std::string_view text,
                                   const EngineLibrary& engine = programEngine());
// A script string of the UTF-16 text, whose own characters the engine is handed (no
// copy on our side; the engine's call takes no length, so it reads to the first NUL).
engine::ScriptValue wideToJsString(engine::ScriptState state, const std::wstring& text,
                                   const EngineLibrary& engine = programEngine());

}  // namespace zorv
