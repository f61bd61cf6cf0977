/*
 * Maps the special item names to their icons and makes each icon's SHELL32.dll specification from
 * a table ordered like SpecialIcon. SpecialIconSet keeps one slot per icon and fills it from its
 * maker on the first request for that icon.
 */
#include "app/config/special_icons.h"

#include <utility>

namespace zorv {
namespace {

struct SpecialItem {
    std::string_view name;
    SpecialIcon icon;
};

constexpr SpecialItem kSpecialItems[] = {
    {"$computer", SpecialIcon::Computer}, {"$recycle", SpecialIcon::Recycle},
    {"$controls", SpecialIcon::Controls}, {"$connections", SpecialIcon::Connections},
    {"$network", SpecialIcon::Network},   {"$printers", SpecialIcon::Printers},
    {"$startup", SpecialIcon::Startup},   {"$altstartup", SpecialIcon::Startup},
};

// SHELL32.dll's index of each icon, in the order of SpecialIcon.
constexpr int kShellIndex[kSpecialIconCount] = {15, 31, 21, 88, 17, 16, 45};

const Bytes kNoIcon;

}  // namespace

std::optional<SpecialIcon> specialIconOfName(std::string_view name) {
    for (const SpecialItem& item : kSpecialItems) {
        if (item.name == name) return item.icon;
    }
    return std::nullopt;
}

std::string specialIconSpec(SpecialIcon icon) {
    // The enum's value indexes kShellIndex, so the two must stay in the same order. For example,
    // Recycle is 1, which gives 31 and "C:\|%SystemRoot%\System32\SHELL32.dll,31".
    return "C:\\|%SystemRoot%\\System32\\SHELL32.dll," + std::to_string(kShellIndex[static_cast<std::size_t>(icon)]);
}

const Bytes& SpecialIconSet::png(SpecialIcon icon) {
    std::optional<Bytes>& made = made_[static_cast<std::size_t>(icon)];
    if (!made) {
        // Nothing is stored here, so a maker set later can still fill this slot.
        if (!make_) return kNoIcon;
        made = make_(specialIconSpec(icon));
    }
    return *made;
}

}  // namespace zorv
