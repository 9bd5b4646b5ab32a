// The in-memory row source the loading benchmark reads, and the account reading over it: the
// same rows read twice give the same balances, and a chart larger than the array stops at the
// last account position.

#include <gtest/gtest.h>

#include <stdexcept>

#include "aggregation/ComRendo.h"
#include "aggregation/SisanhyoLoad.h"
#include "bench/MemoryRows.h"
#include "bench/TrialBalanceRows.h"
#include "db/DataSettings.h"

namespace kerna {
namespace {

TEST(MemoryRowsTest, ReadsTypedCellsOfTheCurrentRowOnly) {
    MemoryRows rows({"KCODE", "TAISHAKU", "KAISIZAN"});
    rows.AddRow({std::string("101"), int32_t{1}, Currency::FromYen(500)});
    // A default-constructed Value is a null cell, so the second row is null in every column.
    rows.AddRow({MemoryRows::Value{}, MemoryRows::Value{}, MemoryRows::Value{}});
    // Names are matched without regard to case: "kcode" finds KCODE and "KaiSizan" finds KAISIZAN.
    const int kcode = rows.FieldIndex("kcode");
    const int taishaku = rows.FieldIndex("TAISHAKU");
    const int kaisizan = rows.FieldIndex("KaiSizan");
    EXPECT_THROW(rows.FieldIndex("GROUPM1"), std::out_of_range);
    EXPECT_THROW(rows.AsString(kcode), std::logic_error);  // before the first Next

    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.AsString(kcode), "101");
    EXPECT_EQ(rows.AsInteger(taishaku), 1);
    EXPECT_EQ(rows.AsCurrency(kaisizan), Currency::FromYen(500));
    EXPECT_FALSE(rows.IsNull(kcode));
    // A cell of another type throws rather than being converted, even though "101" would parse as
    // a number.
    EXPECT_THROW(rows.AsInteger(kcode), std::logic_error);
    EXPECT_THROW(rows.AsString(3), std::out_of_range);

    ASSERT_TRUE(rows.Next());
    EXPECT_TRUE(rows.IsNull(kcode));
    // Null cells read as the empty value of the requested type instead of throwing; IsNull is what
    // tells them from a stored zero or blank.
    EXPECT_EQ(rows.AsString(kcode), "");
    EXPECT_EQ(rows.AsInteger(taishaku), 0);
    EXPECT_EQ(rows.AsCurrency(kaisizan), Currency());

    EXPECT_FALSE(rows.Next());
    EXPECT_FALSE(rows.Next());
    // Past the end there is no current row, so even IsNull throws. Rewind goes back to before the
    // first row, which is why Next must follow it.
    EXPECT_THROW(rows.IsNull(kcode), std::logic_error);
    rows.Rewind();
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.AsString(kcode), "101");
}

TEST(MemoryRowsTest, RejectsARowOfTheWrongWidth) {
    MemoryRows rows({"KCODE", "TAISHAKU"});
    EXPECT_THROW(rows.AddRow({std::string("101")}), std::invalid_argument);
    // A rejected row leaves nothing behind in the source.
    EXPECT_EQ(rows.RowCount(), 0u);
}

class AccountRowsTest : public ::testing::Test {
  protected:
    // The settings are global, so each test starts from defaults and TearDown restores them for
    // whatever runs next.
    void SetUp() override {
        db::DataSettings& data = db::AccInfo();
        data = db::DataSettings{};
        data.DATATYPE = 1;
        data.CODETYPE = 1;
    }
    void TearDown() override { db::AccInfo() = db::DataSettings{}; }

    // Both arrays are rebuilt on each call, so nothing carries over from an earlier read. The row
    // cursor is not touched: a caller reading the same rows again must rewind first.
    AccountsRead Read(MemoryRows& rows) {
        balance.assign(static_cast<size_t>(kBalanceCount), TBALANCE{});
        qsort.assign(static_cast<size_t>(kBalanceCount), TQSORT{});
        InitialiseBalance(balance, qsort);
        return ReadAccountRows(rows, TegataCodes{"00102", "", ""}, balance, qsort);
    }

    std::vector<TBALANCE> balance;
    std::vector<TQSORT> qsort;
};

TEST_F(AccountRowsTest, FillsEveryAccountPositionAndDropsTheRest) {
    MemoryRows rows = TrialBalanceRows(450);
    const AccountsRead read = Read(rows);
    // Positions 51 to 498 hold 448 accounts, so two of the 450 rows are dropped and 499 stays
    // empty.
    EXPECT_EQ(read.Last, kBalanceCount - 2);  // 448 accounts from position 51
    EXPECT_EQ(read.Tegata.Uketori, kFirstKamokuNo + 1);
    EXPECT_EQ(balance[kFirstKamokuNo].KCODE, "00101");
    EXPECT_EQ(balance[kFirstKamokuNo].GROUPM1, "1110");
    // The key is the group followed by the order in at least two digits: "1110" and "01".
    EXPECT_EQ(qsort[kFirstKamokuNo].KEY, "111001");
    EXPECT_EQ(balance[static_cast<size_t>(read.Last)].KCODE, "00548");
    EXPECT_TRUE(balance[kBalanceCount - 1].KCODE.empty());

    // A credit-natured account's movement is credit minus debit, running from its opening.
    const TBALANCE& liability = balance[kFirstKamokuNo + 9];  // group 2110
    // Asserted first because the credit-minus-debit expectations below hold only for a credit
    // nature.
    ASSERT_EQ(liability.TAISHAKU, 3);
    EXPECT_EQ(liability.HASSEI[5], liability.KASI[5] - liability.KARI[5]);
    EXPECT_EQ(liability.RUIKEI[5], liability.RUIKEI[4] + liability.HASSEI[5]);
    EXPECT_EQ(liability.RUIKEI[0], liability.KAISIZAN);
}

TEST_F(AccountRowsTest, ReadingTheSameRowsAgainGivesTheSameBalances) {
    MemoryRows rows = TrialBalanceRows(448);
    Read(rows);
    // Copied because the second Read overwrites balance.
    const std::vector<TBALANCE> first = balance;
    rows.Rewind();
    Read(rows);
    for (int p = kFirstKamokuNo; p < kBalanceCount - 1; ++p) {
        const size_t k = static_cast<size_t>(p);
        ASSERT_EQ(balance[k].KCODE, first[k].KCODE) << p;
        // The last slot of the running balance accumulates the opening and every movement, so a
        // difference in an earlier slot would normally surface here.
        ASSERT_EQ(balance[k].RUIKEI[16], first[k].RUIKEI[16]) << p;
    }
}

}  // namespace
}  // namespace kerna
