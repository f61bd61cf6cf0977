// One owning wrapper for every kind of Windows handle: the kind is a line below,
// naming its type, the routine that closes it and the value that means "none".
#pragma once

#include <windows.h>
#include <combaseapi.h>
#include <shtypes.h>

#include <cstdint>
#include <utility>

namespace zorv {

template <typename Handle, auto Close, std::intptr_t Invalid = 0>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    // The handle itself; the wrapper keeps owning it.
    Handle get() const { return handle_; }
    // True when a handle is held.
    bool valid() const { return handle_ != none(); }
    explicit operator bool() const { return valid(); }
    // Gives the handle up without closing it.
    Handle release() { return std::exchange(handle_, none()); }
    // Closes the held handle (if any) and takes the given one.
    void reset(Handle handle = none()) {
        Handle old = std::exchange(handle_, handle);
        if (old != none()) Close(old);
    }
    // For out-parameters: closes what is held and gives the place to write a new handle.
    Handle* put() {
        reset();
        return &handle_;
    }

    static Handle none() { return reinterpret_cast<Handle>(Invalid); }

private:
    Handle handle_ = none();
};

// Timers of the default timer queue and timer queues of our own are closed by deleting
// them without waiting for a routine that is running, which then finishes on its own:
// a handle may be dropped inside that routine, or on a thread that it waits for.
// Waiting is an explicit choice (TimerQueue's TimerDeletion::wait).
inline BOOL deleteDefaultQueueTimer(HANDLE timer) { return ::DeleteTimerQueueTimer(nullptr, timer, nullptr); }
inline BOOL deleteTimerQueue(HANDLE queue) { return ::DeleteTimerQueueEx(queue, nullptr); }

using UniqueKernelHandle = UniqueHandle<HANDLE, &::CloseHandle>;          // events, threads, processes
using UniqueFileHandle = UniqueHandle<HANDLE, &::CloseHandle, -1>;        // CreateFile answers INVALID_HANDLE_VALUE
using UniqueFindHandle = UniqueHandle<HANDLE, &::FindClose, -1>;
using UniqueModule = UniqueHandle<HMODULE, &::FreeLibrary>;
using UniqueHeap = UniqueHandle<HANDLE, &::HeapDestroy>;
using UniqueGlobal = UniqueHandle<HGLOBAL, &::GlobalFree>;
using UniqueIcon = UniqueHandle<HICON, &::DestroyIcon>;
using UniqueCursor = UniqueHandle<HCURSOR, &::DestroyCursor>;
using UniqueMenu = UniqueHandle<HMENU, &::DestroyMenu>;
using UniqueAcceleratorTable = UniqueHandle<HACCEL, &::DestroyAcceleratorTable>;
using UniqueHook = UniqueHandle<HHOOK, &::UnhookWindowsHookEx>;
using UniqueMemoryDc = UniqueHandle<HDC, &::DeleteDC>;
using UniqueBitmap = UniqueHandle<HBITMAP, &::DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, &::DeleteObject>;
using UniqueFont = UniqueHandle<HFONT, &::DeleteObject>;
using UniqueRegion = UniqueHandle<HRGN, &::DeleteObject>;
using UniquePen = UniqueHandle<HPEN, &::DeleteObject>;
using UniqueTimer = UniqueHandle<HANDLE, &deleteDefaultQueueTimer>;
using UniqueTimerQueue = UniqueHandle<HANDLE, &deleteTimerQueue>;

// The screen's device context (GetDC of no window) goes back with ReleaseDC.
inline int releaseScreenDc(HDC dc) { return ::ReleaseDC(nullptr, dc); }
using UniqueScreenDc = UniqueHandle<HDC, &releaseScreenDc>;
// A shell item-id list (ILCreateFromPath, SHGetFolderLocation) is task memory: ILFree is CoTaskMemFree.
using UniqueItemIdList = UniqueHandle<ITEMIDLIST*, &::CoTaskMemFree>;

}  // namespace zorv
