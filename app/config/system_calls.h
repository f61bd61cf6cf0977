// SystemCalls: the one table of system calls that the launcher makes where a test must
// see or replace what happens (message boxes, shell links, GDI+ start) or must give the
// answer itself (the program's own path, the command line, the user's folders, the
// language and the administrator flag), so that no test touches the real user's
// folders. The program hands realSystemCalls() to the start-up; tests hand their own.
// Texts at this boundary are UTF-16, as the system's wide calls take them.
#pragma once

#include <windows.h>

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

    // ---- Desktop triggers and scheduled jobs (issue 21): the clock, file times, the
    // system's own tools and the box that answers by itself.
    // The system folder ("...\system32\"), ending in "\"; the system's tools are
    // started from there by their full path, never found through the program folder.
    virtual std::wstring systemFolder() const = 0;
    // Starts the program file (a full path) with the command line, not waiting for it;
    // false when it could not be started.
    virtual bool startProgram(const std::wstring& program, const std::wstring& commandLine, int show) const = 0;
    // A message box that closes itself after the time-out and then answers 32000.
    virtual int timedMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags,
                                DWORD timeoutMs) const = 0;
    // The local date and time now.
    virtual SYSTEMTIME localTime() const = 0;
    // The file's creation time in local time; false when the file cannot be read.
    virtual bool fileCreationTime(const std::wstring& path, SYSTEMTIME& localTime) const = 0;
};

// The running system's calls.
const SystemCalls& realSystemCalls();

}  // namespace zorv
