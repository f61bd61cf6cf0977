#include "app/items/icon_spec.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdlib>
#include <vector>

#include "app/items/icon_cache.h"
#include "app/items/item_texts.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/com_scope.h"
#include "foundation/system/environment_text.h"
#include "foundation/system/system_helper.h"
#include "foundation/system/whole_file.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/double_byte_text.h"
#include "uikit/graphics/gfx_image.h"
#include "uikit/graphics/gfx_image_codec.h"

namespace zorv {

namespace {

// The icon size SHDefExtractIcon is asked for (large 48, no small icon).
constexpr UINT kIconPixels = 48;
// The system image lists' interface, which mingw's libuuid lacks.
constexpr const char* kImageListInterface = "{46EB5926-582E-4017-9FDF-E8998DAA0950}";

std::string withBackslashes(const std::string& path) { return replaceOnCharacters(path, "/", "\\"); }

// "path" or "path,index": the path and the index; more pieces give no path. The cuts are
// made on characters: a double-byte character's second byte may be that of "|" or "\".
void splitIndexed(const std::string& text, std::string& path, int& index) {
    const std::vector<std::string> pieces = splitOnCharacters(text, ",");
    if (pieces.size() > 2) return;
    path = withBackslashes(pieces[0]);
    if (pieces.size() == 2) index = std::atoi(pieces[1].c_str());
}

// Every match of `macro` (letter case ignored; the macros are ASCII) replaced.
std::string replaceMacro(const std::string& text, std::string_view macro, const std::string& value) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t at; (at = findIgnoringCase(text, macro, start)) != std::string::npos; start = at + macro.size()) {
        result.append(text, start, at - start).append(value);
    }
    return result.append(text, start);
}

bool endsWithIgnoringCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && equalIgnoringCase(std::string_view(text).substr(text.size() - end.size()), end);
}

// The system image list of the kind; null when the shell has none.
IImageList* systemImageList(int kind) {
    IID interfaceId{};
    if (FAILED(::CLSIDFromString(textToWide(kImageListInterface, CP_ACP).c_str(), &interfaceId))) return nullptr;
    void* list = nullptr;
    if (FAILED(::SHGetImageList(kind, interfaceId, &list))) return nullptr;
    return static_cast<IImageList*>(list);
}

int imageListKind(ShellIconSize size) {
    switch (size) {
        case ShellIconSize::Small: return SHIL_SMALL;
        case ShellIconSize::ExtraLarge: return SHIL_EXTRALARGE;
        case ShellIconSize::Jumbo: return SHIL_JUMBO;
        default: return SHIL_LARGE;
    }
}

bool isImageExtension(const std::string& extension) {
    const std::string lower = lowerAscii(extension);
    return lower == ".png" || lower == ".jpg" || lower == ".jpeg" || lower == ".bmp";
}

// Redirection off for the calling thread while it lives.
class RedirectionOff {
public:
    RedirectionOff() { off_ = helper_.disableFsRedirection(state_); }
    ~RedirectionOff() {
        if (off_) helper_.revertFsRedirection(state_);
    }
    RedirectionOff(const RedirectionOff&) = delete;
    RedirectionOff& operator=(const RedirectionOff&) = delete;

private:
    SystemHelper helper_;
    void* state_ = nullptr;
    bool off_ = false;
};

}  // namespace

IconSpec splitIconSpec(const std::string& specification) {
    IconSpec spec;
    const std::vector<std::string> parts = splitOnCharacters(specification, "|");
    if (parts.size() == 1) {
        splitIndexed(parts[0], spec.path, spec.index);
    } else if (parts.size() == 2) {
        spec.path = withBackslashes(parts[0]);
        splitIndexed(parts[1], spec.iconFile, spec.index);
    }
    return spec;
}

std::string expandItemPathIn(const std::string& appDir, const std::string& path) {
    return expandItemPathWith(appDir, pathMacrosOf(appDir), path);
}

