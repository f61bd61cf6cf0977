#include "uikit/windows/ui_window.h"

#include "uikit/core/property_map.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/dialog_keys.h"
#include "uikit/windows/window_class.h"

namespace zorv {
namespace {

namespace prop = kit_property;

constexpr char kWindowType[] = "\xB4\xB0\xBF\xDA";  // "窗口" in code page 936
constexpr IntPair kHiddenOwnerSize{250, 110};

RECT workArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

WindowOptions withWideTexts(const WindowOptionsAnsi& options, DWORD addedStyle) {
    WindowOptions wide{.owner = options.owner,
                       .title = textToWide(options.title),
                       .position = options.position.value_or(kDefaultWindowPosition),
                       .size = options.size.value_or(kDefaultWindowSize),
                       .style = options.style.value_or(kDefaultWindowStyle) | addedStyle,
                       .exStyle = options.exStyle,
                       .noTaskbarButton = options.noTaskbarButton,
                       .className = textToWide(options.className)};
    return wide;
}

}  // namespace

void computeStartPosition(HWND owner, int kind, IntPair size, IntPair& position, bool relative) {
    const bool hasOwner = ::IsWindow(owner) != 0;
    if (kind == 1) {
        // Measured from the screen's origin, not from the work area's corner.
        const RECT area = workArea();
        position = {(area.right - area.left - size.first) / 2, (area.bottom - area.top - size.second) / 2};
        if (relative && hasOwner) {
            RECT ownerRect{};
            ::GetWindowRect(owner, &ownerRect);
            position.first -= ownerRect.left;
            position.second -= ownerRect.top;
        }
    } else if (kind == 2) {
        RECT reference = workArea();
        if (hasOwner) {
            if (relative) {
                ::GetClientRect(owner, &reference);
            } else {
                ::GetWindowRect(owner, &reference);
            }
        }
        const int x = (reference.right - reference.left - size.first) / 2;
        const int y = (reference.bottom - reference.top - size.second) / 2;
        position = relative ? IntPair{x, y} : IntPair{reference.left + x, reference.top + y};
    }
}

UiWindow::UiWindow(const TrayCalls* trayCalls) : UiForm(trayCalls) {
    setProperty(prop::kStartPosition, 2);
    setType(kWindowType);
}

bool UiWindow::createWindow(const WindowOptions& options, const wchar_t* hiddenOwnerTitle, DWORD addedStyle,
                            HWND& owner) {
    // A refused creation makes nothing, not even the hidden owner.
    if (!mayCreate()) return false;
    const std::wstring className = options.className.empty() ? std::wstring(kKitWindowClass) : options.className;
    registerWindowClass(moduleInstance(), className, &classWindowProc);  // an existing class stays as it is
    const IntPair size = options.size.value_or(kDefaultWindowSize);
    IntPair position = options.position.value_or(kDefaultWindowPosition);
    const DWORD style = options.style.value_or(kDefaultWindowStyle) | addedStyle;
    owner = options.owner;
    if (owner == nullptr && options.noTaskbarButton) {
        // A window owned by a hidden window gets no taskbar button. The owner gets
        // only default processing and stays for the rest of the process.
        owner = ::CreateWindowExW(0, className.c_str(), hiddenOwnerTitle, WS_POPUP, 0, 0, kHiddenOwnerSize.first,
                                  kHiddenOwnerSize.second, nullptr, nullptr, moduleInstance(), nullptr);
    }
    computeStartPosition(owner, startPosition(), size, position, false);
    // The control level turns "Border" into the frame styles.
    return UiControl::create(owner, options.title, position, size, 0, style, options.exStyle, className);
}

bool UiWindow::create(const WindowOptions& options) {
    HWND owner = nullptr;
    return createWindow(options, L"kxShowTaskbar", WS_CLIPCHILDREN | WS_CLIPSIBLINGS, owner);
}

bool UiWindow::createAnsi(const WindowOptionsAnsi& options) {
    return create(withWideTexts(options, WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
}

std::intptr_t UiWindow::showModal(const WindowOptions& options) {
    const HWND focus = ::GetFocus();
    HWND owner = nullptr;
    if (!createWindow(options, L"ShowTaskbar", WS_CLIPCHILDREN, owner)) return 0;
    const HWND window = handle();
    // The owner stays disabled while this or another modal window of it is up; the
    // last one's WM_CLOSE gives it back through the form level, and a window that ends
    // in any other way gives it back here.
    holdModalOwner(nativeObject(), owner);
    const auto giveOwnerBack = [&] { releaseModalOwner(nativeObject(), owner, window); };

    MSG message{};
    for (;;) {
        const BOOL got = getKitLoopMessage(message);
        if (got == -1) break;
        if (got == 0) {
            // The program is ending: the quit goes on to the loop outside, and the
            // modal window ends as the system's own modal loops end theirs.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            giveOwnerBack();
            ::DestroyWindow(window);
            break;
        }
        auto* accelerators = reinterpret_cast<UiNativeObject*>(getProperty(prop::kPAccelTable));
        UiNativeObject* target = registeredNative(message.hwnd);
        if (accelerators != nullptr &&
            ::TranslateAcceleratorW(window, AcceleratorTable::tableOf(accelerators), &message)) {
            continue;
        }
        const std::optional<LRESULT> offered = offerToOcxWindow(message);
        if (!offered && isKeyboardMessage(message.message) && !handleDialogKeys(window, target, message)) continue;
        if (offered && *offered != 0) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        if (!::IsWindow(window)) break;
    }

    giveOwnerBack();
    if (::IsWindow(focus)) ::SetFocus(focus);
    return getProperty(prop::kDialogResult);
}

std::intptr_t UiWindow::showModalAnsi(const WindowOptionsAnsi& options) {
    return showModal(withWideTexts(options, WS_CLIPCHILDREN));
}

int UiWindow::findControl(const char* name, UiObject& control) const {
    const auto* controls = reinterpret_cast<const PropertyMap*>(getProperty(prop::kControls));
    if (controls == nullptr) return 0;
    const OwnedItem key = OwnedItem::text(name != nullptr ? name : "");
    auto* found = reinterpret_cast<UiNativeObject*>(controls->findWord(key.get()));
    if (found == nullptr) return 0;
    return control.shareNativeObject(found) ? 1 : 0;
}

int UiWindow::controlList(std::vector<UiNativeObject*>& controls) const {
    const auto* map = reinterpret_cast<const PropertyMap*>(getProperty(prop::kControls));
    if (map == nullptr) return 0;
    std::vector<OwnedItem> values;
    map->values(values);
    controls.clear();
    for (const OwnedItem& value : values) controls.push_back(reinterpret_cast<UiNativeObject*>(value.get()));
    return static_cast<int>(controls.size());
}

}  // namespace zorv
