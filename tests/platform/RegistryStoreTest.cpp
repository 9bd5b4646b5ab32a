/*
 * Reads an INI file as a registry, its section names being backslash-separated key paths. The
 * fixture writes one cp932 file, and the tests open a read-only store on it and ask for subkeys,
 * key existence and values in UTF-8. Keys may exist merely as parents of deeper sections, and
 * names match without regard to case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sjis.h"
#include "platform/RegistryStore.h"
#include "tests/support/TempDir.h"

namespace kerna::platform {
namespace {

using Names = std::vector<std::string>;

class RegistryStoreTest : public ::testing::Test {
  protected:
    RegistryStoreTest() {
        // SOFTWARE and SOFTWARE\Maker have no section of their own, and Belda10 appears in two
        // spellings, first as the parent of Install.
        test::WriteFile(path_, Utf8ToCp932("[SOFTWARE\\Maker\\Belda10\\Install]\r\n"
                                           "Dir=/opt/belda\r\n"
                                           "\r\n"
                                           "[SOFTWARE\\Maker\\Orvex10]\r\n"
                                           "Product=Orvex財務\r\n"
                                           "\r\n"
                                           "[software\\maker\\BELDA10]\r\n"
                                           "Product=Belda財務\r\n"
                                           "Version= 10.2.1 \r\n"
                                           "\r\n"
                                           "[SOFTWARE\\Maker\\Belda09]\r\n"
                                           "\r\n"
                                           "[SOFTWARE\\Maker\\会計\\深い\\鍵]\r\n"
                                           "名前=値\r\n"));
    }
    test::TempDir dir_;
    // Initialized from dir_, so it must stay declared after it; both are ready before the
    // constructor body writes the file.
    std::string path_ = dir_.File("registry.ini");
};

TEST_F(RegistryStoreTest, SubKeysAreOneLevelBelowInFileOrder) {
    const RegistryStore store(path_);
    // Belda10 is listed once, in the place and spelling of its first appearance, and Belda09 comes
    // last because the file order counts, not the alphabet.
    EXPECT_EQ(store.SubKeys("SOFTWARE\\Maker"), (Names{"Belda10", "Orvex10", "Belda09", "会計"}));
    EXPECT_EQ(store.SubKeys("software\\MAKER\\"), store.SubKeys("SOFTWARE\\Maker"));
    EXPECT_EQ(store.SubKeys("SOFTWARE"), (Names{"Maker"}));
    EXPECT_EQ(store.SubKeys("SOFTWARE\\Maker\\Belda10"), (Names{"Install"}));
    EXPECT_EQ(store.SubKeys("SOFTWARE\\Maker\\会計"), (Names{"深い"}));
    EXPECT_TRUE(store.SubKeys("SOFTWARE\\Maker\\Belda09").empty());
    // Mak is a prefix of Maker but not a whole path element, so it matches nothing.
    EXPECT_TRUE(store.SubKeys("SOFTWARE\\Mak").empty());
}

TEST_F(RegistryStoreTest, KeysExistAsSectionsOrAsTheirParents) {
    const RegistryStore store(path_);
    // Besides sections, their parents count as keys; a partial last element such as Belda1 or a
    // level below an existing section does not.
    const struct {
        const char* key;
        bool exists;
    } cases[] = {
        {"SOFTWARE", true},
        {"software\\maker", true},
        {"SOFTWARE\\Maker\\Belda09", true},
        {"SOFTWARE\\Maker\\会計\\深い", true},
        {"SOFTWARE\\Mak", false},
        {"SOFTWARE\\Maker\\Belda1", false},
        {"SOFTWARE\\Maker\\Belda10\\Install\\More", false},
    };
    for (const auto& c : cases) EXPECT_EQ(store.KeyExists(c.key), c.exists) << c.key;
}

TEST_F(RegistryStoreTest, ReadsStringsInUtf8WithoutRegardToCase) {
    const RegistryStore store(path_);
    EXPECT_EQ(store.ReadString("SOFTWARE\\Maker\\Belda10", "product"), "Belda財務");
    // The file has blanks around this value, and they are trimmed.
    EXPECT_EQ(store.ReadString("Software\\Maker\\belda10", "VERSION"), "10.2.1");
    EXPECT_EQ(store.ReadString("SOFTWARE\\Maker\\会計\\深い\\鍵", "名前"), "値");
    EXPECT_EQ(store.ReadString("SOFTWARE\\Maker\\Belda10", "Missing"), std::nullopt);
    // The key exists as a parent only; values of the keys below it are not searched.
    EXPECT_EQ(store.ReadString("SOFTWARE\\Maker", "Product"), std::nullopt);
}

TEST(RegistryStoreMissing, MissingOrGarbledFileIsAnEmptyRegistry) {
    test::TempDir dir;
    const RegistryStore missing(dir.File("none.ini"));
    EXPECT_FALSE(missing.KeyExists("SOFTWARE"));
    EXPECT_TRUE(missing.SubKeys("SOFTWARE").empty());
    // The length is given because the second byte is zero, where a plain C string would end.
    test::WriteFile(dir.File("junk.ini"), std::string("\x81\x00\xFF[\x81]\r\n=\x81", 10));
    const RegistryStore junk(dir.File("junk.ini"));
    // The empty key asks for the top level, and the garbled section must not turn up there.
    EXPECT_TRUE(junk.SubKeys("").empty());
}

}  // namespace
}  // namespace kerna::platform
