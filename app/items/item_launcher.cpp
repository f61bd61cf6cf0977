#include "app/items/item_launcher.h"

#include <shellapi.h>
#include <shlobj.h>

#include <array>
#include <memory>
#include <mutex>
#include <utility>

#include "app/config/fixed_texts.h"
#include "app/config/message_box.h"
#include "app/config/script_text.h"
#include "app/config/system_calls.h"
#include "app/items/icon_spec.h"
#include "app/items/item_texts.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/child_process.h"
#include "foundation/system/com_scope.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

// The launch jobs' own state, held by the globals from the part's start-up step.
class LaunchJobState {
public:
    // The launch-job store is the one structure that the user-interface thread (storing)
    // and the launch threads (taking) share: every access holds this lock.
    std::mutex storeLock;
    // Job numbers, from 1 for the life of the process; changed on the user-interface thread only.
    std::int32_t jobCounter = 0;
    // The launch threads and the open-folder thread.
    LaunchThreads threads;
    // The text most recently handed to a thread of startThreadWithText (each thread has
    // its own copy); set on the user-interface thread only.
    std::string openLocationText;
};

namespace {


struct LaunchJob {
    std::string mode;
    std::string path;
    std::string parameter;
    std::string directory;
};

LaunchJobState& launchState(LauncherGlobals& globals) { return *globals.launchJobState; }

// Takes the job out of the store; false when it is not there (taken already).
bool takeLaunchJob(LauncherGlobals& globals, int number, LaunchJob& job) {
    const std::string name = decimalText(number);
    std::lock_guard guard(launchState(globals).storeLock);
    JsonDocument& jobs = *globals.launchJobs;
    if (!jobs.exists(name)) return false;
    job.mode = jobs.asText(name + ".mode");
    job.path = jobs.asText(name + ".path");
    job.parameter = jobs.asText(name + ".parameter");
    job.directory = jobs.asText(name + ".directory");
    jobs.removeMember({}, name);
    return true;
}

void storeLaunchJob(LauncherGlobals& globals, int number, const LaunchJob& job) {
    const std::string name = decimalText(number);
    std::lock_guard guard(launchState(globals).storeLock);
    JsonDocument& jobs = *globals.launchJobs;
    if (!jobs.isValid()) jobs.load();
    jobs.setString(name + ".mode", job.mode);
    jobs.setString(name + ".path", job.path);
    jobs.setString(name + ".parameter", job.parameter);
    jobs.setString(name + ".directory", job.directory);
}

// A system program, quoted, as the first word of a command line.
std::wstring quotedProgram(const LauncherGlobals& globals, SystemProgram program) {
    return L"\"" + globals.calls.systemProgramPath(program) + L"\"";
}

// Starts a system program by its full path with the arguments after its quoted name.
void runSystemProgram(const LauncherGlobals& globals, SystemProgram program, const std::wstring& arguments,
                      UINT show) {
    const std::wstring path = globals.calls.systemProgramPath(program);
    // As the system's WinExec, the launcher does not look at whether it started.
    globals.calls.startProgram(path, L"\"" + path + L"\"" + arguments, static_cast<int>(show));
}

void pressAndRelease(const LauncherGlobals& globals, BYTE key) {
    globals.calls.pressKey(key, 0);
    globals.calls.pressKey(key, KEYEVENTF_KEYUP);
}

void setExecutionStateOrTell(LauncherGlobals& globals, EXECUTION_STATE state) {
    if (globals.calls.setExecutionState(state) == 0) {
        showMessage(globals.calls, *globals.appState, globals.languageTexts->localizedText("tips.ExecFail"));
    }
}

// The shell location of a "$" name; the desktop for a name not in the table.
int shellLocationOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 8> kLocations{{
        {"$computer", CSIDL_DRIVES},
        {"$recycle", CSIDL_BITBUCKET},
        {"$controls", CSIDL_CONTROLS},
        {"$connections", CSIDL_CONNECTIONS},
        {"$network", CSIDL_NETWORK},
        {"$printers", CSIDL_PRINTERS},
        {"$startup", CSIDL_STARTUP},
        {"$altstartup", CSIDL_COMMON_ALTSTARTUP},
    }};
    for (const auto& [locationName, location] : kLocations) {
        if (locationName == name) return location;
    }
    return CSIDL_DESKTOP;
}

