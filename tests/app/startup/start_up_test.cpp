/*
 * Drives the launcher's start-up and exit against a fake system in a scratch folder. A recorder
 * replaces the later start steps, and its panel step runs a lambda the test supplies, so tests can
 * inspect the globals while the program runs. The cases cover the filled app state, pack and
 * debug-mode folder reading, lazy special icons, the memory-cache setting and the createCacheIcon
 * export. They also cover the single-instance handshake with a real panel window on another
 * thread, the order of the exit's teardown, and the engine being left untouched until the panel.
 * Each start builds fresh LauncherGlobals, runs startApplication and then programExit.
 */
#include "app/startup/start_up.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/bridge/page_replies.h"
#include "app/config/instance_message.h"
#include "app/items/store_apps.h"
#include "app/jobs/scheduled_jobs.h"
#include "app/startup/instance_guard.h"
#include "app/windows/launcher_steps.h"
#include "app/windows/windows_state.h"
#include "tests/app/support/language_pack_fixture.h"
#include "tests/app/support/no_apply_steps.h"
#include "tests/support/case_name.h"
#include "tests/support/engine/engine_control.h"
#include "tests/support/launcher_system.h"

namespace zorv {
namespace {

using testing_support::LauncherSystem;
using testing_support::ScratchFolder;

// The later parts of the start-up, recorded; the panel step runs what the test gives.
class RecordingStartup final : public StartupSteps {
public:
    // Hands out its own NoApplySteps member, which start() also passes to LauncherGlobals, so the
    // globals and the steps share one apply-steps object.
    SettingsApplySteps& applySteps() override { return noApplySteps; }
    // Records every icon specification asked for, in order, and answers each with the same png
    // bytes, so tests can count extractions and compare what callers hand on.
    Bytes iconSpecToPng(const std::string& specification) override {
        specifications.push_back(specification);
        return png;
    }
    void initKit(LauncherGlobals&) override { steps.push_back("kit"); }
    // The lambda's return value becomes the start's code, as the entry test's 7 shows; with no
    // lambda set the step ends with 0.
    int runPanel(LauncherGlobals& globals) override {
        steps.push_back("panel");
        return panel ? panel(globals) : 0;
    }

