// The procedure put in front of a window's own: what its handler takes is answered by
// the handler, the rest reaches the earlier procedure unchanged, and however the
// object or the window goes first, nothing calls into what is gone.
#include "uikit/windows/window_subclass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/event_views.h"

namespace zorv {
namespace {

// The messages that the window's own procedure saw, with their parameters.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Seen&, const Seen&) = default;
};
// Kept at file scope because a window procedure has no place of its own for state; SetUp clears
// it, so each test sees only its own messages.
std::vector<Seen> ownSeen;

LRESULT CALLBACK ownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the application's range is noted and answered, always with 70, so an answer of 70 means
    // a message reached this procedure; creation, destruction and other system messages go to
    // DefWindowProcW unrecorded.
    if (message >= WM_APP) {
        ownSeen.push_back({message, wParam, lParam});
        return 70;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A second procedure put in front later, as another part would.
WNDPROC behindOuter = nullptr;
// Counts only the application's range, so the system messages of creation and destruction never
// add to it; SetUp resets it to zero.
int outerCalls = 0;
LRESULT CALLBACK outerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_APP) ++outerCalls;
    // Hands every message to whatever procedure was in front when this one went in, as read back
    // into behindOuter by the test that installs it.
    return ::CallWindowProcW(behindOuter, window, message, wParam, lParam);
}

class WindowSubclassTest : public testing_support::KitTest {
protected:
    // RegisterClassExW fails for a class already registered and its result is ignored, so the
    // first test's registration serves every later one.
    void SetUp() override {
        KitTest::SetUp();
        ownSeen.clear();
        outerCalls = 0;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &ownProcedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"zorvSubclassTest";
        ::RegisterClassExW(&wc);
        window = makeWindow();
    }
    HWND makeWindow() {
        return own(::CreateWindowExW(0, L"zorvSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
    }
    // Reads the procedure currently in front of the window; comparing it with ownProcedure tells
    // whether the chain is back to the class's own procedure alone.
    WNDPROC procedureOf(HWND target) const {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(target, GWLP_WNDPROC));
    }
    HWND window = nullptr;
};

// Takes WM_APP + 1 with 5; notes every message of the application's range it sees.
std::vector<UINT> handlerSeen;
// Returns 99 for every message it does not mark handled; the answers of 70 seen for those messages
// show that an unhandled return value is dropped and the earlier procedure answers instead.
std::intptr_t takeAppPlusOne(HWND, const EventValues& values) {
    const MessageEvent event(values);
    if (event.message() >= WM_APP) handlerSeen.push_back(event.message());
    if (event.message() != WM_APP + 1) return 99;  // not taken: the answer is not used
    event.setHandled();
    return 5;
}

TEST_F(WindowSubclassTest, WhatTheHandlerTakesItAnswersAndTheRestReachesTheEarlierProcedureUnchanged) {
    handlerSeen.clear();
    WindowSubclass subclass;
    ASSERT_TRUE(subclass.install(window, &takeAppPlusOne));
    EXPECT_EQ(subclass.window(), window);
    // Marked handled, so the handler's 5 comes back and ownProcedure never sees WM_APP + 1.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 2, 3), 5);
    // Not handled: ownProcedure answers 70 and records the parameters exactly as sent, the
    // negative lParam included.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 2, 4, -6), 70);
    EXPECT_EQ(handlerSeen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
    EXPECT_EQ(ownSeen, (std::vector<Seen>{{WM_APP + 2, 4, -6}}));
    // The object already holds a window, so a second install is refused.
    EXPECT_FALSE(subclass.install(window, &takeAppPlusOne)) << "one window per object";
}

TEST_F(WindowSubclassTest, RemovingPutsTheEarlierProcedureBack) {
    handlerSeen.clear();
    {
        WindowSubclass subclass;
        ASSERT_TRUE(subclass.install(window, &takeAppPlusOne));
        // Installing replaces the window's procedure with the subclass's own.
        EXPECT_NE(procedureOf(window), &ownProcedure);
    }
    // The object ended at the close of the block, and its destructor put ownProcedure back.
    EXPECT_EQ(procedureOf(window), &ownProcedure);
    EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 0, 0), 70);
    EXPECT_TRUE(handlerSeen.empty());
}

