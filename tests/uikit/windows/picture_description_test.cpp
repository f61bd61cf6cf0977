// Picture boxes built from XML window descriptions, with images and cursors from files,
// the system and base64 resources inside the description.
#include "uikit/windows/picture_description.h"

#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/gdiplus_session.h"
#include "tests/support/ico_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/graphics/gfx_icon_info.h"
#include "uikit/windows/description_specs.h"
#include "uikit/windows/ui_window.h"
#include "xml/xml_document.h"

namespace zorv {
namespace {

using testing_support::pngOf;
namespace prop = kit_property;

constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// A description as the loader gets it: 8-bit text in code page 936.
std::string gbk(std::wstring_view text) { return wideToText(text, 936); }

// Encodes bytes as a description embeds them in CDATA. The first call, with a null buffer, only
// reports the length needed, and that length counts the terminating null. The second call writes
// the text and sets size to the length without the null, so the resize drops the trailing null.
// CRYPT_STRING_BASE64 also breaks long output into CRLF-separated lines, so the embedded resources
// in these tests contain line breaks.
std::wstring base64(const Bytes& bytes) {
    DWORD size = 0;
    ::CryptBinaryToStringW(bytes.data(), static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64, nullptr, &size);
    std::wstring text(size, L'\0');
    ::CryptBinaryToStringW(bytes.data(), static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64, text.data(), &size);
    text.resize(size);
    return text;
}

// The bytes of a cursor file with one 32-bit 32 x 32 image whose hot spot is 3, 5.
Bytes cursorFile() {
    using namespace testing_support::ico;
    return icoFile({{32, Pixels::alpha32, 3, 5}}, 2);
}

// Reads one pixel through the flat GDI+ API, treating the image's handle as a GDI+ bitmap. If the
// call fails, the colour stays 0, which matches neither kGreen nor kBlue.
Gdiplus::ARGB pixelAt(const GfxImage& image, int x, int y) {
    Gdiplus::ARGB colour = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.handle()), x, y, &colour);
    return colour;
}

// The names in the "Controls" map of a kit window, sorted.
std::vector<std::string> controlNames(const UiControl& window) {
    std::vector<std::string> names;
    // A null map pointer gives an empty list, which the tests compare against when nothing is
    // registered.
    const auto* map = reinterpret_cast<const PropertyMap*>(window.getProperty(prop::kControls));
    if (map == nullptr) return names;
    std::vector<OwnedItem> keys;
    map->keys(keys);
    for (const OwnedItem& key : keys) names.emplace_back(reinterpret_cast<const char*>(key.get()));
    // Sorting makes the comparison independent of the order in which the map hands out its keys.
    std::sort(names.begin(), names.end());
    return names;
}

using testing_support::childWindowCount;

