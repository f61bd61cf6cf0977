// How a kit window's messages travel: the class levels' window procedures in the
// native object's table, and the event handlers stored in the window's property map.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/memory.h"
#include "uikit/core/native_object.h"

namespace zorv {

// The entries that every window native object has after the three shared ones.
enum WindowSlot : std::size_t {
    kWindowProcedureSlot = UiNativeObject::kFirstFamilySlot,  // the most derived level's window procedure
    kReflectedMessageSlot,                                    // handler of messages reflected by the parent
    kOnDestroySlot,                                           // the most derived level's on-destroy routine
    kWindowSlotCount,
};

// The private messages that a window sends its layout object's window procedure.
inline constexpr UINT kLayoutArrange = 1025;      // lay the children out again
inline constexpr UINT kLayoutNewSize = 1026;      // wParam, lParam: the new client width and height
inline constexpr UINT kLayoutMinimumSize = 1027;  // answers the minimum client size (width low, height high)

// The window procedure of every class level, and of reflected messages: a level that
// handles the message sets *handled to 1 and gives the result; one that does not passes
// it to the level below it and gives what that gives.
using WindowProcedure = LRESULT (*)(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    int* handled);
// A level's clean-up when the last reference to the native object goes.
using OnDestroyRoutine = void (*)(UiNativeObject* native);

// The table entries that run a level's routines.
template <WindowProcedure Procedure>
std::intptr_t windowProcedureSlot(void* native, const SlotValues& values) {
    return Procedure(UiNativeObject::fromRecord(native), reinterpret_cast<HWND>(values[0]),
                     static_cast<UINT>(values[1]), static_cast<WPARAM>(values[2]), static_cast<LPARAM>(values[3]),
                     reinterpret_cast<int*>(values[4]));
}
template <OnDestroyRoutine Routine>
std::intptr_t onDestroySlot(void* native, const SlotValues&) {
    Routine(UiNativeObject::fromRecord(native));
    return 0;
}

// Calls table entry `slot` (the window procedure or the reflected-message handler) of
// the native object; 0 for a null object.
LRESULT callWindowSlot(UiNativeObject* native, std::size_t slot, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam, int* handled);

// A reference to the native object for the length of one dispatch, so that a handler
// that lets go of every other reference cannot free the object under the running
// procedure; empty for null and for an object that is being freed already.
NativeHolder holdForDispatch(UiNativeObject* native);

// Event handlers: stored as addresses under their event names, called with the window
// and the event's values (then zeros). This is the only type they are called through.
using EventValues = SlotValues;
using EventHandler = std::intptr_t (*)(HWND window, const EventValues& values);

// The word that stores a handler in a property map, and back.
inline std::intptr_t handlerWord(EventHandler handler) { return reinterpret_cast<std::intptr_t>(handler); }
inline EventHandler handlerFromWord(std::intptr_t word) { return reinterpret_cast<EventHandler>(word); }

// Calls the handler stored as `handler` with the window and the values; 0, calling
// nothing, when no handler is stored.
template <typename... Values>
std::intptr_t invokeHandler(std::intptr_t handler, HWND window, Values... values) {
    static_assert(sizeof...(Values) <= 8, "a handler takes at most eight values");
    static_assert((std::is_integral_v<Values> && ...), "handler values are integers");
    if (handler == 0) return 0;
    return handlerFromWord(handler)(window, EventValues{static_cast<std::intptr_t>(values)...});
}

// The low and high 16 bits of the value's low 32 bits as signed numbers.
inline int loWordSigned(std::intptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
inline int hiWordSigned(std::intptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

// Ctrl 1 + Shift 2 + Alt 4, as the keyboard is now (not as the message says).
int modifierKeys();

// The accumulated text up to its first zero unit followed by the other up to its own.
std::wstring appendWideLine(std::wstring_view accumulated, std::wstring_view text);

// Looks depth first below `root` for a window of the class (compared without case)
// whose text holds "&" and the character (without case); sends its parent BN_CLICKED
// for it and gives true. False when there is none or root is not a window.
bool clickButtonByMnemonic(HWND root, const wchar_t* className, wchar_t character);

}  // namespace zorv
