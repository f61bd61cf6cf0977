// Kit style bits, showing, messages, capture, class name, focus and geometry.
#include "uikit/windows/ui_control.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// The flags for refreshFrame: size and position stay as they are, SWP_FRAMECHANGED makes the
// system recompute the non-client area, and without SWP_NOZORDER the window also goes to the top
// of the z-order.
constexpr UINT kFrameRefresh = SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;

}  // namespace

// Both return the bits held before the change, which setKitStyle gives back: with style 1,
// addKitStyle(4) stores 5 and returns 1, and a following removeKitStyle(1) stores 4 and returns 5.
int UiControl::addKitStyle(int bits) { return setKitStyle(kitStyle() | bits); }

int UiControl::removeKitStyle(int bits) { return setKitStyle(kitStyle() & ~bits); }

// The "kxStyle" word of the property map, narrowed to int; the dialog loops read the same word for
// their kLeave bits.
int UiControl::kitStyle() const { return static_cast<int>(getProperty(prop::kKxStyle)); }

int UiControl::setKitStyle(int value) {
    const int previous = kitStyle();
    setProperty(prop::kKxStyle, value);
    return previous;
}

// ShowWindow's answer is whether the window was visible before the call, not whether the command
// succeeded.
bool UiControl::show(int command) { return ::ShowWindow(handle(), command) != 0; }

LRESULT UiControl::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(handle(), message, wParam, lParam);
}

BOOL UiControl::postMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(handle(), message, wParam, lParam);
}

// The answer is the window that held the mouse capture before, or null.
HWND UiControl::setCapture() { return ::SetCapture(handle()); }

bool UiControl::releaseCapture() { return ::ReleaseCapture() != 0; }

std::wstring windowClassNameOf(HWND window) {
    // 260 units hold any class name, since the system limits class names to 256 characters; a
    // failed call gives an empty string.
    wchar_t name[260] = {};
    return ::GetClassNameW(window, name, 260) != 0 ? std::wstring(name) : std::wstring();
}

std::wstring UiControl::className() const { return windowClassNameOf(handle()); }

std::string UiControl::classNameAnsi() const { return wideToText(className()); }

bool UiControl::isWindow() const { return ::IsWindow(handle()) != 0; }

void UiControl::close() { sendMessage(WM_CLOSE, 0, 0); }

void UiControl::setFocus() { ::SetFocus(handle()); }

bool UiControl::hasFocus() const { return ::GetFocus() == handle(); }

RECT UiControl::clientRect() const {
    RECT rect{};
    // A failed call leaves all four sides zero, so clientWidth and clientHeight then give 0.
    if (!::GetClientRect(handle(), &rect)) rect = RECT{};
    return rect;
}

int UiControl::clientWidth() const {
    const RECT rect = clientRect();
    return rect.right - rect.left;
}

int UiControl::clientHeight() const {
    const RECT rect = clientRect();
    return rect.bottom - rect.top;
}

namespace {

// The point in the client coordinates of the window's parent (or owner); unchanged
// when the window has neither.
POINT toParent(HWND window, POINT point) {
    ::ScreenToClient(::GetParent(window), &point);
    return point;
}

}  // namespace

// Left and top are in the parent's client coordinates, while width and height come from the whole
// window rectangle, frame included.
UiControl::Geometry UiControl::geometry() const {
    const HWND window = handle();
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const POINT corner = toParent(window, POINT{rect.left, rect.top});
    return Geometry{corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top};
}

