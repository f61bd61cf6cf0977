/*
 * Implements SystemCalls with the running system's calls. RealSystemCalls hands each request to
 * the matching Windows function and turns its buffers and status codes into the interface's wide
 * strings, lists and flags, with empty text, false or 0 for a failure. It holds no state, so
 * realSystemCalls() gives out one static instance that every caller shares. Where the system
 * reports that a path did not fit its buffer, the result is empty rather than cut.
 */
#include "app/config/system_calls.h"

#include "app/config/launcher_threads.h"
#include "foundation/system/com_scope.h"
#include "foundation/system/command_line.h"
#include "foundation/system/file_exists.h"
#include "foundation/system/module_path.h"
#include "foundation/system/on_use_libraries.h"
#include "foundation/system/unique_handle.h"

#include <objbase.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>
#include <shlobj.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>

namespace zorv {
namespace {

class RealSystemCalls final : public SystemCalls {
public:
    std::wstring programFile() const override { return moduleFilePath(); }

    std::vector<std::wstring> commandLineArguments() const override {
        std::vector<std::wstring> arguments = processArguments();
        if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's own name
        return arguments;
    }

    std::wstring temporaryFolder() const override {
        wchar_t folder[MAX_PATH + 1] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
        // A length of 0 is a failure, and a length above MAX_PATH is the size the path would need,
        // so both give empty text.
        return length > 0 && length <= MAX_PATH ? std::wstring(folder, length) : std::wstring();
    }

    std::wstring startupFolder() const override {
        wchar_t folder[MAX_PATH] = {};
        // An empty result is what applyStartupShortcut treats as having no Startup folder.
        return SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder))
                   ? std::wstring(folder)
                   : std::wstring();
    }

    std::vector<std::wstring> filesInFolder(const std::wstring& folder) const override {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        // The "\*" pattern lists every entry. A folder that is missing or unreadable gives the
        // same empty list as an empty folder.
        const UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (!search) return names;
        do {
            // Skipping directories also drops the "." and ".." entries.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
        } while (::FindNextFileW(search.get(), &found));
        return names;
    }

    bool deleteFile(const std::wstring& path) const override { return ::DeleteFileW(path.c_str()) != FALSE; }

    LANGID userDefaultLanguageId() const override { return ::GetUserDefaultLangID(); }

    bool isUserAnAdmin() const override { return ::IsUserAnAdmin() != FALSE; }

    const EntryPointLookup& entryPoints() const override { return systemEntryPoints(); }

    ULONG_PTR startGdiplus(std::uint32_t version) const override {
        Gdiplus::GdiplusStartupInput input;
        input.GdiplusVersion = version;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok ? token : 0;
    }

