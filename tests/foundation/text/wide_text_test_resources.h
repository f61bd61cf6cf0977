// String resources of the wide text tests (shared by the resource script and the tests).
#pragma once

#define WIDE_TEXT_TEST_STRING 101
#define WIDE_TEXT_MISSING_STRING 199
