// A stand-in for the launcher's system-call table: the program lives in a scratch
// folder that the test owns, and so do the temporary and the Startup folder; message
// boxes, shell links, deleted files and GDI+ starts are recorded and answered by the
// test. Nothing here touches the real user's folders. Link zorv_app_config.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/config/launcher_threads.h"
#include "app/config/system_calls.h"
#include "foundation/system/unique_handle.h"
#include "tests/support/scratch_folder.h"

namespace zorv::testing_support {

// An entry-point lookup that finds nothing: the system helper then does what a system
// without its optional calls does, and the test process's DPI awareness stays alone.
class NoEntryPoints final : public EntryPointLookup {
public:
    FARPROC find(SystemModule, const char*) const override { return nullptr; }
};

// The items: one shell execute as the launcher asked for it.
struct RecordedShellExecute {
    ULONG mask = 0;
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int show = 0;
    bool idList = false;
};

struct RecordedBox {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT flags = 0;
};

class LauncherSystem final : public SystemCalls {
public:
    // The program "Zorv.exe" in `programFolder` (the folder itself is made); the temporary
    // folder is "<scratch>\temp\" and the Startup folder "<scratch>\startup".
    explicit LauncherSystem(const ScratchFolder& scratch, std::wstring programFolder = L"program")
        : programFolder_(scratch.pathOf(programFolder)),
          temporary_(scratch.pathOf(L"temp") + L"\\"),
          startup_(scratch.pathOf(L"startup")),
          desktop_(scratch.pathOf(L"desktop") + L"\\"),
          powerShell_(scratch.pathOf(L"no-powershell\\powershell.exe")) {
        ::CreateDirectoryW(programFolder_.c_str(), nullptr);
        ::CreateDirectoryW(temporary_.c_str(), nullptr);
        ::CreateDirectoryW(startup_.c_str(), nullptr);
        ::CreateDirectoryW(desktop_.c_str(), nullptr);
    }

    // The program folder with its final "\" as the launcher's 8-bit text (its appDir).
    std::string appDir() const { return wideToText(programFolder_) + "\\"; }
    const std::wstring& programFolder() const { return programFolder_; }
    const std::wstring& startupFolderPath() const { return startup_; }
    const std::wstring& temporaryPath() const { return temporary_; }

    std::wstring programFile() const override { return programFolder_ + L"\\Zorv.exe"; }
    std::vector<std::wstring> commandLineArguments() const override { return arguments; }
    std::wstring temporaryFolder() const override { return temporary_; }
    std::wstring startupFolder() const override { return startup_; }
    // The folder's files as the system lists them.
    std::vector<std::wstring> filesInFolder(const std::wstring& folder) const override {
        return realSystemCalls().filesInFolder(folder);
    }
    // The system's delete, recorded first.
    bool deleteFile(const std::wstring& path) const override {
        {
            std::lock_guard guard(lock_);
            deletedFiles_.push_back(path);
        }
        return realSystemCalls().deleteFile(path);
    }
    LANGID userDefaultLanguageId() const override { return languageId; }
    bool isUserAnAdmin() const override { return admin; }
    const EntryPointLookup& entryPoints() const override { return noEntryPoints_; }
    // The engine the test names, else "mb.dll" in the program folder (none is there
    // unless the test puts it there: every engine call then answers neutrally).
    const EngineLibrary& webEngine() const override { return engine != nullptr ? *engine : besideProgram_; }

    ULONG_PTR startGdiplus(std::uint32_t version) const override {
        std::lock_guard guard(lock_);
        gdiplusStarts_.push_back(version);
        return 0x60D;
    }

    int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) const override {
        std::lock_guard guard(lock_);
        boxes_.push_back({owner, text, caption, flags});
        return boxAnswer;
    }

    // Writes a small file in the link's place (so that the launcher finds it next time),
    // unless links are to fail; `realLinks` writes a real shell link instead.
    bool createShellLink(const ShellLinkRequest& link) const override {
        {
            std::lock_guard guard(lock_);
            links_.push_back(link);
        }
        if (failLinks) return false;
        if (realLinks) return realSystemCalls().createShellLink(link);
        const char kStandIn[] = "link";
        return writeWholeFile(link.linkPath, ByteView(reinterpret_cast<const std::uint8_t*>(kStandIn), 4));
    }

