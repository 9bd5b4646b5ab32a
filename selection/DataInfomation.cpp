#include "selection/DataInfomation.h"

#include <cstdio>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "platform/NetworkPath.h"
#include "selection/DataState.h"
#include "selection/DescriptorFile.h"

namespace kerna {
namespace {

bool FileExists(const std::string& path) {
    // The error_code form does not throw: a path that cannot be examined counts as no file, and so
    // does a directory.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string VersionText(int major, int minor1) {
    return std::to_string(major) + "." + std::to_string(minor1);
}

}  // namespace

std::string UserDatabasePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / Env().DataFile).string();
}

bool UserDatabaseExists(int mode, const std::string& dataDir) {
    if (mode == 0) return FileExists(UserDatabasePath(dataDir));
    if (mode == 1 || mode == 2)
        return db::DM().ServerFileOperation("FExist", UserDatabasePath(dataDir));
    return false;
}

TDataInfomation::TDataInfomation(const ProductLocation& product, const std::string& registryPath) {
    versions_.LoadVersions(product, registryPath, Env().OemKind == 1);
}

std::shared_ptr<TDataInfomation> InstalledDataInfomation() {
    const AppEnvironment& env = Env();
    return std::make_shared<TDataInfomation>(
        ProductLocation{env.RegKey, env.ZaimuRegKey, env.HomeDir}, platform::RegistryPath());
}

void TDataInfomation::ClearDataInfoRec(TDataInfomationRec& rec) {
    rec = TDataInfomationRec{};
}

std::string TDataInfomation::GetVerText(int major, int minor1) const {
    if (major == 0 && minor1 > 0) return "評価版";
    std::string text = VersionText(major, minor1);
    for (const TDataVersionRec& entry : versions_.Entries()) {
        const std::string entryText =
            entry.Major == 0 && entry.Minor1 == 0 ? "" : VersionText(entry.Major, entry.Minor1);
        if (entryText == text) return entry.Name;
    }
    return text;
}

bool TDataInfomation::ReadIniFile(const std::string& server, const std::string& dataDir,
                                  TDataInfomationRec& rec) {
    ClearDataInfoRec(rec);
    if (Mode == 0) return ReadStandAlone(dataDir, rec);
    if (Mode == 1 || Mode == 2) ReadServer(server, dataDir, rec);
    return true;
}

bool TDataInfomation::ReadStandAlone(const std::string& dataDir, TDataInfomationRec& rec) {
    const std::string descriptor = DescriptorPath(dataDir);
    const bool hasDatabase = FileExists(UserDatabasePath(dataDir));
    if (!hasDatabase && !FileExists(descriptor)) return false;
    if (hasDatabase && !FileExists(descriptor) && !platform::IsNetworkPath(dataDir)) {
        // Taking the data and releasing it writes the descriptor from the user database.
        db::TDM& dm = db::DM();
        if (!dm.fnAccDatConnected({}, dataDir, true)) {
            rec.Status = kDataUnreadable;
            return true;
        }
        dm.AccDatRelease(dataDir, true, false);
    }
    ReadDescriptorFile(descriptor, rec);
    return true;
}

}  // namespace kerna
