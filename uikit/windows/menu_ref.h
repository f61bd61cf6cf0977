// A handle to a Win32 menu: menu bars, popup and system menus, their items,
// sub-menus, checks, default item, backgrounds and item bitmaps, and popup tracking.
// The object does not own the menu: copies share it, and only destroy() (or Windows,
// with the window that has it) destroys it. Item arguments name an item by its
// command id, or by its zero-based position where `byPosition` is true.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "uikit/graphics/gfx_bitmap.h"

namespace zorv {

// The item reads and writes of MenuRef (GetMenuItemInfoW, SetMenuItemInfoW), so that
// a test can make a write fail; the system's are the default.
class MenuItemCalls {
public:
    virtual ~MenuItemCalls() = default;
    // Fills the members of `info` that its mask names; false on failure.
    virtual bool read(HMENU menu, UINT item, bool byPosition, MENUITEMINFOW& info) const = 0;
    // Sets the members that the mask of `info` names; false on failure.
    virtual bool write(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOW& info) const = 0;
};

// The system's item calls.
const MenuItemCalls& systemMenuItemCalls();

class MenuRef {
public:
    // An empty handle (no menu).
    MenuRef() = default;
    // A handle to `menu` (which may be null), as attach() would give; its items are read
    // and written through `calls`, which must outlive the handle and its sub-menu handles.
    explicit MenuRef(HMENU menu, const MenuItemCalls& calls = systemMenuItemCalls()) : menu_(menu), calls_(&calls) {}

    // A new menu bar / popup menu; false, changing nothing, when a menu is held.
    bool create();
    bool createPopup();
    // The window's own copy of its system menu; false when a menu is held or there is none.
    bool systemMenu(HWND window);
    // Gives the window its default system menu back; this object does not change.
    void resetSystemMenu(HWND window) const;
    // The menu resource of the kit's module (moduleInstance); false when a menu is held
    // or there is no such resource.
    bool load(int resourceId);
    // Destroys the menu with its sub-menus, after deleting the background brushes of all
    // of them and the item bitmaps of its own items; the object is empty afterwards.
    void destroy();
    // Deletes the item bitmaps (item, checked, unchecked) of every item of `menu` (not
    // of its sub-menus).
    static void deleteItemBitmaps(HMENU menu);
    // The menu; null when none.
    HMENU handle() const { return menu_; }
    // Holds `menu`; false, changing nothing, when a menu is held; else whether it is not null.
    bool attach(HMENU menu);

    // A sub-menu under the text at the end / at `position` (default: the end); true on success.
    bool appendSubMenuW(const MenuRef& subMenu, const std::wstring& text);
    bool appendSubMenu(const MenuRef& subMenu, std::string_view text);
    bool insertSubMenuW(const MenuRef& subMenu, const std::wstring& text, std::optional<UINT> position = {});
    bool insertSubMenu(const MenuRef& subMenu, std::string_view text, std::optional<UINT> position = {});
    // Makes the menu the window's menu bar and redraws it; SetMenu's success.
    bool setToWindow(HWND window) const;
    // A solid background for the menu and, unless told otherwise, all its sub-menus; each
    // gets a brush of its own, and a brush that no menu of the tree shows any more is
    // deleted. A menu whose new brush cannot be made or set keeps its old one.
    // SetMenuInfo's success for the menu itself.
    bool setBackgroundColor(COLORREF colour, bool applyToSubMenus = true);
    // The same with a pattern brush of the image composed on the colour (default the
    // button-face colour).
    bool setBackgroundImage(const GfxImage& image, std::optional<COLORREF> colour = {},
                            bool applyToSubMenus = true);
    // The sub-menu at the position (an empty handle when there is none).
    MenuRef subMenu(int position) const;
    // The command id at the position; -1 for a sub-menu or no item.
    int itemId(int position) const;

