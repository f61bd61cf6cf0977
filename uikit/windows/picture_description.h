// The window-description loader of picture boxes: an XML description (its document
// element's attributes, with Chinese names) gives a new picture box's geometry, styles,
// caption, id, cursor, font, border, kit style, picture, display mode, colour and
// animation, and the name under which its top-level window's "Controls" holds it.
// UiPictureBox::createFromDescription runs these steps in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "uikit/core/native_object.h"
#include "uikit/windows/ui_picture_box.h"
#include "xml/xml_node.h"

namespace zorv {

// What the geometry pass reads; `given` has a bit for every field that was read.
struct DescriptionGeometry {
    enum Bits : std::int32_t { kLeft = 1, kTop = 2, kWidth = 4, kHeight = 8, kTitle = 16, kId = 32, kStyle = 64, kExStyle = 128 };
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t style = 0;
    std::int32_t exStyle = 0;
    std::wstring title;
    std::int32_t id = 0;
    std::int32_t given = 0;
};

// The value of the element's first attribute whose name equals `name` without regard
// to case; none when it has no such attribute (an empty value is a value).
std::optional<std::wstring> descriptionAttribute(const XmlNode& element, std::wstring_view name);
// The geometry pass: "左边", "顶边", "宽度", "高度", "窗口风格", "扩展风格", "id" (any
// case) as integers and "标题" as text, in document order, a later one overwriting.
void readDescriptionGeometry(const XmlNode& element, DescriptionGeometry& geometry);
// Creates the control (defaults: 120 x 120, caption "图片框", the next automatic id),
// applies the common and picture attributes and registers it by name. The registered
// native object (held by the "Controls" map), or null; a control that could not be
// registered is destroyed with its window.
UiNativeObject* createPictureBoxFromElement(const ParentWindow& parent, DescriptionGeometry& geometry,
                                            const XmlNode& element);
// Cursor, font, border and kit style, in this order.
void applyDescriptionCommon(UiPictureBox& control, const XmlNode& element);
// Picture, display mode, back colour and animation, in document order.
void applyDescriptionPicture(UiPictureBox& control, const XmlNode& element);
// Names the control ("名称", else its window handle in decimal) and puts it into its
// top-level kit window's "Controls"; null when there is no such window or the name is
// taken there.
UiNativeObject* registerControlName(UiPictureBox& control, const XmlNode& element);

}  // namespace zorv
