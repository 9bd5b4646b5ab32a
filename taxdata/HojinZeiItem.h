#pragma once
// One line of a tax statement before it is written, and the texts it is made of: the sort code
// of an account, the amount in whole yen and the label cleaning.

#include <string>

#include "common/Currency.h"

namespace kerna {

struct THojinZeiItemValue {
    std::string SortCode;
    int Level = 0;        // depth below the statement element, 0 = its child
    bool IsItem = false;  // an "Item" text element, else a group element
    std::string ElementName;
    std::string LabelText;
    std::string AmountText;  // text of an "Item", or the "Amount" attribute of a group
};

// The account's sort code: the statement group followed by the record number, four digits for
// a corporation ("%4s%.4d"), three digits and a "0" for a medical corporation ("%4s%.3d0").
std::string AccountItemCode(const std::string& groupm1, int mstrec, bool medical);

// Whole yen, halves away from zero, with a leading "-" when negative; zero gives "".
std::string AmountText(Currency amount);

// The print name without the lenticular brackets "【" and "】" of the equity total lines.
std::string RemoveBrackets(const std::string& name);

}  // namespace kerna
