/*
 * Implements MenuRef, a thin non-owning wrapper over a Win32 menu handle, plus the helpers that
 * manage the GDI objects menus show but Windows does not free. Item reads and writes go through
 * readItem and writeItem to the held MenuItemCalls, so a test can make them fail; other calls go
 * straight to the system. Background brushes are tracked per menu tree: setBackgrounds and destroy
 * collect the brushes being replaced, then deleteUnusedBrushes frees those no remaining menu
 * shows. Item bitmaps are freed by the wrapper before the item or menu goes away.
 */
#include "uikit/windows/menu_ref.h"

#include <algorithm>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_color.h"

namespace zorv {

namespace {

// Turns the wrapper's byPosition flag into the MF_ flag that GetMenuState, GetMenuStringW and
// RemoveMenu take.
UINT positionFlag(bool byPosition) { return byPosition ? MF_BYPOSITION : MF_BYCOMMAND; }

// Zeroes every member and sets cbSize, so only the members that `mask` names are read or written
// by the item calls.
MENUITEMINFOW itemInfo(UINT mask) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

// Forwards to the system calls, passing byPosition as their BOOL position flag; each answers
// whether the call succeeded.
class SystemMenuItemCalls final : public MenuItemCalls {
public:
    bool read(HMENU menu, UINT item, bool byPosition, MENUITEMINFOW& info) const override {
        return ::GetMenuItemInfoW(menu, item, byPosition, &info) != FALSE;
    }
    bool write(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOW& info) const override {
        return ::SetMenuItemInfoW(menu, item, byPosition, &info) != FALSE;
    }
};

// The menu and, when asked, every sub-menu below it, each once.
std::vector<HMENU> menuTree(HMENU menu, bool withSubMenus) {
    // Breadth-first: `next` walks the vector while new sub-menus are appended to it. The find
    // check keeps a sub-menu reached twice from being listed or walked again. Example: A holds B
    // and C, and B also holds C; the result is [A, B, C].
    std::vector<HMENU> tree;
    if (menu == nullptr) return tree;
    tree.push_back(menu);
    for (std::size_t next = 0; withSubMenus && next < tree.size(); ++next) {
        const int count = ::GetMenuItemCount(tree[next]);
        for (int i = 0; i < count; ++i) {
            HMENU sub = ::GetSubMenu(tree[next], i);
            if (sub != nullptr && std::find(tree.begin(), tree.end(), sub) == tree.end()) tree.push_back(sub);
        }
    }
    return tree;
}

// Null when GetMenuInfo fails or the menu has no background brush.
HBRUSH backgroundBrush(HMENU menu) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    return ::GetMenuInfo(menu, &info) ? info.hbrBack : nullptr;
}

// Only the background member is changed, because the mask names only it.
bool setBackgroundBrush(HMENU menu, HBRUSH brush) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    info.hbrBack = brush;
    return ::SetMenuInfo(menu, &info) != FALSE;
}

// Deletes each brush of `candidates` once, unless a menu of `stillShown` shows it.
void deleteUnusedBrushes(std::vector<HBRUSH> candidates, const std::vector<HMENU>& stillShown) {
    // Sort and unique so that a brush recorded for several menus is deleted once. For example,
    // [b1, b2, b1] becomes [b1, b2].
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (HBRUSH brush : candidates) {
        const bool shown = std::any_of(stillShown.begin(), stillShown.end(),
                                       [&](HMENU menu) { return backgroundBrush(menu) == brush; });
        // Null entries come from menus that had no background; they are skipped.
        if (brush != nullptr && !shown) ::DeleteObject(brush);
    }
}