// After outerProcedure goes in front, the subclass can no longer take its procedure out without
// removing outerProcedure too. Once the object ends, a message runs outerProcedure, then the
// subclass's procedure, which now only passes on, then ownProcedure: one outer call, no handler
// call, answer 70.
TEST_F(WindowSubclassTest, AnObjectThatGoesBehindAnotherProcedureOnlyPassesOnUntilTheWindowGoes) {
    handlerSeen.clear();
    auto subclass = std::make_unique<WindowSubclass>();
    ASSERT_TRUE(subclass->install(window, &takeAppPlusOne));
    // SetWindowLongPtrW returns the procedure it replaced, here the subclass's, so outerProcedure
    // forwards into it.
    behindOuter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&outerProcedure)));
    subclass.reset();
    EXPECT_EQ(procedureOf(window), &outerProcedure) << "the later procedure stays in front";
    EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 8, 9), 70);
    EXPECT_EQ(outerCalls, 1);
    EXPECT_TRUE(handlerSeen.empty()) << "the handler is never called again";
    // The parameters 8 and 9 reach the window's own procedure unchanged through both procedures in
    // front of it.
    EXPECT_EQ(ownSeen, (std::vector<Seen>{{WM_APP + 1, 8, 9}}));
    ::DestroyWindow(window);
}

TEST_F(WindowSubclassTest, AWindowThatGoesFirstLeavesTheObjectEmpty) {
    WindowSubclass subclass;
    ASSERT_TRUE(subclass.install(window, &takeAppPlusOne));
    ::DestroyWindow(window);
    // The object has learned of the destruction with no call from the test, so its handle is
    // cleared.
    EXPECT_EQ(subclass.window(), nullptr);
    subclass.remove();  // nothing left to do
    const HWND other = makeWindow();
    // An object emptied by its window's end can be installed again, and the new window's messages
    // reach the handler.
    EXPECT_TRUE(subclass.install(other, &takeAppPlusOne)) << "free for another window";
    EXPECT_EQ(::SendMessageW(other, WM_APP + 1, 0, 0), 5);
}

TEST_F(WindowSubclassTest, EachWindowReachesItsOwnHandler) {
    const HWND second = makeWindow();
    WindowSubclass first;
    WindowSubclass other;
    std::vector<HWND> calls;
    // One handler is shared by both objects; it records the window handed to it, so the order
    // second, window shows each object passing its own window in the order the messages were sent.
    const auto noting = [&](HWND target, const EventValues& values) -> std::intptr_t {
        if (MessageEvent(values).message() == WM_APP + 3) calls.push_back(target);
        return 0;
    };
    ASSERT_TRUE(first.install(window, noting));
    ASSERT_TRUE(other.install(second, noting));
    ::SendMessageW(second, WM_APP + 3, 0, 0);
    ::SendMessageW(window, WM_APP + 3, 0, 0);
    EXPECT_EQ(calls, (std::vector<HWND>{second, window}));
}

TEST_F(WindowSubclassTest, AHandlerThatThrowsLeavesItsMessageToTheEarlierProcedure) {
    WindowSubclass subclass;
    // The handler marks the message handled and then throws for WM_APP + 4; the exception does not
    // leave SendMessageW, and the message still goes to ownProcedure, which answers 70 and records
    // it.
    ASSERT_TRUE(subclass.install(window, [](HWND, const EventValues& values) -> std::intptr_t {
        const MessageEvent event(values);
        event.setHandled();
        if (event.message() == WM_APP + 4) throw std::runtime_error("no");
        return 0;
    }));
    EXPECT_EQ(::SendMessageW(window, WM_APP + 4, 1, 2), 70);
    EXPECT_EQ(ownSeen, (std::vector<Seen>{{WM_APP + 4, 1, 2}}));
}