// A shown popup kit window (a form of the kit's own window class).
class DescriptionTest : public testing_support::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        WindowOptions options;
        options.style = WS_POPUP;
        options.position = IntPair{50, 50};
        options.size = IntPair{300, 200};
        // A fatal assertion in SetUp ends SetUp, and gtest then skips the test body, so no test
        // runs without its parent window.
        ASSERT_TRUE(top_.create(options));
        topWindow_ = own(top_.handle());
        testing_support::showWithoutActivating(topWindow_);
    }

    // Loads the description (UTF-16 here, 936 for the loader) into a new box.
    bool load(std::wstring_view description, UiPictureBox& box) {
        return box.createFromDescription(topWindow_, gbk(description));
    }

    // GetWindowRect gives screen coordinates. Mapping its two corners into the top window gives
    // client coordinates, the frame in which the tests state expected positions. For example, left
    // 5, top 6, width 30 and height 20 come back as {5, 6, 35, 26}.
    RECT placeOf(HWND window) const {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        ::MapWindowPoints(nullptr, topWindow_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    UiWindow top_;
    HWND topWindow_ = nullptr;
};

// ---- a fixture of several descriptions ----

TEST_F(DescriptionTest, SeveralDescriptionsBuildExactlyThoseControlsUnderTheirNames) {
    // Three descriptions load onto one parent: a base64 picture with an explicit place and display
    // mode, a file picture with a system cursor and the default size, and an embedded cursor
    // resource. The first uses a full element name and the others use "p", so building does not
    // depend on the element's name.
    testing_support::ScratchFolder folder;
    const std::wstring picturePath = folder.pathOf(L"blue.png");
    ASSERT_TRUE(folder.writeFile(L"blue.png", pngOf(8, 6, [](int, int) { return kBlue; })));
    // The embedded PNG is 4 x 4, so the pixel (3, 3) sampled later is its last pixel.
    const std::wstring embedded = base64(pngOf(4, 4, [](int, int) { return kGreen; }));

    UiPictureBox fromBase64, fromFile, withCursor;
    // The picture attribute refers by resource name to the child element named "green", whose
    // CDATA holds the base64 PNG.
    ASSERT_TRUE(load(L"<\u56fe\u7247\u6846 \u540d\u79f0=\"logo\" \u5de6\u8fb9=\"5\" \u9876\u8fb9=\"6\" "
                     L"\u5bbd\u5ea6=\"30\" \u9ad8\u5ea6=\"20\" \u56fe\u7247=\"\u8d44\u6e90\u540d:green\" "
                     L"\u56fe\u7247\u663e\u793a\u65b9\u5f0f=\"2\">"
                     L"<\u56fe\u50cf \u540d\u79f0=\"green\"><![CDATA[" + embedded + L"]]></\u56fe\u50cf>"
                     L"</\u56fe\u7247\u6846>",
                     fromBase64));
    ASSERT_TRUE(load(L"<p \u540d\u79f0=\"photo\" \u5de6\u8fb9=\"40\" \u56fe\u7247=\"" + picturePath +
                         L"\" \u9f20\u6807\u6307\u9488=\"\u7cfb\u7edf:32649\"/>",
                     fromFile));
    ASSERT_TRUE(load(L"<p \u540d\u79f0=\"pointer\" \u9f20\u6807\u6307\u9488=\"\u8d44\u6e90\u540d:cur\">"
                     L"<\u9f20\u6807\u6307\u9488 \u540d\u79f0=\"cur\"><![CDATA[" + base64(cursorFile()) +
                         L"]]></\u9f20\u6807\u6307\u9488></p>",
                     withCursor));

    // Each name attribute becomes one key in the top window's control map, so three loads give
    // exactly three keys and three child windows.
    EXPECT_EQ(controlNames(top_), (std::vector<std::string>{"logo", "photo", "pointer"}));
    EXPECT_EQ(childWindowCount(topWindow_), 3);
    for (UiPictureBox* box : {&fromBase64, &fromFile, &withCursor}) {
        EXPECT_EQ(::GetParent(box->handle()), topWindow_);
        EXPECT_EQ(box->referenceCount(), 2) << "held by the map and by the object it was loaded with";
        UiPictureBox found;
        // findControl returns a count of 1 and fills found with the same native window the box
        // holds.
        EXPECT_EQ(top_.findControl(box->name().c_str(), found), 1);
        EXPECT_EQ(found.handle(), box->handle());
    }

    // Left 5, top 6, width 30 and height 20 give right 35 and bottom 26.
    EXPECT_EQ(placeOf(fromBase64.handle()), (RECT{5, 6, 35, 26}));
    EXPECT_EQ(fromBase64.imageDisplayMode(), 2);
    EXPECT_EQ(pixelAt(fromBase64.backgroundImage(), 3, 3), kGreen) << "the base64 picture";

    EXPECT_EQ(placeOf(fromFile.handle()), (RECT{40, 0, 160, 120})) << "120 x 120 unless told otherwise";
    // The file PNG is 8 x 6, so (7, 5) is its last pixel.
    EXPECT_EQ(pixelAt(fromFile.backgroundImage(), 7, 5), kBlue) << "the file picture";
    const GfxIcon hand = fromFile.cursor();
    GfxIcon systemHand;
    ASSERT_TRUE(systemHand.loadSystemCursor(32649));
    ASSERT_NE(hand.handle(), nullptr);
    // The two cursors are compared by hot spot and kind rather than by handle, against the same
    // system cursor id loaded directly.
    EXPECT_EQ(hand.hotspot(), systemHand.hotspot());
    EXPECT_FALSE(hand.isIcon());

    const GfxIcon embeddedCursor = withCursor.cursor();
    ASSERT_NE(embeddedCursor.handle(), nullptr);
    EXPECT_FALSE(embeddedCursor.isIcon()) << "an embedded cursor file loads as a cursor";
    // The hot spot 3, 5 written by cursorFile survives the base64 encoding and the lookup by
    // resource name.
    EXPECT_EQ(embeddedCursor.hotspot(), makeIntPair(3, 5)) << "with its hot spot";
}

// ---- broken descriptions ----

struct BrokenCase {
    const char* name;
    const wchar_t* description;
};

class BrokenDescription : public DescriptionTest, public testing::WithParamInterface<BrokenCase> {};

// Each broken description loads after a valid control named "taken", so the checks show that a
// failure undoes only what it made itself. registryCount is read after that first load, so the
// count already includes the first control.
TEST_P(BrokenDescription, FailsCleanlyAndLeavesNoWindowBehind) {
    UiPictureBox first;
    ASSERT_TRUE(load(L"<p \u540d\u79f0=\"taken\"/>", first));
    const std::int32_t registered = testing_support::registryCount();
    UiPictureBox box;
    EXPECT_FALSE(load(GetParam().description, box));
    EXPECT_EQ(box.handle(), nullptr);
    EXPECT_EQ(childWindowCount(topWindow_), 1) << "only the control loaded before";
    EXPECT_EQ(testing_support::registryCount(), registered);
    EXPECT_EQ(controlNames(top_), std::vector<std::string>{"taken"});
    UiPictureBox found;
    ASSERT_EQ(top_.findControl("taken", found), 1);
    EXPECT_EQ(found.handle(), first.handle()) << "the first control stays registered";
}

// "NotXml" lacks its closing bracket, and "NoElement" has a declaration and a comment but no
// element. "NameTaken" repeats the registered name, so a duplicate name fails the whole load
// instead of replacing the first control.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BrokenDescription,
    testing::Values(BrokenCase{"Empty", L""}, BrokenCase{"NotXml", L"<p \u5bbd\u5ea6=\"10\""},
                    BrokenCase{"NoElement", L"<?xml version=\"1.0\"?><!-- nothing -->"},
                    BrokenCase{"NameTaken", L"<p \u540d\u79f0=\"taken\" \u5bbd\u5ea6=\"10\"/>"}),
    testing_support::CaseName());

