// SystemCalls: the one table of system calls that the launcher makes where a test must
// see or replace what happens (message boxes, shell links and their deletion, GDI+ start)
// or must give the answer itself (the program's own path, the command line, the user's
// folders and the files in them, the language and the administrator flag), so that no
// test touches the real user's folders. The program hands realSystemCalls() to the
// start-up; tests hand their own. Texts at this boundary are UTF-16, as the system's wide
// calls take them.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/system/system_helper.h"
#include "webview/engine/engine_library.h"

namespace zorv {

// A shell link (".lnk") to write: the link file and what it starts.
struct ShellLinkRequest {
    std::wstring linkPath;
    std::wstring target;
    std::wstring arguments;
    std::wstring description;
    int showCommand = SW_SHOW;
    // The items: the link's working folder; empty leaves it unset.
    std::wstring workingDirectory;
};

// The items: system programs that the launcher starts, always by their full paths.
enum class SystemProgram { Cmd, Rundll32, Shutdown, PowerShell };

// The items: what the open-file dialog is asked and what it answers.
struct OpenFileRequest {
    HWND owner = nullptr;
    std::wstring filter;  // pairs of NUL-terminated texts, ending with an empty one
    std::wstring initialFolder;
    std::wstring title;
};

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // The program file's full path.
    virtual std::wstring programFile() const = 0;
    // The arguments after the program's name, split as the system splits a command line.
    virtual std::vector<std::wstring> commandLineArguments() const = 0;
    // The user's temporary folder as the system gives it, ending in "\".
    virtual std::wstring temporaryFolder() const = 0;
    // The user's Startup folder, without a final "\"; empty when the system has none.
    virtual std::wstring startupFolder() const = 0;
    // The names of the files in the folder (its folders left out); empty when it has none
    // or cannot be read.
    virtual std::vector<std::wstring> filesInFolder(const std::wstring& folder) const = 0;
    // Deletes the file; false when it could not be deleted or was not there.
    virtual bool deleteFile(const std::wstring& path) const = 0;
    // The language of the user's locale (not of the user interface).
    virtual LANGID userDefaultLanguageId() const = 0;
    virtual bool isUserAnAdmin() const = 0;
    // Where the system helper finds its optional entry points.
    virtual const EntryPointLookup& entryPoints() const = 0;
    // Starts GDI+ (never shut down); the token, 0 when it refused.
    virtual ULONG_PTR startGdiplus(std::uint32_t version) const = 0;
    // A modal message box; the pressed button's id. Blocks until it is answered.
    virtual int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) const = 0;
    // Writes the shell link, replacing a file of that name; false when it was not written.
    virtual bool createShellLink(const ShellLinkRequest& link) const = 0;
    // The web engine that the start-up starts and the web views use ("mb.dll" beside
    // the program).
    virtual const EngineLibrary& webEngine() const = 0;

    // --- The items (launching, item tools, dropped files, the Store apps) ---
    // The full path of the system program (PowerShell: where it is installed). The
    // system's tools start by their full path, never found through the program folder.
    virtual std::wstring systemProgramPath(SystemProgram program) const = 0;
    // Starts the program file (a full path) with the command line, not waiting for it;
    // false when it could not be started.
    virtual bool startProgram(const std::wstring& program, const std::wstring& commandLine, int show) const = 0;
    // ShellExecuteExW of the record, which it fills back as the system does.
    virtual bool shellExecute(SHELLEXECUTEINFOW& info) const = 0;
    // A synthetic key press or release (keybd_event).
    virtual void pressKey(BYTE virtualKey, DWORD flags) const = 0;
    // SetThreadExecutionState for the calling thread; the previous state, 0 when refused.
    virtual EXECUTION_STATE setExecutionState(EXECUTION_STATE state) const = 0;
    // The user's desktop folder, ending in "\"; empty when the system has none.
    virtual std::wstring desktopFolder() const = 0;
    // The open-file dialog; the chosen file's full path, empty when cancelled.
    virtual std::wstring chooseFile(const OpenFileRequest& request) const = 0;
    // The icon dialog, opened on the file and index; false when cancelled.
    virtual bool chooseIcon(HWND owner, std::wstring& file, int& index) const = 0;
    // Opens the folder that holds the path with it selected (renaming when edit is set).
    virtual bool showInFolder(const std::wstring& path, bool edit) const = 0;
    // --- Desktop triggers and scheduled jobs: the clock and the box that answers by
    // itself ---
    // A message box that closes itself after the time-out and then answers 32000.
    virtual int timedMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags,
                                DWORD timeoutMs) const = 0;
    // The local date and time now.
    virtual SYSTEMTIME localTime() const = 0;
    // The period of the item-data backup: kBackupPeriodMs. A build configured with
    // ZORV_TEST_SETTINGS (the tests' own) takes a shorter one from the environment
    // variable ZORV_TEST_BACKUP_PERIOD_MS, so that end-to-end tests need not wait ten
    // minutes; the product never reads it.
    virtual UINT backupPeriodMs() const = 0;
};

// The running system's calls.
const SystemCalls& realSystemCalls();

}  // namespace zorv
