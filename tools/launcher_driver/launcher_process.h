// Drives the real launcher from outside, as a person or the desktop would: makes a
// program folder, starts Zorv.exe in it, finds its panel, sends it messages and ends
// it. The end-to-end tests, the benchmarks and tools/run's driver share it. Nothing
// here runs inside the launcher.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv {

// What a program folder is made of (paths of the machine that runs the driver).
struct ProgramFolderSources {
    std::wstring program;      // Zorv.exe as built
    std::wstring engine;       // the engine, copied as "mb.dll"
    std::wstring pageFolder;   // packed into "app.arae"
    std::wstring cfgIni;       // copied as "cfg.ini"; nothing when empty
    std::wstring dataFile;     // copied as "JDB.json"; nothing when empty
    // The folder's own "cfg.ini" and "JDB.json", when it has them, are kept (what a
    // person changed in a demo run stays); otherwise they are replaced.
    bool keepData = false;
};

// The sources of the repository's demo (demo/page, demo/program) with the built program
// and engine given.
ProgramFolderSources demoSources(const std::wstring& repositoryRoot, const std::wstring& program,
                                 const std::wstring& engine);

// Makes the folder (and a "temp" folder in it for the launcher's temporary files) with
// the program, the engine, the pack and the two files; false, naming the failure in
// `error`, when a part cannot be made.
bool makeProgramFolder(const std::wstring& folder, const ProgramFolderSources& sources, std::wstring* error = nullptr);

// A Unix path as the same file on Wine's root drive ("/a/b" -> "Z:\a\b"); other paths unchanged.
std::wstring windowsPathOf(std::wstring path);

// Polls the condition every `stepMs` until it holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD stepMs = 5);

// The whole file as UTF-8 lines (line breaks dropped); empty when it cannot be read.
std::vector<std::string> readLines(const std::wstring& path);

// The environment of this process with TEMP and TMP replaced and the entries
// ("NAME=value") added, as one block for CreateProcessW.
std::wstring environmentBlock(const std::wstring& temp, const std::vector<std::wstring>& added);

// The panel is the window of this class with this title (the class is the kit's for
// more windows than the panel), as a second start finds it.
inline constexpr const wchar_t* kPanelClass = L"ZorvLauncher";
inline constexpr const wchar_t* kPanelTitle = L"Zorv";

class LauncherProcess {
public:
    LauncherProcess() = default;
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;
    // A launcher still running is ended (code 99), so that no test leaves one behind.
    ~LauncherProcess();

    // Starts folder\Zorv.exe with the folder as working folder and folder\temp\ as its
    // temporary folder, with the environment entries added; false when it did not start.
    bool start(const std::wstring& folder, const std::vector<std::wstring>& environment = {},
               const std::wstring& arguments = {});

    DWORD id() const { return id_; }
    HANDLE handle() const { return process_.get(); }
    bool running() const;

    // The panel window of this process, once it exists; null when the process ended first
    // or the time ran out.
    HWND waitForPanel(DWORD timeoutMs) const;
    // The exit code once the process has ended; nothing when it still runs after the time.
    std::optional<DWORD> waitForExit(DWORD timeoutMs) const;
    // Ends the process at once (a crash as the system sees it).
    void kill(UINT code = 99);

private:
    UniqueKernelHandle process_;
    DWORD id_ = 0;
};

// The top-level window of the class (and of the title, when one is given) that belongs to
// the process; null when none.
HWND findProcessWindow(DWORD process, const wchar_t* className, const wchar_t* title = nullptr);

// The texts of the message boxes the process shows now (their static text).
std::vector<std::wstring> messageBoxTexts(DWORD process);

// Sends the panel the instance message of a second start ("WinShow": show the panel)
// for the program folder (without its final "\"); true when the panel took it.
bool sendShowMessage(HWND panel, const std::wstring& folder);

// Presses and releases Alt+Space through the system's input, as a person would.
void pressAltSpace();
// Presses the keys in their order and releases them in the other, as one chord.
void pressKeys(std::initializer_list<WORD> codes);

// Drops the files on the window as the shell does, with WM_DROPFILES: the drop record
// (DROPFILES and the UTF-16 paths) is written into the window's process, where the
// window reads it with DragQueryFile. The record is never given back (the window's
// DragFinish cannot free memory it did not allocate); fine for a test's short run.
bool dropFiles(HWND window, HANDLE process, const std::vector<std::wstring>& paths);

// The tips of the tray icons that the desktop shows now. Under Wine on a virtual display
// the tray is Wine's own ("__winex11_tray_icon" windows with one tooltip each, in the
// desktop's process); the tips are read out of that process. Empty when there is none.
std::vector<std::wstring> trayIconTips();

// Posts the panel the command (WM_COMMAND with the number and no control); true when posted.
bool postCommand(HWND panel, int command);

}  // namespace zorv
