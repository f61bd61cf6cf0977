// The control operations that exchange graphics wrappers: the client-area cursor and
// the window's font.
#include <utility>

#include "uikit/graphics/gfx_font.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_icon.h"
#include "uikit/windows/owned_property.h"
#include "uikit/windows/ui_control.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// The window's device context for the length of one operation.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace

void UiControl::setCursor(const GfxIcon& icon) {
    takeOwnedProperty<UniqueCursor>(nativeObject(), prop::kHCursor);  // the previous copy goes first
    UniqueCursor copy(icon.handle() != nullptr ? ::CopyIcon(icon.handle()) : nullptr);
    ::SetCursor(storeOwnedProperty(nativeObject(), prop::kHCursor, std::move(copy)));
}

GfxIcon UiControl::cursor() const {
    GfxIcon icon;
    if (const std::intptr_t held = getProperty(prop::kHCursor)) icon.setHandle(::CopyIcon(reinterpret_cast<HCURSOR>(held)));
    return icon;
}

void UiControl::setFont(const GfxFont& font) {
    takeOwnedProperty<UniqueFont>(nativeObject(), prop::kHFont);  // the previous font goes first
    UniqueFont made;
    {
        // The font is read through a graphics on the window's own device context, so
        // that its size comes out for that device; the graphics goes before the context.
        const WindowDc dc(handle());
        GfxGraphics graphics;
        graphics.fromHdc(dc.get());
        made = font.toHFont(&graphics);
    }
    const HFONT kept = storeOwnedProperty(nativeObject(), prop::kHFont, std::move(made));
    sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(kept), TRUE);
}

GfxFont UiControl::font() {
    GfxFont font;
    const auto current = reinterpret_cast<HFONT>(sendMessage(WM_GETFONT, 0, 0));
    const WindowDc dc(handle());
    if (current == nullptr) {
        font.createDefault(dc.get());
    } else {
        font.fromHFont(dc.get(), current);
    }
    return font;
}

}  // namespace zorv