    testing_support::NoApplySteps noApplySteps;
    std::vector<std::string> steps;
    std::vector<std::string> specifications;
    Bytes png;
    std::function<int(LauncherGlobals&)> panel;
};

// The steps a complete start records: the kit first, then the panel; an empty list means the start
// ended before the kit step.
const std::vector<std::string> kWholeStart = {"kit", "panel"};

class StartUpTest : public ::testing::Test {
protected:
    // Debug mode, so that the start-up needs no pack.
    void writeDebugCfg(const std::wstring& folder = L"program") const {
        ASSERT_TRUE(scratch.writeFile(folder + L"\\cfg.ini", "[cfg]\r\ndebug=1\r\n"));
    }
    // Pairs startApplication with programExit as the program does, so that starts can repeat
    // within one test, as the memory-cache, icon-export and foundation tests do.
    int start(LauncherSystem& on, RecordingStartup& with) {
        LauncherGlobals globals(on, with.applySteps());
        const int code = startApplication(globals, with);
        programExit(globals);
        return code;
    }
    std::vector<std::wstring> contents() const {
        std::vector<std::wstring> names = testing_support::folderContents(scratch.path());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch{L"startup"};
    // The fake system over the scratch folder; its "program" subfolder is the program's folder,
    // which writeDebugCfg and the pack writers fill.
    LauncherSystem system{scratch};
    RecordingStartup steps;
};

TEST_F(StartUpTest, FillsTheStateFromTheProgramsFolderAndTheSystem) {
    writeDebugCfg();
    system.admin = true;
    // The language id set here is expected to come out as "zh-TW" in userDefaultLanguage below.
    system.languageId = 0x0C04;
    AppState seen;
    // The state is copied field by field inside the panel step, because programExit has destroyed
    // the globals by the time start() returns.
    steps.panel = [&](LauncherGlobals& globals) {
        const AppState& state = *globals.appState;
        seen.version = state.version;
        seen.productName = state.productName;
        seen.appDir = state.appDir;
        seen.backupDir = state.backupDir;
        seen.webDataDir = state.webDataDir;
        seen.dataFilePath = state.dataFilePath;
        seen.helpFilePath = state.helpFilePath;
        seen.isAdmin = state.isAdmin;
        seen.dpi = state.dpi.get();
        seen.instanceId = state.instanceId;
        seen.instanceKey = state.instanceKey;
        seen.userDefaultLanguage = state.userDefaultLanguage;
        return 0;
    };
    EXPECT_EQ(start(system, steps), 0);
    const std::string appDir = system.appDir();
    EXPECT_EQ(seen.version, "1.3.3");
    EXPECT_EQ(seen.productName, "Zorv");
    EXPECT_EQ(seen.appDir, appDir);
    EXPECT_EQ(seen.backupDir, appDir + "bak\\");
    // The web views' folder lives under the system's temporary path, not under the program's
    // folder.
    EXPECT_EQ(seen.webDataDir, wideToText(system.temporaryPath()) + "\\miniblink\\");
    EXPECT_EQ(seen.dataFilePath, appDir + "JDB.json");
    EXPECT_EQ(seen.helpFilePath, appDir + "Help.json");
    EXPECT_EQ(seen.isAdmin, 1);
    EXPECT_GT(seen.dpi, 0);
    // Key and id are derived from the program's folder, so starts from different folders get
    // different identities, which the side-by-side test relies on.
    EXPECT_EQ(seen.instanceKey, instanceIdentity(appDir).key);
    EXPECT_EQ(seen.instanceId, instanceIdentity(appDir).id);
    EXPECT_EQ(seen.userDefaultLanguage, "zh-TW");
    EXPECT_EQ(steps.steps, kWholeStart);
    // The web views' folder is made; GDI+ is started once, with version 1.
    EXPECT_TRUE(::PathIsDirectoryW((system.temporaryPath() + L"miniblink").c_str()));
    EXPECT_EQ(system.gdiplusStarts(), std::vector<std::uint32_t>{1});
}

// The box is what tells of the failure: the process ends with 0, as every path that
// ends the launcher itself does.
TEST_F(StartUpTest, WithoutAPackTheOnlyOutputIsThePackFailBoxAndTheCodeIsZero) {
    const auto before = contents();
    // No cfg.ini and no app.arae: without debug mode the start needs the pack, so it stops before
    // the kit step.
    EXPECT_EQ(start(system, steps), 0);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, L"pack fail");
    EXPECT_EQ(boxes[0].caption, L"");
    EXPECT_EQ(boxes[0].flags, UINT{MB_OK});  // a plain box, not topmost
    EXPECT_TRUE(steps.steps.empty());
    // Only the web views' folder is made; "cfg.ini" is not written.
    auto after = contents();
    after.erase(std::remove(after.begin(), after.end(), L"temp\\miniblink"), after.end());
    EXPECT_EQ(after, before);
}

TEST_F(StartUpTest, ADamagedPackFailsToo) {
    // 200 bytes of one letter make a file that exists but does not open as a pack; it gives the
    // same single box and no later steps.
    ASSERT_TRUE(scratch.writeFile(L"program\\app.arae", std::string(200, 'x')));
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(system.boxes().size(), 1u);
    EXPECT_TRUE(steps.steps.empty());
}

TEST_F(StartUpTest, DebugModeStartsWithoutThePackAndReadsTheFolder) {
    writeDebugCfg();
    ASSERT_TRUE(scratch.writeFile(L"program\\app\\index.html", "page"));
    steps.panel = [](LauncherGlobals& globals) {
        // In debug mode the resource pack reads from the program folder's "app" subfolder, so
        // "/index.html" maps to program\app\index.html.
        EXPECT_TRUE(globals.resourcePack->folderMode());
        const Bytes page = globals.resourcePack->readFile("/index.html");
        EXPECT_EQ(std::string(page.begin(), page.end()), "page");
        return 0;
    };
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(steps.steps, kWholeStart);
    EXPECT_TRUE(system.boxes().empty());
}

// The start-up makes none of the seven special icons; the first request of each makes it
// through the steps' icon extraction, once, and later requests get the same bytes.
TEST_F(StartUpTest, MakesNoSpecialIconAndEachOnceOnItsFirstRequest) {
    writeDebugCfg();
    steps.png = {0x89, 'P', 'N', 'G'};
    steps.panel = [this](LauncherGlobals& globals) {
        // The check comes before any icon request in the lambda, so a non-empty list here means an
        // icon was made during start-up.
        EXPECT_TRUE(steps.specifications.empty()) << "an icon was made at start";
        // In round one each icon is made through iconSpecToPng; round two must be served without
        // new extractions, which the seven-entry list checked after the start proves.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t icon = 0; icon < kSpecialIconCount; ++icon) {
                EXPECT_EQ(globals.appState->specialIcons.png(static_cast<SpecialIcon>(icon)), steps.png);
            }
        }
        return 0;
    };
    EXPECT_EQ(start(system, steps), 0);
    // The specifications arrive in SpecialIcon order because round one asks for icons 0 to 6 in
    // turn; each names SHELL32.dll in the system folder with its own index.
    const std::string shell = "C:\\|%SystemRoot%\\System32\\SHELL32.dll,";
    EXPECT_EQ(steps.specifications,
              (std::vector<std::string>{shell + "15", shell + "31", shell + "21", shell + "88", shell + "17",
                                        shell + "16", shell + "45"}));
}