// Gives the menu (and its sub-menus when asked) a brush of its own from `makeBrush`.
// A brush shared by several menus would be deleted by the first of them that changes
// its background while the others still show it; with one brush per menu, an old
// brush goes once no menu of the tree shows it. SetMenuInfo's success for `menu`.
template <typename MakeBrush>
bool setBackgrounds(HMENU menu, bool applyToSubMenus, MakeBrush makeBrush) {
    // Old brushes are collected for every target, even those whose set failed. Such a menu still
    // shows its old brush, so the check below keeps it.
    std::vector<HBRUSH> replaced;
    bool result = false;
    for (HMENU target : menuTree(menu, applyToSubMenus)) {
        // UniqueBrush deletes the new brush when makeBrush gives one but setting it fails, so a
        // failed menu leaks nothing.
        UniqueBrush brush(makeBrush());
        replaced.push_back(backgroundBrush(target));
        const bool set = brush && setBackgroundBrush(target, brush.get());
        if (set) brush.release();
        // Only the root's outcome is returned; sub-menu failures leave their old brush in place
        // and go unreported.
        if (target == menu) result = set;
    }
    // The whole tree is checked even when only the root changed. A sub-menu may still show a brush
    // that was the root's old one, and that brush must survive.
    deleteUnusedBrushes(std::move(replaced), menuTree(menu, true));
    return result;
}

void deleteItemBitmap(HBITMAP bitmap) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
}

// A GDI copy of the image for an item; empty for no image.
UniqueBitmap gdiCopyOf(const GfxImage* image) { return image != nullptr ? image->toHBitmap() : UniqueBitmap(); }

}  // namespace

// A function-local static, built on first use. The MenuRef constructor's default argument and the
// member's default both point at it.
const MenuItemCalls& systemMenuItemCalls() {
    static const SystemMenuItemCalls calls;
    return calls;
}

// `info` is reset first, so nothing the caller left in it reaches the read call.
bool MenuRef::readItem(UINT item, bool byPosition, UINT mask, MENUITEMINFOW& info) const {
    info = itemInfo(mask);
    return calls_->read(menu_, item, byPosition, info);
}

bool MenuRef::writeItem(UINT item, bool byPosition, const MENUITEMINFOW& info) const {
    return calls_->write(menu_, item, byPosition, info);
}

void MenuRef::deleteBitmapsOf(UINT item, bool byPosition) const {
    MENUITEMINFOW info;
    // On a failed read the item is left alone and nothing is deleted.
    if (!readItem(item, byPosition, MIIM_BITMAP | MIIM_CHECKMARKS, info)) return;
    for (HBITMAP bitmap : {info.hbmpItem, info.hbmpChecked, info.hbmpUnchecked}) deleteItemBitmap(bitmap);
}

// The null check comes first and short-circuits, so no menu is created, and then leaked, when one
// is already held. The same holds for createPopup, systemMenu and load.
bool MenuRef::create() { return menu_ == nullptr && attach(::CreateMenu()); }

bool MenuRef::createPopup() { return menu_ == nullptr && attach(::CreatePopupMenu()); }

// FALSE asks for the window's modifiable copy of its system menu.
bool MenuRef::systemMenu(HWND window) { return menu_ == nullptr && attach(::GetSystemMenu(window, FALSE)); }

// TRUE makes Windows restore the default system menu; its return value is not needed and is
// dropped.
void MenuRef::resetSystemMenu(HWND window) const { ::GetSystemMenu(window, TRUE); }

bool MenuRef::load(int resourceId) {
    return menu_ == nullptr && attach(::LoadMenuW(moduleInstance(), MAKEINTRESOURCEW(resourceId)));
}

void MenuRef::destroy() {
    if (menu_ == nullptr) return;
    // The tree and its brushes are gathered before DestroyMenu, since they cannot be queried once
    // the menu is destroyed.
    const std::vector<HMENU> tree = menuTree(menu_, true);
    std::vector<HBRUSH> brushes;
    for (HMENU menu : tree) brushes.push_back(backgroundBrush(menu));
    // Only the top menu's own items lose their bitmaps here; sub-menu item bitmaps are not freed.
    deleteItemBitmaps(menu_);
    ::DestroyMenu(menu_);
    menu_ = nullptr;
    // Windows destroys the sub-menus with the menu, but not their brushes.
    deleteUnusedBrushes(std::move(brushes), {});
}

