// GDI+ text objects: a font collection (the installed fonts or a private set of font
// files), a font family found in one, and a font made from a family, a GDI font or a
// LOGFONT. Each holds its GDI+ object in word 0 of its handle block; a private
// collection also sets word 1, since only such a collection is the wrapper's to delete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_handle.h"

namespace zorv {

class GfxFontFamily;

class GfxFontCollection : public GfxObject {
public:
    static constexpr std::size_t kPrivateWord = 1;
    // Word 0 as the GpFontCollection it holds: the one typed accessor of its handle.
    using CollectionWord = GfxWord<Gdiplus::GpFontCollection*, 0>;

    // An empty wrapper; its last release deletes a private collection it still holds.
    GfxFontCollection();
    // The class finaliser, run at the last release: deletes what the wrapper holds, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes a private collection; words 0 and 1 become 0 (the installed one is GDI+'s).
    void dispose();
    // The collection; null when none.
    Gdiplus::GpFontCollection* handle() const;
    // Disposes, then holds `collection` as one the wrapper never deletes.
    void setHandle(Gdiplus::GpFontCollection* collection);
    // Holds GDI+'s shared collection of the installed fonts; true when Ok.
    bool createInstalled();
    // Holds a new, empty private collection; true when Ok.
    bool createPrivate();
    // Adds the fonts of a file to the (private) collection; true when Ok.
    bool addFontFileW(const std::wstring& path);
    // The same for an 8-bit path.
    bool addFontFile(std::string_view path);
    // Adds the fonts held in memory (a font file's bytes); true when Ok.
    bool addMemoryFont(ByteView bytes);
    // The number of families; 0 on failure.
    int familyCount() const;
    // Replaces `families` by one wrapper per family of the collection (each its own copy)
    // and gives the number found; 0, leaving `families` alone, when there are none.
    int families(std::vector<GfxFontFamily>& families) const;

private:
    static void releaseHandles(GfxHandleBlock& block);
};

class GfxFontFamily : public GfxObject {
public:
    // Word 0 as the GpFontFamily it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpFontFamily, &Gdiplus::DllExports::GdipDeleteFontFamily>;

    // An empty wrapper; its last release deletes the family it still holds.
    GfxFontFamily();
    // The class finaliser, run at the last release: deletes what the wrapper holds, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes the family; word 0 becomes 0.
    void dispose();
    // Disposes, then holds `family` (the wrapper owns it from now on).
    void setHandle(Gdiplus::GpFontFamily* family);
    // The family; null when none.
    Gdiplus::GpFontFamily* handle() const;
    // The family of that name in `collection` (null or empty: the installed fonts); true when Ok.
    bool fromName(std::string_view name, const GfxFontCollection* collection = nullptr);
    bool fromNameW(const std::wstring& name, const GfxFontCollection* collection = nullptr);
    // GDI+'s generic families; true when Ok (false when no font of the kind is installed).
    bool genericSansSerif();
    bool genericSerif();
    bool genericMonospace();
    // A new wrapper holding a copy of the family; empty when there is nothing to copy.
    GfxFontFamily clone() const;
    // The family name (language neutral) as 8-bit text; empty on failure.
    std::string name() const;
    // The same name as 64 bytes of UTF-16, NUL-padded (zero on failure).
    Bytes nameW() const;
    // Whether the family has the style (Gdiplus::FontStyle bits).
    bool isStyleAvailable(int style) const;
    // Design metrics of the style in font design units; 0 on failure.
    std::uint16_t emHeight(int style) const;
    std::uint16_t cellAscent(int style) const;
    std::uint16_t cellDescent(int style) const;
    std::uint16_t lineSpacing(int style) const;
};

class GfxFont : public GfxObject {
public:
    // Word 0 as the GpFont it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpFont, &Gdiplus::DllExports::GdipDeleteFont>;

    // An empty wrapper; its last release deletes the font it still holds.
    GfxFont();
    // The class finaliser, run at the last release: deletes what the wrapper holds, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes the font; word 0 becomes 0.
    void dispose();
    // The font; null when none.
    Gdiplus::GpFont* handle() const;
    // Disposes, then holds `font` (the wrapper owns it from now on).
    void setHandle(Gdiplus::GpFont* font);

    // A font of the family; style is Gdiplus::FontStyle bits; true when Ok.
    bool create(const GfxFontFamily& family, float emSize, int style = Gdiplus::FontStyleRegular,
                Gdiplus::Unit unit = Gdiplus::UnitWorld);
    // The system's default GUI font, made on `dc` (null: the screen); true when Ok.
    bool createDefault(HDC dc = nullptr);
    // A font of the installed family of that name; false, holding nothing, when there is none.
    bool createFromName(std::string_view familyName, float emSize, int style = Gdiplus::FontStyleRegular,
                        Gdiplus::Unit unit = Gdiplus::UnitWorld);
    bool createFromNameW(const std::wstring& familyName, float emSize, int style = Gdiplus::FontStyleRegular,
                         Gdiplus::Unit unit = Gdiplus::UnitWorld);
    // The font selected into the device context; true when Ok.
    bool fromDC(HDC dc);
    // The GDI font as GDI+ sees it on `dc`; the font selected in `dc` when `font` is
    // null or cannot be read; true when Ok.
    bool fromHFont(HDC dc, HFONT font);
    // The font the record describes (null: the one selected in `dc`); true when Ok.
    bool fromLogFont(HDC dc, const LOGFONTA* logFont);
    bool fromLogFontW(HDC dc, const LOGFONTW* logFont);
    // A new wrapper holding a copy of the font; empty when there is nothing to copy.
    GfxFont clone() const;

    // A GDI font like this one, read through `graphics` (null: the screen); empty on failure.
    UniqueFont toHFont(const GfxGraphics* graphics = nullptr) const;
    // The font's LOGFONT through `graphics` (null: the screen); true when Ok.
    bool logFont(const GfxGraphics* graphics, LOGFONTA& logFont) const;
    bool logFontW(const GfxGraphics* graphics, LOGFONTW& logFont) const;
    // A new wrapper holding the font's family; empty on failure.
    GfxFontFamily family() const;
    // Gdiplus::FontStyle bits; 0 on failure.
    int style() const;
    // The em size in the font's unit; 0 on failure.
    float size() const;
    // The unit of size(); UnitWorld (0) on failure.
    Gdiplus::Unit unit() const;
    // The line spacing in the units of `graphics` (null: of the font); 0 on failure.
    float height(const GfxGraphics* graphics = nullptr) const;
    // The line spacing in pixels at that resolution; 0 on failure.
    float heightAtDpi(float dpi) const;
};

}  // namespace zorv