TEST_F(StartUpTest, OpensTheShippedPackWithTheKeyItBuilds) {
    // A real pack goes into the program folder with no cfg.ini, so the start must open it with the
    // key it builds rather than read the folder.
    testing_support::writeLanguagePacks(scratch, L"program");
    steps.panel = [](LauncherGlobals& globals) {
        EXPECT_FALSE(globals.resourcePack->folderMode());
        EXPECT_FALSE(globals.resourcePack->readFile("/lang/zh-CN.min.json").empty());
        return 0;
    };
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(steps.steps, kWholeStart);
}

TEST_F(StartUpTest, TheMemoryCacheIsLoadedOnlyWhenTheSettingIsOn) {
    HashTable saved;
    saved.create(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    // One saved entry, so a loaded cache counts 1 and an unloaded one 0.
    saved.set(HashItem{std::string("k")}, HashItem{Bytes{1, 2, 3}});
    ::CreateDirectoryW((system.programFolder() + L"\\cache").c_str(), nullptr);
    ASSERT_TRUE(saved.saveImageFile(system.programFolder() + L"\\cache\\MemoryCache.dat"));

    // The same saved file serves both settings; only cfg.ini changes between the two starts.
    for (const char* setting : {"1", "0"}) {
        ASSERT_TRUE(scratch.writeFile(L"program\\cfg.ini", std::string("[cfg]\r\ndebug=1\r\nMemoryCache=") + setting));
        const bool on = std::string_view(setting) == "1";
        steps.panel = [on](LauncherGlobals& globals) {
            EXPECT_EQ(globals.settings->MemoryCache, on ? 1 : 0);
            EXPECT_EQ(globals.memoryCache->holdsTable(), on);
            EXPECT_EQ(globals.memoryCache->count(), on ? 1 : 0);
            // Hot keys and launch jobs start as empty JSON objects whichever way the setting goes.
            EXPECT_EQ(globals.itemHotKeys->typeAt(), JsonType::Object);
            EXPECT_EQ(globals.launchJobs->typeAt(), JsonType::Object);
            return 0;
        };
        EXPECT_EQ(start(system, steps), 0) << setting;
    }
}

TEST_F(StartUpTest, TheIconExportWritesThePngAndEnds) {
    // Exactly three arguments led by the lower-case word send the start into the icon export
    // instead of the launcher; the parameterised cases below vary each of these.
    system.arguments = {L"createCacheIcon", L"C:\\a.exe,2", system.programFolder() + L"\\out.png"};
    steps.png = Bytes{0x89, 'P', 'N', 'G'};
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(steps.specifications, std::vector<std::string>{"C:\\a.exe,2"});
    EXPECT_EQ(scratch.readFile(L"program\\out.png"), steps.png);
    // The export starts GDI+ once, but it runs no kit or panel step and shows no box.
    EXPECT_EQ(system.gdiplusStarts().size(), 1u);
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_TRUE(system.boxes().empty());
    // It held no instance event: the next start is the first.
    writeDebugCfg();
    system.arguments.clear();
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(steps.steps, kWholeStart);
}

// No icon is an empty file, replacing what was there, and the code 0: the export's
// caller takes an empty file as no icon.
TEST_F(StartUpTest, TheIconExportWithoutAnIconWritesAnEmptyFileAndEndsWithZero) {
    ASSERT_TRUE(scratch.writeFile(L"program\\out.png", "old"));
    // The recorder's png is empty here, so iconSpecToPng's empty answer stands for no icon.
    system.arguments = {L"createCacheIcon", L"missing.exe", system.programFolder() + L"\\out.png"};
    EXPECT_EQ(start(system, steps), 0);
    ASSERT_TRUE(::PathFileExistsW((system.programFolder() + L"\\out.png").c_str()));
    EXPECT_EQ(scratch.readFile(L"program\\out.png"), Bytes{});
    // A target that did not exist before is still created, empty.
    system.arguments[2] = system.programFolder() + L"\\new.png";
    EXPECT_EQ(start(system, steps), 0);
    ASSERT_TRUE(::PathFileExistsW((system.programFolder() + L"\\new.png").c_str()));
    EXPECT_EQ(scratch.readFile(L"program\\new.png"), Bytes{});
    EXPECT_TRUE(steps.steps.empty());
}

// A file that cannot be written is not reported as written.
TEST_F(StartUpTest, TheIconExportThatCannotWriteItsFileEndsWithItsCode) {
    steps.png = Bytes{0x89, 'P', 'N', 'G'};
    // The path's folder does not exist, so the write fails and the start returns
    // kExitIconNotWritten instead of 0.
    system.arguments = {L"createCacheIcon", L"C:\\a.exe,2", system.programFolder() + L"\\no folder\\out.png"};
    EXPECT_EQ(start(system, steps), kExitIconNotWritten);
    EXPECT_TRUE(steps.steps.empty());
}

struct ArgumentsCase {
    const char* name;
    std::vector<std::wstring> arguments;
};

// Each case must start the launcher as usual and request no icon.
class NoIconExport : public StartUpTest, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(NoIconExport, StartsTheLauncherNormally) {
    writeDebugCfg();
    system.arguments = GetParam().arguments;
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(steps.steps, kWholeStart);
    EXPECT_TRUE(steps.specifications.empty());
}

// Too few arguments, too many, another letter case, the auto-start flag and no arguments all miss
// the export.
INSTANTIATE_TEST_SUITE_P(Cases, NoIconExport, ::testing::Values(
    ArgumentsCase{"OneArgumentTooFew", {L"createCacheIcon", L"a.exe"}},
    ArgumentsCase{"OneArgumentTooMany", {L"createCacheIcon", L"a.exe", L"out.png", L"x"}},
    ArgumentsCase{"OtherLetterCase", {L"CreateCacheIcon", L"a.exe", L"out.png"}},
    ArgumentsCase{"AutoStart", {L"-AutoStart"}},
    ArgumentsCase{"None", {}}),
    testing_support::CaseName());

// The first instance's panel: a window of the panel's class and title that takes the
// instance message as the panel does, run by the first start on its own thread.
class FirstInstance {
public:
    // The constructor waits until ready_ is set. runPanel sets it once the window exists; the
    // thread also sets it after programExit if the start ends before the panel step, so a failed
    // start does not leave the wait spinning forever.
    FirstInstance(LauncherSystem& system, RecordingStartup& steps) : system_(system), steps_(steps) {
        steps_.panel = [this](LauncherGlobals& globals) { return runPanel(globals); };
        // The whole first start, exit included, runs on this thread, so the panel window and its
        // message loop belong to it.
        thread_ = std::thread([this] {
            LauncherGlobals globals(system_, steps_.applySteps());
            code_ = startApplication(globals, steps_);
            programExit(globals);
            ready_ = true;
        });
        while (!ready_) ::Sleep(1);
    }
    FirstInstance(const FirstInstance&) = delete;
    FirstInstance& operator=(const FirstInstance&) = delete;
    ~FirstInstance() { stop(); }

    // Ends the first instance's loop; its exit code.
    int stop() {
        // WM_CLOSE makes the procedure destroy the window, which posts the quit message that ends
        // runPanel's loop; the start then returns and the thread can be joined.
        if (thread_.joinable()) {
            ::PostMessageW(panel_, WM_CLOSE, 0, 0);
            thread_.join();
        }
        // Later calls skip the join and return the code kept from the first.
        return code_;
    }
    HWND panel() const { return panel_; }
    std::uint32_t instanceId() const { return instanceId_; }
    // What the panel made of each message whose dwData was one of the ids (other
    // tests on the desktop send to panels of this name too).
    std::vector<InstanceMessageAction> actions(std::vector<ULONG_PTR> ids) {
        // actions_ is written on the panel thread inside procedure, so reads take the same lock.
        std::lock_guard guard(lock_);
        std::vector<InstanceMessageAction> actions;
        for (const auto& [id, action] : actions_) {
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) actions.push_back(action);
        }
        return actions;
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The pointer is still null for messages that arrive during creation, before runPanel
        // stores it; those go to the default handling.
        auto* self = reinterpret_cast<FirstInstance*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self != nullptr) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            // The message is judged against this instance's id, but the record keeps the sender's
            // dwData, which is what actions() filters on.
            const auto action = readInstanceMessage(data, self->instanceId_);
            std::lock_guard guard(self->lock_);
            self->actions_.emplace_back(data->dwData, action);
            // PassOn answers 0 and every other action answers 1; the forged-message test reads
            // these returns.
            return action == InstanceMessageAction::PassOn ? 0 : 1;
        }
        if (message == WM_CLOSE) {
            ::DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) ::PostQuitMessage(0);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    // Stands in for the real panel: it registers the panel's class, makes a small hidden window
    // with the panel's title, publishes it as mainWindowHandle, then pumps messages until WM_QUIT.
    int runPanel(LauncherGlobals& globals) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZorvLauncher";
        ::RegisterClassW(&windowClass);
        panel_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"ZorvLauncher", L"Zorv", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, windowClass.hInstance, nullptr);
        // instanceId_ is set before the user-data pointer, so procedure never sees this object
        // with an id of zero.
        instanceId_ = globals.appState->instanceId;
        ::SetWindowLongPtrW(panel_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        globals.appState->mainWindowHandle = panel_;
        // Set only now, so the constructor returns with panel_ and instanceId_ already filled.
        ready_ = true;
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
        ready_ = false;
        return 0;
    }

    LauncherSystem& system_;
    RecordingStartup& steps_;
    std::atomic<bool> ready_{false};
    // Atomic because the test thread reads it through panel() and stop() while the start thread
    // writes it.
    std::atomic<HWND> panel_{nullptr};
    std::uint32_t instanceId_ = 0;
    // Stays -1 until the start thread stores startApplication's result.
    int code_ = -1;
    std::mutex lock_;
    std::vector<std::pair<ULONG_PTR, InstanceMessageAction>> actions_;
    std::thread thread_;
};