TEST_F(WindowSubclassTest, AHandlerMayEndItsOwnObjectAndLetTheWindowActFirst) {
    auto subclass = std::make_unique<WindowSubclass>();
    // Taken out before install because the handler resets the unique_ptr; self is used only before
    // that reset.
    WindowSubclass* self = subclass.get();
    LRESULT earlier = 0;
    ASSERT_TRUE(subclass->install(window, [&](HWND target, const EventValues& values) -> std::intptr_t {
        const MessageEvent event(values);
        if (event.message() != WM_APP + 5) return 0;
        // The earlier procedure answers first (70), then the object is destroyed while its own
        // message is still running; the handler's 70 + 1 = 71 still reaches the sender.
        earlier = self->passOn(target, event.message(), event.wParam(), event.lParam());
        subclass.reset();  // the object goes while its message runs
        event.setHandled();
        return earlier + 1;
    }));
    EXPECT_EQ(::SendMessageW(window, WM_APP + 5, 0, 0), 71);
    EXPECT_EQ(earlier, 70);
    // Destroying the object during its message took its procedure out, so a second WM_APP + 5
    // skips the handler and gets 70.
    EXPECT_EQ(procedureOf(window), &ownProcedure);
    EXPECT_EQ(::SendMessageW(window, WM_APP + 5, 0, 0), 70);
}

// Two objects in front of one window, as two parts of the program would put them: the
// later one sees each message first, and however they or the window go, each handler
// is called once per message and the window's own procedure once.
std::vector<char> chainSeen;
// Returns 0 for system messages without recording them. For the application's range it records the
// name and takes only the message equal to takes, answering with the name's character code, for
// example 'e' is 101. With takes 0 it never takes anything, because WM_APP is above 0.
std::intptr_t noteAs(char name, const EventValues& values, UINT takes) {
    const MessageEvent event(values);
    if (event.message() < WM_APP) return 0;
    chainSeen.push_back(name);
    if (event.message() != takes) return 0;
    event.setHandled();
    return name;
}

enum class ChainEnd { LaterRemovedFirst, EarlierRemovedFirst, WindowGoes };
struct ChainCase {
    const char* name;
    ChainEnd end;
};

class TwoSubclassesOnOneWindow : public WindowSubclassTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(TwoSubclassesOnOneWindow, EachHandlerSeesEachMessageOnceAndEitherMayGoFirst) {
    chainSeen.clear();
    WindowSubclass earlier;
    WindowSubclass later;
    // Installed second, later stands in front of earlier, so it sees each message first.
    ASSERT_TRUE(earlier.install(window, [](HWND, const EventValues& v) { return noteAs('e', v, WM_APP + 1); }));
    ASSERT_TRUE(later.install(window, [](HWND, const EventValues& v) { return noteAs('l', v, WM_APP + 2); }));
    EXPECT_EQ(later.window(), window);
    // Taken by neither: the message goes l, then e, then ownProcedure, answer 70, one recorded
    // message.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 3, 0, 0), 70);
    EXPECT_EQ(chainSeen, (std::vector<char>{'l', 'e'})) << "the later one first, each once";
    EXPECT_EQ(ownSeen.size(), 1u);
    chainSeen.clear();
    // Earlier takes WM_APP + 1, but later still saw it first; later takes WM_APP + 2, so earlier
    // never sees it: l, e, l.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 0, 0), 'e');
    EXPECT_EQ(::SendMessageW(window, WM_APP + 2, 0, 0), 'l');
    EXPECT_EQ(chainSeen, (std::vector<char>{'l', 'e', 'l'})) << "what the later one takes goes no further";
    EXPECT_EQ(ownSeen.size(), 1u);

