#include "aggregation/StatementHeadings.h"

namespace kerna {
namespace {

// What a label does to its line besides the key.
enum class LabelChange {
    None,
    SonotaOf19,  // "その他" + the name of line 19, group 3270
    SonotaOf22,  // "その他" + the name of line 22, group 3330
    Group3680,
    CostHeading3,
    CostHeading4,
    CostHeading6,
    CostHeading5,
};

struct StatementHeading {
    int position;
    const char* key;
    LabelChange change;
};

// In this order: lines 18 and 21 take the names that 19 and 22 have by then.
constexpr StatementHeading kLabels[] = {
    {5, "110/", LabelChange::None},          {9, "140-", LabelChange::None},
    {6, "140/", LabelChange::None},          {7, "160/", LabelChange::None},
    {8, "170/", LabelChange::None},          {10, "180/", LabelChange::None},
    {12, "210/", LabelChange::None},         {13, "220/", LabelChange::None},
    {14, "230/", LabelChange::None},         {23, "310/", LabelChange::None},
    {19, "320/", LabelChange::None},         {18, "322/", LabelChange::SonotaOf19},
    {22, "330/", LabelChange::None},         {21, "332/", LabelChange::SonotaOf22},
    {24, "350/", LabelChange::None},         {25, "360/", LabelChange::Group3680},
    {28, "410/", LabelChange::None},         {30, "510/", LabelChange::None},
    {37, "610/", LabelChange::None},         {39, "710/", LabelChange::None},
    {40, "720/", LabelChange::None},         {42, "810/", LabelChange::None},
    {43, "820/", LabelChange::None},         {31, "551/", LabelChange::CostHeading3},
    {32, "560/", LabelChange::CostHeading4}, {46, "565/", LabelChange::CostHeading6},
    {33, "570/", LabelChange::CostHeading5},
};

void SetBalanceSheetGroup(TBALANCE& rec, const char* group) {
    rec.GROUPM1 = group;
    rec.GROUPM2 = group;
    rec.BSPL = "B";
}

void Apply(std::vector<TBALANCE>& balance, TBALANCE& rec, LabelChange change,
           const CostHeadings& cost) {
    switch (change) {
        case LabelChange::None:
            break;
        case LabelChange::SonotaOf19:
            rec.KNAME = "その他" + balance[19].KNAME;
            SetBalanceSheetGroup(rec, "3270");
            break;
        case LabelChange::SonotaOf22:
            rec.KNAME = "その他" + balance[22].KNAME;
            SetBalanceSheetGroup(rec, "3330");
            break;
        case LabelChange::Group3680:
            SetBalanceSheetGroup(rec, "3680");
            break;
        case LabelChange::CostHeading3:
            rec.KNAME = "【" + cost[0] + "】";
            break;
        case LabelChange::CostHeading4:
            rec.KNAME = "【" + cost[1] + "】";
            break;
        case LabelChange::CostHeading5:
            rec.KNAME = "【" + cost[2] + "】";
            break;
        case LabelChange::CostHeading6:
            rec.KNAME = "【" + cost[3] + "】";
            break;
    }
}

}  // namespace

void ApplyStatementHeadings(std::vector<TBALANCE>& balance, std::vector<TQSORT>& qsort,
                            const CostHeadings& costHeadings) {
    for (const StatementHeading& label : kLabels) {
        const auto n = static_cast<size_t>(label.position);
        qsort[n].KEY = label.key;
        qsort[n].IDX = label.position;
        Apply(balance, balance[n], label.change, costHeadings);
    }
}

}  // namespace kerna
