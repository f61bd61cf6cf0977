/*
 * Builds a picture box from an XML description whose document element's attributes name its
 * properties. The geometry pass reads position, size, styles, id and caption into a
 * DescriptionGeometry, whose given bits tell the creation step which defaults to fill. Once the
 * window exists, the common pass sets cursor, font, border and kit style, and the picture pass
 * sets image, display mode, colour and animation. The control is then entered by name into the
 * Controls map of its top-level window's registered object, which keeps a reference; a control
 * that cannot be entered is destroyed. createFromDescription drives these steps and hands the
 * registered object to the box.
 */
#include "uikit/windows/picture_description.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_font.h"
#include "uikit/windows/description_specs.h"
#include "xml/xml_document.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// The attribute names of a description, as UTF-16.
namespace name {
// The passes that walk attributes compare names with these exactly, so another case or spelling is
// skipped; descriptionAttribute and the id check ignore case.
constexpr std::wstring_view kLeft = L"\u5de6\u8fb9";                           // 左边
constexpr std::wstring_view kTop = L"\u9876\u8fb9";                            // 顶边
constexpr std::wstring_view kWidth = L"\u5bbd\u5ea6";                          // 宽度
constexpr std::wstring_view kHeight = L"\u9ad8\u5ea6";                         // 高度
constexpr std::wstring_view kStyle = L"\u7a97\u53e3\u98ce\u683c";              // 窗口风格
constexpr std::wstring_view kExStyle = L"\u6269\u5c55\u98ce\u683c";            // 扩展风格
constexpr std::wstring_view kId = L"id";
constexpr std::wstring_view kTitle = L"\u6807\u9898";                          // 标题
constexpr std::wstring_view kCursor = L"\u9f20\u6807\u6307\u9488";             // 鼠标指针
constexpr std::wstring_view kFont = L"\u5b57\u4f53";                           // 字体
constexpr std::wstring_view kBorder = L"\u8fb9\u6846";                         // 边框
constexpr std::wstring_view kKitStyle = L"KX\u7a97\u53e3\u98ce\u683c";         // KX窗口风格
constexpr std::wstring_view kPicture = L"\u56fe\u7247";                        // 图片
constexpr std::wstring_view kDisplayMode = L"\u56fe\u7247\u663e\u793a\u65b9\u5f0f";  // 图片显示方式
constexpr std::wstring_view kBackColor = L"\u80cc\u666f\u8272";                // 背景色
constexpr std::wstring_view kPlay = L"\u64ad\u653e\u52a8\u753b";               // 播放动画
constexpr std::wstring_view kName = L"\u540d\u79f0";                           // 名称
}  // namespace name

constexpr wchar_t kDefaultTitle[] = L"\u56fe\u7247\u6846";  // 图片框
// Width and height used when the description gives none.
constexpr int kDefaultSide = 120;
// The kit style bits that a description's "KX窗口风格" replaces.
constexpr int kDescribedKitStyles = 1 | 2 | 4;
// Font sizes from a description are in points.
constexpr Gdiplus::Unit kPoints = Gdiplus::UnitPoint;

// Decimal text as StrToIntW reads it: sign and digits; 0 without digits (so "0x10" is 0).
std::int32_t integerOf(const std::wstring& text) { return ::StrToIntW(text.c_str()); }

// Ordinal comparison: code units are compared after case folding, without the locale's sorting
// rules.
bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// Each attribute of the element in document order: visit(name, value).
template <typename Visit>
void forEachAttribute(const XmlNode& element, Visit&& visit) {
    const std::int32_t count = element.attributeCount();
    for (std::int32_t i = 0; i < count; ++i) visit(element.attributeNameAtW(i), element.attributeValueAtW(i));
}

// The value's parts between ASCII commas, empty parts dropped.
std::vector<std::wstring> commaParts(const std::wstring& value) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // The loop runs while start <= size so the part after the last comma is taken, and min turns
    // npos into the end. "Arial,,12" gives "Arial" (comma at 5), skips the empty part at 6, takes
    // "12" and stops with start 10 past size 9.
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(L',', start), value.size());
        if (comma > start) parts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// The font a "字体" value asks for: family; family and size; family, size and style