    // A text item with the command id at the end / at the position; true on success.
    bool appendItemW(const std::wstring& text, UINT_PTR id);
    bool appendItem(std::string_view text, UINT_PTR id);
    bool appendSeparator();
    bool insertItemW(const std::wstring& text, UINT position, UINT_PTR id);
    bool insertItem(std::string_view text, UINT position, UINT_PTR id);
    bool insertSeparator(UINT position);
    // Checks the item at `position` as a radio item among the positions first to last.
    bool checkRadioItem(UINT position, UINT first, UINT last);
    // Brings the owner to the front and shows the menu as a popup at the screen point;
    // TrackPopupMenu's answer (the chosen id with TPM_RETURNCMD, else success).
    int trackPopup(int x, int y, HWND owner, UINT flags = 0) const;

    // The item's text; empty on failure.
    std::wstring itemTextW(UINT item, bool byPosition = false) const;
    std::string itemText(UINT item, bool byPosition = false) const;
    // The item's type (MFT_ flags); 0 on failure.
    UINT itemType(UINT item, bool byPosition) const;
    // The item's rectangle on the screen; zero on failure.
    RECT itemRect(HWND window, UINT position) const;
    // The item's application data; 0 on failure.
    ULONG_PTR itemData(UINT item, bool byPosition) const;
    // The number of items; -1 on failure.
    int itemCount() const;
    // The item's state flags as Windows gives them; -1 for no item.
    int itemState(UINT item, bool byPosition = false) const;
    // The default item's id (position with GMDI_ flags asking for it); -1 when there is none.
    int defaultItem(UINT flags = 0, bool byPosition = false) const;
    // The position of the item at the screen point; -1 when there is none.
    int itemFromPoint(HWND window, int x, int y) const;

    // Reads the item's bitmap / its checked and unchecked marks into the wrappers (each
    // only when the item has one); true when the item could be read.
    bool itemBitmap(UINT item, GfxBitmap& bitmap, bool byPosition) const;
    bool checkmarkBitmaps(UINT item, GfxBitmap& unchecked, GfxBitmap& checked, bool byPosition) const;
    // Gives the item a GDI copy of the image (null: none) / of the two check mark images,
    // deleting the bitmaps it had; true on success. When the item cannot be changed it
    // keeps its bitmaps and the copies are deleted.
    bool setItemBitmap(UINT item, const GfxImage* image, bool byPosition);
    bool setCheckmarkBitmaps(UINT item, const GfxImage* unchecked, const GfxImage* checked, bool byPosition);

    // Deletes the item's bitmaps, then removes it (a sub-menu stays alive); RemoveMenu's success.
    bool removeItem(UINT item, bool byPosition = false);
    // Checks or unchecks the item; the previous check state, -1 for no item.
    int checkItem(UINT item, bool checked, bool byPosition = false);
    // Whether the item is checked; false for no item.
    bool isChecked(UINT item, bool byPosition = false) const;
    // Item properties; true on success.
    bool setItemId(UINT item, UINT id, bool byPosition);
    bool setItemTextW(UINT item, const std::wstring& text, bool byPosition);
    bool setItemText(UINT item, std::string_view text, bool byPosition);
    bool setItemType(UINT item, UINT type, bool byPosition);
    bool setItemData(UINT item, ULONG_PTR data, bool byPosition);
    bool setItemState(UINT item, UINT state, bool byPosition);
    bool setDefaultItem(UINT item, bool byPosition = false);

private:
    bool readItem(UINT item, bool byPosition, UINT mask, MENUITEMINFOW& info) const;
    bool writeItem(UINT item, bool byPosition, const MENUITEMINFOW& info) const;
    // Deletes the item's three bitmaps (item, checked, unchecked), each when set.
    void deleteBitmapsOf(UINT item, bool byPosition) const;

    HMENU menu_ = nullptr;
    const MenuItemCalls* calls_ = &systemMenuItemCalls();
};

}  // namespace zorv
