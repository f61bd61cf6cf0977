// The names under which kit windows keep their state and their event handlers in
// their property maps. Several stored spellings are odd ("OnDestory", "EnlableHover",
// "FirstActivte", "NotifyiconData"); they are the names that handlers and description
// files use, so they stay exactly as they are.
#pragma once

namespace zorv::kit_property {

inline constexpr char kHWnd[] = "hWnd";                  // the window handle, 0 without a window
inline constexpr char kOldWndProp[] = "oldWndProp";      // the procedure that subclassing replaced
inline constexpr char kType[] = "Type";                  // constant text naming the class kind
inline constexpr char kName[] = "Name";                  // the object's own heap copy of its name
inline constexpr char kBorder[] = "Border";              // border kind, turned into styles at creation
inline constexpr char kStartPosition[] = "StartPosition";
inline constexpr char kKxStyle[] = "kxStyle";            // kit style bits read by the message loops
inline constexpr char kKxLayout[] = "kxLayout";          // layout native object, one counted reference
inline constexpr char kPRect[] = "pRect";                // of a layout object: its rectangle's address
inline constexpr char kKxOcx[] = "kxOCX";
inline constexpr char kControls[] = "Controls";          // map of control names to native objects
inline constexpr char kHCursor[] = "hCursor";            // client-area cursor, owned
inline constexpr char kHFont[] = "hFont";                // font made by setFont, owned
inline constexpr char kWindowHRgn[] = "WindowhRgn";      // window region, owned by the object
inline constexpr char kEnableHover[] = "EnlableHover";   // present: hover tracking on
inline constexpr char kIsMoveIn[] = "isMoveIn";          // 1 while the mouse is inside
inline constexpr char kDialogResult[] = "DialogResult";
inline constexpr char kNcEverActive[] = "NCEverActive";
inline constexpr char kFreeMove[] = "FreeMove";
inline constexpr char kEscClose[] = "EscClose";
inline constexpr char kWaitCursor[] = "WaitCursor";
inline constexpr char kFirstActivate[] = "FirstActivte";
inline constexpr char kBigIcon[] = "BigIcon";
inline constexpr char kSmallIcon[] = "SmallIcon";
inline constexpr char kPBackImage[] = "pBackImage";
inline constexpr char kShowImageType[] = "ShowImageType";
inline constexpr char kBackColor[] = "BackColor";
inline constexpr char kPAccelTable[] = "pAccelTable";
inline constexpr char kHAccelTable[] = "hAccelTable";
inline constexpr char kNotifyIconData[] = "NotifyiconData";
inline constexpr char kNotifyIcon[] = "NotifyIcon";
inline constexpr char kTaskbarCreatedMsg[] = "TaskbarCreatedMsg";
inline constexpr char kTrayCalls[] = "kxTrayCalls";      // a test's table of shell calls; absent otherwise
inline constexpr char kTrayShown[] = "kxTrayShown";      // 1 from addTrayIcon to removeTrayIcon
inline constexpr char kModal[] = "kxModal";              // 1 while UiWindow::showModal runs the window
inline constexpr char kDefaultButton[] = "DefaultButton";
inline constexpr char kCancelButton[] = "CancelButton";
inline constexpr char kAtlWindows[] = "ATLWindows";
inline constexpr char kHWndMdiClient[] = "hWndMDIClient";
inline constexpr char kXmlresOnCreate[] = "XmlresOnCreate";
inline constexpr char kXmlNode[] = "XmlNode";
inline constexpr char kMdiClientMenu[] = "MDIClientMenu";
inline constexpr char kMdiClientFirstMenuId[] = "MDIClientFirstMenuId";
inline constexpr char kTimerId[] = "TimerId";
inline constexpr char kPlayDelay[] = "PlayDelay";
inline constexpr char kPlayFrameCount[] = "PlayFrameCount";
inline constexpr char kPlayIndex[] = "PlayIndex";
inline constexpr char kPlayGif[] = "PlayGif";
inline constexpr char kPlayTimes[] = "PlayTimes";
inline constexpr char kPlayTimeCount[] = "PlayTimeCount";
inline constexpr char kHEvent[] = "hEvent";
inline constexpr char kGifStopEvent[] = "hGifStop";  // ends the picture box's animation thread, owned
inline constexpr char kGifThread[] = "hGifThread";  // the picture box's animation thread, owned

}  // namespace zorv::kit_property

namespace zorv::kit_event {

inline constexpr char kOnWndMsg[] = "OnWndMsg";
inline constexpr char kOnPaint[] = "OnPaint";
inline constexpr char kOnLButtonDown[] = "OnLButtonDown";
inline constexpr char kOnLButtonUp[] = "OnLButtonUp";
inline constexpr char kOnLButtonDblClk[] = "OnLButtonDblClk";
inline constexpr char kOnRButtonDown[] = "OnRButtonDown";
inline constexpr char kOnRButtonUp[] = "OnRButtonUp";
inline constexpr char kOnMouseMove[] = "OnMouseMove";
inline constexpr char kOnMouseIn[] = "OnMouseIn";
inline constexpr char kOnMouseHover[] = "OnMouseHover";
inline constexpr char kOnMouseLeave[] = "OnMouseLeave";
inline constexpr char kOnSetFocus[] = "OnSetFocus";
inline constexpr char kOnKillFocus[] = "OnKillFocus";
inline constexpr char kOnKeyDown[] = "OnKeyDown";
inline constexpr char kOnKeyUp[] = "OnKeyUp";
inline constexpr char kOnMouseWheel[] = "OnMouseWheel";
inline constexpr char kOnChar[] = "OnChar";
inline constexpr char kOnDropFiles[] = "OnDropFiles";
inline constexpr char kOnTimer[] = "OnTimer";
// Form events.
inline constexpr char kOnCreate[] = "OnCreate";
inline constexpr char kOnClose[] = "OnClose";
inline constexpr char kOnMenuItemClick[] = "OnMenuItemClick";
inline constexpr char kOnDestroy[] = "OnDestory";
inline constexpr char kOnMove[] = "OnMove";
inline constexpr char kOnSize[] = "OnSize";
inline constexpr char kOnActivate[] = "OnActivate";
inline constexpr char kOnUnActivate[] = "OnUnActivate";
inline constexpr char kOnFirstActivate[] = "OnFirstActivate";
inline constexpr char kOnShow[] = "OnShow";
inline constexpr char kOnHide[] = "OnHide";
inline constexpr char kOnNotifyIcon[] = "OnNotifIcon";
inline constexpr char kOnInitMenuPopup[] = "OnInitMenuPopup";
inline constexpr char kOnMenuSelect[] = "OnMenuSelect";
inline constexpr char kOnUserClose[] = "OnUserClose";

}  // namespace zorv::kit_event
