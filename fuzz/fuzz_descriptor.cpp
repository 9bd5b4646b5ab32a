// The descriptor file reader on any file bytes. The record it reads does not depend on the line
// ends nor on sections that follow; its data list name is set whenever the trade name is; and
// the record written out as a plain descriptor reads back as the same record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Sjis.h"
#include "fuzz/FuzzSupport.h"
#include "selection/DescriptorFile.h"

namespace {

using kerna::TDataInfomationRec;

TDataInfomationRec Read(const std::string& bytes) {
    const std::string path = kerna::fuzz::ScratchDir() + "/bdacc.ini";
    kerna::fuzz::WriteBytes(path, bytes);
    TDataInfomationRec rec;
    kerna::ReadDescriptorFile(path, rec);
    return rec;
}

std::string Describe(const TDataInfomationRec& rec) {
    return "STATUS=" + std::to_string(rec.Status) + " DATALISTNAME=" + rec.DataListName +
           " SHOUGOU=" + rec.Shougou + " VERSION1=" + std::to_string(rec.VersionMajor) + "." +
           std::to_string(rec.VersionMinor1) + "." + std::to_string(rec.VersionMinor2);
}

std::string WithLf(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.compare(i, 2, "\r\n") == 0) continue;
        out += bytes[i];
    }
    return out;
}

// The record as a descriptor file: numbers in decimal, texts in quotes so that their blanks
// stay.
std::string Written(const TDataInfomationRec& rec) {
    const auto n = [](int value) { return std::to_string(value); };
    const auto q = [](const std::string& text) { return "\"" + text + "\""; };
    return "[DATASTS]\r\nSTATUS=" + n(rec.Status) + "\r\nOPCODE=" + n(rec.OpCode) +
           "\r\nOPERATOR=" + q(rec.Operator) + "\r\nSHARE_STATUS=" + n(rec.ShareStatus) +
           "\r\nSHARE_OPCODE=" + n(rec.ShareOpCode) + "\r\nSHARE_OPERATOR=" + q(rec.ShareOperator) +
           "\r\nUPDATE_LOCK=" + n(rec.UpdateLock) +
           "\r\n\r\n[DATAINFO]\r\nDATALISTNAME=" + q(rec.DataListName) + "\r\nCODE=" + q(rec.Code) +
           "\r\nDATAKBN=" + n(rec.DataKbn) + "\r\nCODEKBN=" + n(rec.CodeKbn) +
           "\r\nSHOUGOU=" + q(rec.Shougou) + "\r\nKANA=" + q(rec.Kana) +
           "\r\nNENDO=" + n(rec.Nendo) + "\r\nKISHU=" + q(rec.Kishu) +
           "\r\nKIMATU=" + q(rec.Kimatu) + "\r\nTANTO=" + n(rec.Tanto) +
           "\r\nSITEN=" + n(rec.Siten) + "\r\nSITENCNT=" + n(rec.SitenCnt) +
           "\r\nBUMON=" + n(rec.Bumon) + "\r\nBUMONCNT=" + n(rec.BumonCnt) +
           "\r\nSIWAKE=" + n(rec.Siwake) + "\r\nTOTALSIWAKE=" + n(rec.TotalSiwake) +
           "\r\nVERSION1=" + n(rec.VersionMajor) + "." + n(rec.VersionMinor1) + "." +
           n(rec.VersionMinor2) + "\r\nVERSION2=" + q(rec.VerText) +
           "\r\nGASSANKBN=" + n(rec.GassanKbn) + "\r\nUSEMYNUMBER=" + n(rec.UseMyNumber) + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TDataInfomationRec rec = Read(bytes);
    FUZZ_CHECK(!rec.DataListName.empty() || rec.Shougou.empty(), Describe(rec));
    FUZZ_CHECK(Read(WithLf(bytes)) == rec, "with LF line ends: " + Describe(rec));
    FUZZ_CHECK(Read(bytes + "\r\n[OTHER]\r\nSTATUS=7\r\nDATALISTNAME=other\r\n") == rec,
               "with a section after it: " + Describe(rec));
    FUZZ_CHECK(Read(kerna::Utf8ToCp932(Written(rec))) == rec, "written again: " + Describe(rec));
    return 0;
}
