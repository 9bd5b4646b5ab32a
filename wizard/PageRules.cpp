#include "wizard/PageRules.h"

#include <filesystem>

#include "export/TextRules.h"
#include "selection/Blanks.h"
#include "taxdata/KabunusiSihonHendou.h"

namespace kerna {
namespace {

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string FirstUnassigned(const std::vector<THojinZeiWariateItem>& lines, const char* list) {
    for (const THojinZeiWariateItem& line : lines) {
        if (line.AssignedName.empty()) {
            return std::string(list) + "\"" + RemoveBlanks(line.SourceName) +
                   "\"の割り当てが行われていません。\r\r"
                   "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r";
        }
    }
    return {};
}

}  // namespace

std::string SelectionParameters(int dataKindFilter) {
    // The parts already end in "\r" except the version, which must stay last. A filter other than
    // 1 or 2 leaves out DataType and CodeType.
    const std::string type = "SyoriType=3\rJyokenSet=1\r";
    const std::string version = "DataVerMajor=10";
    if (dataKindFilter == 1) return type + "DataType=-13\rCodeType=0\r" + version;
    if (dataKindFilter == 2) return type + "DataType=2\rCodeType=0\r" + version;
    return type + version;
}

PeriodRange ApplyHojinPanelRule(PeriodRange range, const db::DataSettings& data) {
    return ApplyHojinPeriodRule(range, data, kPanelPeriodNotice);
}

std::string OutputFilePath(const std::string& fileName, const std::string& documentsFolder) {
    const std::filesystem::path path(fileName);
    return path.is_absolute() ? fileName : (std::filesystem::path(documentsFolder) / path).string();
}

std::string OutputFileRefusal(const std::string& fileName, const std::string& systemRoot,
                              const std::string& documentsFolder) {
    const std::filesystem::path path(fileName);
    if (TrimBlanks(path.filename().string()).empty()) {
        return "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
    }
    if (path.has_parent_path() &&
        WithTrailingSeparator(path.parent_path().string()) == WithTrailingSeparator(systemRoot)) {
        return "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(" + systemRoot +
               ")直下にﾌｧｲﾙは指定できません。\r"
               "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r";
    }
    // Caught here rather than at Finish, after the whole aggregation.
    const std::filesystem::path file(OutputFilePath(fileName, documentsFolder));
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return "指定された中間ﾌｧｲﾙ(" + file.string() +
               ")はﾌｫﾙﾀﾞです。\r"
               "ﾌｫﾙﾀﾞの中のﾌｧｲﾙ名を指定してから[次へ]をｸﾘｯｸしてください。\r";
    }
    if (!std::filesystem::is_directory(file.parent_path(), error)) {
        return "中間ﾌｧｲﾙの保存先ﾌｫﾙﾀﾞ(" + file.parent_path().string() +
               ")が見つかりません。\r"
               "存在するﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r";
    }
    return {};
}

std::string EquityAssignmentRefusal(const THojinZeiKabunusiSihonHendouKeisansyo& equity) {
    const std::string accounts = FirstUnassigned(equity.Accounts, "[勘定科目]リストで");
    // Reasons are looked at only when every account has an assignment, so the user gets one
    // warning at a time.
    return accounts.empty() ? FirstUnassigned(equity.Reasons, "[変動事由]リストで") : accounts;
}

}  // namespace kerna
