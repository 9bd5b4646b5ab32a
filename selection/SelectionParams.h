#pragma once
// The parameter lines a caller hands to the data selection dialog ("SyoriType=3",
// "JyokenSet=1", "DataType=-13", ...), read into the values the dialog applies.

#include <stdexcept>
#include <string>
#include <vector>

namespace kerna {

// How a row's version is compared with VersionText.
enum SelectionVersionMode {
    kVersionEqual = 0,    // "DataVer": "%d.%d" equals it
    kVersionMajor = 1,    // "DataVerMajor": "%d" of the major equals it
    kVersionAtLeast = 2,  // "DataVerMore": "%d.%d" is not below it as text
};

struct SelectionParams {
    int SyoriType = 0;  // 0, 1, 3, 5 open a data; 2, 4 choose a destination area
    int FormStyle = 0;  // 0 child of the main window, 1 main, 2 normal, other: on top
    // "JyokenSet" was given: the fixed conditions below replace the saved ones.
    bool JyokenSet = false;
    int DataType = 0;         // 0 any, -13 DATATYPE 1 or 3, else that DATATYPE
    int CodeType = 0;         // with DataType above 0; 0 any
    std::string VersionText;  // empty: no version condition
    int VersionMode = kVersionEqual;
    bool ManualFree = false;
    std::string OnlySA_Syori;  // "Backup" or "Restore", type 5 only
    std::string OnlySA_BackupPath;
};

// A SyoriType above 5; what() is the dialog's message.
class SelectionParamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kSyoriTypeOutOfRange = "処理タイプに範囲外の値が設定されました。";

// Reads name=value lines; unknown names are ignored. Throws SelectionParamError.
SelectionParams ParseSelectionParams(const std::vector<std::string>& lines);
// The same for one text of lines separated by CR, LF or CR LF.
SelectionParams ParseSelectionParams(const std::string& text);

}  // namespace kerna