// The working folder of a launch: none for the page's "no value" texts; an existing
// folder ends with a backslash; without one, the folder of the path.
std::string launchFolder(const LauncherGlobals& globals, std::string folder, const std::string& path) {
    if (isNoValue(folder)) folder.clear();
    if (!folder.empty() && globals.systemHelper->directoryExistsNative(folder) && folder.back() != '\\' &&
        folder.back() != '/') {
        folder += '\\';
    }
    return folder.empty() ? directoryOf(path) : folder;
}

// The shell execute with WOW64 redirection off and COM on for the call; only the
// helper and the calls it is given, so that it may run outside a thread's use of the
// globals.
bool shellExecuteNative(const SystemHelper& helper, const SystemCalls& calls, SHELLEXECUTEINFOW& info) {
    void* redirection = nullptr;
    const bool redirected = helper.disableFsRedirection(redirection);
    bool done = false;
    {
        ComScope com(COINIT_MULTITHREADED);
        done = calls.shellExecute(info);
    }
    if (redirected) helper.revertFsRedirection(redirection);
    return done;
}

void runLaunchJobOn(LauncherGlobals& globals, int number, GlobalsUse* use);

}  // namespace

void startLaunchJobs(LauncherGlobals& globals) {
    if (globals.launchJobState.exists()) return;
    globals.launchJobState.make();
    // The exit stops the launch threads before the globals they use go.
    globals.runningWork->add([&globals] {
        if (globals.launchJobState.exists()) globals.launchJobState->threads.stop();
    });
}

LaunchThreads& launchThreads(LauncherGlobals& globals) { return launchState(globals).threads; }

std::string stripUrlPrefix(const std::string& text) { return text.rfind("URL:", 0) == 0 ? text.substr(4) : text; }

int launchItem(LauncherGlobals& globals, const std::string& mode, const std::string& path,
               const std::string& parameter, const std::string& workingFolder) {
    return launchItemWith(globals, nullptr, mode, path, parameter, workingFolder);
}

int launchItemWith(LauncherGlobals& globals, LaunchThreadStarter starter, const std::string& mode,
                   const std::string& path, const std::string& parameter, const std::string& workingFolder) {
    const int number = ++launchState(globals).jobCounter;
    storeLaunchJob(globals, number, {mode, path, parameter, workingFolder});
    if (!path.empty() && (path[0] == '@' || path[0] == '$')) {
        runLaunchJob(globals, number);
        return 1;
    }
    if (globals.settings->ThreadRun != 1) {
        runLaunchJob(globals, number);
        return 1;
    }
    // A job whose thread could not be made stays stored, as every job until it is taken.
    const bool started = launchThreads(globals).start(
        [&globals, number](GlobalsUse& use) { runLaunchJobOn(globals, number, &use); }, starter);
    return started ? 1 : 0;
}

int pendingLaunchJobs(LauncherGlobals& globals) {
    std::lock_guard guard(launchState(globals).storeLock);
    return globals.launchJobs->countAt();
}

void runLaunchJob(LauncherGlobals& globals, int number) { runLaunchJobOn(globals, number, nullptr); }

namespace {

// The job on the user-interface thread (no use) or on a launch thread (its use).
void runLaunchJobOn(LauncherGlobals& globals, int number, GlobalsUse* use) {
    LaunchJob job;
    if (!takeLaunchJob(globals, number, job)) return;
    std::string parameter = expandItemPath(globals, job.parameter);
    const std::string path = expandItemPath(globals, stripUrlPrefix(job.path));
    const std::string folder = expandItemPath(globals, job.directory);
    if (isNoValue(parameter)) parameter.clear();

    if (path == "@cmd") {
        runSystemProgram(globals, SystemProgram::Cmd, L" /k " + textToWide(parameter), SW_SHOWNORMAL);
        return;
    }
    if (path.rfind("$$", 0) == 0) {
        runSystemCommand(globals, path);
        return;
    }
    ShellRunOptions launch;
    launch.workingFolder = launchFolder(globals, folder, path);
    launch.use = use;
    std::string verb;
    if (findTextNoCase(job.mode, "null") > 0) {
    } else if (findTextNoCase(job.mode, "admin") > 0) {
        verb = "runas";
    } else if (findTextNoCase(job.mode, "mini") > 0) {
        launch.showMode = SW_SHOWMINIMIZED;
    } else if (findTextNoCase(job.mode, "free") > 0) {
        ShellRunOptions openWith = launch;
        openWith.parameters = "shell32,OpenAs_RunDLL " + path;
        shellRun(globals, {}, wideToText(globals.calls.systemProgramPath(SystemProgram::Rundll32)), openWith);
        return;
    } else {
        return;
    }
    launch.parameters = parameter;
    // After the shell call nothing here uses the globals.
    applyPriorityFromMode(shellRun(globals, verb, path, launch), job.mode);
}

}  // namespace

