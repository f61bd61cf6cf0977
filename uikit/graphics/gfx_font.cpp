/*
 * Wraps three GDI+ text objects: a font collection, a font family and a font. Each wrapper keeps
 * its native pointer in a handle block and installs a finaliser that releases it at the last
 * release. A collection is deleted only when it was made private, which word 1 records; families
 * and fonts are deleted through their MainHandle. Families are found by name in a collection or
 * taken as GDI+'s generic ones. Fonts are made from a family, a device context, a GDI font or a
 * LOGFONT. LOGFONT reads go through a given graphics or through one made briefly on the screen DC.
 */
#include "uikit/graphics/gfx_font.h"

#include <climits>

namespace zorv {

using namespace Gdiplus::DllExports;
using Gdiplus::GpFont;
using Gdiplus::GpFontCollection;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;

namespace {

// Word 1 of a collection: set for a private collection, the only kind the wrapper deletes.
using PrivateWord = GfxWord<bool, GfxFontCollection::kPrivateWord>;

// Runs `read(GpGraphics*)` with the given graphics, or with one made for the moment on
// the screen when none is given (GDI+ needs a device to turn em sizes into pixels).
template <typename Read>
Gdiplus::Status withGraphics(const GfxGraphics* graphics, Read read) {
    // A caller's graphics is used as it is and is not deleted here.
    if (graphics != nullptr) return read(graphics->handle());
    // The screen DC is declared before the graphics made on it, so the graphics is destroyed first
    // and the DC is released after it. A failed create hands GDI+'s status back unchanged, so the
    // caller's gdipOk sees the failure.
    UniqueScreenDc screen(::GetDC(nullptr));
    UniqueGpGraphics onScreen;
    const Gdiplus::Status made = GdipCreateFromHDC(screen.get(), onScreen.put());
    if (!gdipOk(made)) return made;
    return read(onScreen.get());
}

// The LOGFONTW of a GDI font; false when it cannot be read.
bool readLogFont(HGDIOBJ font, LOGFONTW& record) {
    // GetObjectW returns the number of bytes it wrote, or 0 on failure; a null handle is refused
    // before the call is made.
    return font != nullptr && ::GetObjectW(font, sizeof record, &record) != 0;
}

}  // namespace

// ---- GfxFontCollection ----

GfxFontCollection::GfxFontCollection() { installFinalizer(&GfxFontCollection::finalize); }

std::intptr_t GfxFontCollection::finalize(void* native, const SlotValues& values) {
    // finalizeHandles runs releaseHandles on the block before the block is freed, so the finaliser
    // and dispose() share one release path.
    return finalizeHandles<&GfxFontCollection::releaseHandles>(native, values);
}

void GfxFontCollection::releaseHandles(GfxHandleBlock& block) {
    // An installed collection belongs to GDI+ and is left alone; only a non-null collection
    // flagged private is deleted.
    GpFontCollection* collection = CollectionWord::in(block);
    if (collection != nullptr && PrivateWord::in(block)) GdipDeletePrivateFontCollection(&collection);
    // Both words are cleared, so a second dispose or the later finaliser finds nothing left to
    // delete.
    CollectionWord::put(block, nullptr);
    PrivateWord::put(block, false);
}

void GfxFontCollection::dispose() {
    // A wrapper without a block has nothing to release.
    if (GfxHandleBlock* block = handleBlock()) releaseHandles(*block);
}

GpFontCollection* GfxFontCollection::handle() const { return CollectionWord::of(*this); }

void GfxFontCollection::setHandle(GpFontCollection* collection) {
    // After dispose, word 1 is false, so the collection stored here is never deleted by this
    // wrapper.
    dispose();
    CollectionWord::store(*this, collection);
}

bool GfxFontCollection::createInstalled() {
    dispose();
    // The installed collection is not flagged private, so dispose and the finaliser leave it
    // alive.
    return CollectionWord::make(*this, [](GpFontCollection** out) { return GdipNewInstalledFontCollection(out); });
}

bool GfxFontCollection::createPrivate() {
    dispose();
    const bool made =
        CollectionWord::make(*this, [](GpFontCollection** out) { return GdipNewPrivateFontCollection(out); });
    // The flag is set after make, so releaseHandles deletes the new collection. It is set whatever
    // `made` turned out to be.
    PrivateWord::store(*this, true);
    return made;
}

bool GfxFontCollection::addFontFileW(const std::wstring& path) {
    // This call works on the collection made by createPrivate; the path goes to GDI+ as a
    // NUL-terminated wide string.
    return gdipOk(GdipPrivateAddFontFile(handle(), path.c_str()));
}

// textToWide widens the 8-bit path before the wide overload runs.
bool GfxFontCollection::addFontFile(std::string_view path) { return addFontFileW(textToWide(path)); }

bool GfxFontCollection::addMemoryFont(ByteView bytes) {
    // GDI+ takes the length as an INT, so a buffer larger than INT_MAX bytes is refused here
    // rather than cut short by the cast.
    if (bytes.size() > INT_MAX) return false;
    return gdipOk(GdipPrivateAddMemoryFont(handle(), bytes.data(), static_cast<INT>(bytes.size())));
}

int GfxFontCollection::familyCount() const {
    return gdipValue<INT>([&](INT* out) { return GdipGetFontCollectionFamilyCount(handle(), out); });
}

int GfxFontCollection::families(std::vector<GfxFontFamily>& families) const {
    // A failed count reads as 0, so this returns early and `families` is left as it was.
    const int count = familyCount();
    if (count <= 0) return 0;
    std::vector<GfxFontFamily> made(static_cast<std::size_t>(count));
    // The list's entries stay the collection's; each wrapper gets a copy of its own.
    std::vector<GpFontFamily*> list(made.size(), nullptr);
    INT found = 0;
    if (gdipOk(GdipGetFontCollectionFamilyList(handle(), count, list.data(), &found))) {
        // The loop stops at the smaller of `found` and `count`. With count 5 and found 3, entries
        // 0 to 2 are cloned and entries 3 and 4 stay empty wrappers.
        for (INT i = 0; i < found && i < count; ++i) {
            // Each entry is cloned so that its wrapper owns, and later deletes, a family of its
            // own rather than the collection's.
            GfxFontFamily::MainHandle::make(made[i],
                                            [&](GpFontFamily** out) { return GdipCloneFontFamily(list[i], out); });
        }
    }
    // `made` replaces `families` even when the list call fails. In that case `families` holds
    // `count` empty wrappers and the result is `found`.
    families = std::move(made);
    return found;
}

// ---- GfxFontFamily ----

GfxFontFamily::GfxFontFamily() { installFinalizer(&GfxFontFamily::finalize); }

std::intptr_t GfxFontFamily::finalize(void* native, const SlotValues& values) {
    return MainHandle::finalize(native, values);
}

void GfxFontFamily::dispose() { MainHandle::dispose(*this); }

void GfxFontFamily::setHandle(GpFontFamily* family) {
    // The previous family is deleted before the new pointer is held, so from here on the wrapper
    // owns `family`.
    dispose();
    MainHandle::hold(*this, family);
}

GpFontFamily* GfxFontFamily::handle() const { return MainHandle::get(*this); }

bool GfxFontFamily::fromName(std::string_view name, const GfxFontCollection* collection) {
    return fromNameW(textToWide(name), collection);
}

bool GfxFontFamily::fromNameW(const std::wstring& name, const GfxFontCollection* collection) {
    // A null wrapper gives a null collection handle, which GDI+ takes to mean the installed fonts.
    GpFontCollection* fonts = handleOf(collection);
    return MainHandle::remake(
        *this, [&](GpFontFamily** out) { return GdipCreateFontFamilyFromName(name.c_str(), fonts, out); });
}

bool GfxFontFamily::genericSansSerif() {
    return MainHandle::remake(*this, [](GpFontFamily** out) { return GdipGetGenericFontFamilySansSerif(out); });
}

bool GfxFontFamily::genericSerif() {
    return MainHandle::remake(*this, [](GpFontFamily** out) { return GdipGetGenericFontFamilySerif(out); });
}

bool GfxFontFamily::genericMonospace() {
    return MainHandle::remake(*this, [](GpFontFamily** out) { return GdipGetGenericFontFamilyMonospace(out); });
}

GfxFontFamily GfxFontFamily::clone() const {
    return MainHandle::made<GfxFontFamily>([&](GpFontFamily** out) { return GdipCloneFontFamily(handle(), out); });
}

std::string GfxFontFamily::name() const { return wideBytesToText(nameW()); }

Bytes GfxFontFamily::nameW() const {
    // LF_FACESIZE WCHARs make 64 bytes. The buffer starts zeroed, so a failed call leaves it all
    // zeros.
    WCHAR name[LF_FACESIZE] = {};
    GdipGetFamilyName(handle(), name, LANG_NEUTRAL);
    // The last slot is forced to NUL, so a name that fills the buffer still ends.
    name[LF_FACESIZE - 1] = L'\0';
    const auto* first = reinterpret_cast<const std::uint8_t*>(name);
    // All 64 bytes are returned, padding included; name() converts them with wideBytesToText.
    return Bytes(first, first + sizeof name);
}

bool GfxFontFamily::isStyleAvailable(int style) const {
    // A failed call yields FALSE, so a family that cannot be read reports the style as
    // unavailable.
    return gdipValue<BOOL>([&](BOOL* out) { return GdipIsStyleAvailable(handle(), style, out); }) != FALSE;
}

std::uint16_t GfxFontFamily::emHeight(int style) const {
    // Design metrics convert to the font's units by scaling with emSize / emHeight. For example,
    // cellAscent 1854 with emHeight 2048 at 12 pt gives about 10.9 pt.
    return gdipValue<UINT16>([&](UINT16* out) { return GdipGetEmHeight(handle(), style, out); });
}

std::uint16_t GfxFontFamily::cellAscent(int style) const {
    return gdipValue<UINT16>([&](UINT16* out) { return GdipGetCellAscent(handle(), style, out); });
}

std::uint16_t GfxFontFamily::cellDescent(int style) const {
    return gdipValue<UINT16>([&](UINT16* out) { return GdipGetCellDescent(handle(), style, out); });
}

std::uint16_t GfxFontFamily::lineSpacing(int style) const {
    return gdipValue<UINT16>([&](UINT16* out) { return GdipGetLineSpacing(handle(), style, out); });
}

// ---- GfxFont ----

GfxFont::GfxFont() { installFinalizer(&GfxFont::finalize); }

std::intptr_t GfxFont::finalize(void* native, const SlotValues& values) { return MainHandle::finalize(native, values); }

void GfxFont::dispose() { MainHandle::dispose(*this); }

GpFont* GfxFont::handle() const { return MainHandle::get(*this); }

void GfxFont::setHandle(GpFont* font) {
    // The previous font is deleted before the new pointer is held.
    dispose();
    MainHandle::hold(*this, font);
}

bool GfxFont::create(const GfxFontFamily& family, float emSize, int style, Gdiplus::Unit unit) {
    GpFontFamily* source = family.handle();
    return MainHandle::remake(*this, [&](GpFont** out) { return GdipCreateFont(source, emSize, style, unit, out); });
}

bool GfxFont::createDefault(HDC dc) {
    // Disposing first means that every early false leaves the wrapper empty.
    dispose();
    LOGFONTW record{};
    // GetStockObject returns a stock handle that is only read here, so nothing is deleted
    // afterwards.
    if (!readLogFont(::GetStockObject(DEFAULT_GUI_FONT), record)) return false;
    // Declared outside the branch so that a screen DC taken here stays valid until fromLogFontW
    // returns, and is released only after that.
    UniqueScreenDc screen;
    if (dc == nullptr) {
        screen.reset(::GetDC(nullptr));
        dc = screen.get();
    }
    return fromLogFontW(dc, &record);
}

bool GfxFont::createFromName(std::string_view familyName, float emSize, int style, Gdiplus::Unit unit) {
    return createFromNameW(textToWide(familyName), emSize, style, unit);
}

bool GfxFont::createFromNameW(const std::wstring& familyName, float emSize, int style, Gdiplus::Unit unit) {
    // The result of the family lookup is not checked; the result of create decides the outcome.
    dispose();
    // Only the installed fonts; the font keeps what it needs of the family.
    GfxFontFamily family;
    // No collection is passed, so the default null means the installed fonts.
    family.fromNameW(familyName);
    return create(family, emSize, style, unit);
}

bool GfxFont::fromDC(HDC dc) {
    return MainHandle::remake(*this, [&](GpFont** out) { return GdipCreateFontFromDC(dc, out); });
}

bool GfxFont::fromHFont(HDC dc, HFONT font) {
    LOGFONTW record{};
    // A null or unreadable font passes null, which fromLogFontW turns into fromDC(dc), the font
    // selected in `dc`.
    return fromLogFontW(dc, readLogFont(font, record) ? &record : nullptr);
}

bool GfxFont::fromLogFont(HDC dc, const LOGFONTA* logFont) {
    if (logFont == nullptr) return fromDC(dc);
    return MainHandle::remake(*this, [&](GpFont** out) { return GdipCreateFontFromLogfontA(dc, logFont, out); });
}

bool GfxFont::fromLogFontW(HDC dc, const LOGFONTW* logFont) {
    if (logFont == nullptr) return fromDC(dc);
    return MainHandle::remake(*this, [&](GpFont** out) { return GdipCreateFontFromLogfontW(dc, logFont, out); });
}

GfxFont GfxFont::clone() const {
    return MainHandle::made<GfxFont>([&](GpFont** out) { return GdipCloneFont(handle(), out); });
}

UniqueFont GfxFont::toHFont(const GfxGraphics* graphics) const {
    LOGFONTW record{};
    // The LOGFONT is read at the resolution of the graphics, so the height of the GDI font follows
    // that device. A failed read returns an empty UniqueFont and creates nothing.
    if (!logFontW(graphics, record)) return UniqueFont();
    // The caller owns the new HFONT through the returned UniqueFont.
    return UniqueFont(::CreateFontIndirectW(&record));
}

bool GfxFont::logFont(const GfxGraphics* graphics, LOGFONTA& logFont) const {
    return gdipOk(withGraphics(graphics, [&](GpGraphics* on) { return GdipGetLogFontA(handle(), on, &logFont); }));
}

bool GfxFont::logFontW(const GfxGraphics* graphics, LOGFONTW& logFont) const {
    return gdipOk(withGraphics(graphics, [&](GpGraphics* on) { return GdipGetLogFontW(handle(), on, &logFont); }));
}

GfxFontFamily GfxFont::family() const {
    // GdipGetFamily hands back a family of its own, and the returned wrapper deletes it, apart
    // from the font.
    return GfxFontFamily::MainHandle::made<GfxFontFamily>(
        [&](GpFontFamily** out) { return GdipGetFamily(handle(), out); });
}

int GfxFont::style() const {
    return gdipValue<INT>([&](INT* out) { return GdipGetFontStyle(handle(), out); });
}

float GfxFont::size() const {
    return gdipValue<Gdiplus::REAL>([&](Gdiplus::REAL* out) { return GdipGetFontSize(handle(), out); });
}

Gdiplus::Unit GfxFont::unit() const {
    return gdipValue<Gdiplus::Unit>([&](Gdiplus::Unit* out) { return GdipGetFontUnit(handle(), out); });
}

float GfxFont::height(const GfxGraphics* graphics) const {
    // A null graphics gives a null handle, so GDI+ reports the height in the font's own unit.
    GpGraphics* on = handleOf(graphics);
    return gdipValue<Gdiplus::REAL>([&](Gdiplus::REAL* out) { return GdipGetFontHeight(handle(), on, out); });
}

float GfxFont::heightAtDpi(float dpi) const {
    return gdipValue<Gdiplus::REAL>([&](Gdiplus::REAL* out) { return GdipGetFontHeightGivenDPI(handle(), dpi, out); });
}

}  // namespace zorv
