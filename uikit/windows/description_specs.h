// The picture and cursor specifications of window descriptions: a short text that says
// where an image or a cursor comes from, "kind:data" split at the first colon. The
// kinds are "文件名" (a file path), "资源名" (a resource element of the same description
// holding base64 data in its first CDATA section: "图像" for images, "鼠标指针" for
// cursors) and, for cursors, "系统" (a system cursor id); text without a colon is a
// file name, and any other kind makes the whole text a file path (so "C:\a.png" works).
#pragma once

#include <string>
#include <string_view>

#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_icon.h"
#include "uikit/graphics/gfx_image.h"
#include "xml/xml_node.h"

namespace zorv {

// Loads the cursor that the description names into `icon`; `element` is the description's
// document element, from which resource elements are searched. True when the icon now
// holds the cursor; false (the icon left empty) for a missing file, resource or
// system cursor and for data that is no cursor.
bool resolveCursorSpec(const XmlNode& element, std::wstring_view specification, GfxIcon& icon);
// The same for an image into `image`.
bool resolveImageSpec(const XmlNode& element, std::wstring_view specification, GfxImage& image);
// The bytes of base64 text without header lines; empty when it does not decode.
Bytes base64ToBytes(std::wstring_view text);

}  // namespace zorv