TEST_F(StartUpTest, ASecondStartFromTheSameFolderShowsTheFirstPanelAndEndsWritingNothing) {
    writeDebugCfg();
    RecordingStartup firstSteps;
    FirstInstance first(system, firstSteps);
    ASSERT_NE(first.panel(), nullptr);
    const auto before = contents();
    // GDI+ starts are counted first, so that any start made by the second start would show as a
    // change.
    const std::size_t gdiplusStarts = system.gdiplusStarts().size();

    EXPECT_EQ(start(system, steps), 0);
    // The second start ends before the kit step, after sending its show request to the first
    // panel.
    EXPECT_TRUE(steps.steps.empty());
    // Exactly one ShowPanel arrives, so the second start sends its request once.
    EXPECT_EQ(first.actions({first.instanceId()}),
              std::vector<InstanceMessageAction>{InstanceMessageAction::ShowPanel});
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(system.gdiplusStarts().size(), gdiplusStarts);
    EXPECT_TRUE(system.boxes().empty());
    EXPECT_EQ(first.stop(), 0);
}

TEST_F(StartUpTest, AForgedOrTruncatedInstanceMessageChangesNothing) {
    writeDebugCfg();
    RecordingStartup firstSteps;
    FirstInstance first(system, firstSteps);
    const auto send = [&](ULONG_PTR id, std::string_view text) {
        COPYDATASTRUCT data{id, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
        return ::SendMessageW(first.panel(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    // Each string view spans 18 bytes, the 17 characters plus their terminating zero. With the
    // id's lowest bit flipped, the panel passes the message on and answers 0.
    EXPECT_EQ(send(first.instanceId() ^ 1, std::string_view("@Velq-IPC:WinShow", 18)), 0);
    // With the right id, a shortened text is ignored but still answered 1; so is the full length
    // in another letter case on the next line.
    EXPECT_EQ(send(first.instanceId(), "@Velq-IPC:Win"), 1);
    EXPECT_EQ(send(first.instanceId(), std::string_view("@Velq-IPC:winshow", 18)), 1);
    using Action = InstanceMessageAction;
    // The actions come back in sending order and none is ShowPanel, so no forged or truncated
    // message showed the panel.
    EXPECT_EQ(first.actions({first.instanceId(), first.instanceId() ^ 1}),
              (std::vector<Action>{Action::PassOn, Action::Ignore, Action::Ignore}));
}

TEST_F(StartUpTest, StartsFromTwoFoldersRunSideBySide) {
    writeDebugCfg();
    writeDebugCfg(L"other");
    RecordingStartup firstSteps;
    FirstInstance first(system, firstSteps);
    // A second fake system over the "other" subfolder gives a different program folder within the
    // same scratch folder.
    LauncherSystem otherFolder(scratch, L"other");
    // A start from another folder is not a second instance: it runs the whole start, and the first
    // panel gets nothing under either id.
    EXPECT_EQ(start(otherFolder, steps), 0);
    EXPECT_EQ(steps.steps, kWholeStart);
    const ULONG_PTR otherId = instanceIdentity(otherFolder.appDir()).id;
    EXPECT_TRUE(first.actions({first.instanceId(), otherId}).empty());
}

struct SlowTick {
    LauncherGlobals* globals = nullptr;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
};

// Stands in for a timer callback that sleeps before touching appState, so the exit may already be
// under way while it reads; started and finished count ticks begun and ended.
void readStateSlowly(SlowTick* tick, bool) {
    ++tick->started;
    ::Sleep(30);
    // What a hot-corner tick does: read the state while the exit may be under way.
    volatile std::size_t size = tick->globals->appState->appDir.size();
    (void)size;
    ++tick->finished;
}

TEST_F(StartUpTest, TheExitStopsRunningWorkBeforeTheGlobalsGo) {
    LauncherGlobals globals(system, steps.applySteps());
    globals.appState->appDir = system.appDir();
    SlowTick tick;
    tick.globals = &globals;
    UniqueTimer timer = globals.timerQueue->createTimer<&readStateSlowly>(&tick, 0, 2);
    ASSERT_TRUE(timer);
    while (tick.started == 0) ::Sleep(1);
    // The loop above waits until a tick has begun. The timer's stopper is then registered as
    // running work, and the exit must run it, emptying timer and waiting for the tick, before
    // appState goes.
    globals.runningWork->add(RunningWork::timerStopper(*globals.timerQueue, timer));
    bool globalsAtFirstStop = false;
    // Records whether appState and settings still exist at the moment this running work is
    // stopped.
    globals.runningWork->add([&] { globalsAtFirstStop = globals.appState.exists() && globals.settings.exists(); });

    programExit(globals);
    EXPECT_TRUE(globalsAtFirstStop);
    EXPECT_FALSE(timer);
    // Every tick that began has ended, so no tick was left reading appState after it went.
    EXPECT_EQ(tick.started.load(), tick.finished.load());
    EXPECT_FALSE(globals.appState.exists());
    EXPECT_FALSE(globals.resourcePack.exists());
    EXPECT_FALSE(globals.languageTexts.exists());
}

// How many of the globals that the exit destroys in their order of making are left.
int orderedGlobalsLeft(const LauncherGlobals& g) {
    const bool left[] = {g.appState.exists(),        g.systemHelper.exists(),   g.settings.exists(),
                         g.itemHotKeys.exists(),     g.launchJobs.exists(),     g.memoryCache.exists(),
                         g.resourcePack.exists(),    g.application.exists(),    g.pathMacros.exists(),
                         g.iniFile.exists(),         g.mainWindow.exists(),     g.windowBounds.exists(),
                         g.mainWebView.exists(),     g.mainMouseTracking.exists(), g.settingsWindow.exists(),
                         g.languageTexts.exists(),   g.edgeSnapshotBox.exists(), g.edgeHideWindow.exists(),
                         g.edgeClipBox.exists(),     g.settingsWebView.exists(), g.timerQueue.exists()};
    // Counts the true entries among the twenty-one listed, so 0 means every one of them is already
    // destroyed.
    return static_cast<int>(std::count(std::begin(left), std::end(left), true));
}

// A part's state that tells when it goes.
template <typename State>
struct WatchedState : State {
    using State::State;
    std::function<void()> gone;
    // Runs the callback at the start of destruction, before State's own destructor, so it sees the
    // globals as they are when this part goes.
    ~WatchedState() {
        if (gone) gone();
    }
};

// Fills the globals' slot of the part's state with one that tells when it goes (made
// from value-initialised arguments of the types given).
template <typename State, auto Slot, typename... Made>
void watchPartState(LauncherGlobals& globals, std::function<void()> gone) {
    (globals.*Slot).template makeAs<WatchedState<State>>(Made{}...).gone = std::move(gone);
}

struct PartStateCase {
    const char* name;
    // One instantiation of watchPartState per case, so that each part's slot gets its own watched
    // state.
    void (*watch)(LauncherGlobals& globals, std::function<void()> gone);
    // Goes after the hot-key capture's texts too.
    bool afterKeyCaptures;
};

class PartStateAtTheExit : public StartUpTest, public ::testing::WithParamInterface<PartStateCase> {};

// The exit stops the running work first; the parts' state then goes last, after the
// globals that are destroyed in their order of making.
TEST_P(PartStateAtTheExit, GoesAfterTheGlobals) {
    LauncherGlobals globals(system, steps.applySteps());
    int left = -1;
    bool keyCapturesLeft = true;
    // The callback runs when the part's state is destroyed inside programExit, and it records how
    // many ordered globals and whether keyCaptures remain.
    GetParam().watch(globals, [&] {
        left = orderedGlobalsLeft(globals);
        keyCapturesLeft = globals.keyCaptures.exists();
    });
    programExit(globals);
    // left stays -1 if the state was never destroyed, so this also proves that it went.
    EXPECT_EQ(left, 0);
    if (GetParam().afterKeyCaptures) {
        EXPECT_FALSE(keyCapturesLeft);
    }
}

// Only the store-app scanner is also required to go after keyCaptures. ScheduledJobs is the one
// part built from an argument, a value-initialised JobContext.
INSTANTIATE_TEST_SUITE_P(Cases, PartStateAtTheExit, ::testing::Values(
    PartStateCase{"StoreAppScanner", &watchPartState<StoreAppScanner, &LauncherGlobals::storeAppScanner>, true},
    PartStateCase{"Windows", &watchPartState<WindowsState, &LauncherGlobals::windows>, false},
    PartStateCase{"PageReplies", &watchPartState<PageReplies, &LauncherGlobals::pageReplies>, false},
    PartStateCase{"ScheduledJobs", &watchPartState<ScheduledJobs, &LauncherGlobals::scheduledJobs, JobContext>,
                  false}),
    testing_support::CaseName());

// The exit ends by giving back the foundation's own buffers; a whole start after it still
// opens the pack and reads its JSON, so nothing the foundation needs was taken away.
TEST_F(StartUpTest, AfterTheExitTheFoundationStillServesAWholeStart) {
    testing_support::writeLanguagePacks(scratch, L"program");
    std::vector<std::string> texts;
    steps.panel = [&](LauncherGlobals& globals) {
        const Bytes file = globals.resourcePack->readFile("/lang/zh-CN.min.json");
        JsonDocument language;
        language.load(std::string(file.begin(), file.end()));
        texts.push_back(language.asText("exe.only"));
        return 0;
    };
    // Two whole starts, each followed by programExit; the second must read the same text as the
    // first.
    for (int run = 0; run < 2; ++run) EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"base", "base"}));
}

TEST_F(StartUpTest, TheProgramEntryEndsWithTheStartsCodeAndAlwaysExits) {
    writeDebugCfg();
    bool stopped = false;
    steps.panel = [&](LauncherGlobals& globals) {
        // Work added during the panel step must be stopped by the exit that programEntry runs,
        // whether the start returns or throws.
        globals.runningWork->add([&] { stopped = true; });
        return 7;
    };
    EXPECT_EQ(programEntry(system, steps), 7);
    EXPECT_TRUE(stopped);

    stopped = false;
    steps.panel = [&](LauncherGlobals& globals) -> int {
        globals.runningWork->add([&] { stopped = true; });
        throw std::runtime_error("a step failed");
    };
    // A throw from a step does not escape programEntry: it returns a non-zero code, and the exit
    // still stops the running work.
    EXPECT_NE(programEntry(system, steps), 0);
    EXPECT_TRUE(stopped);
}

// Start-ups on the stand-in engine beside the test program, forgotten before each test.
class EngineStartTest : public StartUpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.loaded()) << "mb.dll is not beside the test program";
        standIn.control().stubReset();
        system.engine = &engine;
    }
    void TearDown() override { standIn.control().stubReset(); }

    std::size_t callsOf(const std::string& name) const { return standIn.callsOf(name).size(); }
    // The settings block the engine was started with; empty when it got none.
    std::vector<unsigned char> settingsBlock() const {
        std::vector<unsigned char> block(300, 0xCC);
        const int size = standIn.control().stubSettingsBlock(block.data(), static_cast<int>(block.size()));
        block.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
        return block;
    }

    static testing_support::StandInEngine& standInEngine() {
        static testing_support::StandInEngine loaded;
        return loaded;
    }
    testing_support::StandInEngine& standIn = standInEngine();
    const EngineLibrary engine{testing_support::StandInEngine::besideProgram(L"mb.dll")};
};

