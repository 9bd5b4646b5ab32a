#pragma once
// The assignments of the equity-change statement: the data's own equity accounts and change
// reasons, each with the target account or target change reason the user assigned to it, and
// the make flag. Loaded from the user database, kept in the settings file KrRendo.ini; the
// wizard's assignment page and the headless export share it.

#include <cstdint>
#include <string>
#include <vector>

namespace kerna {

// One source account or one source change reason with its assignment.
struct THojinZeiWariateItem {
    std::string Key;           // account: KGROUP + SUBREC; change reason: REC
    std::string SourceName;    // the name in the data, without blanks for an account
    std::string AssignedName;  // the target name; empty when none
    int AssignedIndex = -1;    // its position in the target table; -1 when none
    std::string SequenceKey;   // account: KGROUP + its number within the KGROUP, from 1
    std::string KGroup;        // account only
    int SubRec = 0;            // account only
};

// The settings file in the user's temporary folder, and the statement's section in it.
std::string KrRendoIniPath();
inline constexpr const char* kEquitySettingsSection = "HJ_株主資本等変動計算書";

class THojinZeiKabunusiSihonHendouKeisansyo {
  public:
    // Reads the source equity accounts of the user database, every one unassigned. On an
    // error: its message, false, and the accounts read so far.
    bool LoadAccounts();
    // Reads the source change reasons (those with a name), unassigned; errors as above.
    bool LoadReasons();
    // Both lists; on success it notes the user database connection they were read on, so that
    // the statement's build on that connection takes them instead of reading them again.
    bool LoadSources();

    // MakeFlag and the assignments from / to the settings file; other keys and sections of
    // the file stay as they are.
    void LoadAssignments();
    void SaveAssignments();

    // Gives every line without an assignment the target entry of the same name, else the
    // "do not assign" entry. Lines that have an assignment keep it.
    void AssignByName();

    int MakeFlag = 0;  // 1: make the statement; set by LoadAssignments
    // The connection of the last LoadSources that read both lists; 0 after any other load.
    uint64_t SourcesConnection = 0;
    std::vector<THojinZeiWariateItem> Accounts;
    std::vector<THojinZeiWariateItem> Reasons;
};

}  // namespace kerna
