/*
 * Tests the GDI+ font wrappers GfxFontFamily, GfxFont and GfxFontCollection with the DejaVu Sans
 * family. Families are found by name, generically or within a collection. Fonts are made from
 * names, families, GDI fonts, LOGFONT records or device contexts, and turned back into GDI fonts
 * and records. Copies of a font share one native object while clone makes a new one, and every
 * failure leaves the wrapper empty. Collections are either GDI+'s shared installed set or private
 * ones filled from memory or files, told apart by the word at kPrivateWord.
 */
#include "uikit/graphics/gfx_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "tests/support/gdiplus_session.h"

namespace zorv {
namespace {

// Wine on this machine has no fonts of its own; it lists what fontconfig offers, and
// the DejaVu family is the one every machine with fontconfig has.
constexpr char kFamilyName[] = "DejaVu Sans";
constexpr wchar_t kFamilyNameW[] = L"DejaVu Sans";

class FontTest : public testing::Test {
protected:
    // The bytes of the family's font file, as GDI hands them out for a selected font.
    static Bytes fontFileBytes() {
        // GetFontData with table 0 returns the whole font file: the first call, with no buffer,
        // only asks for the size, and GDI_ERROR gives empty bytes.
        UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
        UniqueFont font(::CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, kFamilyNameW));
        // The font must be selected into the DC for GetFontData to read it; declared after dc and
        // font, the selection is undone before either is destroyed.
        const ScopedSelection selected(dc.get(), font.get());
        const DWORD size = ::GetFontData(dc.get(), 0, 0, nullptr, 0);
        if (size == GDI_ERROR) return {};
        Bytes bytes(size);
        ::GetFontData(dc.get(), 0, 0, bytes.data(), size);
        return bytes;
    }

