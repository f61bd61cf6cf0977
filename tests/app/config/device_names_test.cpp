/*
 * Checks which file names the system reserves as devices. isDeviceName judges one name, and
 * pathNamesDevice judges only the last part of a path, so a folder with a reserved name earlier in
 * the path does not count.
 */
#include "app/config/device_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct NameCase {
    const char* name;
    std::string text;
    bool device;
};

class DeviceNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, AreTheSystemsDevicesWithOrWithoutAnExtension) {
    EXPECT_EQ(isDeviceName(GetParam().text), GetParam().device);
}

// Case does not matter, and blanks or any number of extensions may follow the base name. COM10 and
// LPT0 are not devices. The device must be the whole base name: being inside a longer name or
// being the extension does not count, and an empty text or a bare extension is no device.
INSTANTIATE_TEST_SUITE_P(Names, DeviceNames, ::testing::Values(
    NameCase{"Console", "CON", true},
    NameCase{"ConsoleInLowerCase", "con", true},
    NameCase{"ConsoleWithAnExtension", "CON.less", true},
    NameCase{"ConsoleWithBlanksBeforeTheExtension", "con  .png", true},
    NameCase{"Null", "NUL", true},
    NameCase{"NullWithTwoExtensions", "nul.tar.gz", true},
    NameCase{"SerialPort", "COM1", true},
    NameCase{"LastSerialPort", "com9.png", true},
    NameCase{"PrinterPort", "LPT1", true},
    NameCase{"Auxiliary", "AUX", true},
    NameCase{"Printer", "Prn.less", true},
    NameCase{"ConsoleInput", "CONIN$", true},
    NameCase{"PortTen", "COM10", false},
    NameCase{"PortZero", "LPT0.x", false},
    NameCase{"Longer", "CONSOLE.less", false},
    NameCase{"Inside", "xcon.png", false},
    NameCase{"DeviceAsTheExtension", "dark.con", false},
    NameCase{"Theme", "dark.less", false},
    NameCase{"Empty", "", false},
    NameCase{"OnlyAnExtension", ".png", false}),
    testing_support::CaseName());

struct PathCase {
    const char* name;
    std::string path;
    bool device;
};

class PathsNamingDevices : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathsNamingDevices, AreJudgedByTheirLastPart) {
    EXPECT_EQ(pathNamesDevice(GetParam().path), GetParam().device);
}

// A name after a drive letter with no separator, as in C:aux, is still the last part. A 5C byte
// that is the second byte of a double-byte character does not split the path.
INSTANTIATE_TEST_SUITE_P(Paths, PathsNamingDevices, ::testing::Values(
    PathCase{"InAFolder", "C:\\Users\\x\\NUL", true},
    PathCase{"WithSlashes", "C:/x/con.txt", true},
    PathCase{"DriveRelative", "C:aux", true},
    PathCase{"Alone", "COM1", true},
    PathCase{"AFolderOfThatName", "C:\\CON\\note.txt", false},
    PathCase{"AFile", "C:\\x\\note.txt", false},
    // "乗" (81 5C) ends in the byte of "\": "乗NUL" is one name, no device.
    PathCase{"AfterADoubleByteCharacter", "C:\\x\\\x81\x5CNUL", false}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