    // Both records are cleared, so the checks after each ending count only messages sent after it.
    chainSeen.clear();
    ownSeen.clear();
    switch (GetParam().end) {
    case ChainEnd::LaterRemovedFirst:
        // With later gone, its WM_APP + 2 reaches only earlier, which does not take it, so
        // ownProcedure answers 70.
        later.remove();
        EXPECT_EQ(::SendMessageW(window, WM_APP + 2, 0, 0), 70);
        EXPECT_EQ(chainSeen, (std::vector<char>{'e'}));
        earlier.remove();
        EXPECT_EQ(procedureOf(window), &ownProcedure);
        break;
    case ChainEnd::EarlierRemovedFirst:
        // Earlier is taken out from behind later, which stays in front; the message it took now
        // goes past l to ownProcedure.
        earlier.remove();
        EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 0, 0), 70);
        EXPECT_EQ(chainSeen, (std::vector<char>{'l'}));
        later.remove();
        EXPECT_EQ(procedureOf(window), &ownProcedure) << "taken out of the middle, nothing stays behind";
        break;
    case ChainEnd::WindowGoes:
        ::DestroyWindow(window);
        EXPECT_EQ(earlier.window(), nullptr);
        EXPECT_EQ(later.window(), nullptr);
        // Returns here because the window is gone and the closing checks would send to it.
        return;
    }
    chainSeen.clear();
    EXPECT_EQ(::SendMessageW(window, WM_APP + 3, 0, 0), 70);
    EXPECT_TRUE(chainSeen.empty());
    // Two recorded messages: one from the ending's own step, one from this last send.
    EXPECT_EQ(ownSeen.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ends, TwoSubclassesOnOneWindow,
                         testing::Values(ChainCase{"LaterRemovedFirst", ChainEnd::LaterRemovedFirst},
                                         ChainCase{"EarlierRemovedFirst", ChainEnd::EarlierRemovedFirst},
                                         ChainCase{"WindowGoes", ChainEnd::WindowGoes}),
                         testing_support::CaseName());

// The chain is ownProcedure behind earlier behind outerProcedure behind later. One message runs l,
// outerProcedure, e and ownProcedure once each, even though the two objects of one class are
// separated by a foreign procedure.
TEST_F(WindowSubclassTest, ASubclassPutInFrontOfAnotherProcedureInFrontOfAnotherSubclassSeesEachMessageOnce) {
    chainSeen.clear();
    WindowSubclass earlier;
    WindowSubclass later;
    ASSERT_TRUE(earlier.install(window, [](HWND, const EventValues& v) { return noteAs('e', v, 0); }));
    behindOuter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&outerProcedure)));
    ASSERT_TRUE(later.install(window, [](HWND, const EventValues& v) { return noteAs('l', v, 0); }));
    EXPECT_EQ(::SendMessageW(window, WM_APP + 3, 0, 0), 70);
    EXPECT_EQ(chainSeen, (std::vector<char>{'l', 'e'}));
    EXPECT_EQ(outerCalls, 1);
    EXPECT_EQ(ownSeen.size(), 1u);
    ::DestroyWindow(window);
    // Even with outerProcedure between them, both objects learn that the window has gone.
    EXPECT_EQ(earlier.window(), nullptr);
    EXPECT_EQ(later.window(), nullptr);
}

