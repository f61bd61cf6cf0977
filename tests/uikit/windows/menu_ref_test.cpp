/*
 * Exercises MenuRef, a wrapper over a menu handle, against what the system itself reports through
 * raw menu, GDI and window calls. Each test builds its menus with the helpers below. It then
 * checks ownership, item editing, check marks, sub-menus, item bitmaps, background brushes, menu
 * bars, the system menu and popup tracking. A held handle is never replaced, copies share it and
 * destroy nothing, and every test ends by calling destroy on the menus it built. Injected
 * MenuItemCalls let a test make item writes fail, and a thread timer lets another disturb an open
 * popup.
 */
#include "uikit/windows/menu_ref.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "tests/support/menu_chooser.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_color.h"

namespace zorv {
namespace {

// A plain, hidden top-level window to own menus (its menu bar is laid out all the same;
// showing and destroying a visible window costs seconds under Wine).
class OwnerWindow {
public:
    // Any failure of RegisterClassW is ignored, so a later OwnerWindow creates its window from the
    // class that an earlier one registered.
    OwnerWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        ::RegisterClassW(&windowClass);
        // An overlapped window is used so that it can hold both a menu bar and a system menu;
        // without WS_VISIBLE it is never shown.
        window_ = ::CreateWindowExW(0, kClassName, L"menu owner", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                    nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~OwnerWindow() { ::DestroyWindow(window_); }
    // Copying is deleted so that only one object ever calls DestroyWindow on the handle.
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND get() const { return window_; }

private:
    static constexpr wchar_t kClassName[] = L"MenuRefTestOwner";
    HWND window_ = nullptr;
};

// Whether the brush still exists, and its colour.
bool isLiveBrush(HBRUSH brush) { return brush != nullptr && ::GetObjectType(brush) == OBJ_BRUSH; }
// lbColor is read for solid brushes here; the tests compare it with the colour they set.
COLORREF brushColour(HBRUSH brush) {
    LOGBRUSH record{};
    ::GetObjectW(brush, sizeof record, &record);
    return record.lbColor;
}
// The info is zeroed first, so a menu without a background, or a failed call, answers nullptr.
HBRUSH menuBrush(const MenuRef& menu) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    ::GetMenuInfo(menu.handle(), &info);
    return info.hbrBack;
}

// Gives the item a bitmap of each of its three kinds directly; returns them.
std::vector<HBITMAP> giveItemBitmaps(const MenuRef& menu, UINT position) {
    std::vector<HBITMAP> bitmaps;
    for (int i = 0; i < 3; ++i) bitmaps.push_back(::CreateBitmap(4, 4, 1, 32, nullptr));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
    info.hbmpItem = bitmaps[0];
    info.hbmpChecked = bitmaps[1];
    info.hbmpUnchecked = bitmaps[2];
    ::SetMenuItemInfoW(menu.handle(), position, TRUE, &info);
    return bitmaps;
}
// A deleted handle no longer reports OBJ_BITMAP, so 0 means all were freed and 3 means none were.
int liveBitmaps(const std::vector<HBITMAP>& bitmaps) {
    int live = 0;
    for (HBITMAP bitmap : bitmaps) live += ::GetObjectType(bitmap) == OBJ_BITMAP ? 1 : 0;
    return live;
}

// A popup menu with items 101 "One", 102 "Two", 103 "Three".
MenuRef threeItemPopup() {
    MenuRef menu;
    menu.createPopup();
    menu.appendItemW(L"One", 101);
    menu.appendItemW(L"Two", 102);
    menu.appendItemW(L"Three", 103);
    return menu;
}

// The popup above with a sub-menu "Sub" at position 3.
struct MenuWithSubMenu {
    MenuRef menu = threeItemPopup();
    MenuRef sub;
    // Members are initialised before this body, so the sub-menu is appended after the three items
    // and lands at position 3.
    MenuWithSubMenu() {
        sub.createPopup();
        menu.appendSubMenuW(sub, L"Sub");
    }
};

// The colour that the brush paints, read back from a 32-bit DIB it filled.
COLORREF paintedColour(HBRUSH brush) {
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // A negative height makes the DIB top-down: 4 x 4 pixels, 32 bits each, uncompressed.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap target(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HGDIOBJ previous = ::SelectObject(dc.get(), target.get());
    const RECT all{0, 0, 4, 4};
    ::FillRect(dc.get(), &all, brush);
    ::GdiFlush();
    // Index 5 is row 1, column 1 (1 * 4 + 1), a pixel away from every edge.
    const std::uint32_t pixel = static_cast<const std::uint32_t*>(bits)[5];
    ::SelectObject(dc.get(), previous);
    // A 32-bit BI_RGB pixel holds blue in the low byte and red in bits 16 to 23, so the channels
    // are reassembled into RGB order.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

TEST(MenuRefTest, AHeldMenuIsNeverReplacedAndDestroyFreesItOnce) {
    MenuRef menu;
    ASSERT_TRUE(menu.create());
    const HMENU first = menu.handle();
    EXPECT_FALSE(menu.create());
    EXPECT_FALSE(menu.createPopup());
    // Attach is refused, so this menu stays with its UniqueMenu, which frees it.
    UniqueMenu other(::CreatePopupMenu());
    EXPECT_FALSE(menu.attach(other.get()));
    EXPECT_EQ(menu.handle(), first);
    {
        MenuRef copy = menu;
        EXPECT_EQ(copy.handle(), first);
    }
    EXPECT_TRUE(::IsMenu(first)) << "letting a copy go destroys nothing";
    menu.destroy();
    EXPECT_EQ(menu.handle(), nullptr);
    EXPECT_FALSE(::IsMenu(first));
    // A second destroy on an emptied handle does nothing, and the test goes on.
    menu.destroy();
    EXPECT_TRUE(menu.createPopup()) << "an emptied handle takes a new menu";
    menu.destroy();
}

TEST(MenuRefTest, AMenuResourceOfTheKitsModuleIsLoaded) {
    const HINSTANCE saved = moduleInstance();
    // Pointing the kit at the test executable lets load(1) find a menu resource built into it; the
    // saved instance is put back at the end.
    setModuleInstance(::GetModuleHandleW(nullptr));
    MenuRef menu;
    ASSERT_TRUE(menu.load(1));
    EXPECT_FALSE(menu.load(1)) << "a held menu is kept";
    // Text is read by command id inside the first drop-down, with its mnemonic ampersand kept.
    EXPECT_EQ(menu.subMenu(0).itemText(101), "&Open");
    EXPECT_EQ(menu.subMenu(0).itemCount(), 3);
    MenuRef missing;
    EXPECT_FALSE(missing.load(77));
    menu.destroy();
    setModuleInstance(saved);
}

TEST(MenuRefTest, AttachHoldsAMenuAndRefusesNull) {
    MenuRef empty;
    EXPECT_FALSE(empty.attach(nullptr));
    UniqueMenu owned(::CreatePopupMenu());
    MenuRef menu;
    // This MenuRef is never destroyed; the UniqueMenu frees the menu when the test ends.
    EXPECT_TRUE(menu.attach(owned.get()));
    EXPECT_EQ(menu.handle(), owned.get());
}

TEST(MenuRefTest, ItemsAreBuiltAndReadBack) {
    MenuRef menu = threeItemPopup();
    // The layout becomes Zero, separator, One, Two, Three, separator, then item 104: seven items,
    // so One sits at position 2.
    ASSERT_TRUE(menu.insertItemW(L"Zero", 0, 100));
    ASSERT_TRUE(menu.insertSeparator(1));
    ASSERT_TRUE(menu.appendSeparator());
    ASSERT_TRUE(menu.appendItem("\xB4\xF2\xBF\xAA", 104));  // "打开" in code page 936
    EXPECT_EQ(menu.itemCount(), 7);
    EXPECT_EQ(menu.itemId(0), 100);
    EXPECT_EQ(menu.itemId(2), 101);
    EXPECT_EQ(menu.itemTextW(100), L"Zero");
    // A true second argument addresses by position; without one, the number is a command id.
    EXPECT_EQ(menu.itemText(2, true), "One");
    EXPECT_EQ(menu.itemTextW(104), L"\u6253\u5f00");
    EXPECT_EQ(menu.itemText(104), "\xB4\xF2\xBF\xAA");
    // The type may carry other flags, so only the separator bit is compared.
    EXPECT_EQ(menu.itemType(1, true) & MFT_SEPARATOR, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(menu.itemType(101, false), static_cast<UINT>(MFT_STRING));
    // Out-of-range or missing items answer neutrally: id -1, empty text, state -1, data 0.
    EXPECT_EQ(menu.itemId(40), -1);
    EXPECT_EQ(menu.itemText(999), "");
    EXPECT_EQ(menu.itemState(999), -1);
    EXPECT_EQ(menu.itemData(999, false), 0u);
    menu.destroy();
}

TEST(MenuRefTest, ItemsAreChanged) {
    MenuRef menu = threeItemPopup();
    ASSERT_TRUE(menu.setItemTextW(101, L"Uno", false));
    // Position 1 is item 102, so "Two" becomes "Dos".
    ASSERT_TRUE(menu.setItemText(1, "Dos", true));
    EXPECT_EQ(menu.itemTextW(0, true), L"Uno");
    EXPECT_EQ(menu.itemText(102), "Dos");
    ASSERT_TRUE(menu.setItemId(2, 303, true));
    EXPECT_EQ(menu.itemId(2), 303);
    // Three was renumbered to 303 just above, so its data is set through the new id.
    ASSERT_TRUE(menu.setItemData(303, static_cast<ULONG_PTR>(0x1234567), false));
    EXPECT_EQ(menu.itemData(2, true), 0x1234567u);
    ASSERT_TRUE(menu.setItemState(101, MFS_GRAYED, false));
    EXPECT_NE(menu.itemState(101) & MF_GRAYED, 0);
    // MFT_STRING is kept alongside the radio flag so the item keeps its text.
    ASSERT_TRUE(menu.setItemType(0, MFT_STRING | MFT_RADIOCHECK, true));
    EXPECT_NE(menu.itemType(0, true) & MFT_RADIOCHECK, 0u);
    EXPECT_FALSE(menu.setItemId(999, 1, false));
    menu.destroy();
}

TEST(MenuRefTest, ChecksRadioGroupsAndTheDefaultItem) {
    MenuRef menu = threeItemPopup();
    // checkItem answers the earlier state: 102 starts unchecked, and position 1 is the same item,
    // now checked.
    EXPECT_EQ(menu.checkItem(102, true), static_cast<int>(MF_UNCHECKED));
    EXPECT_EQ(menu.checkItem(1, true, true), static_cast<int>(MF_CHECKED)) << "the previous state";
    EXPECT_TRUE(menu.isChecked(102));
    EXPECT_EQ(menu.checkItem(999, true), -1);
    EXPECT_FALSE(menu.isChecked(999)) << "a missing item is not checked";

    // Checks position 2 within positions 0 to 2, clears the others in that range and gives the
    // item the radio-check type.
    ASSERT_TRUE(menu.checkRadioItem(2, 0, 2));
    EXPECT_TRUE(menu.isChecked(2, true));
    EXPECT_FALSE(menu.isChecked(1, true)) << "the rest of the group is cleared";
    EXPECT_NE(menu.itemType(2, true) & MFT_RADIOCHECK, 0u);

    EXPECT_EQ(menu.defaultItem(), -1);
    ASSERT_TRUE(menu.setDefaultItem(102));
    EXPECT_EQ(menu.defaultItem(), 102);
    ASSERT_TRUE(menu.setDefaultItem(2, true));
    // Asked for by position, the default item is answered as position 2, not as id 103.
    EXPECT_EQ(menu.defaultItem(0, true), 2);
    menu.destroy();
}

TEST(MenuRefTest, SubMenusAreHandedOutAndInsertedAtTheEndByDefault) {
    MenuRef menu = threeItemPopup();
    MenuRef more;
    more.createPopup();
    more.appendItemW(L"Inner", 201);
    MenuRef last;
    last.createPopup();
    ASSERT_TRUE(menu.appendSubMenuW(more, L"More"));
    // Without a position the sub-menu is inserted at the end: 0 to 2 are items, 3 is More, 4 is
    // Last.
    ASSERT_TRUE(menu.insertSubMenu(last, "Last"));
    EXPECT_EQ(menu.itemCount(), 5);
    EXPECT_EQ(menu.itemId(3), -1) << "a sub-menu has no command id";
    EXPECT_EQ(menu.subMenu(3).handle(), more.handle());
    EXPECT_EQ(menu.subMenu(4).handle(), last.handle());
    EXPECT_EQ(menu.itemText(4, true), "Last");
    EXPECT_EQ(menu.subMenu(0).handle(), nullptr);
    EXPECT_EQ(menu.subMenu(3).itemTextW(201), L"Inner");

    MenuRef first;
    first.createPopup();
    // Inserting First at 0 shifts the rest, so More moves to 4 and Last to 5.
    ASSERT_TRUE(menu.insertSubMenuW(first, L"First", 0));
    EXPECT_EQ(menu.subMenu(0).handle(), first.handle());

    // Removing by position detaches More without destroying it, so it must be destroyed separately
    // later.
    ASSERT_TRUE(menu.removeItem(4, true));
    EXPECT_TRUE(::IsMenu(more.handle())) << "a removed sub-menu stays alive";
    menu.destroy();
    EXPECT_FALSE(::IsMenu(last.handle())) << "sub-menus go with their menu";
    more.destroy();
}

TEST(MenuRefTest, RemovingAnItemAndDestroyingTheMenuDeleteItemBitmaps) {
    MenuRef menu = threeItemPopup();
    const std::vector<HBITMAP> removed = giveItemBitmaps(menu, 0);
    const std::vector<HBITMAP> kept = giveItemBitmaps(menu, 1);
    ASSERT_EQ(liveBitmaps(removed), 3);
    // Item 101 is position 0, so the bitmaps given to that item are deleted with it, though
    // MenuRef never created them.
    ASSERT_TRUE(menu.removeItem(101));
    EXPECT_EQ(liveBitmaps(removed), 0);
    EXPECT_EQ(liveBitmaps(kept), 3);
    EXPECT_EQ(menu.itemCount(), 2);
    menu.destroy();
    EXPECT_EQ(liveBitmaps(kept), 0);
}

TEST(MenuRefTest, BackgroundColourReachesSubMenusUnlessToldOtherwise) {
    auto [menu, sub] = MenuWithSubMenu();

    ASSERT_TRUE(menu.setBackgroundColor(RGB(255, 0, 0)));
    const HBRUSH firstBrush = menuBrush(menu);
    ASSERT_TRUE(isLiveBrush(menuBrush(sub)));
    EXPECT_EQ(brushColour(menuBrush(sub)), RGB(255, 0, 0));

    // With false only the top menu changes; its earlier red brush is deleted, yet the sub-menu's
    // brush stays live, so each menu held a brush of its own.
    ASSERT_TRUE(menu.setBackgroundColor(RGB(0, 0, 255), false));
    EXPECT_EQ(brushColour(menuBrush(menu)), RGB(0, 0, 255));
    EXPECT_FALSE(isLiveBrush(firstBrush)) << "the menu's earlier brush is deleted";
    ASSERT_TRUE(isLiveBrush(menuBrush(sub))) << "the sub-menu still shows its red brush";
    EXPECT_EQ(brushColour(menuBrush(sub)), RGB(255, 0, 0));
    menu.destroy();
}

TEST(MenuRefTest, ASubMenusBackgroundLeavesItsParentsBrushAlone) {
    auto [menu, sub] = MenuWithSubMenu();
    ASSERT_TRUE(menu.setBackgroundColor(RGB(255, 0, 0)));

    // The handed-out MenuRef wraps the sub-menu's handle, so only the sub-menu's brush is
    // replaced.
    MenuRef handedOut = menu.subMenu(3);
    ASSERT_TRUE(handedOut.setBackgroundColor(RGB(0, 255, 0)));
    ASSERT_TRUE(isLiveBrush(menuBrush(menu)));
    EXPECT_EQ(brushColour(menuBrush(menu)), RGB(255, 0, 0));
    EXPECT_EQ(brushColour(menuBrush(sub)), RGB(0, 255, 0));

    const HBRUSH menuBackground = menuBrush(menu);
    const HBRUSH subBackground = menuBrush(sub);
    menu.destroy();
    EXPECT_FALSE(isLiveBrush(menuBackground));
    EXPECT_FALSE(isLiveBrush(subBackground)) << "the sub-menu went with the menu, and so did its brush";
}

TEST(MenuRefTest, ARemovedSubMenuKeepsItsBackgroundWhenTheMenuGoes) {
    auto [menu, sub] = MenuWithSubMenu();
    ASSERT_TRUE(menu.setBackgroundColor(RGB(255, 0, 0)));
    // Position 3 is the sub-menu; once detached, it is not destroyed with the menu and keeps its
    // red brush until sub.destroy.
    ASSERT_TRUE(menu.removeItem(3, true));
    menu.destroy();
    EXPECT_TRUE(isLiveBrush(menuBrush(sub)));
    sub.destroy();
}

TEST(MenuRefTest, ABackgroundImageIsComposedOnTheButtonFaceUnlessAColourIsGiven) {
    auto [menu, sub] = MenuWithSubMenu();
    GfxBitmap clear = testing_support::solidBitmap(4, 4, 0x00000000);
    // A fully transparent image becomes a pattern brush painted over the button face colour.
    ASSERT_TRUE(menu.setBackgroundImage(clear));
    LOGBRUSH record{};
    ASSERT_NE(::GetObjectW(menuBrush(menu), sizeof record, &record), 0);
    EXPECT_EQ(record.lbStyle, static_cast<UINT>(BS_PATTERN));
    EXPECT_EQ(paintedColour(menuBrush(menu)), buttonFaceColor());
    EXPECT_EQ(paintedColour(menuBrush(sub)), buttonFaceColor());
    const HBRUSH first = menuBrush(menu);

    // The given colour replaces the button face, and with false only the top menu takes the new
    // brush.
    ASSERT_TRUE(menu.setBackgroundImage(clear, RGB(10, 200, 30), false));
    EXPECT_EQ(paintedColour(menuBrush(menu)), RGB(10, 200, 30));
    EXPECT_FALSE(isLiveBrush(first));
    EXPECT_EQ(paintedColour(menuBrush(sub)), buttonFaceColor());

    // In ARGB, 0xFF0000FF is opaque blue, and by default it reaches the sub-menu.
    GfxBitmap opaque = testing_support::solidBitmap(4, 4, 0xFF0000FF);
    ASSERT_TRUE(menu.setBackgroundImage(opaque));
    EXPECT_EQ(paintedColour(menuBrush(sub)), RGB(0, 0, 255));
    menu.destroy();
}

TEST(MenuRefTest, ABackgroundThatCannotBecomeABrushKeepsTheOldOne) {
    auto [menu, sub] = MenuWithSubMenu();
    ASSERT_TRUE(menu.setBackgroundColor(RGB(255, 0, 0)));
    const HBRUSH menuBackground = menuBrush(menu);
    const HBRUSH subBackground = menuBrush(sub);
    const GfxBitmap empty;  // no image, so no bitmap for a pattern brush
    // Without an image no pattern brush can be made, so the call fails before any brush is swapped
    // or deleted.
    EXPECT_FALSE(menu.setBackgroundImage(empty));
    EXPECT_EQ(menuBrush(menu), menuBackground);
    EXPECT_EQ(menuBrush(sub), subBackground);
    EXPECT_TRUE(isLiveBrush(menuBackground));
    EXPECT_TRUE(isLiveBrush(subBackground));
    EXPECT_EQ(brushColour(menuBackground), RGB(255, 0, 0));
    menu.destroy();
}

// Item calls that read as the system does and refuse every write, noting the bitmaps
// that each write offered the item.
class RefusedWrites final : public MenuItemCalls {
public:
    bool read(HMENU menu, UINT item, bool byPosition, MENUITEMINFOW& info) const override {
        return systemMenuItemCalls().read(menu, item, byPosition, info);
    }
    // Records what each write offered the item, then refuses it.
    bool write(HMENU, UINT, bool, const MENUITEMINFOW& info) const override {
        if ((info.fMask & MIIM_BITMAP) != 0) offered.push_back(info.hbmpItem);
        if ((info.fMask & MIIM_CHECKMARKS) != 0) {
            offered.push_back(info.hbmpChecked);
            offered.push_back(info.hbmpUnchecked);
        }
        return false;
    }
    // Mutable because write is const.
    mutable std::vector<HBITMAP> offered;
};

TEST(MenuRefTest, AnItemThatCannotBeChangedKeepsItsBitmapsAndTheNewCopiesAreFreed) {
    MenuRef built = threeItemPopup();
    const std::vector<HBITMAP> kept = giveItemBitmaps(built, 0);
    RefusedWrites calls;
    // This MenuRef shares built's handle but sends item calls through the refusing implementation;
    // built destroys the menu at the end.
    MenuRef menu(built.handle(), calls);
    GfxBitmap picture = testing_support::solidBitmap(4, 4, 0xFF00FF00);
    EXPECT_FALSE(menu.setItemBitmap(0, &picture, true));
    EXPECT_FALSE(menu.setCheckmarkBitmaps(101, &picture, &picture, false));
    // One item bitmap plus the two check marks give three copies, each made before its refused
    // write.
    ASSERT_EQ(calls.offered.size(), 3u);
    for (HBITMAP offered : calls.offered) ASSERT_NE(offered, nullptr);
    EXPECT_EQ(liveBitmaps(calls.offered), 0) << "the copies made for the item are freed";
    EXPECT_EQ(liveBitmaps(kept), 3) << "the item's own bitmaps are not deleted";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
    ASSERT_TRUE(::GetMenuItemInfoW(built.handle(), 0, TRUE, &info));
    // The order matches giveItemBitmaps: item, checked, unchecked.
    EXPECT_EQ((std::vector<HBITMAP>{info.hbmpItem, info.hbmpChecked, info.hbmpUnchecked}), kept);
    built.destroy();
    EXPECT_EQ(liveBitmaps(kept), 0);
}

TEST(MenuRefTest, ItemBitmapsAreGivenReadBackAndReplaced) {
    MenuRef menu = threeItemPopup();
    GfxBitmap small = testing_support::solidBitmap(8, 6, 0xFF00FF00);
    ASSERT_TRUE(menu.setItemBitmap(101, &small, false));
    GfxBitmap read;
    // Set by id 101 and read back by position 0, the copy keeps the picture's 8 x 6 size.
    ASSERT_TRUE(menu.itemBitmap(0, read, true));
    EXPECT_EQ(read.width(), 8);
    EXPECT_EQ(read.height(), 6);

    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    ::GetMenuItemInfoW(menu.handle(), 101, FALSE, &info);
    const std::vector<HBITMAP> old = {info.hbmpItem};
    // A null picture clears the item's bitmap and deletes the previous one.
    ASSERT_TRUE(menu.setItemBitmap(101, nullptr, false));
    EXPECT_EQ(liveBitmaps(old), 0) << "the item's earlier bitmap is deleted";
    ::GetMenuItemInfoW(menu.handle(), 101, FALSE, &info);
    EXPECT_EQ(info.hbmpItem, nullptr);

    GfxBitmap checkedMark = testing_support::solidBitmap(5, 5, 0xFF000000);
    // The arguments are unchecked then checked, and position 1 is id 102, the item read back
    // below.
    ASSERT_TRUE(menu.setCheckmarkBitmaps(1, nullptr, &checkedMark, true));
    GfxBitmap unchecked;
    GfxBitmap checked;
    ASSERT_TRUE(menu.checkmarkBitmaps(102, unchecked, checked, false));
    EXPECT_EQ(checked.width(), 5);
    EXPECT_EQ(unchecked.handle(), nullptr) << "no unchecked mark to read";
    EXPECT_FALSE(menu.setItemBitmap(999, &small, false));
    EXPECT_FALSE(menu.itemBitmap(999, read, false));
    menu.destroy();
}

TEST(MenuRefTest, AnEmptyHandleAnswersNeutrally) {
    MenuRef menu;
    EXPECT_EQ(menu.itemCount(), -1);
    EXPECT_FALSE(menu.appendItemW(L"x", 1));
    EXPECT_FALSE(menu.setBackgroundColor(RGB(1, 2, 3)));
    EXPECT_EQ(menu.itemTextW(0, true), L"");
    EXPECT_EQ(menu.subMenu(0).handle(), nullptr);
    RECT zero{};
    // With no handle, the rectangle comes back all zero.
    const RECT rect = menu.itemRect(nullptr, 0);
    EXPECT_EQ(std::memcmp(&rect, &zero, sizeof rect), 0);
}

TEST(MenuRefTest, AMenuBarOnAWindowHasItemsAtScreenPoints) {
    OwnerWindow owner;
    MenuRef bar;
    ASSERT_TRUE(bar.create());
    bar.appendItemW(L"File", 1);
    bar.appendItemW(L"Edit", 2);
    ASSERT_TRUE(bar.setToWindow(owner.get()));
    EXPECT_EQ(::GetMenu(owner.get()), bar.handle());

    // Item rectangles come back in screen coordinates, so the bar must already be set on the
    // window.
    const RECT first = bar.itemRect(owner.get(), 0);
    const RECT second = bar.itemRect(owner.get(), 1);
    ASSERT_GT(first.right, first.left);
    EXPECT_GE(second.left, first.right);
    // The centre of the second rectangle maps to position 1; a point 50 pixels above and left of
    // the first maps to no item, -1.
    EXPECT_EQ(bar.itemFromPoint(owner.get(), (second.left + second.right) / 2, (second.top + second.bottom) / 2), 1);
    EXPECT_EQ(bar.itemFromPoint(owner.get(), first.left - 50, first.top - 50), -1);

    // Setting an empty MenuRef removes the bar from the window; bar is then destroyed separately.
    ASSERT_TRUE(MenuRef().setToWindow(owner.get()));
    EXPECT_EQ(::GetMenu(owner.get()), nullptr);
    bar.destroy();
}

TEST(MenuRefTest, TheSystemMenuIsTheWindowsOwnCopyAndCanBeReset) {
    OwnerWindow owner;
    MenuRef system;
    ASSERT_TRUE(system.systemMenu(owner.get()));
    const int standard = system.itemCount();
    EXPECT_GT(standard, 0);
    ASSERT_TRUE(system.appendItemW(L"About", 900));
    EXPECT_EQ(system.itemCount(), standard + 1);
    // Resetting restores the window's standard system menu, so a fresh read shows the original
    // count without the added item.
    system.resetSystemMenu(owner.get());
    MenuRef again;
    ASSERT_TRUE(again.systemMenu(owner.get()));
    EXPECT_EQ(again.itemCount(), standard);
}

int trackChoosing(const MenuRef& menu, HWND owner, std::optional<int> position) {
    // The chooser stays alive for the whole modal tracking; a position chooses that item,
    // std::nullopt closes without a choice.
    const testing_support::MenuChooser chooser(owner, position);
    // With TPM_RETURNCMD the chosen command id is the result, and 0 when nothing is chosen.
    return menu.trackPopup(150, 150, owner, TPM_RETURNCMD);
}

TEST(MenuRefSharedDesktop, APopupReturnsTheChosenCommand) {
    OwnerWindow owner;
    MenuRef menu = threeItemPopup();
    EXPECT_EQ(trackChoosing(menu, owner.get(), 1), 102);
    EXPECT_EQ(trackChoosing(menu, owner.get(), std::nullopt), 0) << "closed without a choice";
    menu.destroy();
}

// Once, as soon as the open menu has an item selected, moves the mouse off and back onto the menu's
// corner, where there is no item: the menu clears its selection, as it does when the mouse
// move the system sends for a menu opened under the cursor comes after the first key.
class LateMouseMove {
public:
    LateMouseMove() {
        // The callback is a plain static timer procedure without context, so its state is a
        // function-local static, reset for each use.
        moved() = false;
        // A thread timer with no window, firing every 10 ms; its messages are dispatched by the
        // open menu's own modal loop.
        timer_ = ::SetTimer(nullptr, 0, 10, &LateMouseMove::tick);
    }
    LateMouseMove(const LateMouseMove&) = delete;
    LateMouseMove& operator=(const LateMouseMove&) = delete;
    ~LateMouseMove() { ::KillTimer(nullptr, timer_); }
    static bool& moved() {
        static bool done = false;
        return done;
    }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (moved()) return;
        const HWND window = testing_support::openMenuWindowOfThisThread();
        // Waits until a menu window of this thread is open and has an item selected.
        if (window == nullptr || testing_support::selectedMenuPosition(testing_support::menuOfWindow(window)) < 0) return;
        RECT frame{};
        ::GetWindowRect(window, &frame);
        ::SetCursorPos(frame.left - 1, frame.top - 1);
        ::SetCursorPos(frame.left, frame.top);
        moved() = true;
    }
    UINT_PTR timer_ = 0;
};

TEST(MenuRefSharedDesktop, TheChooserReachesItsItemThoughAMouseMoveClearsTheSelection) {
    OwnerWindow owner;
    MenuRef menu = threeItemPopup();
    // The menu opens at the cursor, as the launcher's menus do.
    ASSERT_TRUE(::SetCursorPos(150, 150));
    // Declared before tracking starts so that its timer runs during the modal loop and is killed
    // afterwards.
    const LateMouseMove mouse;
    EXPECT_EQ(trackChoosing(menu, owner.get(), 1), 102);
    // Confirms the selection really was cleared once, so 102 was reached in spite of it.
    EXPECT_TRUE(LateMouseMove::moved());
    menu.destroy();
}

}  // namespace
}  // namespace zorv
