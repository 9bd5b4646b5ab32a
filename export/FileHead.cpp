// The head that every intermediate file begins with: who wrote it for whom ("SYSTEM") and
// which company, fiscal year and presentation patterns it covers ("BASIC").

#include <string>

#include "export/ComDataExp.h"
#include "export/DataExportError.h"
#include "export/XMLSaveDoc.h"

namespace kerna {
namespace {

// The presentation pattern codes the tax application expects from this linkage; the same for
// every data.
void AddPatternNode(TXmlSaveDoc& doc, TXmlNode* basic) {
    TXmlNode* pattern = doc.AddNode(basic, "PATTERN");
    TXmlNode* bs = doc.AddNode(pattern, "BS");
    doc.AddTextNode(doc.AddNode(bs, "CA"), "Doubtful", "A2");
    doc.AddTextNode(doc.AddNode(bs, "PPE"), "DepImp", "B6");
    TXmlNode* ioa = doc.AddNode(bs, "IOA");
    doc.AddTextNode(ioa, "Doubtful", "C2");
    doc.AddTextNode(ioa, "DepImp", "D6");
    TXmlNode* pl = doc.AddNode(pattern, "PL");
    doc.AddTextNode(pl, "Sales", "E3");
    doc.AddTextNode(pl, "Cos", "F1");
    doc.AddTextNode(pl, "Sga", "G1");
}

}  // namespace

void TComDataExport::SetSystemNode(TXmlSaveDoc& doc) const {
    TXmlNode* system = doc.AddNode(doc.CreateRootNode("REPORT"), "SYSTEM");
    doc.AddTextNode(system, "GYOUMUPREFIX", GyoumuPrefix);
    doc.AddTextNode(system, "VERSION", std::to_string(FormatVersion));
    doc.AddTextNode(system, "FUNCTIONID", std::to_string(FunctionId));
    doc.AddTextNode(system, "CONNECTEDPROGRAMVER", ConnectedProgramVer);
    doc.AddTextNode(system, "PROGRAMNAME", ProgramName);
    doc.AddTextNode(system, "PROGRAMVER", ProgramVer);
}

void TComDataExport::SetBasicNode(TXmlSaveDoc& doc) const {
    if (GyoumuPrefix != "HJ21") {
        throw EDataExportError("業務Prefixが条件に加えられていません。",
                               "SetBasicNode(BASICﾉｰﾄﾞを作成)", 256);
    }
    TXmlNode* basic = doc.AddNode(nullptr, "BASIC");
    doc.AddTextNode(basic, "KOMONSAKINAME", KomonsakiName);
    doc.AddTextNode(basic, "JIGYOUNENDOFROM", FormatCompactDate(FiscalYearFrom));
    doc.AddTextNode(basic, "JIGYOUNENDOTO", FormatCompactDate(FiscalYearTo));
    AddPatternNode(doc, basic);
}

}  // namespace kerna
