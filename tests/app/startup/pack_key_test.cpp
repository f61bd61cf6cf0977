/*
 * Checks the launcher's pack key. It checks that the stored constant and seed rebuild the expected
 * key text, that the stored bytes do not hold the key in the clear, and how key bytes become text.
 * It also checks that a pack written by the pack writer opens with the launcher's key.
 */
#include "app/startup/pack_key.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup/pack_key_settings.h"
#include "foundation/pack/pack_reader.h"
#include "foundation/pack/pack_settings.h"
#include "tests/support/scratch_folder.h"
#include "tools/pack_writer/pack_writer.h"

namespace zorv {
namespace {

TEST(PackKey, TheBuildsConstantAndSeedGiveTheBuildsKey) {
    EXPECT_EQ(launcherPackKey(), kPackKey);
    EXPECT_EQ(packKeyText(buildPackKey(kStoredPackKeyConstant, kPackKeySeed)), kPackKey);
}

TEST(PackKey, TheKeyIsNotStoredInTheClear) {
    const std::string_view stored(reinterpret_cast<const char*>(kStoredPackKeyConstant.data()),
                                  kStoredPackKeyConstant.size());
    // Only the key's first four characters are searched for, so even a partial plain copy in the
    // stored constant fails the test.
    EXPECT_EQ(stored.find(kPackKey.substr(0, 4)), std::string_view::npos);
    // Another seed gives another key.
    EXPECT_NE(packKeyText(buildPackKey(kStoredPackKeyConstant, kPackKeySeed + 1)), kPackKey);
}

TEST(PackKey, TheTextEndsAtTheFirstZeroByte) {
    PackKeyBytes key{};
    key[0] = 'a';
    key[1] = 'b';
    // key[2] stays zero, so the text stops after "ab" and the 'c' beyond it is never read; a key
    // with no zero byte gives all 16 bytes.
    key[3] = 'c';
    EXPECT_EQ(packKeyText(key), "ab");
    key.fill('k');
    EXPECT_EQ(packKeyText(key), std::string(16, 'k'));
}

TEST(PackKey, OpensAPackThatThePackWriterMade) {
    testing_support::ScratchFolder scratch{L"packkey"};
    const std::string text = "enciphered entry";
    PackWriter writer;
    ASSERT_TRUE(writer.addFile(L"index.html", ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               false));
    ASSERT_TRUE(writer.writeTo(scratch.pathOf(L"app.arae")));
    PackReader pack;
    ASSERT_TRUE(pack.open(scratch.textPathOf(L"app.arae"), launcherPackKey()));
    const Bytes read = pack.readFile("/index.html");
    EXPECT_EQ(std::string(read.begin(), read.end()), text);
}

}  // namespace
}  // namespace zorv
