// The root level of every kit window object: a handle onto one shared native object
// whose data word is the window's property map. Copies are further handles of the
// same window; the native object, its map and its handlers live until the last goes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/core/native_object.h"
#include "uikit/windows/event_dispatch.h"

namespace zorv {

class UiObject {
public:
    // A new object with its own native object and empty property map; an object
    // without a native object (out of memory) answers every query neutrally.
    UiObject();
    virtual ~UiObject() = default;
    // Copies add a reference to the same native object; destruction releases one.
    UiObject(const UiObject&) = default;
    UiObject& operator=(const UiObject&) = default;
    UiObject(UiObject&&) noexcept = default;
    UiObject& operator=(UiObject&&) noexcept = default;

    // The native object behind the object; null when there is none.
    UiNativeObject* nativeObject() const { return holder_.get(); }
    // Makes the object a further handle of `native` (a reference is added before the
    // held one is released); false, changing nothing, without a native object or for null.
    bool shareNativeObject(UiNativeObject* native);
    // The holder of the native object, for the operations that replace it.
    NativeHolder* holderAddress() { return &holder_; }
    // The native object's reference count; 0 without one.
    LONG referenceCount() const;

    // The value stored under the name; 0 when absent or without a native object.
    std::intptr_t getProperty(const char* name) const;
    // Stores the value: 1 replaced, 0 added, -1 out of memory; 0 without a native object.
    int setProperty(const char* name, std::intptr_t value);
    // Removes the name: 1 when it was there; 0 otherwise or without a native object.
    int removeProperty(const char* name);
    // Whether the name is stored; false without a native object.
    bool hasProperty(const char* name) const;
    // Every stored name, in the map's order, into `names`; their number. Without a
    // native object 0, and `names` is left alone.
    int propertyNames(std::vector<std::string>& names) const;

    // "Type" := the text's address; the text is not copied and must live as long as the object.
    void setType(const char* type);
    // A copy of the "Type" text; "" when there is none.
    std::string type() const;
    // "Name" := a heap copy of the name that the object owns; the previous copy is freed.
    void setName(std::string_view name);
    // A copy of the "Name" text; "" when there is none.
    std::string name() const;

    // The root level's routines.
    static LRESULT windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              int* handled);
    // Handles no reflected message.
    static LRESULT onReflectedMessage(UiNativeObject* native, HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam, int* handled);
    // Unbinds the window and frees "Name".
    static void onDestroy(UiNativeObject* native);
    // The Release entry of window native objects: at 0 the on-destroy chain runs, then
    // the property map and the object are freed.
    static std::intptr_t releaseNative(void* native, const SlotValues& values);
    // Unbinds the window (restoring a replaced procedure, leaving the registry, "hWnd" := 0)
    // and releases the layout object.
    static void detachWindow(UiNativeObject* native);
    // Tells the layout object, when there is one, the new client size and has it lay out.
    static void forwardSizeToLayout(UiNativeObject* native, HWND window, int width, int height);

protected:
    // Class initialisers install their level's routines, base level first.
    template <WindowProcedure Procedure>
    void installWindowProcedure() {
        UiNativeObject::replaceSlot(nativeObject(), kWindowProcedureSlot, &windowProcedureSlot<Procedure>);
    }
    template <WindowProcedure Procedure>
    void installReflectedHandler() {
        UiNativeObject::replaceSlot(nativeObject(), kReflectedMessageSlot, &windowProcedureSlot<Procedure>);
    }
    template <OnDestroyRoutine Routine>
    void installOnDestroy() {
        UiNativeObject::replaceSlot(nativeObject(), kOnDestroySlot, &onDestroySlot<Routine>);
    }

private:
    NativeHolder holder_;
};

// Unbinds the native object's window: restores the procedure that the kit replaced,
// removes the window from the registry and sets "hWnd" to 0; nothing without a window.
void unbindWindow(UiNativeObject* native);

// A zero-filled heap copy of the text with its NUL (one byte for ""), on the heap
// (the process heap when null); null when out of memory.
char* heapCopyText(std::string_view text, HANDLE heap = nullptr);

}  // namespace zorv