    std::vector<RecordedBox> boxes() const {
        std::lock_guard guard(lock_);
        return boxes_;
    }
    std::vector<ShellLinkRequest> links() const {
        std::lock_guard guard(lock_);
        return links_;
    }
    // The files the launcher deleted through deleteFile, in order.
    std::vector<std::wstring> deletedFiles() const {
        std::lock_guard guard(lock_);
        return deletedFiles_;
    }
    std::vector<std::uint32_t> gdiplusStarts() const {
        std::lock_guard guard(lock_);
        return gdiplusStarts_;
    }

    struct StartedProgram {
        std::wstring program;
        std::wstring commandLine;
        int show = 0;
    };
    // --- The items ---
    // System programs live in "C:\system\" (nothing there runs: started programs are only
    // recorded); PowerShell is missing unless the test names one.
    std::wstring systemProgramPath(SystemProgram program) const override {
        switch (program) {
        case SystemProgram::Cmd:
            return L"C:\\system\\cmd.exe";
        case SystemProgram::Rundll32:
            return L"C:\\system\\rundll32.exe";
        case SystemProgram::Shutdown:
            return L"C:\\system\\shutdown.exe";
        case SystemProgram::PowerShell:
            return powerShell.empty() ? powerShell_ : powerShell;
        }
        return {};
    }
    bool startProgram(const std::wstring& program, const std::wstring& commandLine, int show) const override {
        std::lock_guard guard(lock_);
        programs_.push_back({program, commandLine, show});
        return true;
    }
    // The test's answer when it gives one, else the system's own shell execute.
    bool shellExecute(SHELLEXECUTEINFOW& info) const override {
        {
            std::lock_guard guard(lock_);
            shellExecutes_.push_back({info.fMask, text(info.lpVerb), text(info.lpFile), text(info.lpParameters),
                                      text(info.lpDirectory), info.nShow, info.lpIDList != nullptr});
        }
        return shellAnswer ? shellAnswer(info) : ::ShellExecuteExW(&info) != FALSE;
    }
    void pressKey(BYTE virtualKey, DWORD flags) const override {
        std::lock_guard guard(lock_);
        keys_.emplace_back(virtualKey, flags);
    }
    EXECUTION_STATE setExecutionState(EXECUTION_STATE state) const override {
        std::lock_guard guard(lock_);
        executionStates_.push_back(state);
        return executionStateAnswer;
    }
    std::wstring desktopFolder() const override { return desktop_; }
    std::wstring chooseFile(const OpenFileRequest& request) const override {
        std::lock_guard guard(lock_);
        fileRequests_.push_back(request);
        return chosenFile;
    }
    bool chooseIcon(HWND, std::wstring& file, int& index) const override {
        std::lock_guard guard(lock_);
        iconRequests_.emplace_back(file, index);
        if (chosenIconFile.empty()) return false;
        file = chosenIconFile;
        index = chosenIconIndex;
        return true;
    }
    bool showInFolder(const std::wstring& path, bool edit) const override {
        {
            std::lock_guard guard(lock_);
            shownInFolder_.emplace_back(path, edit);
            folderThreads_.emplace_back(::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId()));
        }
        ::SetEvent(folderShown_.get());
        return true;
    }
    // Waits until a thread has shown a folder and then until the last thread that did has
    // ended, so that its call is recorded and nothing of it runs on against the test's
    // objects; false when no folder was shown within the patience.
    bool waitForFolderThread() const {
        if (::WaitForSingleObject(folderShown_.get(), kFolderPatienceMs) != WAIT_OBJECT_0) return false;
        HANDLE thread = nullptr;
        {
            std::lock_guard guard(lock_);
            thread = folderThreads_.back().get();  // kept until the stand-in goes
        }
        return thread != nullptr && ::WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0;
    }

    const std::wstring& desktopPath() const { return desktop_; }
    // The command lines of the started programs with their show modes.
    std::vector<std::pair<std::wstring, UINT>> commandLines() const {
        std::lock_guard guard(lock_);
        std::vector<std::pair<std::wstring, UINT>> lines;
        for (const StartedProgram& started : programs_) lines.emplace_back(started.commandLine, started.show);
        return lines;
    }
    std::vector<RecordedShellExecute> shellExecutes() const {
        std::lock_guard guard(lock_);
        return shellExecutes_;
    }
    std::vector<std::pair<BYTE, DWORD>> keys() const {
        std::lock_guard guard(lock_);
        return keys_;
    }
    std::vector<EXECUTION_STATE> executionStates() const {
        std::lock_guard guard(lock_);
        return executionStates_;
    }
    std::vector<OpenFileRequest> fileRequests() const {
        std::lock_guard guard(lock_);
        return fileRequests_;
    }
    std::vector<std::pair<std::wstring, int>> iconRequests() const {
        std::lock_guard guard(lock_);
        return iconRequests_;
    }
    std::vector<std::pair<std::wstring, bool>> shownInFolder() const {
        std::lock_guard guard(lock_);
        return shownInFolder_;
    }

    std::wstring powerShell;  // the PowerShell to start; empty: a path where none is
    std::function<bool(SHELLEXECUTEINFOW&)> shellAnswer;
    EXECUTION_STATE executionStateAnswer = ES_CONTINUOUS;
    std::wstring chosenFile;
    std::wstring chosenIconFile;  // empty: the icon dialog is cancelled
    int chosenIconIndex = 0;
    // --- Desktop triggers and scheduled jobs: the timed box answers timedBoxAnswer and
    // the clock stands at `now`.
    int timedMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags,
                        DWORD timeoutMs) const override {
        std::lock_guard guard(lock_);
        timedBoxes_.push_back({{owner, text, caption, flags}, timeoutMs});
        return timedBoxAnswer;
    }
    SYSTEMTIME localTime() const override {
        std::lock_guard guard(lock_);
        return now;
    }
    struct TimedBox {
        RecordedBox box;
        DWORD timeoutMs = 0;
    };
    std::vector<StartedProgram> programs() const {
        std::lock_guard guard(lock_);
        return programs_;
    }
    std::vector<TimedBox> timedBoxes() const {
        std::lock_guard guard(lock_);
        return timedBoxes_;
    }

    UINT backupPeriodMs() const override { return kBackupPeriodMs; }

    int timedBoxAnswer = IDYES;
    SYSTEMTIME now{2024, 1, 3, 31, 9, 45, 12, 0};

    std::vector<std::wstring> arguments;
    LANGID languageId = 0x0804;
    bool admin = false;
    int boxAnswer = IDOK;
    bool failLinks = false;
    bool realLinks = false;
    const EngineLibrary* engine = nullptr;