    // lfFaceName is NUL-terminated, so the wstring stops at the end of the name.
    static std::wstring faceOf(const LOGFONTW& record) { return record.lfFaceName; }
};

TEST_F(FontTest, AFamilyIsFoundByItsNameAndAnswersItsNameAndMetrics) {
    GfxFontFamily family;
    ASSERT_TRUE(family.fromName(kFamilyName));
    EXPECT_EQ(family.name(), kFamilyName);
    const Bytes wide = family.nameW();
    // 64 bytes are 32 wide characters, the size of a face name field.
    ASSERT_EQ(wide.size(), 64u);
    // std::size counts the terminating NUL, so 24 bytes are compared: the 11 characters plus one
    // NUL.
    EXPECT_EQ(bytesToWide(ByteView(wide).first(2 * std::size(kFamilyNameW))),
              std::wstring(kFamilyNameW, std::size(kFamilyNameW)))
        << "the name and then NUL padding";
    EXPECT_TRUE(family.isStyleAvailable(Gdiplus::FontStyleRegular));
    EXPECT_GT(family.emHeight(Gdiplus::FontStyleRegular), 0);
    EXPECT_GT(family.cellAscent(Gdiplus::FontStyleRegular), 0);
    // Line spacing is expected to be at least ascent plus descent.
    EXPECT_GE(family.lineSpacing(Gdiplus::FontStyleRegular),
              family.cellAscent(Gdiplus::FontStyleRegular) + family.cellDescent(Gdiplus::FontStyleRegular));
}

TEST_F(FontTest, AnUnknownFamilyLeavesTheWrapperEmpty) {
    GfxFontFamily family;
    ASSERT_TRUE(family.fromName(kFamilyName));
    // A failed lookup drops the family that was found before.
    EXPECT_FALSE(family.fromName("No Such Family 42"));
    EXPECT_EQ(family.handle(), nullptr);
    EXPECT_EQ(family.name(), "");
    // Even when empty, nameW is 64 zero bytes.
    EXPECT_EQ(family.nameW(), Bytes(64, 0));
    EXPECT_EQ(family.emHeight(Gdiplus::FontStyleRegular), 0);
    EXPECT_FALSE(family.clone().handle());
}

TEST_F(FontTest, GenericFamiliesAnswerWhatGdiplusFinds) {
    // GDI+ looks for the classic Windows families here, and whether Wine finds them
    // depends on the machine's fonts: each answer is compared with what the wrapper
    // holds once the call has returned, from an empty wrapper and from one that held a
    // family before (a stale read of the handle disagrees with one of the two).
    using Generic = bool (GfxFontFamily::*)();
    for (const Generic generic :
         {&GfxFontFamily::genericSansSerif, &GfxFontFamily::genericSerif, &GfxFontFamily::genericMonospace}) {
        for (const bool holding : {false, true}) {
            GfxFontFamily family;
            if (holding) {
                ASSERT_TRUE(family.fromName(kFamilyName));
            }
            // Each generic getter is called through a member pointer, so every one runs from both
            // starting states.
            const bool found = (family.*generic)();
            EXPECT_EQ(found, family.handle() != nullptr) << (holding ? "holding a family before" : "empty before");
        }
    }
}

TEST_F(FontTest, AFontByNameInEitherTextFormIsTheSameFont) {
    GfxFont narrow;
    ASSERT_TRUE(narrow.createFromName(kFamilyName, 9.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint));
    // Size, unit and style come back as given.
    EXPECT_EQ(narrow.size(), 9.0f);
    EXPECT_EQ(narrow.unit(), Gdiplus::UnitPoint);
    EXPECT_EQ(narrow.style(), Gdiplus::FontStyleRegular);
    EXPECT_EQ(narrow.family().name(), kFamilyName);

    GfxFont wide;
    ASSERT_TRUE(wide.createFromNameW(kFamilyNameW, 9.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint));
    LOGFONTW fromNarrow{};
    LOGFONTW fromWide{};
    // Both records use a null DC, and their faces and heights must agree between the narrow and
    // wide names.
    ASSERT_TRUE(narrow.logFontW(nullptr, fromNarrow));
    ASSERT_TRUE(wide.logFontW(nullptr, fromWide));
    EXPECT_EQ(faceOf(fromNarrow), faceOf(fromWide));
    EXPECT_EQ(fromNarrow.lfHeight, fromWide.lfHeight);
    EXPECT_LT(fromNarrow.lfHeight, 0) << "a character height";
}

TEST_F(FontTest, AFailedCreationLeavesTheFontEmpty) {
    GfxFont font;
    ASSERT_TRUE(font.createFromName(kFamilyName, 12.0f));
    // The failure also clears the 12-point font made just before.
    EXPECT_FALSE(font.createFromName("No Such Family 42", 12.0f));
    EXPECT_EQ(font.handle(), nullptr);
    EXPECT_EQ(font.size(), 0.0f);
    EXPECT_FALSE(font.toHFont());
    LOGFONTW record{};
    EXPECT_FALSE(font.logFontW(nullptr, record));
}

TEST_F(FontTest, CreateFromAFamilyDefaultsToRegularInWorldUnits) {
    GfxFontFamily family;
    ASSERT_TRUE(family.fromName(kFamilyName));
    GfxFont font;
    // Only the family and size are given.
    ASSERT_TRUE(font.create(family, 12.5f));
    EXPECT_EQ(font.style(), Gdiplus::FontStyleRegular);
    EXPECT_EQ(font.unit(), Gdiplus::UnitWorld);
    EXPECT_EQ(font.size(), 12.5f);
    ASSERT_TRUE(font.create(family, 10.0f, Gdiplus::FontStyleBold | Gdiplus::FontStyleItalic, Gdiplus::UnitPixel));
    EXPECT_EQ(font.style(), Gdiplus::FontStyleBold | Gdiplus::FontStyleItalic);
    EXPECT_EQ(font.unit(), Gdiplus::UnitPixel);
}

TEST_F(FontTest, CopiesShareTheFontAndACloneIsItsOwn) {
    GfxFont font;
    ASSERT_TRUE(font.createFromName(kFamilyName, 11.0f));
    // The copy shares the handle and the clone owns a new one, so disposing the copy leaves the
    // clone with its size of 11.
    GfxFont copy = font;
    GfxFont clone = font.clone();
    EXPECT_EQ(copy.handle(), font.handle());
    ASSERT_NE(clone.handle(), nullptr);
    EXPECT_NE(clone.handle(), font.handle());
    copy.dispose();
    EXPECT_EQ(font.handle(), nullptr) << "dispose is seen by every copy";
    EXPECT_EQ(clone.size(), 11.0f);
}

TEST_F(FontTest, AGdiFontMadeFromTheFontNamesTheSameFace) {
    GfxFont font;
    // 20 pixels in UnitPixel becomes lfHeight -20, a character height, and bold becomes FW_BOLD.
    ASSERT_TRUE(font.createFromName(kFamilyName, 20.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel));
    UniqueFont gdiFont = font.toHFont();
    ASSERT_TRUE(gdiFont);
    LOGFONTW record{};
    ASSERT_NE(::GetObjectW(gdiFont.get(), sizeof record, &record), 0);
    EXPECT_EQ(faceOf(record), kFamilyNameW);
    EXPECT_EQ(record.lfHeight, -20);
    EXPECT_EQ(record.lfWeight, FW_BOLD);

    LOGFONTA narrow{};
    ASSERT_TRUE(font.logFont(nullptr, narrow));
    EXPECT_STREQ(narrow.lfFaceName, kFamilyName);
}

TEST_F(FontTest, FontsFromGdiFontsAndDeviceContexts) {
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    UniqueFont gdiFont(::CreateFontW(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, kFamilyNameW));
    GfxFont font;
    // The font is read through the given memory DC.
    ASSERT_TRUE(font.fromHFont(dc.get(), gdiFont.get()));
    EXPECT_EQ(font.family().name(), kFamilyName);

    const ScopedSelection selected(dc.get(), gdiFont.get());
    GfxFont fromSelection;
    ASSERT_TRUE(fromSelection.fromHFont(dc.get(), nullptr)) << "no font given: the one selected in the DC";
    EXPECT_EQ(fromSelection.family().name(), kFamilyName);
    // A null LOGFONT also falls back to the font selected in the DC.
    ASSERT_TRUE(fromSelection.fromLogFontW(dc.get(), nullptr));
    EXPECT_EQ(fromSelection.family().name(), kFamilyName);

    LOGFONTA record{};
    record.lfHeight = -14;
    // lstrcpynA stops at LF_FACESIZE, the size of the field.
    lstrcpynA(record.lfFaceName, kFamilyName, LF_FACESIZE);
    ASSERT_TRUE(font.fromLogFont(dc.get(), &record));
    EXPECT_EQ(font.family().name(), kFamilyName);
}

TEST_F(FontTest, TheDefaultGuiFontIsMadeOnTheScreenOrAGivenDc) {
    GfxFont font;
    ASSERT_TRUE(font.createDefault());
    EXPECT_GT(font.size(), 0.0f);
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    GfxFont onDc;
    // On a memory DC the default font has the same size as on the screen.
    ASSERT_TRUE(onDc.createDefault(dc.get()));
    EXPECT_EQ(onDc.size(), font.size());
}

TEST_F(FontTest, LineHeightAtAResolution) {
    // Wine answers the same height for every resolution, so only its sign is checked.
    GfxFont font;
    ASSERT_TRUE(font.createFromName(kFamilyName, 9.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint));
    EXPECT_GT(font.heightAtDpi(96.0f), 0.0f);
    GfxFont empty;
    // An empty font answers 0 for both heights.
    EXPECT_EQ(empty.heightAtDpi(96.0f), 0.0f);
    EXPECT_EQ(empty.height(), 0.0f);
}

TEST_F(FontTest, TheInstalledCollectionListsItsFamiliesAndIsNeverDeleted) {
    GfxFontCollection installed;
    ASSERT_TRUE(installed.createInstalled());
    const int count = installed.familyCount();
    ASSERT_GT(count, 0);
    // The vector starts with 2 entries, and families resizes it to the count.
    std::vector<GfxFontFamily> families(2);
    EXPECT_EQ(installed.families(families), count);
    ASSERT_EQ(families.size(), static_cast<std::size_t>(count));
    bool found = false;
    for (const GfxFontFamily& family : families) found = found || family.name() == kFamilyName;
    EXPECT_TRUE(found);

    // Dispose empties the wrapper but does not delete the shared installed collection, so a new
    // wrapper finds the same count.
    installed.dispose();
    EXPECT_EQ(installed.handle(), nullptr);
    GfxFontCollection again;
    ASSERT_TRUE(again.createInstalled());
    EXPECT_EQ(again.familyCount(), count) << "GDI+'s shared collection is still there";
    GfxFontFamily family;
    EXPECT_TRUE(family.fromName(kFamilyName, &again));
}

TEST_F(FontTest, APrivateCollectionTakesFontsFromMemoryAndFiles) {
    const Bytes fontFile = fontFileBytes();
    ASSERT_FALSE(fontFile.empty());

    GfxFontCollection fonts;
    ASSERT_TRUE(fonts.createPrivate());
    // A private collection marks its private word with 1.
    EXPECT_EQ(fonts.handleAt(GfxFontCollection::kPrivateWord), 1u);
    std::vector<GfxFontFamily> families(3);
    // An empty collection returns 0 and does not resize the vector.
    EXPECT_EQ(fonts.families(families), 0);
    EXPECT_EQ(families.size(), 3u) << "an empty collection leaves the array alone";

    ASSERT_TRUE(fonts.addMemoryFont(fontFile));
    EXPECT_EQ(fonts.familyCount(), 1);
    ASSERT_EQ(fonts.families(families), 1);
    ASSERT_EQ(families.size(), 1u);
    EXPECT_EQ(families[0].name(), kFamilyName);
    GfxFontFamily family;
    EXPECT_TRUE(family.fromName(kFamilyName, &fonts));

    const std::wstring path = L"private_font_test.ttf";
    // Written to the working directory: CREATE_ALWAYS overwrites any old copy, and share mode 0
    // means the handle must be closed before GDI+ opens the file.
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), fontFile.data(), static_cast<DWORD>(fontFile.size()), &written, nullptr));
    // Closing the handle here completes the file and lets GDI+ open it.
    file.reset();
    GfxFontCollection fromFile;
    ASSERT_TRUE(fromFile.createPrivate());
    EXPECT_TRUE(fromFile.addFontFile("private_font_test.ttf"));
    EXPECT_EQ(fromFile.familyCount(), 1);
    // A missing file fails.
    EXPECT_FALSE(fromFile.addFontFileW(L"no_such_font.ttf"));
    ::DeleteFileW(path.c_str());

    fonts.dispose();
    EXPECT_EQ(fonts.handle(), nullptr);
    // Dispose clears the private word as well, and the second dispose then runs on the already
    // emptied wrapper.
    EXPECT_EQ(fonts.handleAt(GfxFontCollection::kPrivateWord), 0u);
    fonts.dispose();
}

TEST_F(FontTest, AGivenCollectionIsNotTheWrappersToDelete) {
    GfxFontCollection owner;
    ASSERT_TRUE(owner.createInstalled());
    {
        GfxFontCollection borrower;
        // setHandle leaves the private word at 0, so the borrower does not delete the owner's
        // collection when it is destroyed, and the owner still works afterwards.
        borrower.setHandle(owner.handle());
        EXPECT_EQ(borrower.handleAt(GfxFontCollection::kPrivateWord), 0u);
    }
    EXPECT_GT(owner.familyCount(), 0);
}

}  // namespace
}  // namespace zorv