std::string expandItemPathWith(const std::string& appDir, const PathMacros& macros, const std::string& path) {
    std::string expanded = expandEnvironment(path);
    if (!expanded.empty() && (expanded[0] == '.' || expanded[0] == '\\')) {
        wchar_t combined[MAX_PATH] = {};
        if (::PathCombineW(combined, textToWide(appDir).c_str(), textToWide(expanded).c_str()) != nullptr &&
            combined[0] != L'\0') {
            expanded = wideToText(combined);
        }
    }
    expanded = replaceMacro(expanded, "%mp%", macros.programFolder);
    return replaceMacro(expanded, "%mr%", macros.drive);
}

std::string expandItemPath(LauncherGlobals& globals, const std::string& path) {
    const std::string& appDir = globals.appState->appDir;
    return expandItemPathWith(appDir, initPathMacros(*globals.pathMacros, appDir), path);
}

UniqueIcon shellIconForPath(const std::string& path, ShellIconSize size, int* listIndex) {
    SHFILEINFOW info{};
    // No path is one the shell does not know (index 0): asked, the shell takes the empty
    // text for a folder and gives that folder's icon.
    if (!path.empty()) {
        ::SHGetFileInfoW(textToWide(path).c_str(), 0, &info, sizeof info,
                         SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_DISPLAYNAME);
    }
    if (info.hIcon != nullptr) ::DestroyIcon(info.hIcon);
    if (listIndex != nullptr) *listIndex = info.iIcon;
    IImageList* list = systemImageList(imageListKind(size));
    if (list == nullptr) return UniqueIcon();
    // The list's own interface, not comctl32's ImageList_GetIcon: the same call without
    // loading comctl32 into every start.
    HICON icon = nullptr;
    if (FAILED(list->GetIcon(info.iIcon, ILD_NORMAL, &icon))) icon = nullptr;
    list->Release();
    return UniqueIcon(icon);
}

LoadedIcon loadIconForSpec(const std::string& appDir, const std::string& specification) {
    const ComScope com(COINIT_APARTMENTTHREADED);
    const RedirectionOff redirection;
    LoadedIcon loaded;
    IconSpec spec = splitIconSpec(specification);
    spec.path = expandItemPathIn(appDir, spec.path);
    spec.iconFile = expandItemPathIn(appDir, spec.iconFile);

    if (!spec.iconFile.empty()) {
        const std::string extension = fileExtension(spec.iconFile);
        if (isImageExtension(extension)) {
            loaded.isImageFile = true;
            // Handed back whole, so read whole: one above the size the resource server
            // leaves to the export child is not read at all (by its real size, not the
            // size on disk, which a sparse or compressed file keeps small).
            loaded.imageBytes = readWholeFile(textToWide(spec.iconFile), kChildExportThreshold).value_or(Bytes());
            return loaded;
        }
        if (endsWithIgnoringCase(specification, ".exe,0") || lowerAscii(extension) == ".ico") {
            // The shell's own icon of that file.
            spec.path = spec.iconFile;
        } else {
            HICON large = nullptr;
            if (::SHDefExtractIconW(textToWide(spec.iconFile).c_str(), spec.index, 0, &large, nullptr, kIconPixels) ==
                S_OK) {
                loaded.icon.reset(large);
            }
        }
    }
    if (!loaded.icon) loaded.icon = shellIconForPath(spec.path, ShellIconSize::ExtraLarge);
    return loaded;
}

Bytes iconSpecToPngIn(const std::string& appDir, const std::string& specification) {
    LoadedIcon loaded = loadIconForSpec(appDir, specification);
    if (loaded.isImageFile) return std::move(loaded.imageBytes);
    if (!loaded.icon) return {};
    GfxImageCodec image;
    if (!image.fromIconWithAlpha(loaded.icon.get())) return {};
    return image.saveToBytes(kPngFormat);
}

Bytes iconSpecToPng(const std::string& specification) { return iconSpecToPng(realSystemCalls(), specification); }

Bytes iconSpecToPng(const SystemCalls& calls, const std::string& specification) {
    // The program folder as the start-up makes appDir: the folder of the program's path,
    // whatever its length.
    const std::wstring program = calls.programFile();
    return iconSpecToPngIn(wideToText(std::wstring_view(program).substr(0, program.find_last_of(L'\\') + 1)),
                           specification);
}

}  // namespace zorv
