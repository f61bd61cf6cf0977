/*
 * Wraps the colour adjustments of a GDI+ image attributes object held in word 0 of the handle
 * block. Each adjusting method hands handle() to one flat GDI+ call and reports gdipOk of its
 * status. Each set/clear pair calls the same GDI+ function with the enable flag TRUE or FALSE, so
 * a clear turns off just that one adjustment for the given colour-adjust type. create or setHandle
 * must give the wrapper attributes before the adjustments act on anything. The matrix, remap and
 * palette calls first copy the caller's data into the fixed layouts GDI+ expects.
 */
#include "uikit/graphics/gfx_image_attributes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Installs finalize so that the last release of the wrapper disposes of the attributes in word 0.
GfxImageAttributes::GfxImageAttributes() { installFinalizer(&GfxImageAttributes::finalize); }

std::intptr_t GfxImageAttributes::finalize(void* native, const SlotValues& values) {
    return MainHandle::finalize(native, values);
}

void GfxImageAttributes::dispose() { MainHandle::dispose(*this); }

GpImageAttributes* GfxImageAttributes::handle() const { return MainHandle::get(*this); }

// Disposing first keeps the attributes held before from being lost when word 0 is overwritten.
void GfxImageAttributes::setHandle(GpImageAttributes* attributes) {
    dispose();
    MainHandle::hold(*this, attributes);
}

bool GfxImageAttributes::create() {
    // The lambda is the creating call that MainHandle::remake runs into word 0; the result is true
    // only when that call answers Ok.
    return MainHandle::remake(*this, [](GpImageAttributes** out) { return GdipCreateImageAttributes(out); });
}

GfxImageAttributes GfxImageAttributes::clone() const {
    // The copy goes into a fresh wrapper through MainHandle::made, leaving this wrapper's
    // attributes as they were.
    return MainHandle::made<GfxImageAttributes>(
        [&](GpImageAttributes** out) { return GdipCloneImageAttributes(handle(), out); });
}

bool GfxImageAttributes::setToIdentity(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesToIdentity(handle(), type));
}

bool GfxImageAttributes::reset(ColorAdjustType type) { return gdipOk(GdipResetImageAttributes(handle(), type)); }

// TRUE enables the threshold for this type; clearThreshold passes FALSE with a threshold of 0 to
// switch it off again.
bool GfxImageAttributes::setThreshold(float threshold, ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesThreshold(handle(), type, TRUE, threshold));
}

bool GfxImageAttributes::clearThreshold(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesThreshold(handle(), type, FALSE, 0));
}

bool GfxImageAttributes::setNoOp(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesNoOp(handle(), type, TRUE));
}

bool GfxImageAttributes::clearNoOp(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesNoOp(handle(), type, FALSE));
}

bool GfxImageAttributes::setGamma(float gamma, ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesGamma(handle(), type, TRUE, gamma));
}

bool GfxImageAttributes::clearGamma(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesGamma(handle(), type, FALSE, 0));
}

// Pixels whose channels all lie between the ARGB bounds low and high are made transparent.
bool GfxImageAttributes::setColorKeys(ARGB low, ARGB high, ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesColorKeys(handle(), type, TRUE, low, high));
}

bool GfxImageAttributes::clearColorKeys(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesColorKeys(handle(), type, FALSE, 0, 0));
}

bool GfxImageAttributes::setOutputChannel(ColorChannelFlags channel, ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesOutputChannel(handle(), type, TRUE, channel));
}

bool GfxImageAttributes::clearOutputChannel(ColorAdjustType type) {
    // With the enable flag FALSE the channel adjustment for this type is switched off;
    // ColorChannelFlagsC only fills the channel argument.
    return gdipOk(GdipSetImageAttributesOutputChannel(handle(), type, FALSE, ColorChannelFlagsC));
}

bool GfxImageAttributes::setOutputChannelColorProfile(std::string_view fileName, ColorAdjustType type) {
    // The 8-bit file name is widened with textToWide before the wide overload does the work.
    return setOutputChannelColorProfileW(textToWide(fileName), type);
}

bool GfxImageAttributes::setOutputChannelColorProfileW(const std::wstring& fileName, ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesOutputChannelColorProfile(handle(), type, TRUE, fileName.c_str()));
}

bool GfxImageAttributes::clearOutputChannelColorProfile(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesOutputChannelColorProfile(handle(), type, FALSE, L""));
}

