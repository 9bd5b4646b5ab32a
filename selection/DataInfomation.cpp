#include "selection/DataInfomation.h"

#include <cstdio>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "platform/NetworkPath.h"
#include "selection/DataState.h"
#include "selection/DescriptorFile.h"

namespace kerna {
namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string VersionText(int major, int minor1) {
    return std::to_string(major) + "." + std::to_string(minor1);
}

}  // namespace

TDataInfomation::TDataInfomation(const ProductLocation& product, const std::string& registryPath) {
    versions_.LoadVersions(product, registryPath, Env().OemKind == 1);
}

void TDataInfomation::ClearDataInfoRec(TDataInfomationRec& rec) {
    rec = TDataInfomationRec{};
}

std::string TDataInfomation::GetVerText(int major, int minor1) const {
    if (major == 0 && minor1 > 0) return "評価版";
    const std::string text = VersionText(major, minor1);
    for (const TDataVersionRec& entry : versions_.Entries()) {
        const std::string entryText =
            entry.Major == 0 && entry.Minor1 == 0 ? "" : VersionText(entry.Major, entry.Minor1);
        if (entryText == text) return entry.Name;
    }
    return text;
}

bool TDataInfomation::ReadIniFile(const std::string& server, const std::string& folder,
                                  TDataInfomationRec& rec) {
    (void)server;
    ClearDataInfoRec(rec);
    if (Mode == 0) return ReadStandAlone(folder, rec);
    // Server installations derive the state from the catalogue and the server; not read here.
    return true;
}

bool TDataInfomation::ReadStandAlone(const std::string& folder, TDataInfomationRec& rec) {
    const std::string database = (std::filesystem::path(folder) / Env().DataFile).string();
    const std::string descriptor = DescriptorPath(folder);
    const bool hasDatabase = FileExists(database);
    if (!hasDatabase && !FileExists(descriptor)) return false;
    if (hasDatabase && !FileExists(descriptor) && !platform::IsNetworkPath(folder)) {
        // Taking the data and releasing it writes the descriptor from the user database.
        db::TDM& dm = db::DM();
        if (!dm.fnAccDatConnected({}, folder, true)) {
            rec.Status = kDataUnreadable;
            return true;
        }
        dm.AccDatRelease(folder, true, false);
    }
    ReadDescriptorFile(descriptor, rec);
    return true;
}

}  // namespace kerna