// Each of the kPerWindow handlers counts WM_APP + 3 once, so calls equals kPerWindow. The next
// install is refused and leaves its object empty. Removing the first, innermost subclass frees a
// place that the refused object can then take.
TEST_F(WindowSubclassTest, AWindowTakesAsManySubclassesAsItHasPlacesAndRefusesTheNext) {
    std::vector<std::unique_ptr<WindowSubclass>> subclasses;
    int calls = 0;
    for (std::size_t i = 0; i < WindowSubclass::kPerWindow; ++i) {
        subclasses.push_back(std::make_unique<WindowSubclass>());
        ASSERT_TRUE(subclasses.back()->install(window, [&calls](HWND, const EventValues& v) -> std::intptr_t {
            if (MessageEvent(v).message() == WM_APP + 3) ++calls;
            return 0;
        }));
    }
    WindowSubclass oneTooMany;
    EXPECT_FALSE(oneTooMany.install(window, &takeAppPlusOne));
    EXPECT_EQ(oneTooMany.window(), nullptr);
    EXPECT_EQ(::SendMessageW(window, WM_APP + 3, 0, 0), 70);
    EXPECT_EQ(calls, static_cast<int>(WindowSubclass::kPerWindow));
    subclasses.front()->remove();
    EXPECT_TRUE(oneTooMany.install(window, &takeAppPlusOne)) << "a place taken out of the middle is free again";
    // The newly installed object stands in front and takes WM_APP + 1 with 5.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 0, 0), 5);
}

// A procedure of someone else put in below the subclass that, as careless subclassing
// does, puts back the procedure it replaced when its window is destroyed: whatever
// stands in front of it is cut out then and never sees the window's last message.
WNDPROC behindCutter = nullptr;
LRESULT CALLBACK cuttingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure behind is read before this one might be replaced. At WM_DESTROY it puts that
    // procedure back as the front one, so anything in front of it never sees the later messages,
    // and then it still forwards the current one.
    const WNDPROC earlier = behindCutter;
    if (message == WM_DESTROY) ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(earlier));
    return ::CallWindowProcW(earlier, window, message, wParam, lParam);
}

// The 16-bit form of a window handle names whichever window holds its slot, as a stored
// handle does once the system has handed it out again.
HWND slotForm(HWND window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(LOWORD(window))); }

// How the object lets go once its window went without it, and whether its handle names
// another window by then.
enum class CutOutEnd { Removed, Destroyed, InstalledElsewhere };
struct CutOutCase {
    const char* name;
    CutOutEnd end;
    // When true, the subclass is installed with the 16-bit form, so once the window has gone that
    // stored handle can name a newly made window.
    bool handleTakenAgain;
};

class ASubclassCutOutOfItsWindow : public WindowSubclassTest, public testing::WithParamInterface<CutOutCase> {
protected:
    // A new window in the slot of the one that went: the system gives the slot it freed
    // last to one of the next windows made.
    HWND windowInSlotOf(HWND gone) {
        // Makes up to 64 windows, looking for one whose low word matches the lost window's;
        // returns nullptr if none does, which the test treats as a failure.
        for (int count = 0; count < 64; ++count) {
            const HWND made = makeWindow();
            if (LOWORD(made) == LOWORD(gone)) return made;
        }
        return nullptr;
    }
};

