/*
 * Tests how a start finds an instance already running from the same folder. The folder path gives
 * an id and a key through CRC-32; the key names an event that the first start holds; a later start
 * sends a command to the running panels of the product. The CRC is zlib's, printed as upper-case
 * hex without leading zeros. Keys and product names carry this process's id, so no other process
 * running these tests shares them.
 */
#include "app/startup/instance_guard.h"

#include <gtest/gtest.h>

#include <aclapi.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/config/instance_message.h"
#include "tests/app/support/fake_panel.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::FakePanel;

ByteView bytesOf(std::string_view text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// bytes is a std::string, so the row with a single zero byte keeps that byte.
struct CrcCase {
    const char* name;
    std::string bytes;
    std::uint32_t crc;
    const char* hex;
};

class Crc32 : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc32, IsTheZlibChecksumInUpperCaseHex) {
    EXPECT_EQ(crc32(bytesOf(GetParam().bytes)), GetParam().crc);
    EXPECT_EQ(crc32Hex(bytesOf(GetParam().bytes)), GetParam().hex);
}

// A CRC of 0x0A2FBDBF prints as A2FBDBF and a CRC of zero prints as 0, with no padding.
INSTANTIATE_TEST_SUITE_P(Cases, Crc32, ::testing::Values(
    CrcCase{"Empty", "", 0, "0"},
    CrcCase{"CheckValue", "123456789", 0xCBF43926, "CBF43926"},  // the published check value
    CrcCase{"NoLeadingZeros", "C:\\app12\\", 0x0A2FBDBF, "A2FBDBF"},
    CrcCase{"OneZeroByte", std::string(1, '\0'), 0xD202EF8D, "D202EF8D"}),
    testing_support::CaseName());

TEST(InstanceIdentity, FolderPathsThatDifferOnlyInCaseAreTwoInstances) {
    const InstanceIdentity lower = instanceIdentity("C:\\tools\\zorv\\");
    const InstanceIdentity upper = instanceIdentity("C:\\Tools\\Zorv\\");
    EXPECT_NE(lower.id, upper.id);
    EXPECT_NE(lower.key, upper.key);
    // The key is the CRC of the path exactly as given, so paths that differ only in case get
    // different keys and ids.
    EXPECT_EQ(lower.key, crc32Hex(bytesOf("C:\\tools\\zorv\\")));
}

// A key no other test or process uses.
std::string uniqueKey(const char* what) {
    return "ZorvTest" + std::to_string(::GetCurrentProcessId()) + what;
}

TEST(InstanceEventTest, TheFirstHoldsTheKeyAndLaterStartsSeeIt) {
    const std::string key = uniqueKey("Event");
    // The first start keeps the event handle. A second start sees the key taken and gets no
    // handle. Resetting the first handle closes the event and frees the key.
    InstanceEvent first = acquireInstanceEvent(key);
    EXPECT_FALSE(first.anotherInstanceRuns);
    EXPECT_TRUE(first.event);
    InstanceEvent second = acquireInstanceEvent(key);
    EXPECT_TRUE(second.anotherInstanceRuns);
    EXPECT_FALSE(second.event);
    first.event.reset();
    EXPECT_FALSE(acquireInstanceEvent(key).anotherInstanceRuns);  // the key is free again
}

TEST(InstanceEventTest, AnEventThisStartMayNotOpenMeansAnotherInstance) {
    const std::string key = uniqueKey("Denied");
    // An event whose access list grants nothing, as another user's instance has.
    SECURITY_DESCRIPTOR descriptor{};
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    // An empty DACL grants no access to anyone.
    ACL emptyAcl{};
    ::InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    UniqueKernelHandle other(::CreateEventA(&attributes, FALSE, FALSE, key.c_str()));
    ASSERT_TRUE(other);
    // Opening the existing event needs access that the list denies. If the system lets the open
    // through, or it fails for another reason, the case cannot be made and is skipped.
    UniqueKernelHandle probe(::CreateEventA(nullptr, FALSE, FALSE, key.c_str()));
    if (probe || ::GetLastError() != ERROR_ACCESS_DENIED) GTEST_SKIP() << "this system does not check event access";
    // acquireInstanceEvent must read access denied as another instance holding the key.
    EXPECT_TRUE(acquireInstanceEvent(key).anotherInstanceRuns);
}

// A product name of this test program alone: other tests' panels on the desktop are
// not found.
std::string ownProduct() { return "ZorvGuard" + std::to_string(::GetCurrentProcessId()); }
std::wstring ownPanelClass() { return textToWide(ownProduct() + "Launcher"); }

TEST(InstanceMessageSend, GoesToThePanelsOfTheProductButNotToOthersOrItsOwn) {
    const std::wstring product = textToWide(ownProduct());
    FakePanel panel(ownPanelClass().c_str(), product.c_str());
    FakePanel second(ownPanelClass().c_str(), product.c_str());
    FakePanel otherProduct(ownPanelClass().c_str(), L"Another");
    // second is passed as the window to leave out, and otherProduct has another title, so of the
    // three panels only panel is reached and the count is 1.
    EXPECT_EQ(sendInstanceMessage(ownProduct(), 0xA2FBDBF, kShowPanelCommand, second.window(), 2000), 1);
    // The payload is the command's 17 characters plus the terminating zero, 18 bytes, sent under
    // the id given.
    EXPECT_EQ(panel.received(0xA2FBDBF), std::vector<std::string>{std::string("@Velq-IPC:WinShow", 18)});
    EXPECT_TRUE(second.received(0xA2FBDBF).empty());
    EXPECT_TRUE(otherProduct.received(0xA2FBDBF).empty());
}

TEST(InstanceMessageSend, GivesUpOnAHungInstance) {
    // The last argument makes the panel never answer. The 200 ms timeout must end the send well
    // inside 3 s, and the hung panel is not counted as reached.
    FakePanel hung(ownPanelClass().c_str(), textToWide(ownProduct()).c_str(), true);
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(sendInstanceMessage(ownProduct(), 1, kShowPanelCommand, nullptr, 200), 0);
    EXPECT_LT(::GetTickCount() - start, 3000u);
}

TEST(InstanceMessageSend, FindsNothingWithoutAPanel) {
    EXPECT_EQ(sendInstanceMessage(ownProduct(), 1, kShowPanelCommand, nullptr, 200), 0);
    // No window of the class exists, so nothing is sent.
    EXPECT_TRUE(findWindowsByClass(nullptr, ownProduct() + "Launcher").empty());
}

}  // namespace
}  // namespace zorv
