/*
 * Tells whether a file name, or the last part of a path, names a system device: the name is cut at
 * its first dot and stripped of trailing blanks, then compared in any letter case.
 */
#include "app/config/device_names.h"

#include "foundation/text/ascii_case.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

bool isNumberedDevice(std::string_view base) {
    // Exactly four characters ending in 1 to 9: "com1" counts, but "COM0" and "COM10" do not.
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    const std::string_view prefix = base.substr(0, 3);
    return equalIgnoringCase(prefix, "COM") || equalIgnoringCase(prefix, "LPT");
}

}  // namespace

bool isDeviceName(std::string_view name) {
    // "nul .txt" keeps "nul " before the dot, and the trailing blank is trimmed away.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"}) {
        if (equalIgnoringCase(base, device)) return true;
    }
    return isNumberedDevice(base);
}

bool pathNamesDevice(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t at; (at = findFirstOfOnCharacters(path, "\\/:", start)) != std::string_view::npos;) {
        start = at + 1;
    }
    return isDeviceName(path.substr(start));
}

}  // namespace zorv