TEST_P(ASubclassCutOutOfItsWindow, LetsGoOfWhatItHoldsAndTouchesNoOtherWindow) {
    const CutOutCase& c = GetParam();
    // The chain is ownProcedure behind cuttingProcedure, and then the subclass in front of both.
    behindCutter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cuttingProcedure)));
    const HWND stored = c.handleTakenAgain ? slotForm(window) : window;
    // Held only through the handler's capture, so the use count shows whether the handler still
    // exists.
    const auto held = std::make_shared<int>(0);
    int lastMessages = 0;
    auto subclass = std::make_unique<WindowSubclass>();
    ASSERT_TRUE(subclass->install(stored, [held, &lastMessages](HWND, const EventValues& values) -> std::intptr_t {
        if (MessageEvent(values).message() == WM_NCDESTROY) ++lastMessages;
        return 0;
    }));
    // Before destruction the chain runs through the subclass and cuttingProcedure to ownProcedure,
    // which answers 70.
    ASSERT_EQ(::SendMessageW(window, WM_APP + 2, 0, 0), 70);
    ::DestroyWindow(window);
    // cuttingProcedure put ownProcedure back at WM_DESTROY, so the handler never saw WM_NCDESTROY.
    ASSERT_EQ(lastMessages, 0) << "cut out before the window's last message";

    HWND successor = nullptr;
    WindowSubclass successorSubclass;
    WNDPROC successorProcedure = nullptr;
    // The stored handle now names a live window, and a second subclass is installed on it; its
    // procedure is recorded so the test can show the emptied object does not change that window's
    // chain.
    if (c.handleTakenAgain) {
        successor = windowInSlotOf(window);
        ASSERT_NE(successor, nullptr) << "no new window took the slot";
        ASSERT_NE(successor, window);
        ASSERT_TRUE(::IsWindow(stored)) << "the stored handle names the new window";
        ASSERT_TRUE(successorSubclass.install(successor, &takeAppPlusOne));
        successorProcedure = procedureOf(successor);
    }
    // The object reports its window as gone even though it missed the last message and its stored
    // handle may name a live window.
    EXPECT_EQ(subclass->window(), nullptr) << "its window is gone";

    switch (c.end) {
    case CutOutEnd::Removed:
        subclass->remove();
        break;
    case CutOutEnd::Destroyed:
        subclass.reset();
        break;
    case CutOutEnd::InstalledElsewhere: {
        const HWND other = makeWindow();
        EXPECT_TRUE(subclass->install(other, &takeAppPlusOne)) << "free for another window";
        EXPECT_EQ(::SendMessageW(other, WM_APP + 1, 0, 0), 5);
        break;
    }
    }
    // Each ending must drop the handler, leaving the test's reference to held as the only one.
    EXPECT_EQ(held.use_count(), 1) << "the handler and what it holds are let go";
    if (c.handleTakenAgain) {
        EXPECT_EQ(procedureOf(successor), successorProcedure) << "the new window's chain is not touched";
        EXPECT_EQ(successorSubclass.window(), successor);
        EXPECT_EQ(::SendMessageW(successor, WM_APP + 1, 0, 0), 5) << "and its own subclass still answers";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ASubclassCutOutOfItsWindow,
    testing::Values(CutOutCase{"Removed", CutOutEnd::Removed, false},
                    CutOutCase{"Destroyed", CutOutEnd::Destroyed, false},
                    CutOutCase{"InstalledElsewhere", CutOutEnd::InstalledElsewhere, false},
                    CutOutCase{"RemovedWhileItsHandleNamesAnotherWindow", CutOutEnd::Removed, true},
                    CutOutCase{"DestroyedWhileItsHandleNamesAnotherWindow", CutOutEnd::Destroyed, true}),
    testing_support::CaseName());

// The chain is ownProcedure, cuttingProcedure, the subclass, then outerProcedure in front. Removal
// cannot take the subclass's procedure out from behind outerProcedure, yet it must destroy the
// handler at once, since no message will call it again.
TEST_F(WindowSubclassTest, ASubclassRemovedBehindAnotherProcedureLetsGoOfItsHandlerAtOnce) {
    behindCutter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cuttingProcedure)));
    const auto held = std::make_shared<int>(0);
    WindowSubclass subclass;
    ASSERT_TRUE(subclass.install(window, [held](HWND, const EventValues&) -> std::intptr_t { return 0; }));
    behindOuter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&outerProcedure)));
    subclass.remove();
    EXPECT_EQ(held.use_count(), 1) << "the handler is never called again, so what it holds goes now";
    // The subclass's procedure stays in the chain and still passes messages on to ownProcedure.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 2, 0, 0), 70) << "while the procedure still passes on";
    ::DestroyWindow(window);  // the procedure below cuts it out: it never sees the window go
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(WindowSubclassTest, NoWindowNoSubclass) {
    WindowSubclass subclass;
    // A null window is refused, and the object stays empty.
    EXPECT_FALSE(subclass.install(nullptr, &takeAppPlusOne));
    EXPECT_EQ(subclass.window(), nullptr);
}

}  // namespace
}  // namespace zorv