void MenuRef::deleteItemBitmaps(HMENU menu) {
    // A temporary handle with the system item calls, since this static function has no object
    // whose calls it could use.
    const MenuRef items(menu);
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) items.deleteBitmapsOf(static_cast<UINT>(i), true);
}

bool MenuRef::attach(HMENU menu) {
    // Held menus are never replaced, so attach cannot drop a handle silently.
    if (menu_ != nullptr) return false;
    menu_ = menu;
    return menu_ != nullptr;
}

bool MenuRef::appendSubMenuW(const MenuRef& subMenu, const std::wstring& text) {
    return ::AppendMenuW(menu_, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(subMenu.handle()),
                         text.c_str()) != FALSE;
}

bool MenuRef::appendSubMenu(const MenuRef& subMenu, std::string_view text) {
    return appendSubMenuW(subMenu, textToWide(text));
}

bool MenuRef::insertSubMenuW(const MenuRef& subMenu, const std::wstring& text, std::optional<UINT> position) {
    // With no position, the current item count is used, so the sub-menu goes after the last item.
    const UINT at = position.value_or(static_cast<UINT>(itemCount()));
    return ::InsertMenuW(menu_, at, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(subMenu.handle()),
                         text.c_str()) != FALSE;
}

bool MenuRef::insertSubMenu(const MenuRef& subMenu, std::string_view text, std::optional<UINT> position) {
    return insertSubMenuW(subMenu, textToWide(text), position);
}

bool MenuRef::setToWindow(HWND window) const {
    // The menu bar is redrawn even when SetMenu fails; only SetMenu's result is returned.
    const bool set = ::SetMenu(window, menu_) != FALSE;
    ::DrawMenuBar(window);
    return set;
}

bool MenuRef::setBackgroundColor(COLORREF colour, bool applyToSubMenus) {
    return setBackgrounds(menu_, applyToSubMenus, [&] { return ::CreateSolidBrush(colour); });
}

bool MenuRef::setBackgroundImage(const GfxImage& image, std::optional<COLORREF> colour, bool applyToSubMenus) {
    // One bitmap is composed on the colour (default: the button-face colour). It is freed when
    // this function returns, once each pattern brush has its own copy.
    const UniqueBitmap picture = image.toHBitmap(colorRefToArgb(colour.value_or(buttonFaceColor())));
    // Each brush keeps its own copy of the picture.
    return setBackgrounds(menu_, applyToSubMenus, [&] { return ::CreatePatternBrush(picture.get()); });
}

MenuRef MenuRef::subMenu(int position) const { return MenuRef(::GetSubMenu(menu_, position), *calls_); }

// GetMenuItemID answers an all-bits UINT for a sub-menu or no item; the int cast turns that into
// -1.
int MenuRef::itemId(int position) const { return static_cast<int>(::GetMenuItemID(menu_, position)); }

bool MenuRef::appendItemW(const std::wstring& text, UINT_PTR id) {
    return ::AppendMenuW(menu_, MF_STRING, id, text.c_str()) != FALSE;
}

bool MenuRef::appendItem(std::string_view text, UINT_PTR id) { return appendItemW(textToWide(text), id); }

bool MenuRef::appendSeparator() { return ::AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr) != FALSE; }

bool MenuRef::insertItemW(const std::wstring& text, UINT position, UINT_PTR id) {
    return ::InsertMenuW(menu_, position, MF_BYPOSITION | MF_STRING, id, text.c_str()) != FALSE;
}

bool MenuRef::insertItem(std::string_view text, UINT position, UINT_PTR id) {
    return insertItemW(textToWide(text), position, id);
}

bool MenuRef::insertSeparator(UINT position) {
    return ::InsertMenuW(menu_, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr) != FALSE;
}

bool MenuRef::checkRadioItem(UINT position, UINT first, UINT last) {
    // CheckMenuRadioItem takes the range before the item to check, so the arguments are reordered
    // here.
    return ::CheckMenuRadioItem(menu_, first, last, position, MF_BYPOSITION) != FALSE;
}

