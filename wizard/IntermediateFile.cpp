#include "wizard/IntermediateFile.h"

#include "common/MessageService.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "export/ComDataExp.h"
#include "export/DataExportError.h"
#include "export/XMLSaveDoc.h"
#include "shell/Startup.h"

namespace kerna {
namespace {

bool IsNotice(int code) {
    return code == 6 || code == 16;
}

}  // namespace

void BuildIntermediateFile(TComDataExport& exporter, TXmlSaveDoc& doc) {
    db::InOneTransaction(db::DM().IBTransactionDAT, [&] {
        exporter.SetSystemNode(doc);
        exporter.SetBasicNode(doc);
        exporter.MakeData(doc);
    });
}

void ShowExportError(const EDataExportError& e) {
    const std::string text = std::string(e.what()) + "\r" + e.Detail + "\r";
    ShowMessage(IsNotice(e.Code) ? MsgKind::Information : MsgKind::Error, text);
}

WriteResult WriteIntermediateFile(TComDataExport& exporter, const BeforeSave& beforeSave) {
    try {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        BuildIntermediateFile(exporter, doc);
        if (beforeSave && !beforeSave()) return WriteResult::Notice;
        doc.SaveToFile(exporter.ExportFileName);
        return WriteResult::Done;
    } catch (const EDataExportError& e) {
        ShowExportError(e);
        return IsNotice(e.Code) ? WriteResult::Notice : WriteResult::Failed;
    }
}

RunResult FinishResultCode(WriteResult written, bool callerMode) {
    switch (written) {
        case WriteResult::Done:
            if (!callerMode) ShowMessage(MsgKind::Information, "中間ファイルが作成されました。\r");
            return RunResult::Written;
        case WriteResult::Notice:
            return RunResult::Cancelled;
        // Failed gets this box even in caller mode, after the one with the error's own text.
        default:
            ShowMessage(MsgKind::Error, "中間ファイルの作成に失敗しました。\r");
            return RunResult::Failed;
    }
}

}  // namespace kerna
