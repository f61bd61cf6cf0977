// Checks shared by the wide text tests: what a text's record holds beyond its content.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "foundation/text/wide_text.h"

namespace zorv::testing_support {

// The record's capacity in bytes; 0 without a record.
inline std::size_t capacityOf(const WideText& text) {
    return text.record() != nullptr ? text.record()->capacity : 0;
}

// Success when the record keeps room for the zero unit after the content and every
// unit from the length to the buffer's end is 0.
inline ::testing::AssertionResult hasZeroTail(const WideText& text) {
    const WideTextRecord* record = text.record();
    if (record == nullptr || record->buffer == nullptr) return ::testing::AssertionSuccess();
    if (record->capacity < 2 * record->length + 2) {
        return ::testing::AssertionFailure() << "capacity " << record->capacity << " for length " << record->length;
    }
    for (std::size_t i = record->length; i < record->capacity / 2; ++i) {
        if (record->buffer[i] != L'\0') return ::testing::AssertionFailure() << "unit " << i << " is not 0";
    }
    return ::testing::AssertionSuccess();
}

// A text holding the UTF-16 units.
inline WideText wideTextOf(std::wstring_view units) {
    WideText text;
    text.appendWideBytes(units);
    return text;
}

}  // namespace zorv::testing_support