// The engine is the panel's to start (its creation handler, after the settings apply):
// the start-up up to the panel step asks the engine for nothing.
TEST_F(EngineStartTest, TheStartUpLeavesTheEngineToThePanel) {
    writeDebugCfg();
    // Starts at 1, so a panel step that never ran also fails the check for 0.
    std::size_t callsAtPanel = 1;
    steps.panel = [&](LauncherGlobals&) {
        callsAtPanel = standIn.calls().size();
        return 0;
    };
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(steps.steps, kWholeStart);
    EXPECT_EQ(callsAtPanel, 0u);
    EXPECT_EQ(callsOf("wkeInitializeEx"), 0u);
    EXPECT_EQ(callsOf("wkeInitialize"), 0u);
    EXPECT_EQ(settingsBlock(), std::vector<unsigned char>{});
    EXPECT_TRUE(standIn.violations().empty());
}

TEST_F(EngineStartTest, NeitherAFailedPackNorASecondStartStartsTheEngine) {
    // No cfg.ini yet, so the pack fails, one box shows, and the engine is never called.
    EXPECT_EQ(start(system, steps), 0);
    EXPECT_EQ(system.boxes().size(), 1u);
    EXPECT_TRUE(standIn.calls().empty());

    writeDebugCfg();
    RecordingStartup firstSteps;
    FirstInstance first(system, firstSteps);
    ASSERT_NE(first.panel(), nullptr);
    // Calls logged before this point are cleared, so only the second start's calls can appear.
    standIn.control().stubClearCallLog();
    RecordingStartup secondSteps;
    EXPECT_EQ(start(system, secondSteps), 0);
    EXPECT_TRUE(standIn.calls().empty());
    EXPECT_EQ(first.stop(), 0);
}