int MenuRef::trackPopup(int x, int y, HWND owner, UINT flags) const {
    // Without the owner in front, the menu would not close when the user clicks elsewhere.
    ::SetForegroundWindow(owner);
    return ::TrackPopupMenu(menu_, flags, x, y, 0, owner, nullptr);
}

std::wstring MenuRef::itemTextW(UINT item, bool byPosition) const {
    const UINT flag = positionFlag(byPosition);
    // A null buffer makes GetMenuStringW return the text length without the terminator. For "Open"
    // it returns 4, the buffer gets 5 characters, and the copy of 4 leaves a string of size 4.
    const int length = ::GetMenuStringW(menu_, item, nullptr, 0, flag);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetMenuStringW(menu_, item, text.data(), length + 1, flag);
    // A failed second call gives 0 or less, which leaves an empty string.
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::string MenuRef::itemText(UINT item, bool byPosition) const { return wideToText(itemTextW(item, byPosition)); }

UINT MenuRef::itemType(UINT item, bool byPosition) const {
    MENUITEMINFOW info;
    return readItem(item, byPosition, MIIM_FTYPE, info) ? info.fType : 0;
}

RECT MenuRef::itemRect(HWND window, UINT position) const {
    RECT rect{};
    // A failed call could leave `rect` partly written, so it is zeroed again.
    if (!::GetMenuItemRect(window, menu_, position, &rect)) rect = RECT{};
    return rect;
}

ULONG_PTR MenuRef::itemData(UINT item, bool byPosition) const {
    MENUITEMINFOW info;
    return readItem(item, byPosition, MIIM_DATA, info) ? info.dwItemData : 0;
}

int MenuRef::itemCount() const { return ::GetMenuItemCount(menu_); }

int MenuRef::itemState(UINT item, bool byPosition) const {
    return static_cast<int>(::GetMenuState(menu_, item, positionFlag(byPosition)));
}

int MenuRef::defaultItem(UINT flags, bool byPosition) const {
    // GetMenuDefaultItem takes the position flag before the GMDI_ flags, unlike this method's
    // order.
    return static_cast<int>(::GetMenuDefaultItem(menu_, byPosition, flags));
}

int MenuRef::itemFromPoint(HWND window, int x, int y) const {
    return ::MenuItemFromPoint(window, menu_, POINT{x, y});
}

bool MenuRef::itemBitmap(UINT item, GfxBitmap& bitmap, bool byPosition) const {
    MENUITEMINFOW info;
    if (!readItem(item, byPosition, MIIM_BITMAP, info)) return false;
    // The wrapper is filled even when the item has no bitmap, with a null handle.
    bitmap.fromHBitmap(info.hbmpItem);
    return true;
}

bool MenuRef::checkmarkBitmaps(UINT item, GfxBitmap& unchecked, GfxBitmap& checked, bool byPosition) const {
    MENUITEMINFOW info;
    if (!readItem(item, byPosition, MIIM_CHECKMARKS, info)) return false;
    if (info.hbmpChecked != nullptr) checked.fromHBitmap(info.hbmpChecked);
    if (info.hbmpUnchecked != nullptr) unchecked.fromHBitmap(info.hbmpUnchecked);
    return true;
}

// The old bitmaps are deleted only once the item shows the new ones: an item whose
// change failed must not be left showing a deleted bitmap.
bool MenuRef::setItemBitmap(UINT item, const GfxImage* image, bool byPosition) {
    MENUITEMINFOW info;
    if (!readItem(item, byPosition, MIIM_BITMAP, info)) return false;
    const HBITMAP old = info.hbmpItem;
    // An empty copy for a null image. Writing it takes the bitmap off the item, and the old one is
    // still deleted.
    UniqueBitmap picture = gdiCopyOf(image);
    info.hbmpItem = picture.get();
    // On failure `picture` still owns the copy and deletes it, and the item keeps its old bitmap.
    if (!writeItem(item, byPosition, info)) return false;
    picture.release();  // the item shows it now
    deleteItemBitmap(old);
    return true;
}

bool MenuRef::setCheckmarkBitmaps(UINT item, const GfxImage* unchecked, const GfxImage* checked, bool byPosition) {
    MENUITEMINFOW info;
    if (!readItem(item, byPosition, MIIM_CHECKMARKS, info)) return false;
    // The old handles are saved now, because `info` is overwritten with the new ones below.
    const HBITMAP oldChecked = info.hbmpChecked, oldUnchecked = info.hbmpUnchecked;
    UniqueBitmap checkedPicture = gdiCopyOf(checked);
    UniqueBitmap uncheckedPicture = gdiCopyOf(unchecked);
    info.hbmpChecked = checkedPicture.get();
    info.hbmpUnchecked = uncheckedPicture.get();
    // When the write fails, both copies are freed by their owners and the old marks stay on the
    // item.
    if (!writeItem(item, byPosition, info)) return false;
    checkedPicture.release();
    uncheckedPicture.release();
    deleteItemBitmap(oldChecked);
    deleteItemBitmap(oldUnchecked);
    return true;
}

bool MenuRef::removeItem(UINT item, bool byPosition) {
    // The bitmaps must be read while the item still exists, so they are deleted before RemoveMenu.
    deleteBitmapsOf(item, byPosition);
    return ::RemoveMenu(menu_, item, positionFlag(byPosition)) != FALSE;
}

int MenuRef::checkItem(UINT item, bool checked, bool byPosition) {
    // CheckMenuItem returns the previous state; an all-bits UINT for no item becomes -1 through
    // the int cast.
    const UINT flags = (checked ? MF_CHECKED : MF_UNCHECKED) | positionFlag(byPosition);
    return static_cast<int>(::CheckMenuItem(menu_, item, flags));
}

bool MenuRef::isChecked(UINT item, bool byPosition) const {
    // A missing item answers -1, every bit set: that is no check mark.
    const int state = itemState(item, byPosition);
    return state != -1 && (state & MF_CHECKED) != 0;
}

bool MenuRef::setItemId(UINT item, UINT id, bool byPosition) {
    // Only the id is named in the mask, so the item's other members stay as they are. The same
    // holds for the setters below.
    MENUITEMINFOW info = itemInfo(MIIM_ID);
    info.wID = id;
    return writeItem(item, byPosition, info);
}

bool MenuRef::setItemTextW(UINT item, const std::wstring& text, bool byPosition) {
    MENUITEMINFOW info = itemInfo(MIIM_STRING);
    std::wstring copy = text;  // the call takes a writable buffer
    info.dwTypeData = copy.data();
    return writeItem(item, byPosition, info);
}

bool MenuRef::setItemText(UINT item, std::string_view text, bool byPosition) {
    return setItemTextW(item, textToWide(text), byPosition);
}

bool MenuRef::setItemType(UINT item, UINT type, bool byPosition) {
    MENUITEMINFOW info = itemInfo(MIIM_FTYPE);
    info.fType = type;
    return writeItem(item, byPosition, info);
}

bool MenuRef::setItemData(UINT item, ULONG_PTR data, bool byPosition) {
    MENUITEMINFOW info = itemInfo(MIIM_DATA);
    info.dwItemData = data;
    return writeItem(item, byPosition, info);
}

bool MenuRef::setItemState(UINT item, UINT state, bool byPosition) {
    MENUITEMINFOW info = itemInfo(MIIM_STATE);
    info.fState = state;
    return writeItem(item, byPosition, info);
}

bool MenuRef::setDefaultItem(UINT item, bool byPosition) {
    // SetMenuDefaultItem takes a nonzero value to mean a position, so MF_BYPOSITION serves as that
    // flag.
    return ::SetMenuDefaultItem(menu_, item, byPosition ? MF_BYPOSITION : 0) != FALSE;
}

}  // namespace zorv