// (sizes in points; the current font's size for a family alone); any other number of
// parts keeps a copy of the current font.
GfxFont describedFont(UiPictureBox& control, const std::wstring& value) {
    // "Arial,12" gives Arial at 12 points, regular; "Arial" alone keeps the current size;
    // "Arial,12,1" asks for style 1, bold in GDI+.
    const std::vector<std::wstring> parts = commaParts(value);
    GfxFont current = control.font();
    if (parts.empty() || parts.size() > 3) return current;
    // A size that is no number reads as 0.
    const float size =
        parts.size() == 1 ? current.size() : static_cast<float>(std::wcstod(parts[1].c_str(), nullptr));
    const int style = parts.size() == 3 ? integerOf(parts[2]) : Gdiplus::FontStyleRegular;
    GfxFont font;
    font.createFromNameW(parts[0], size, style, kPoints);
    return font;
}

}  // namespace

// The wanted name is made into a string on each pass; the first case-insensitive match wins, so a
// later duplicate is not seen.
std::optional<std::wstring> descriptionAttribute(const XmlNode& element, std::wstring_view wanted) {
    const std::int32_t count = element.attributeCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (::lstrcmpiW(element.attributeNameAtW(i).c_str(), std::wstring(wanted).c_str()) == 0) {
            return element.attributeValueAtW(i);
        }
    }
    return std::nullopt;
}

void readDescriptionGeometry(const XmlNode& element, DescriptionGeometry& geometry) {
    using Bits = DescriptionGeometry::Bits;
    // Unknown attributes are skipped; fields not named keep their zero defaults with their bits
    // clear, which tells creation to supply defaults.
    forEachAttribute(element, [&](const std::wstring& attribute, const std::wstring& value) {
        const auto read = [&](std::int32_t& field, std::int32_t bit) {
            // The bit is set even when the text is no number, so a given width of "abc" means 0,
            // not the default 120.
            field = integerOf(value);
            geometry.given |= bit;
        };
        if (attribute == name::kLeft) {
            read(geometry.left, Bits::kLeft);
        } else if (attribute == name::kTop) {
            read(geometry.top, Bits::kTop);
        } else if (attribute == name::kWidth) {
            read(geometry.width, Bits::kWidth);
        } else if (attribute == name::kHeight) {
            read(geometry.height, Bits::kHeight);
        } else if (attribute == name::kStyle) {
            read(geometry.style, Bits::kStyle);
        } else if (attribute == name::kExStyle) {
            read(geometry.exStyle, Bits::kExStyle);
        } else if (sameIgnoringCase(attribute, name::kId)) {
            read(geometry.id, Bits::kId);
        } else if (attribute == name::kTitle) {
            geometry.title = value;
            geometry.given |= Bits::kTitle;
        }
    });
}

void applyDescriptionCommon(UiPictureBox& control, const XmlNode& element) {
    if (const std::optional<std::wstring> cursor = descriptionAttribute(element, name::kCursor)) {
        GfxIcon icon;
        // The cursor changes only when the spec resolves; otherwise the control keeps its cursor.
        if (resolveCursorSpec(element, *cursor, icon)) control.setCursor(icon);
    }
    if (const std::optional<std::wstring> font = descriptionAttribute(element, name::kFont)) {
        // A present font attribute always sets a font, a copy of the current one when the value
        // has no parts or too many.
        control.setFont(describedFont(control, *font));
    }
    if (const std::optional<std::wstring> border = descriptionAttribute(element, name::kBorder)) {
        control.border(integerOf(*border));
    }
    if (const std::optional<std::wstring> kitStyle = descriptionAttribute(element, name::kKitStyle)) {
        control.removeKitStyle(kDescribedKitStyles);
        control.addKitStyle(integerOf(*kitStyle));
    }
}

void applyDescriptionPicture(UiPictureBox& control, const XmlNode& element) {
    forEachAttribute(element, [&](const std::wstring& attribute, const std::wstring& value) {
        // Attributes are handled in document order, so each successful picture replaces the one
        // before.
        if (attribute == name::kPicture) {
            // A fresh image for each picture: reloading one the box already shows would
            // change (or, failing, empty) what it shows.
            GfxImage image;
            if (resolveImageSpec(element, value, image)) control.backgroundImage(&image);
        } else if (attribute == name::kDisplayMode) {
            control.imageDisplayMode(integerOf(value));
        } else if (attribute == name::kBackColor) {
            // The decimal value is taken as a COLORREF with red in the low byte: 255 is pure red,
            // 65280 pure green.
            control.backColor(static_cast<COLORREF>(integerOf(value)));
        } else if (attribute == name::kPlay) {
            // Only the value 1 passes true; any other value, text included, passes false.
            control.playGif(integerOf(value) == 1);
        }
    });
}

