#pragma once
// The export frame that every exporter of the linkage shares: who the intermediate file is
// for, the installed accounting application's name and version, the linkage settings file
// "Kerna.ini" shared with the tax application, and the conditions of the run that the wizard
// collects.

#include <string>

#include "common/Date.h"
#include "common/TaxMode.h"

namespace kerna {

class TXmlSaveDoc;

// Where the installed accounting application is described: the registry keys of the maker and
// of the product, and the product's home folder below the common application-data folder.
struct ProductLocation {
    std::string RegKey;
    std::string ZaimuRegKey;
    std::string HomeDir;
};

class TComDataExport {
  public:
    // Reads the product information and "Kerna.ini". registryPath is the registry store.
    TComDataExport(int functionId, const std::string& exportFileName,
                   const ProductLocation& product, const std::string& registryPath);
    // Freeing the frame writes nothing: the owner writes "Kerna.ini" back with WriteLinkageIni
    // as a step of closing, where a failure can be reported.
    virtual ~TComDataExport() = default;
    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    void ReadLinkageIni();
    void WriteLinkageIni();
    std::string LinkageIniPath() const;

    // The head of the intermediate file: the document element "REPORT" with "SYSTEM", then
    // "BASIC". SetBasicNode raises EDataExportError code 256 for an unknown GyoumuPrefix.
    void SetSystemNode(TXmlSaveDoc& doc) const;
    void SetBasicNode(TXmlSaveDoc& doc) const;
    // Appends the data part of the target kind; raises EDataExportError for failures the user
    // is to see.
    virtual void MakeData(TXmlSaveDoc& doc) = 0;

    std::string ExeName, ExeDir, ExeDrive;
    std::string CommonDir, IniDir;
    std::string Caption, TargetName, TargetKind;
    int StartFunctionId = 0;
    std::string GyoumuPrefix;
    int FormatVersion = 1;
    int FunctionId = 3;
    std::string ConnectedProgramVer;
    std::string ProgramName, ProgramVer, RequiredVersion;
    std::string KomonsakiName;
    int FiscalTerm = 0;
    Date FiscalYearFrom = kZeroDate;
    Date FiscalYearTo = kZeroDate;
    int ClosingDay = 99;
    std::string DataCode;
    std::string IniData;
    int StartPeriod = 0, EndPeriod = 0, LastPeriod = 0;
    TaxMode TaxExclusive = TaxMode::Inclusive;
    int CorporationKind = 0;
    std::string ExportFileName;
    int DataKindFilter = 1;
};

// The installed product's value ("Product" or "Version") from the registry store: under the
// key appRegKey, the last listed subkey whose lower-case name contains the lower-case
// zaimuRegKey followed by the two-digit generation. Empty when none.
std::string ReadProductInfo(const std::string& registryPath, const std::string& appRegKey,
                            const std::string& zaimuRegKey, int generation,
                            const std::string& valueName);

}  // namespace kerna