TEST_F(StartUpTest, TheKitStepStartsTheKitWithTheProgramsOwnModule) {
    LauncherStartupSteps real;
    LauncherGlobals globals(system, real.applySteps());
    // Before the kit step the application has no instance handle; the step sets it to the running
    // module's handle.
    ASSERT_EQ(globals.application->instanceHandle(), nullptr);
    real.initKit(globals);
    EXPECT_EQ(globals.application->instanceHandle(), ::GetModuleHandleW(nullptr));
    programExit(globals);
    // The exit destroys the application as well.
    EXPECT_FALSE(globals.application.exists());
}

// The common control classes each kit start asked for (dwICC), and the record's size.
std::vector<std::pair<DWORD, DWORD>>& commonControlStarts() {
    // A static list, because the recorder is a plain function pointer with nowhere else to keep
    // state; tests clear it before use.
    static std::vector<std::pair<DWORD, DWORD>> starts;
    return starts;
}
BOOL WINAPI recordCommonControlStart(const INITCOMMONCONTROLSEX* request) {
    commonControlStarts().emplace_back(request->dwSize, request->dwICC);
    return TRUE;
}

// The kit starts as a kit start with no arguments does: ActiveX hosting (the host
// window class registered) and every common control class.
TEST_F(StartUpTest, TheKitStepStartsActiveXHostingAndEveryCommonControlClass) {
    WNDCLASSEXW host{};
    host.cbSize = sizeof host;
    // The AtlAxWin class must be absent first, or its presence after the step would prove nothing.
    ASSERT_FALSE(::GetClassInfoExW(nullptr, L"AtlAxWin", &host)) << "hosting was there before the kit step";
    LauncherStartupSteps real;
    LauncherGlobals globals(system, real.applySteps());
    *globals.application = UiApplication(&::GetModuleFileNameW, &recordCommonControlStart);
    commonControlStarts().clear();
    real.initKit(globals);
    EXPECT_TRUE(::GetClassInfoExW(nullptr, L"AtlAxWin", &host)) << "ActiveX hosting was not set up";
    EXPECT_EQ(commonControlStarts(),
              (std::vector<std::pair<DWORD, DWORD>>{{DWORD{sizeof(INITCOMMONCONTROLSEX)}, DWORD{0xFFFF}}}));
    programExit(globals);
}

}  // namespace
}  // namespace zorv
