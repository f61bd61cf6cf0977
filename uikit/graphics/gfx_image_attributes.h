// GDI+ image attributes (word 0 of the handle block): the colour adjustments that
// the draw-image operations apply. A wrapper that was never created holds none, and
// the draw operations then pass null, which GDI+ takes as drawing without.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_object.h"

namespace zorv {

// One entry of a remap table: pixels of `from` are drawn as `to`.
struct GfxColorPair {
    Gdiplus::ARGB from = 0;
    Gdiplus::ARGB to = 0;
};

// A palette for adjustedPalette: GDI+'s palette flags and its colours.
struct GfxPalette {
    UINT flags = 0;
    std::vector<Gdiplus::ARGB> colors;
};

class GfxImageAttributes : public GfxObject {
public:
    // Word 0 as the GpImageAttributes it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpImageAttributes, &Gdiplus::DllExports::GdipDisposeImageAttributes>;

    // The number of reals of a colour matrix (5 x 5, row by row).
    static constexpr std::size_t kMatrixReals = 25;

    // An empty attributes wrapper; its last release disposes of the attributes.
    GfxImageAttributes();
    // The class finaliser: disposes of the attributes of word 0, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Disposes of the attributes; word 0 becomes 0.
    void dispose();
    // The GpImageAttributes; null when none.
    Gdiplus::GpImageAttributes* handle() const;
    // Disposes of what is held, then holds `attributes`.
    void setHandle(Gdiplus::GpImageAttributes* attributes);
    // New attributes that change nothing; true when Ok.
    bool create();
    // A new wrapper holding a copy; one holding none when there is nothing to copy.
    GfxImageAttributes clone() const;

    // Each true when Ok; `type` is the GDI+ colour-adjust type (0 default, 1 bitmap,
    // 2 brush, 3 pen, 4 text).
    bool setToIdentity(Gdiplus::ColorAdjustType type);
    bool reset(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setThreshold(float threshold, Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearThreshold(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setNoOp(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearNoOp(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setGamma(float gamma, Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearGamma(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setColorKeys(Gdiplus::ARGB low, Gdiplus::ARGB high,
                      Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearColorKeys(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setOutputChannel(Gdiplus::ColorChannelFlags channel,
                          Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearOutputChannel(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setOutputChannelColorProfile(std::string_view fileName,
                                      Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setOutputChannelColorProfileW(const std::wstring& fileName,
                                       Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearOutputChannelColorProfile(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setRemapTable(std::span<const GfxColorPair> pairs,
                       Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearRemapTable(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setWrapMode(Gdiplus::WrapMode mode, Gdiplus::ARGB color = 0);
    // Adjusts the palette's colours in place (GDI+ may also change its flags).
    bool adjustedPalette(GfxPalette& palette, Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault) const;
    // The colour matrix must hold 25 reals and the grey matrix none or 25 (GDI+ reads
    // it only when the flags ask for the alternative grey matrix); false otherwise.
    bool setColorMatrix(std::span<const float> colorMatrix, std::span<const float> grayMatrix = {},
                        Gdiplus::ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault,
                        Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool setColorMatrixFromObjects(const Gdiplus::ColorMatrix& colorMatrix,
                                   const Gdiplus::ColorMatrix* grayMatrix = nullptr,
                                   Gdiplus::ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault,
                                   Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    bool clearColorMatrix(Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
};

}  // namespace zorv