UiNativeObject* registerControlName(UiPictureBox& control, const XmlNode& element) {
    const HWND window = control.handle();
    const HWND root = ::GetAncestor(window, GA_ROOT);
    // Without a top-level window registered with the kit there is nowhere to enter the control,
    // and null results.
    if (root == nullptr) return nullptr;
    UiNativeObject* rootNative = registeredNative(root);
    if (rootNative == nullptr) return nullptr;
    const std::optional<std::wstring> described = descriptionAttribute(element, name::kName);
    // Without a name attribute the name is the handle's value in decimal, which no other existing
    // window shares.
    const std::string controlName =
        described ? wideToText(*described) : std::to_string(reinterpret_cast<std::uintptr_t>(window));
    UiNativeObject* native = control.nativeObject();
    if (native == nullptr) return nullptr;
    control.setName(controlName);

    // The map is created at the first registration and stored on the root object, mapping the name
    // text to the object pointer.
    auto* controls = reinterpret_cast<PropertyMap*>(UiNativeObject::getProperty(rootNative, prop::kControls));
    if (controls == nullptr) {
        controls = PropertyMap::create(PropertyItemType::Text, PropertyItemType::Int32);
        if (controls == nullptr) return nullptr;
        UiNativeObject::setProperty(rootNative, prop::kControls, reinterpret_cast<std::intptr_t>(controls));
    }
    const OwnedItem key = OwnedItem::text(controlName);
    // A name already in the map fails the registration and leaves the stored entry as it was.
    if (controls->contains(key.get())) return nullptr;
    // The map's reference is taken before put and given back if put fails, so the count matches
    // what the map holds.
    addRefInterface(native);
    if (controls->put(key.get(), reinterpret_cast<PropertyItem>(native)) < 0) {
        releaseInterface(native);
        return nullptr;
    }
    return native;
}

UiNativeObject* createPictureBoxFromElement(const ParentWindow& parent, DescriptionGeometry& geometry,
                                            const XmlNode& element) {
    using Bits = DescriptionGeometry::Bits;
    UiPictureBox control;
    // Only fields the description did not give are filled; left, top and both styles stay at the
    // struct's 0.
    if ((geometry.given & Bits::kTitle) == 0) geometry.title = kDefaultTitle;
    if ((geometry.given & Bits::kWidth) == 0) geometry.width = kDefaultSide;
    if ((geometry.given & Bits::kHeight) == 0) geometry.height = kDefaultSide;
    if ((geometry.given & Bits::kId) == 0) geometry.id = nextAutoControlId();
    if (!control.create(parent, geometry.title, makeIntPair(geometry.left, geometry.top),
                        makeIntPair(geometry.width, geometry.height), geometry.id,
                        static_cast<DWORD>(geometry.style), static_cast<DWORD>(geometry.exStyle)))
        return nullptr;
    applyDescriptionCommon(control, element);
    applyDescriptionPicture(control, element);
    UiNativeObject* registered = registerControlName(control, element);
    // A control that nobody can find by name would stay on screen for good.
    if (registered == nullptr) ::DestroyWindow(control.handle());
    return registered;
}

bool UiPictureBox::createFromDescription(const ParentWindow& parent, std::string_view description) {
    // An object that cannot hold the new control would leave it made and registered
    // for nobody.
    if (nativeObject() == nullptr) return false;
    UiNativeObject* made = nullptr;
    {
        // The document lives only in this block, so it is released before the object is shared.
        XmlDocument document;
        // The empty document must exist before the text is parsed into it.
        if (!document.createEmpty() || !document.parseText(description)) return false;
        const XmlNode element = document.documentElement();
        // A document without a root element makes nothing.
        if (element.nodeType() == xml::kXmlNone) return false;
        DescriptionGeometry geometry;
        readDescriptionGeometry(element, geometry);
        made = createPictureBoxFromElement(parent, geometry, element);
    }
    // made is null when any step failed; it is passed on all the same, and the share's answer is
    // the result.
    return shareNativeObject(made);
}

}  // namespace zorv