// A plain Static popup is not a kit window. The loader still creates the control inside it before
// the load fails, so that control has to be destroyed again.
TEST_F(DescriptionTest, AParentOutsideAKitWindowFailsAndTheControlGoes) {
    const HWND plain = own(::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                             ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_NE(plain, nullptr);
    UiPictureBox box;
    EXPECT_FALSE(box.createFromDescription(plain, gbk(L"<p/>")));
    EXPECT_EQ(childWindowCount(plain), 0) << "the control made inside it was destroyed, not left visible";
    EXPECT_EQ(testing_support::registryCount(), 1) << "only the test's own window";
}

TEST_F(DescriptionTest, ATargetThatCannotHoldTheControlMakesNothing) {
    UiPictureBox box;
    // Resetting the holder leaves the box without a native object, and the load must notice this
    // before any window is created.
    box.holderAddress()->reset();  // an object left without a native object (out of memory)
    ASSERT_EQ(box.nativeObject(), nullptr);
    EXPECT_FALSE(load(L"<p \u540d\u79f0=\"orphan\"/>", box));
    EXPECT_EQ(childWindowCount(topWindow_), 0) << "no control made, none left visible";
    EXPECT_EQ(testing_support::registryCount(), 1) << "only the test's own window";
    EXPECT_TRUE(controlNames(top_).empty()) << "nothing registered under the name";
}

// ---- the attributes ----

TEST_F(DescriptionTest, AWidthAloneGivesA120HighControlAtTheCornerCaptionedPictureBox) {
    UiPictureBox box;
    // The element's own name is not checked. These bytes are already in code page 936 and go
    // straight to createFromDescription without the gbk conversion.
    ASSERT_TRUE(box.createFromDescription(topWindow_, "<anything \xBF\xED\xB6\xC8=\"10\"/>"));  // 宽度, no declaration
    // Only a width is given, so the position stays 0, 0 and the height falls back to 120, which
    // gives {0, 0, 10, 120}.
    EXPECT_EQ(placeOf(box.handle()), (RECT{0, 0, 10, 120}));
    EXPECT_EQ(box.text(), L"\u56fe\u7247\u6846");
    EXPECT_LT(::GetDlgCtrlID(box.handle()), 0) << "an automatic id";
    EXPECT_EQ(box.type(), kPictureBoxType);
    EXPECT_EQ(box.name(), std::to_string(reinterpret_cast<std::uintptr_t>(box.handle())))
        << "without a name, the window handle in decimal";
}

TEST_F(DescriptionTest, TheIdInAnyCaseHexadecimalReadsZeroAndAnEmptyTitleIsEmpty) {
    UiPictureBox box;
    // The attribute name "iD" is matched in any case and gives control id 7. The extended-style
    // text "0x200" is read as a decimal number that stops at the x, so it yields 0.
    ASSERT_TRUE(load(L"<p iD=\"7\" \u6807\u9898=\"\" \u6269\u5c55\u98ce\u683c=\"0x200\"/>", box));
    EXPECT_EQ(::GetDlgCtrlID(box.handle()), 7);
    EXPECT_EQ(box.text(), L"");
    EXPECT_EQ(box.exStyle() & WS_EX_CLIENTEDGE, 0u) << "0x200 reads as 0";
    UiPictureBox decimal;
    ASSERT_TRUE(load(L"<p \u540d\u79f0=\"b\" \u6269\u5c55\u98ce\u683c=\"512\" \u6807\u9898=\"x\" \u6807\u9898=\"y\"/>",
                     decimal));
    // Decimal 512 is the same value as WS_EX_CLIENTEDGE, so this time the bit is set.
    EXPECT_NE(decimal.exStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(decimal.text(), L"y") << "a later attribute overwrites";
}

TEST_F(DescriptionTest, BorderKitStyleDisplayModeColourAndAnimation) {
    UiPictureBox box;
    // An empty border value still adds the border property, with value 0. An animation value of 2
    // adds the animation property but does not turn playing on.
    ASSERT_TRUE(load(L"<p \u8fb9\u6846=\"\" kx\u7a97\u53e3\u98ce\u683c=\"9\" \u56fe\u7247\u663e\u793a\u65b9\u5f0f=\"1\" "
                     L"\u80cc\u666f\u8272=\"255\" \u64ad\u653e\u52a8\u753b=\"2\"/>",
                     box));
    EXPECT_TRUE(box.hasProperty(prop::kBorder));
    EXPECT_EQ(box.border(), 0) << "an empty value sets border 0";
    EXPECT_EQ(box.kitStyle(), 9) << "the kit style name in any case";
    EXPECT_EQ(box.imageDisplayMode(), 1);
    // A COLORREF keeps red in its low byte, so 255 means full red with no green or blue.
    EXPECT_EQ(box.backColor(), RGB(255, 0, 0)) << "the number is a COLORREF";
    EXPECT_TRUE(box.hasProperty(prop::kPlayGif));
    EXPECT_FALSE(box.playGif()) << "only 1 means play";
    UiPictureBox playing;
    ASSERT_TRUE(load(L"<p \u540d\u79f0=\"b\" \u64ad\u653e\u52a8\u753b=\"1\" KX\u7a97\u53e3\u98ce\u683c=\"1\"/>", playing));
    EXPECT_TRUE(playing.playGif());
    EXPECT_EQ(playing.kitStyle(), 1);
}

struct KitStyleCase {
    const char* name;
    int before;  // the control's kit style when the description is applied
    const wchar_t* value;
    int after;
};

// This fixture applies only the common attributes straight from a parsed element to an already
// created box, so the box's kit style can be set before the description is applied.
class DescribedKitStyle : public DescriptionTest, public testing::WithParamInterface<KitStyleCase> {
protected:
    XmlDocument document_;
};

// After the description, kit style = (before with bits 1, 2 and 4 cleared) OR value. Before 6 with
// value 1 gives 1. Before 4 with value 9 gives 9, adding the value's 8. Before 10 (8|2) with value
// 4 keeps the 8 and gives 12.
TEST_P(DescribedKitStyle, ReplacesBits124AndAddsTheRest) {
    UiPictureBox box;
    ASSERT_TRUE(box.create(topWindow_));
    box.setKitStyle(GetParam().before);
    ASSERT_TRUE(document_.createEmpty());
    ASSERT_TRUE(document_.parseTextW(std::wstring(L"<p KX\u7a97\u53e3\u98ce\u683c=\"") + GetParam().value + L"\"/>"));
    applyDescriptionCommon(box, document_.documentElement());
    EXPECT_EQ(box.kitStyle(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Values, DescribedKitStyle,
                         testing::Values(KitStyleCase{"LowBitsAreReplaced", 6, L"1", 1},
                                         KitStyleCase{"HigherBitsOfTheValueAreAdded", 4, L"9", 9},
                                         KitStyleCase{"HigherBitsOfTheControlStay", 8 | 2, L"4", 12}),
                         testing_support::CaseName());

// Attributes apply in document order. The first picture loads g.png through the file-name prefix,
// and mode 0 follows it. The second picture names a file that was never written, so its load fails
// and the green image stays.
TEST_F(DescriptionTest, APictureTakesTheModeThatFollowsIt) {
    testing_support::ScratchFolder folder;
    ASSERT_TRUE(folder.writeFile(L"g.png", pngOf(2, 2, [](int, int) { return kGreen; })));
    UiPictureBox box;
    ASSERT_TRUE(load(L"<p \u56fe\u7247=\"\u6587\u4ef6\u540d:" + folder.pathOf(L"g.png") +
                         L"\" \u56fe\u7247\u663e\u793a\u65b9\u5f0f=\"0\" \u56fe\u7247=\"" + folder.pathOf(L"none.png") +
                         L"\"/>",
                     box));
    EXPECT_EQ(box.imageDisplayMode(), 0);
    EXPECT_EQ(pixelAt(box.backgroundImage(), 1, 1), kGreen) << "a later picture that fails leaves the first";
}

// ---- fonts ----

struct FontCase {
    const char* name;
    std::wstring (*value)(const std::wstring& family);
    int height;       // LOGFONT height at 96 DPI; 0: not compared; kCurrentHeight: the control's before
    bool boldItalic;
};

// WM_GETFONT returns the control's font handle, and GetObjectW copies that font's LOGFONT. If no
// font is set, the handle is null, the copy fails and the zeroed struct comes back.
LOGFONTW windowFont(HWND window) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// This sentinel cannot clash with a real expected height, because the heights compared here are
// negative pixel sizes such as -16.
constexpr int kCurrentHeight = 1;

class DescribedFont : public DescriptionTest, public testing::WithParamInterface<FontCase> {};

TEST_P(DescribedFont, IsMadeFromTheParts) {
    // A family this machine has: the one of the default GUI font, as GDI+ names it.
    GfxFont defaultFont;
    ASSERT_TRUE(defaultFont.createDefault());
    const std::wstring family = textToWide(defaultFont.family().name());
    ASSERT_FALSE(family.empty());
    UiPictureBox plain;
    ASSERT_TRUE(load(L"<p \u540d\u79f0=\"plain\"/>", plain));
    // A control loaded without a font attribute supplies the height that the cases keeping the
    // current font expect.
    const LOGFONTW before = windowFont(plain.handle());

    UiPictureBox box;
    ASSERT_TRUE(load(L"<p \u5b57\u4f53=\"" + GetParam().value(family) + L"\"/>", box));
    const LOGFONTW font = windowFont(box.handle());
    // A copy of the current font comes back under the family GDI+ found for it.
    EXPECT_EQ(std::wstring(font.lfFaceName), family);
    // An expected height of 0 skips the height comparison.
    if (GetParam().height != 0) {
        EXPECT_EQ(font.lfHeight, GetParam().height == kCurrentHeight ? before.lfHeight : GetParam().height);
    }
    // The flag only holds when the weight is bold and italic is set at the same time.
    EXPECT_EQ(font.lfWeight >= FW_BOLD && font.lfItalic != 0, GetParam().boldItalic);
}

// Size 12 at 96 DPI is 12 x 96 / 72 = 16 pixels, which LOGFONT stores as a negative character
// height, -16. Style 3 gives bold and italic together. An empty value, or four comma-separated
// parts, leaves the height the control had before.
INSTANTIATE_TEST_SUITE_P(
    Values, DescribedFont,
    testing::Values(FontCase{"FamilyAlone", [](const std::wstring& f) { return f; }, 0, false},
                    FontCase{"FamilyAndSize", [](const std::wstring& f) { return f + L",12"; }, -16, false},
                    FontCase{"FamilySizeAndStyle", [](const std::wstring& f) { return f + L",12,3"; }, -16, true},
                    FontCase{"DoubleCommaCountsAsOne", [](const std::wstring& f) { return f + L",,12"; }, -16, false},
                    FontCase{"EmptyKeepsTheCurrentFont", [](const std::wstring&) { return std::wstring(); },
                             kCurrentHeight, false},
                    FontCase{"FourPartsKeepTheCurrentFont", [](const std::wstring& f) { return f + L",12,1,2"; },
                             kCurrentHeight, false}),
    testing_support::CaseName());

// ---- specifications ----

class SpecificationTest : public testing_support::KitTest {
protected:
    // A description document whose element holds the resource elements.
    XmlNode parse(std::wstring_view text) {
        // These are EXPECT checks because gtest's fatal ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(document_.createEmpty());
        EXPECT_TRUE(document_.parseTextW(text));
        return document_.documentElement();
    }
    XmlDocument document_;
};

TEST_F(SpecificationTest, FilesByPathWithOrWithoutTheFileKind) {
    testing_support::ScratchFolder folder;
    ASSERT_TRUE(folder.writeFile(L"p.png", pngOf(3, 2, [](int, int) { return kBlue; })));
    const std::wstring path = folder.pathOf(L"p.png");
    // The path is used bare and again behind the file-name prefix, and both forms must load the
    // 3-pixel-wide image.
    ASSERT_EQ(path[1], L':') << "an absolute path with a drive letter";
    const XmlNode element = parse(L"<p/>");
    for (const std::wstring& spec : {path, L"\u6587\u4ef6\u540d:" + path}) {
        GfxImage image;
        ASSERT_TRUE(resolveImageSpec(element, spec, image));
        EXPECT_EQ(image.width(), 3);
    }
    GfxImage image;
    EXPECT_FALSE(resolveImageSpec(element, L"\u6587\u4ef6\u540d: " + path, image)) << "a blank is part of the path";
}

TEST_F(SpecificationTest, ASystemCursorIsNoPicture) {
    const XmlNode element = parse(L"<p/>");
    GfxIcon icon;
    // The system prefix resolves to a cursor but never to an image, and an id the system does not
    // have fails.
    ASSERT_TRUE(resolveCursorSpec(element, L"\u7cfb\u7edf:32649", icon));
    GfxIcon hand;
    hand.loadSystemCursor(32649);
    EXPECT_EQ(icon.hotspot(), hand.hotspot());
    GfxImage image;
    EXPECT_FALSE(resolveImageSpec(element, L"\u7cfb\u7edf:32649", image));
    EXPECT_FALSE(resolveCursorSpec(element, L"\u7cfb\u7edf:1", icon)) << "an id the system does not have";
}

TEST_F(SpecificationTest, ResourcesAreFoundByExactNameAndTheFirstIsUsed) {
    const std::wstring green = base64(pngOf(2, 2, [](int, int) { return kGreen; }));
    const std::wstring blue = base64(pngOf(5, 5, [](int, int) { return kBlue; }));
    // The first "x" is nested inside <a>, so the lookup searches descendants in document order and
    // not only direct children. That first match is 2 wide, and the later one is 5 wide.
    const XmlNode element =
        parse(L"<p><a><\u56fe\u50cf \u540d\u79f0=\"x\"><![CDATA[" + green + L"]]></\u56fe\u50cf></a>"
              L"<\u56fe\u50cf \u540d\u79f0=\"x\"><![CDATA[" + blue + L"]]></\u56fe\u50cf>"
              L"<\u56fe\u50cf \u540d\u79f0=\"empty\"><![CDATA[]]></\u56fe\u50cf></p>");
    GfxImage image;
    ASSERT_TRUE(resolveImageSpec(element, L"\u8d44\u6e90\u540d:x", image));
    EXPECT_EQ(image.width(), 2) << "the first in document order";
    GfxImage other;
    EXPECT_FALSE(resolveImageSpec(element, L"\u8d44\u6e90\u540d:X", other)) << "names compare exactly";
    EXPECT_FALSE(resolveImageSpec(element, L"\u8d44\u6e90\u540d: x", other));
    // A resource whose CDATA is empty fails like one with an unknown name.
    EXPECT_FALSE(resolveImageSpec(element, L"\u8d44\u6e90\u540d:empty", other));
    EXPECT_FALSE(resolveImageSpec(element, L"\u8d44\u6e90\u540d:none", other));
    // After these failed lookups, the target image still has no handle.
    EXPECT_EQ(other.handle(), nullptr);
}

TEST_F(SpecificationTest, ACursorResourceWhoseSizesLieIsRefused) {
    Bytes file = cursorFile();
    // An ICO file starts with a 6-byte header followed by 16-byte directory entries. Offset 8
    // within an entry holds the image's byte count, and its two low bytes become 0xFFFF here, far
    // more than the file contains.
    file[6 + 8] = 0xFF;  // the image's size, beyond the data
    file[6 + 9] = 0xFF;
    const XmlNode element = parse(L"<p><\u9f20\u6807\u6307\u9488 \u540d\u79f0=\"c\"><![CDATA[" + base64(file) +
                                  L"]]></\u9f20\u6807\u6307\u9488></p>");
    GfxIcon icon;
    EXPECT_FALSE(resolveCursorSpec(element, L"\u8d44\u6e90\u540d:c", icon));
    EXPECT_EQ(icon.handle(), nullptr);
    Bytes truncated = cursorFile();
    // Sixty bytes keep the 22 bytes of header and directory entry but leave only 38 bytes of
    // image, short of the 4096 bytes that a 32 x 32 image at 32 bits needs for its pixels alone.
    truncated.resize(60);
    const XmlNode cut = parse(L"<p><\u9f20\u6807\u6307\u9488 \u540d\u79f0=\"c\"><![CDATA[" + base64(truncated) +
                              L"]]></\u9f20\u6807\u6307\u9488></p>");
    EXPECT_FALSE(resolveCursorSpec(cut, L"\u8d44\u6e90\u540d:c", icon));
}

TEST_F(SpecificationTest, AnIconFileGivenAsCursorBecomesAnIcon) {
    using namespace testing_support::ico;
    // A 16-pixel icon file sits under the cursor resource element. resolveCursorSpec accepts it,
    // but the result is an icon, not a cursor.
    const XmlNode element = parse(L"<p><\u9f20\u6807\u6307\u9488 \u540d\u79f0=\"i\"><![CDATA[" +
                                  base64(icoFile({{16, Pixels::alpha32}})) + L"]]></\u9f20\u6807\u6307\u9488></p>");
    GfxIcon icon;
    ASSERT_TRUE(resolveCursorSpec(element, L"\u8d44\u6e90\u540d:i", icon));
    EXPECT_TRUE(icon.isIcon());
    EXPECT_EQ(icon.width(), 16);
}

struct Base64Case {
    const char* name;
    const wchar_t* text;
    Bytes bytes;
};

class Base64 : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64, DecodesOrGivesNothing) { EXPECT_EQ(base64ToBytes(GetParam().text), GetParam().bytes); }

// The CRLF line breaks are skipped, matching the way the base64 helper above breaks its output.
// Empty text and text that is not base64 both give no bytes.
INSTANTIATE_TEST_SUITE_P(Texts, Base64,
                         testing::Values(Base64Case{"Plain", L"AQID", {1, 2, 3}},
                                         Base64Case{"Padded", L"AQI=", {1, 2}},
                                         Base64Case{"LineBreaks", L"AQID\r\nBAUG\r\n", {1, 2, 3, 4, 5, 6}},
                                         Base64Case{"Empty", L"", {}}, Base64Case{"NotBase64", L"!!!!", {}}),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
