// Letter case of UTF-16 texts, as the file system compares names: each unit by its
// upper-case form, without linguistic rules (no "ß" for "SS", no accents dropped). The
// launcher compares file names, extensions, package folders and placeholder names
// this way.
#pragma once

#include <string_view>

namespace zorv {

bool equalIgnoringCaseW(std::wstring_view a, std::wstring_view b);
// Whether the text begins (ends) with `part`; true for an empty part.
bool startsWithIgnoringCaseW(std::wstring_view text, std::wstring_view part);
bool endsWithIgnoringCaseW(std::wstring_view text, std::wstring_view part);

}  // namespace zorv
