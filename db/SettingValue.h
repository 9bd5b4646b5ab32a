#pragma once
// The typed values of the settings tables in the accounting databases and their text forms.
// Type names are the tables' own: "文字" text, "論理" boolean, "日付" date, "整数" integer,
// "金額" amount, "実数" floating point.

#include <string>
#include <variant>

#include "common/Currency.h"
#include "common/Date.h"

namespace kerna::db {

using SettingValue = std::variant<std::string, bool, Date, int, Currency, double>;

// The text "Data Type Error" that an unknown type name reads as.
inline constexpr const char* kDataTypeError = "Data Type Error";

// Converts a stored text by its type name; an unparsable text gives 0 or the zero date.
// withReal: whether "実数" is a known type (the data's general settings only).
SettingValue SettingFromText(const std::string& text, const std::string& typeName, bool withReal);

// The text written for a value of the type; false for an unknown type name (nothing written).
bool SettingToText(const SettingValue& value, const std::string& typeName, std::string& text);

}  // namespace kerna::db
