/*
 * Maps a LANGID to the launcher's language name by exact match on the whole id, so any id not
 * listed falls to zh-CN.
 */
#include "app/startup/user_language.h"

namespace zorv {

std::string userDefaultLanguage(LANGID language) {
    switch (language) {
        case 0x7C04:
        case 0x0C04:
        case 0x1404:
        case 0x0404:
            return "zh-TW";
        case 0x0409:
            return "en";
        default:
            return "zh-CN";
    }
}

}  // namespace zorv
