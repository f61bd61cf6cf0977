#include "app/config/system_calls.h"

#include "foundation/system/module_path.h"

#include <objbase.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>
#include <shlobj.h>

namespace zorv {
namespace {

// Releases a COM interface pointer when it goes.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    Interface* get() const { return pointer_; }
    Interface** put() { return &pointer_; }
    void** putVoid() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// COM for the calling thread for as long as the object lives; a thread that already
// has another apartment keeps it.
class ComScope {
public:
    ComScope() : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialised_) ::CoUninitialize();
    }

private:
    bool initialised_;
};

class RealSystemCalls final : public SystemCalls {
public:
    std::wstring programFile() const override { return moduleFilePath(); }

    std::vector<std::wstring> commandLineArguments() const override {
        int count = 0;
        LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        std::vector<std::wstring> result;
        if (arguments == nullptr) return result;
        for (int i = 1; i < count; ++i) result.emplace_back(arguments[i]);
        ::LocalFree(arguments);
        return result;
    }

    std::wstring temporaryFolder() const override {
        wchar_t folder[MAX_PATH + 1] = {};
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
        return length > 0 && length <= MAX_PATH ? std::wstring(folder, length) : std::wstring();
    }

    std::wstring startupFolder() const override {
        wchar_t folder[MAX_PATH] = {};
        return SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder))
                   ? std::wstring(folder)
                   : std::wstring();
    }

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
        ComScope com;
        ComPointer<IShellLinkW> shellLink;
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      shellLink.putVoid()))) {
            return false;
        }
        shellLink.get()->SetPath(link.target.c_str());
        shellLink.get()->SetArguments(link.arguments.c_str());
        shellLink.get()->SetDescription(link.description.c_str());
        shellLink.get()->SetShowCmd(link.showCommand);
        ComPointer<IPersistFile> file;
        if (FAILED(shellLink.get()->QueryInterface(IID_IPersistFile, file.putVoid()))) return false;
        return SUCCEEDED(file.get()->Save(link.linkPath.c_str(), TRUE));
    }

    const EngineLibrary& webEngine() const override { return programEngine(); }
};

}  // namespace

const SystemCalls& realSystemCalls() {
    static const RealSystemCalls calls;
    return calls;
}

}  // namespace zorv
