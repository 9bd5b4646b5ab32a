#pragma once
// The descriptor of a data: its state (free, in use, locked, broken ...) with the holder of
// that state, and the facts that identify it. Read from the descriptor file beside the user
// database (stand-alone installations) or from the user database itself, and written back to
// the descriptor file, which is kept in Shift_JIS.

#include <memory>
#include <string>

#include "export/ComDataExp.h"
#include "selection/SeihinVersionList.h"

namespace kerna {

struct TDataInfomationRec {
    int Status = 1;
    int OpCode = 0;
    std::string Operator;
    int ShareStatus = 1;
    int ShareOpCode = 0;
    std::string ShareOperator;
    int UpdateLock = 0;
    std::string DataListName;
    std::string Code;
    int DataKbn = 0;
    int CodeKbn = 0;
    std::string Shougou;
    std::string Kana;
    int Nendo = 0;
    std::string Kishu;
    std::string Kimatu;
    int Tanto = 0;
    int Siten = 0;
    int SitenCnt = 0;
    int Bumon = 0;
    int BumonCnt = 0;
    int Siwake = 0;
    int TotalSiwake = 0;
    int VersionMajor = 0;
    int VersionMinor1 = 0;
    int VersionMinor2 = 0;
    std::string VerText;
    int GassanKbn = 0;
    int UseMyNumber = 0;

    bool operator==(const TDataInfomationRec&) const = default;
};

// The descriptor file of a data folder: the user database's file name with ".ini".
std::string DescriptorPath(const std::string& dataDir);
// The folder's user database file.
std::string UserDatabasePath(const std::string& dataDir);
// Whether it exists: on the local file system stand-alone (mode 0), as the database server sees
// it in a server installation (modes 1 and 2); false in any other mode.
bool UserDatabaseExists(int mode, const std::string& dataDir);

class TDataInfomation {
  public:
    static constexpr const char* kStatusSection = "DATASTS";
    static constexpr const char* kInfoSection = "DATAINFO";

    // Loads the version list from the registry store (the built-in entries only when product
    // names no keys).
    explicit TDataInfomation(const ProductLocation& product = {},
                             const std::string& registryPath = {});

    // A copy of the installation's ConnectionMode, set by the user of the object.
    int Mode = 0;
    // The last descriptor read.
    TDataInfomationRec Rec;

    const TSeihinVersionList& Versions() const { return versions_; }

    static void ClearDataInfoRec(TDataInfomationRec& rec);
    // The facts of the connected user database (connected here for the read when it is not).
    // Counting the journal reads all of it; without countJournal the counts stay 0.
    bool GetDataInfoRec(TDataInfomationRec& rec, bool countJournal = true);
    // State and facts of a data folder by the mode; false when a stand-alone folder holds
    // neither a user database nor a descriptor.
    bool ReadIniFile(const std::string& server, const std::string& dataDir,
                     TDataInfomationRec& rec);
    // Stand-alone only: replaces the section ("DATASTS", "DATAINFO", empty for both) of the
    // folder's descriptor with the record in one step. Throws when it cannot be written.
    void WriteIniFile(const std::string& dataDir, const std::string& section,
                      const TDataInfomationRec& rec);
    // Stand-alone only: STATUS, with the current operator as holder unless the code is 1.
    void SetStatus(const std::string& dataDir, int code);
    void SetShareStatus(const std::string& dataDir, int code);
    // Stand-alone only. "DATAINFO": the facts read again from the user database (connected
    // without taking it); "DATASTS": the state reset to free; no section: the data taken and
    // released, which writes the whole file (not on a network drive).
    void RefreshIniFile(const std::string& dataDir, const std::string& section);
    // The data list name (trimmed, at most 40 bytes; empty keeps the stored one) and the update
    // prohibition into the user database's ACCDEF1.
    bool UpdateDataInfomation(const std::string& server, const std::string& dataDir,
                              const TDataInfomationRec& rec);
    // "1.0" names: "評価版", an entry of the version list, or "major.minor1" itself.
    std::string GetVerText(int major, int minor1) const;
    // Whether the operator may use the folder's data: false, after a warning, when the data
    // gives him no right or bars one of its branches to him, or after a failed question.
    bool IsUseData(const std::string& dataDir);

  private:
    bool ReadStandAlone(const std::string& dataDir, TDataInfomationRec& rec);
    // Server installations: a lock from the catalogue, else the facts of the user database and
    // whether the database server lists it as attached.
    void ReadServer(const std::string& server, const std::string& dataDir, TDataInfomationRec& rec);

    TSeihinVersionList versions_;
};

// A descriptor whose version names are those of the installed product (the registry keys the
// environment took from the application information): every descriptor that writes a data's
// facts needs them, or a data's "10版" becomes "10.2".
std::shared_ptr<TDataInfomation> InstalledDataInfomation();

}  // namespace kerna
