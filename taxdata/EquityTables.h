#pragma once
// The target application's vocabulary of the equity-change statement: its account names, its
// change-reason names, and which change reasons it accepts on which account.

#include <array>
#include <string>
#include <string_view>

namespace kerna {

inline constexpr int kEquityAccountCount = 76;
inline constexpr int kChangeReasonCount = 110;
// The last entry of both tables: the line is deliberately left out of the statement.
inline constexpr int kUnassignedAccountIndex = 75;
inline constexpr int kUnassignedReasonIndex = 109;
inline constexpr std::string_view kUnassignedName = "※※　割り当てしない　※※";

extern const std::array<std::string_view, kEquityAccountCount> EquityAccountTable;
extern const std::array<std::string_view, kChangeReasonCount> ChangeReasonTable;

// Position of an exact name in the table; -1 when it is not there.
int EquityAccountIndex(std::string_view name);
int ChangeReasonIndex(std::string_view name);

// True for the target accounts that accept every change reason.
bool IsFreeAccount(std::string_view account);
// True when the target application accepts the change reason on the account.
bool IsAllowedPair(std::string_view account, std::string_view reason);

}  // namespace kerna