// Each pair becomes one GDI+ ColorMap record in the same order, since the flat call wants that
// record layout; an empty span passes a count of 0.
bool GfxImageAttributes::setRemapTable(std::span<const GfxColorPair> pairs, ColorAdjustType type) {
    std::vector<ColorMap> map;
    map.reserve(pairs.size());
    for (const GfxColorPair& pair : pairs) map.push_back(ColorMap{Color(pair.from), Color(pair.to)});
    return gdipOk(
        GdipSetImageAttributesRemapTable(handle(), type, TRUE, static_cast<UINT>(map.size()), map.data()));
}

bool GfxImageAttributes::clearRemapTable(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesRemapTable(handle(), type, FALSE, 0, nullptr));
}

// Wrap mode takes no colour-adjust type; color is the ARGB for pixels outside the image under a
// clamping wrap mode, and the last argument passes FALSE for clamp.
bool GfxImageAttributes::setWrapMode(WrapMode mode, ARGB color) {
    return gdipOk(GdipSetImageAttributesWrapMode(handle(), mode, color, FALSE));
}

bool GfxImageAttributes::adjustedPalette(GfxPalette& palette, ColorAdjustType type) const {
    // An empty palette fails at once without calling GDI+.
    if (palette.colors.empty()) return false;
    // ColorPalette ends in a one-entry array that really holds `Count` entries.
    const std::size_t entries = palette.colors.size();
    // Two UINTs for Flags and Count come ahead of the colours, so 4 colours need 6 UINTs (24
    // bytes); ARGB and UINT are both 4 bytes, which puts the first colour at block[2].
    std::vector<UINT> block(2 + entries);
    auto* native = reinterpret_cast<ColorPalette*>(block.data());
    native->Flags = palette.flags;
    native->Count = static_cast<UINT>(entries);
    std::memcpy(&block[2], palette.colors.data(), entries * sizeof(ARGB));
    // Nothing is copied back before this check, so on failure the caller's palette stays exactly
    // as it was.
    if (!gdipOk(GdipGetImageAttributesAdjustedPalette(handle(), native, type))) return false;
    palette.flags = native->Flags;
    // At most as many colours come back as the caller's vector holds, even if GDI+ reports a
    // larger Count.
    std::memcpy(palette.colors.data(), &block[2], std::min<std::size_t>(native->Count, entries) * sizeof(ARGB));
    return true;
}

bool GfxImageAttributes::setColorMatrix(std::span<const float> colorMatrix, std::span<const float> grayMatrix,
                                        ColorMatrixFlags flags, ColorAdjustType type) {
    // Sizes are checked before any copy: 16 reals, or a grey matrix of 24, return false without
    // reaching GDI+.
    if (colorMatrix.size() != kMatrixReals || (!grayMatrix.empty() && grayMatrix.size() != kMatrixReals))
        return false;
    ColorMatrix color{};
    ColorMatrix gray{};
    // sizeof(color.m) is 25 floats (100 bytes), the size just checked.
    std::memcpy(color.m, colorMatrix.data(), sizeof(color.m));
    if (!grayMatrix.empty()) std::memcpy(gray.m, grayMatrix.data(), sizeof(gray.m));
    // The grey matrix goes to GDI+ only when one was given; otherwise null.
    return gdipOk(GdipSetImageAttributesColorMatrix(handle(), type, TRUE, &color,
                                                    grayMatrix.empty() ? nullptr : &gray, flags));
}

bool GfxImageAttributes::setColorMatrixFromObjects(const ColorMatrix& colorMatrix, const ColorMatrix* grayMatrix,
                                                   ColorMatrixFlags flags, ColorAdjustType type) {
    // Routing through setColorMatrix keeps a single path to GDI+; a null grayMatrix becomes an
    // empty span, so the zeroed gray array is never passed on.
    std::array<float, kMatrixReals> color{};
    std::array<float, kMatrixReals> gray{};
    std::memcpy(color.data(), colorMatrix.m, sizeof(colorMatrix.m));
    if (grayMatrix != nullptr) std::memcpy(gray.data(), grayMatrix->m, sizeof(grayMatrix->m));
    return setColorMatrix(color, grayMatrix != nullptr ? std::span<const float>(gray) : std::span<const float>(),
                          flags, type);
}

bool GfxImageAttributes::clearColorMatrix(ColorAdjustType type) {
    return gdipOk(GdipSetImageAttributesColorMatrix(handle(), type, FALSE, nullptr, nullptr,
                                                    ColorMatrixFlagsDefault));
}

}  // namespace zorv
