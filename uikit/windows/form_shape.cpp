// The form's shape (a region, the pixels of an image, round corners), its menu bar and
// the accelerator table that the message loops translate its keys with.
#include <utility>

#include "uikit/graphics/gfx_graphics.h"
#include "uikit/windows/ui_form.h"

namespace zorv {
namespace {

namespace prop = kit_property;

}  // namespace

bool applyWindowShape(HWND window, UniqueRegion shape) {
    if (!shape || ::SetWindowRgn(window, shape.get(), TRUE) == 0) return false;
    shape.release();  // the system's now
    return true;
}

bool UiForm::setRegion(const GfxRegion& region) {
    const GfxGraphics noGraphics;  // world coordinates
    return applyWindowShape(handle(), region.toHrgn(&noGraphics));
}

bool UiForm::shapeFromImage(GfxBitmap& image, std::optional<Gdiplus::ARGB> key) {
    UniqueRegion shape = regionFromImage(image, key);
    if (!shape) return false;
    const bool applied = applyWindowShape(handle(), std::move(shape));
    backgroundImage(&image);
    imageDisplayMode(1);  // the picture at its natural size, under the shape cut from it
    return applied;
}

bool UiForm::setRoundCorners(int diameter) {
    RECT outer{};
    ::GetWindowRect(handle(), &outer);
    return applyWindowShape(handle(), UniqueRegion(::CreateRoundRectRgn(0, 0, outer.right - outer.left,
                                                                        outer.bottom - outer.top, diameter, diameter)));
}

void UiForm::setAccelerators(const AcceleratorTable& accelerators) {
    UiNativeObject* native = accelerators.nativeObject();
    addRefInterface(native);
    releaseInterface(reinterpret_cast<UiNativeObject*>(getProperty(prop::kPAccelTable)));
    setProperty(prop::kPAccelTable, reinterpret_cast<std::intptr_t>(native));
}

MenuRef UiForm::menu() const {
    MenuRef bar;
    bar.attach(::GetMenu(handle()));
    return bar;
}

bool UiForm::setMenu(const MenuRef* menu) {
    const bool set = ::SetMenu(handle(), menu != nullptr ? menu->handle() : nullptr) != 0;
    if (isWindow()) drawMenuBar();
    return set;
}

bool UiForm::drawMenuBar() { return ::DrawMenuBar(handle()) != 0; }

}  // namespace zorv