private:
    static std::wstring text(const wchar_t* value) { return value != nullptr ? value : L""; }

    std::wstring programFolder_;
    std::wstring temporary_;
    std::wstring startup_;
    std::wstring desktop_;
    std::wstring powerShell_;
    mutable std::vector<RecordedShellExecute> shellExecutes_;
    mutable std::vector<std::pair<BYTE, DWORD>> keys_;
    mutable std::vector<EXECUTION_STATE> executionStates_;
    mutable std::vector<OpenFileRequest> fileRequests_;
    mutable std::vector<std::pair<std::wstring, int>> iconRequests_;
    mutable std::vector<std::pair<std::wstring, bool>> shownInFolder_;
    // A thread that has not shown its folder by then never will: the wait fails, not hangs.
    static constexpr DWORD kFolderPatienceMs = 30000;
    mutable std::vector<UniqueKernelHandle> folderThreads_;
    UniqueKernelHandle folderShown_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    mutable std::vector<StartedProgram> programs_;
    mutable std::vector<TimedBox> timedBoxes_;
    NoEntryPoints noEntryPoints_;
    EngineLibrary besideProgram_{programFolder_ + L"\\mb.dll"};
    mutable std::mutex lock_;
    mutable std::vector<RecordedBox> boxes_;
    mutable std::vector<ShellLinkRequest> links_;
    mutable std::vector<std::wstring> deletedFiles_;
    mutable std::vector<std::uint32_t> gdiplusStarts_;
};

// The names of the files and folders under the folder, recursively, each as its path
// below the folder; what a test compares before and after to see that nothing was
// written.
inline std::vector<std::wstring> folderContents(const std::wstring& folder, const std::wstring& below = {}) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        names.push_back(below + name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (std::wstring& inner : folderContents(folder + L"\\" + name, below + name + L"\\")) {
                names.push_back(std::move(inner));
            }
        }
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

}  // namespace zorv::testing_support