    int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) const override {
        return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    }

    bool createShellLink(const ShellLinkRequest& link) const override {
        ComScope com(COINIT_APARTMENTTHREADED);
        ComPointer<IShellLinkW> shellLink;
        // Only the object's creation, the IPersistFile query and Save decide the result. The
        // setters' own results are not checked.
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      shellLink.put()))) {
            return false;
        }
        shellLink.get()->SetPath(link.target.c_str());
        shellLink.get()->SetArguments(link.arguments.c_str());
        shellLink.get()->SetDescription(link.description.c_str());
        shellLink.get()->SetShowCmd(link.showCommand);
        if (!link.workingDirectory.empty()) shellLink.get()->SetWorkingDirectory(link.workingDirectory.c_str());
        ComPointer<IPersistFile> file;
        if (FAILED(shellLink.get()->QueryInterface(IID_IPersistFile, file.put()))) return false;
        return SUCCEEDED(file.get()->Save(link.linkPath.c_str(), TRUE));
    }

    const EngineLibrary& webEngine() const override { return programEngine(); }

    // --- The items ---
    std::wstring systemProgramPath(SystemProgram program) const override {
        wchar_t folder[MAX_PATH] = {};
        const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
        // A length of MAX_PATH or more means the path did not fit, so every program then has an
        // empty path.
        if (length == 0 || length >= MAX_PATH) return {};
        const std::wstring system(folder, length);
        switch (program) {
        case SystemProgram::Cmd:
            return system + L"\\cmd.exe";
        case SystemProgram::Rundll32:
            return system + L"\\rundll32.exe";
        case SystemProgram::Shutdown:
            return system + L"\\shutdown.exe";
        case SystemProgram::PowerShell: {
            // Windows keeps it in a folder of its own; a system without it may have one
            // in the system folder itself.
            const std::wstring installed = system + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
            return fileExistsW(installed) ? installed : system + L"\\powershell.exe";
        }
        }
        // This line is reached only for a value outside SystemProgram.
        return {};
    }

    bool startProgram(const std::wstring& program, const std::wstring& commandLine, int show) const override {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
        PROCESS_INFORMATION process{};
        std::wstring line = commandLine;  // CreateProcessW may write into it
        // Because the program is passed as the application name, CreateProcessW runs that file and
        // does not search for it.
        if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process)) {
            return false;
        }
        // Both handles are wrapped only so that they are closed. The process is not waited for,
        // and success means only that it started.
        const UniqueKernelHandle thread(process.hThread);
        const UniqueKernelHandle started(process.hProcess);
        return true;
    }

    bool shellExecute(SHELLEXECUTEINFOW& info) const override { return ::ShellExecuteExW(&info) != FALSE; }

    void pressKey(BYTE virtualKey, DWORD flags) const override { ::keybd_event(virtualKey, 0, flags, 0); }

    EXECUTION_STATE setExecutionState(EXECUTION_STATE state) const override {
        return ::SetThreadExecutionState(state);
    }

    std::wstring desktopFolder() const override {
        wchar_t folder[MAX_PATH] = {};
        if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
        std::wstring path(folder);
        // A root folder such as "C:\" already ends in "\" and gets no second one.
        if (!path.empty() && path.back() != L'\\') path += L'\\';
        return path;
    }

    std::wstring chooseFile(const OpenFileRequest& request) const override {
        // The buffers start zeroed, so the dialog opens with no file name. The 513th unit stays
        // spare beyond the 512 that the dialog is told about.
        std::wstring file(513, L'\0');
        std::wstring fileTitle(512, L'\0');
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = request.owner;
        dialog.lpstrFilter = request.filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = 512;
        dialog.lpstrFileTitle = fileTitle.data();
        dialog.nMaxFileTitle = 512;
        dialog.lpstrInitialDir = request.initialFolder.empty() ? nullptr : request.initialFolder.c_str();
        dialog.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
        if (!OnUseRoutines().getOpenFileName(&dialog)) return {};
        // Building from c_str() stops at the first NUL, which drops the buffer's trailing zeros.
        return std::wstring(file.c_str());
    }

    bool chooseIcon(HWND owner, std::wstring& file, int& index) const override {
        // The dialog writes the chosen file into a buffer of 20480 units.
        std::wstring buffer(20480, L'\0');
        // At most 20479 units are copied, so the zero-filled buffer always keeps its final NUL. A
        // 30000-unit name keeps its first 20479 units.
        file.copy(buffer.data(), std::min<std::size_t>(file.size(), buffer.size() - 1));
        int chosen = index;
        // file and index change only when the dialog reports a choice; on cancel both keep their
        // values.
        if (!::PickIconDlg(owner, buffer.data(), static_cast<UINT>(buffer.size()), &chosen)) return false;
        file = buffer.c_str();
        index = chosen;
        return true;
    }

    bool showInFolder(const std::wstring& path, bool edit) const override {
        const UniqueItemIdList list(::ILCreateFromPathW(path.c_str()));
        if (!list) return false;
        // With no child items listed, the folder opens with the item itself selected. Only S_OK
        // counts as success.
        return ::SHOpenFolderAndSelectItems(list.get(), 0, nullptr, edit ? OFASI_EDIT : 0) == S_OK;
    }

    int timedMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags,
                        DWORD timeoutMs) const override {
        // An export of user32 that the system does not declare.
        using TimedBox = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT, WORD, DWORD);
        const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "MessageBoxTimeoutW");
        // Without the export, a plain box with no time-out is shown, and it answers only when
        // pressed.
        if (found == nullptr) return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
        // Going through void(*)() avoids a direct cast between unrelated function pointer types.
        const auto timedBox = reinterpret_cast<TimedBox>(reinterpret_cast<void (*)()>(found));
        return timedBox(owner, text.c_str(), caption.c_str(), flags, 0, timeoutMs);
    }

    SYSTEMTIME localTime() const override {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        return now;
    }

    UINT backupPeriodMs() const override {
#ifdef ZORV_TEST_SETTINGS
        wchar_t text[16] = {};
        const DWORD length = ::GetEnvironmentVariableW(L"ZORV_TEST_BACKUP_PERIOD_MS", text, 16);
        if (length > 0 && length < 16) {
            const unsigned long period = std::wcstoul(text, nullptr, 10);
            // Only a period strictly between 0 and kBackupPeriodMs is used. For example, "500"
            // gives 500, while "0", "abc" or a value at or above the default falls back to
            // kBackupPeriodMs.
            if (period > 0 && period < kBackupPeriodMs) return static_cast<UINT>(period);
        }
#endif
        return kBackupPeriodMs;
    }
};

}  // namespace

const SystemCalls& realSystemCalls() {
    // A function-local static is built on the first call, with initialization that C++ makes
    // thread-safe, and it lives until the program exits.
    static const RealSystemCalls calls;
    return calls;
}

}  // namespace zorv
