// The icons of the page's special shell items ("$computer", "$recycle", ...), PNG images
// made from SHELL32.dll's icons. Each is made on its first request and then kept: making
// all seven at start (shell and GDI+ work) would delay every start for icons that a page
// may never show. Requests come on the user-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/conversions.h"

namespace zorv {

enum class SpecialIcon { Computer, Recycle, Controls, Connections, Network, Printers, Startup };
inline constexpr std::size_t kSpecialIconCount = 7;

// The icon of a special item's name (exact letter case; "$startup" and "$altstartup"
// share one); none for any other name.
std::optional<SpecialIcon> specialIconOfName(std::string_view name);
// Its icon specification: "C:\|%SystemRoot%\System32\SHELL32.dll," and the icon's index.
std::string specialIconSpec(SpecialIcon icon);

class SpecialIconSet {
public:
    // Makes the PNG of an icon specification (the launcher's icon extraction).
    using Maker = std::function<Bytes(const std::string& specification)>;

    // Who makes the icons from now on; the ones already made are kept.
    void setMaker(Maker make) { make_ = std::move(make); }
    // The icon's PNG, made on the first call and the same bytes after; empty (and not
    // kept) while there is no maker.
    const Bytes& png(SpecialIcon icon);

private:
    Maker make_;
    std::array<std::optional<Bytes>, kSpecialIconCount> made_;
};

}  // namespace zorv
