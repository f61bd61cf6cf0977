// The timer-queue timers the program makes and deletes while a ledger lives, seen
// through the program's own imports of CreateTimerQueueTimer and DeleteTimerQueueTimer
// (import_patch.h): which timers of a routine's parameter are still there, and how each
// delete was asked for. A test asks the ledger whether a timer exists instead of waiting
// to see that it no longer fires. One ledger at a time, made and dropped on the test's
// thread.
#pragma once

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "tests/support/import_patch.h"

namespace zorv::testing_support {

class TimerLedger {
public:
    struct Deletion {
        HANDLE timer = nullptr;
        // What the delete was to wait with: INVALID_HANDLE_VALUE for a wait until a running
        // callback has returned, null for none, else the event it sets then.
        HANDLE completion = nullptr;
        bool done = false;  // the system took the delete (also while a callback still ran)
    };

    TimerLedger()
        : create_("CreateTimerQueueTimer", &TimerLedger::create), delete_("DeleteTimerQueueTimer", &TimerLedger::remove) {
        std::lock_guard guard(book().lock);
        book().made.clear();
        book().deletions.clear();
    }
    TimerLedger(const TimerLedger&) = delete;
    TimerLedger& operator=(const TimerLedger&) = delete;

    // True when the program makes and deletes its timers through the patched imports.
    bool active() const { return create_.active() && delete_.active(); }

    // The timers made for the parameter and not deleted since.
    std::vector<HANDLE> liveTimersOf(const void* parameter) const {
        std::lock_guard guard(book().lock);
        std::vector<HANDLE> live;
        for (const Made& made : book().made) {
            if (made.parameter == parameter && !made.deleted) live.push_back(made.timer);
        }
        return live;
    }
    std::vector<Deletion> deletions() const {
        std::lock_guard guard(book().lock);
        return book().deletions;
    }

private:
    using CreateCall = BOOL(WINAPI*)(PHANDLE, HANDLE, WAITORTIMERCALLBACK, PVOID, DWORD, DWORD, ULONG);
    using DeleteCall = BOOL(WINAPI*)(HANDLE, HANDLE, HANDLE);

    struct Made {
        HANDLE timer = nullptr;
        const void* parameter = nullptr;
        bool deleted = false;
    };
    struct Book {
        std::mutex lock;
        std::vector<Made> made;
        std::vector<Deletion> deletions;
    };
    static Book& book() {
        static Book entries;
        return entries;
    }

    static BOOL WINAPI create(PHANDLE timer, HANDLE queue, WAITORTIMERCALLBACK routine, PVOID parameter, DWORD due,
                              DWORD period, ULONG flags) {
        const BOOL made = systemRoutine<CreateCall>(L"kernel32.dll", "CreateTimerQueueTimer")(timer, queue, routine,
                                                                                            parameter, due, period, flags);
        if (made) {
            std::lock_guard guard(book().lock);
            book().made.push_back({*timer, parameter});
        }
        return made;
    }
    static BOOL WINAPI remove(HANDLE queue, HANDLE timer, HANDLE completion) {
        const BOOL done = systemRoutine<DeleteCall>(L"kernel32.dll", "DeleteTimerQueueTimer")(queue, timer, completion);
        // A delete that does not wait for a running callback answers ERROR_IO_PENDING:
        // the timer is gone all the same.
        const DWORD error = ::GetLastError();
        const bool gone = done != FALSE || error == ERROR_IO_PENDING;
        {
            std::lock_guard guard(book().lock);
            book().deletions.push_back({timer, completion, gone});
            // The handle may be the system's again for a timer made later: the delete is
            // the one of the newest timer of that handle still there.
            const auto made = std::find_if(book().made.rbegin(), book().made.rend(),
                                           [&](const Made& entry) { return entry.timer == timer && !entry.deleted; });
            if (gone && made != book().made.rend()) made->deleted = true;
        }
        ::SetLastError(error);
        return done;
    }

    ImportPatch<CreateCall> create_;
    ImportPatch<DeleteCall> delete_;
};

}  // namespace zorv::testing_support
