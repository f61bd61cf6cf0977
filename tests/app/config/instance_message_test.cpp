/*
 * Checks how readInstanceMessage sorts a copy-data record sent by another instance. A record with
 * another id is passed on. A record with the expected id shows the panel only when its bytes are
 * the prefix and command, optionally ended by a NUL; anything else is ignored. GuardedBytes puts
 * the bytes right before a no-access page, so a read of even one byte beyond cbData faults and
 * fails the test.
 */
#include "app/config/instance_message.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

constexpr std::uint32_t kId = 0xA2FBDBF;

// Bytes that end exactly where a no-access page begins: reading one byte past them
// faults.
class GuardedBytes {
public:
    // Commits two pages, makes the second no-access, and copies the bytes to end exactly at its
    // start. The bytes must therefore fit in one page.
    explicit GuardedBytes(std::string_view bytes) {
        base_ = static_cast<std::uint8_t*>(
            ::VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(base_ + kPage, kPage, PAGE_NOACCESS, &old);
        data_ = base_ + kPage - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { ::VirtualFree(base_, 0, MEM_RELEASE); }
    void* data() const { return data_; }

private:
    static constexpr std::size_t kPage = 4096;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
};

struct MessageCase {
    const char* name;
    ULONG_PTR id;
    std::string bytes;  // what lpData holds; cbData is its length
    bool nullData;
    InstanceMessageAction action;
};

class InstanceMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(InstanceMessages, AreReadOnlyWithinTheirSize) {
    const MessageCase& c = GetParam();
    GuardedBytes bytes(c.bytes);
    COPYDATASTRUCT data{};
    data.dwData = c.id;
    // With nullData the size is 17 while lpData is null, so the reader must not go by cbData
    // alone.
    data.cbData = static_cast<DWORD>(c.nullData ? 17 : c.bytes.size());
    data.lpData = c.nullData ? nullptr : bytes.data();
    EXPECT_EQ(readInstanceMessage(&data, kId), c.action);
}

using Action = InstanceMessageAction;
// ShowWithItsNul sends 18 bytes: the 17 characters and a NUL. TextAfterTheNulIsNotRead shows that
// bytes after the NUL are not compared, while LongerCommand shows that a character in the NUL's
// place is. The command is compared with its case.
INSTANTIATE_TEST_SUITE_P(Cases, InstanceMessages, ::testing::Values(
    MessageCase{"ShowWithItsNul", kId, std::string("@Velq-IPC:WinShow", 18), false, Action::ShowPanel},
    MessageCase{"ShowWithoutANul", kId, "@Velq-IPC:WinShow", false, Action::ShowPanel},
    MessageCase{"TextAfterTheNulIsNotRead", kId, std::string("@Velq-IPC:WinShow\0junk", 22), false,
                Action::ShowPanel},
    MessageCase{"CommandInOtherCase", kId, std::string("@Velq-IPC:winshow", 18), false, Action::Ignore},
    MessageCase{"TruncatedCommand", kId, "@Velq-IPC:WinSh", false, Action::Ignore},
    MessageCase{"PrefixOnly", kId, "@Velq-IPC:", false, Action::Ignore},
    MessageCase{"LongerCommand", kId, std::string("@Velq-IPC:WinShow2", 19), false, Action::Ignore},
    MessageCase{"NoPrefix", kId, std::string("WinShow", 8), false, Action::Ignore},
    MessageCase{"NoBytes", kId, "", false, Action::Ignore},
    MessageCase{"NullDataWithASize", kId, "", true, Action::Ignore},
    MessageCase{"AnotherFolder", kId + 1, std::string("@Velq-IPC:WinShow", 18), false, Action::PassOn},
    MessageCase{"AnotherFolderWithoutData", kId + 1, "", true, Action::PassOn}),
    testing_support::CaseName());

// A null record is handled like one with another id, not ignored.
TEST(InstanceMessage, ANullRecordPassesOn) { EXPECT_EQ(readInstanceMessage(nullptr, kId), Action::PassOn); }

TEST(InstanceMessage, TheSentTextIsThePrefixAndTheCommand) {
    EXPECT_EQ(instanceMessageText(kShowPanelCommand), "@Velq-IPC:WinShow");
}

}  // namespace
}  // namespace zorv