void runSystemCommand(LauncherGlobals& globals, const std::string& command) {
    const auto shutdown = [&](const wchar_t* arguments) {
        const std::wstring shutdownTool = quotedProgram(globals, SystemProgram::Shutdown);
        runSystemProgram(globals, SystemProgram::Cmd, L" /c " + shutdownTool + arguments, SW_HIDE);
    };
    const auto rundll = [&](const wchar_t* arguments) {
        runSystemProgram(globals, SystemProgram::Rundll32, arguments, SW_HIDE);
    };
    if (command == "$$shutdown") {
        shutdown(L" -s -t 0");
    } else if (command == "$$reboot") {
        shutdown(L" -r -t 0");
    } else if (command == "$$dormancy") {
        shutdown(L" -h");
    } else if (command == "$$sleep") {
        rundll(L" powrprof.dll,SetSuspendState Sleep");
    } else if (command == "$$cancellation") {
        shutdown(L" -l");
    } else if (command == "$$lockscreen") {
        rundll(L" user32.dll,LockWorkStation");
    } else if (command == "$$closescreen") {
        ::SendMessageW(globals.appState->mainWindowHandle, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    } else if (command == "$$disableCloseScreen") {
        setExecutionStateOrTell(globals, ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    } else if (command == "$$enableCloseScreen") {
        setExecutionStateOrTell(globals, ES_CONTINUOUS);
    } else if (command == "$$volumeUp") {
        pressAndRelease(globals, VK_VOLUME_UP);
    } else if (command == "$$volumeDown") {
        pressAndRelease(globals, VK_VOLUME_DOWN);
    } else if (command == "$$volumeMute") {
        pressAndRelease(globals, VK_VOLUME_MUTE);
    } else if (command == "$$mediaLast") {
        pressAndRelease(globals, VK_MEDIA_PREV_TRACK);
    } else if (command == "$$mediaNext") {
        pressAndRelease(globals, VK_MEDIA_NEXT_TRACK);
    } else if (command == "$$mediaPlay") {
        pressAndRelease(globals, VK_MEDIA_PLAY_PAUSE);
    }
}

DWORD priorityClassOfLevel(int level) {
    switch (level) {
    case 0:
        return NORMAL_PRIORITY_CLASS;
    case 1:
        return ABOVE_NORMAL_PRIORITY_CLASS;
    case 2:
        return HIGH_PRIORITY_CLASS;
    case 3:
        return REALTIME_PRIORITY_CLASS;
    case 4:
        return BELOW_NORMAL_PRIORITY_CLASS;
    case 5:
        return IDLE_PRIORITY_CLASS;
    default:
        return 0;
    }
}

bool setProcessPriority(DWORD processId, int level) {
    const UniqueKernelHandle process(::OpenProcess(PROCESS_SET_INFORMATION, FALSE, processId));
    if (!process) return false;
    return ::SetPriorityClass(process.get(), priorityClassOfLevel(level)) != FALSE;
}

void applyPriorityFromMode(DWORD processId, const std::string& mode) {
    if (processId == 0 || static_cast<std::int32_t>(processId) < 0) return;
    for (int level = 1; level <= 5; ++level) {
        if (findTextNoCase(mode, "|pc-" + decimalText(level)) > 0) setProcessPriority(processId, level);
    }
}

std::string_view shellErrorKey(DWORD code) {
    switch (code) {
    case SE_ERR_FNF:
    case SE_ERR_PNF:
        return "tips.errFNF";
    case SE_ERR_ACCESSDENIED:
        return "tips.errACCESSDENIED";
    case SE_ERR_OOM:
    case SE_ERR_DLLNOTFOUND:
        return "tips.errOOM";
    case SE_ERR_SHARE:
        return "tips.errSHARE";
    case SE_ERR_ASSOCINCOMPLETE:
        return "tips.errASSOCINCOMPLETE";
    case SE_ERR_DDETIMEOUT:
        return "tips.errDDETIMEOUT";
    case SE_ERR_DDEFAIL:
        return "tips.errDDEFAIL";
    case SE_ERR_DDEBUSY:
        return "tips.errDDEBUSY";
    case SE_ERR_NOASSOC:
        return "tips.errNOASSOC";
    default:
        return {};
    }
}

std::string launchErrorText(DWORD code, const std::string& info, const std::string& path) {
    return "Code" + std::string(kFullWidthColon) + decimalText(code) + "\r\nInfo" + std::string(kFullWidthColon) +
           info + "\r\nPath" + std::string(kFullWidthColon) + path;
}

DWORD shellRun(LauncherGlobals& globals, const std::string& verb, const std::string& file,
               const ShellRunOptions& options) {
    const std::string& parameters = options.parameters;
    const std::string& workingFolder = options.workingFolder;
    std::wstring wideVerb = textToWide(verb);
    std::wstring wideFile = textToWide(file);
    const std::wstring wideParameters = textToWide(parameters);
    const std::wstring wideFolder = textToWide(workingFolder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.nShow = options.showMode;
    info.lpParameters = parameters.empty() ? nullptr : wideParameters.c_str();
    info.lpDirectory = workingFolder.empty() ? nullptr : wideFolder.c_str();
    UniqueItemIdList location;
    if (!file.empty() && file[0] == '$') {
        wideFile.clear();
        wideVerb = L"open";
        info.fMask = SEE_MASK_IDLIST | SEE_MASK_FLAG_NO_UI;
        // Only a look-up that succeeded hands over a list.
        if (FAILED(::SHGetFolderLocation(nullptr, shellLocationOf(file), nullptr, 0, location.put()))) {
            location.release();
        }
        info.lpIDList = location.get();
    }
    info.lpVerb = wideVerb.empty() ? nullptr : wideVerb.c_str();
    info.lpFile = wideFile.c_str();

    // The call may wait for long (a consent prompt, a slow network path): on a launch
    // thread it runs outside the thread's use of the globals, on copies of its own.
    const SystemHelper helper = *globals.systemHelper;
    const SystemCalls& calls = globals.calls;
    bool done = false;
    const bool globalsThere = callOutside(options.use, [&] { done = shellExecuteNative(helper, calls, info); });
    location.reset();
    const UniqueKernelHandle process(info.hProcess);
    // The exit came meanwhile: nothing more of the globals is touched.
    if (!globalsThere) return 0;

    const auto code = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(info.hInstApp));
    if (code <= 32 && !options.silent) {
        const std::string_view key = shellErrorKey(code);
        const std::string text = key.empty() ? std::string() : globals.languageTexts->localizedText(key);
        if (!text.empty()) {
            showMessage(globals.calls, *globals.appState, launchErrorText(code, text, wideToText(wideFile)), {},
                        MB_ICONERROR);
        }
    }
    if (!process) return 0;
    if (options.wait && ::WaitForSingleObject(process.get(), options.waitLimitMs) != WAIT_OBJECT_0) {
        // A process that does not end holds its waiter, and whatever waits for that, for
        // ever: past the limit it is ended, not left running for nobody.
        endChild(process.get());
        return 0;
    }
    return done ? ::GetProcessId(process.get()) : 0;
}

void startThreadWithText(LauncherGlobals& globals, TextThreadRoutine routine, const std::string& text) {
    launchState(globals).openLocationText = text;
    launchThreads(globals).start([&globals, routine, text](GlobalsUse& use) { routine(globals, use, text); });
}

std::string openLocationText(LauncherGlobals& globals) { return launchState(globals).openLocationText; }

}  // namespace zorv