RECT UiControl::windowRect() const {
    const HWND window = handle();
    RECT rect{};
    // Unlike geometry, a failed read gives an empty rectangle here; both corners go through
    // toParent, so right and bottom are parent coordinates, not a width and height.
    if (!::GetWindowRect(window, &rect)) return RECT{};
    const POINT topLeft = toParent(window, POINT{rect.left, rect.top});
    const POINT bottomRight = toParent(window, POINT{rect.right, rect.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void UiControl::suspendRedraw() { sendMessage(WM_SETREDRAW, FALSE, 0); }

// The answer of WM_SETREDRAW is passed back; nothing is repainted until the window is invalidated.
LRESULT UiControl::resumeRedraw() { return sendMessage(WM_SETREDRAW, TRUE, 0); }

void UiControl::invalidate(bool erase) {
    // InvalidateRect with a null window invalidates and redraws every window, so a control without
    // a window does nothing.
    if (const HWND window = handle()) ::InvalidateRect(window, nullptr, erase);
}

void UiControl::invalidateRect(const RECT& rect, bool erase) {
    if (const HWND window = handle()) ::InvalidateRect(window, &rect, erase);
}

void UiControl::validate() { ::ValidateRect(handle(), nullptr); }

void UiControl::update() { ::UpdateWindow(handle()); }

void UiControl::move(std::optional<int> x, std::optional<int> y, std::optional<int> width,
                     std::optional<int> height, bool repaint) {
    // Omitted values keep the current geometry: move(10, std::nullopt, std::nullopt, std::nullopt)
    // changes the left edge only.
    if (handle() == nullptr) return;
    const Geometry now = geometry();
    moveTo(Geometry{x.value_or(now.left), y.value_or(now.top), width.value_or(now.width), height.value_or(now.height)},
           repaint);
}

// MoveWindow takes a width and height, not a right and bottom, which is why Geometry rather than
// windowRect feeds it.
int UiControl::moveTo(const Geometry& place, bool repaint) {
    return ::MoveWindow(handle(), place.left, place.top, place.width, place.height, repaint);
}

void UiControl::refreshFrame() { ::SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, kFrameRefresh); }

IntPair UiControl::position() const {
    const Geometry now = geometry();
    return IntPair{now.left, now.top};
}

void UiControl::setPosition(IntPair position, bool repaint) {
    Geometry place = geometry();
    place.left = position.first;
    place.top = position.second;
    moveTo(place, repaint);
}

IntPair UiControl::size() const {
    const Geometry now = geometry();
    return IntPair{now.width, now.height};
}

void UiControl::setSize(IntPair size, bool repaint) {
    Geometry place = geometry();
    place.width = size.first;
    place.height = size.second;
    moveTo(place, repaint);
}

int UiControl::left() const { return geometry().left; }

// Each one-value setter changes one Geometry field through moveEdge and answers MoveWindow's
// result, nonzero on success.
int UiControl::left(int value, bool repaint) { return moveEdge(&Geometry::left, value, repaint); }

int UiControl::top() const { return geometry().top; }

int UiControl::top(int value, bool repaint) { return moveEdge(&Geometry::top, value, repaint); }

int UiControl::width() const { return geometry().width; }

int UiControl::width(int value, bool repaint) { return moveEdge(&Geometry::width, value, repaint); }

int UiControl::height() const { return geometry().height; }

int UiControl::height(int value, bool repaint) { return moveEdge(&Geometry::height, value, repaint); }

int UiControl::moveEdge(int Geometry::*edge, int value, bool repaint) {
    Geometry place = geometry();
    // The member pointer picks the field: top(20) on geometry {5, 7, 100, 50} moves the window to
    // {5, 20, 100, 50}.
    place.*edge = value;
    return moveTo(place, repaint);
}

void UiControl::setZOrder(ZOrder position) {
    // ZOrder values 1 to 4 pick top, bottom, topmost and no-topmost in that order; any other value
    // falls back to HWND_TOP, so 3 gives HWND_TOPMOST and 0 gives HWND_TOP.
    static const HWND kPlaces[] = {HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST};
    const int kind = static_cast<int>(position);
    const HWND place = (kind >= 1 && kind <= 4) ? kPlaces[kind - 1] : HWND_TOP;
    ::SetWindowPos(handle(), place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The answer is the previous parent, or null when the call fails.
HWND UiControl::setParent(HWND parent) { return ::SetParent(handle(), parent); }

HWND UiControl::parent() const { return ::GetParent(handle()); }

bool UiControl::visible() const { return ::IsWindowVisible(handle()) != 0; }

// As with show, the answer is the visibility before the call, so visible(true) on a hidden window
// gives false.
bool UiControl::visible(bool show) { return ::ShowWindow(handle(), show ? SW_SHOW : SW_HIDE) != 0; }

bool UiControl::disabled() const { return ::IsWindowEnabled(handle()) == 0; }

// EnableWindow answers nonzero when the window was disabled before, so this returns the previous
// disabled state.
bool UiControl::disabled(bool disable) { return ::EnableWindow(handle(), !disable) != 0; }

}  // namespace zorv
