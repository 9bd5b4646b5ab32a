// Writing a data's descriptor again from its user database, and the two facts a user may change
// (data list name, update prohibition) into the user database.

#include "common/TextCase.h"
#include "db/ErrorBoundary.h"
#include "db/TDM.h"
#include "platform/NetworkPath.h"
#include "selection/Blanks.h"
#include "selection/DataInfomation.h"

namespace kerna {
namespace {

constexpr const char* kUpdateFailed = "データ情報の更新に失敗しました。";
constexpr size_t kDataListNameBytes = 40;

// Control characters and half-width blanks at both ends.
std::string TrimControls(const std::string& text) {
    // Bytes are compared unsigned: bytes from 0x80 up, as in Japanese text, would be negative as
    // signed char and be cut away as controls. Text made up of blanks alone gives an empty string.
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

// Reads through IBTransactionDAT, so the caller starts that transaction first. Without a row of
// REC=1 the name is empty.
std::string StoredDataListName(db::TDM& dm) {
    db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                    "SELECT ENTTEXT FROM ACCDEF1 WHERE REC=1");
    query.Open();
    return query.Next() ? query.AsString("ENTTEXT") : std::string();
}

}  // namespace

void TDataInfomation::RefreshIniFile(const std::string& dataDir, const std::string& section) {
    if (Mode != 0) return;
    db::TDM& dm = db::DM();
    if (section.empty()) {
        if (platform::IsNetworkPath(dataDir)) return;
        if (dm.fnAccDatConnected({}, dataDir, true)) dm.AccDatRelease(dataDir, true, false);
        return;
    }
    TDataInfomationRec rec;
    if (UpperAscii(section) == kInfoSection) {
        if (!dm.fnAccDatConnected({}, dataDir, false)) return;
        const bool read = GetDataInfoRec(rec);
        dm.AccDatRelease(dataDir, false, false);
        // Facts that could not be read must not replace those on file: a reset section would
        // wipe the name, the period and the counts that the list shows of this data.
        if (!read) return;
    }
    WriteIniFile(dataDir, section, rec);
}

bool TDataInfomation::UpdateDataInfomation(const std::string& server, const std::string& dataDir,
                                           const TDataInfomationRec& rec) {
    db::TDM& dm = db::DM();
    if (!dm.fnAccDatConnected(server, dataDir, false)) return false;
    const bool updated = db::GuardedIn(
        dm.IBTransactionDAT, {"TDataInfomation.UpdateDataInfomation", kUpdateFailed}, [&] {
            std::string name = TrimControls(rec.DataListName);
            if (name.empty()) name = StoredDataListName(dm);
            name = TrimBlanks(CutToSjisBytes(name, kDataListNameBytes));
            db::Query update(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                             "UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT,DATALOCK=:DATALOCK WHERE REC=1");
            update.SetString("ENTTEXT", name);
            update.SetInteger("DATALOCK", rec.UpdateLock);
            update.ExecSQL();
        });
    dm.AccDatRelease(dataDir, false, false);
    return updated;
}

}  // namespace kerna
