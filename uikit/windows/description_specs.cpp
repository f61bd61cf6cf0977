#include "uikit/windows/description_specs.h"

#include <wincrypt.h>
#include <shlwapi.h>

namespace zorv {
namespace {

constexpr std::wstring_view kFileKind = L"\u6587\u4ef6\u540d";      // 文件名
constexpr std::wstring_view kResourceKind = L"\u8d44\u6e90\u540d";  // 资源名
constexpr std::wstring_view kSystemKind = L"\u7cfb\u7edf";          // 系统
constexpr std::wstring_view kCursorElement = L"\u9f20\u6807\u6307\u9488";  // 鼠标指针
constexpr std::wstring_view kImageElement = L"\u56fe\u50cf";               // 图像
constexpr std::wstring_view kNameAttribute = L"\u540d\u79f0";              // 名称

// A specification split at its first colon; without one the kind is a file name.
// The data is taken as it stands: nothing is trimmed.
struct Specification {
    std::wstring_view kind;
    std::wstring_view data;
};

Specification split(std::wstring_view specification) {
    const std::size_t colon = specification.find(L':');
    if (colon == std::wstring_view::npos) return {kFileKind, specification};
    return {specification.substr(0, colon), specification.substr(colon + 1)};
}

// The base64 bytes of the first CDATA section of the first element of that name whose
// "名称" is the resource name; empty when there is none or it does not decode. The name
// goes between the apostrophes of the query as it stands (see the XPath subset).
Bytes resourceBytes(const XmlNode& element, std::wstring_view elementName, std::wstring_view resourceName) {
    std::wstring query = L"//";
    query.append(elementName).append(L"[@").append(kNameAttribute).append(L"='");
    query.append(resourceName).append(L"']/cdata()[0]");
    const XmlNode section = element.selectSingleNodeW(query);
    if (section.nodeType() == xml::kXmlNone) return {};
    return base64ToBytes(section.valueW());
}

}  // namespace

bool resolveCursorSpec(const XmlNode& element, std::wstring_view specification, GfxIcon& icon) {
    const Specification spec = split(specification);
    if (spec.kind == kFileKind) return icon.loadFileW(std::wstring(spec.data), true);
    if (spec.kind == kResourceKind) {
        const Bytes bytes = resourceBytes(element, kCursorElement, spec.data);
        // A cursor file's image becomes a cursor with its hot spot; its sizes are
        // checked against the bytes before anything is read.
        return !bytes.empty() && icon.fromCurBytes(bytes, 0);
    }
    if (spec.kind == kSystemKind) return icon.loadSystemCursor(::StrToIntW(std::wstring(spec.data).c_str()));
    return icon.loadFileW(std::wstring(specification), true);
}

bool resolveImageSpec(const XmlNode& element, std::wstring_view specification, GfxImage& image) {
    const Specification spec = split(specification);
    if (spec.kind == kFileKind) return image.loadFileW(std::wstring(spec.data));
    if (spec.kind == kResourceKind) {
        const Bytes bytes = resourceBytes(element, kImageElement, spec.data);
        return !bytes.empty() && image.loadFromBytes(bytes);
    }
    return image.loadFileW(std::wstring(specification));
}

Bytes base64ToBytes(std::wstring_view text) {
    const std::wstring terminated(text.substr(0, text.find(L'\0')));
    DWORD size = 0;
    if (!::CryptStringToBinaryW(terminated.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr) ||
        size == 0)
        return {};
    Bytes bytes(size);
    if (!::CryptStringToBinaryW(terminated.c_str(), 0, CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace zorv
