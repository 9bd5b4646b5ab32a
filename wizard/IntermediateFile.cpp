#include "wizard/IntermediateFile.h"

#include "common/MessageService.h"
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

int WriteIntermediateFile(TComDataExport& exporter) {
    try {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        exporter.SetSystemNode(doc);
        exporter.SetBasicNode(doc);
        exporter.MakeData(doc);
        doc.SaveToFile(exporter.ExportFileName);
        return kWriteDone;
    } catch (const EDataExportError& e) {
        const std::string text = std::string(e.what()) + "\r" + e.Detail + "\r";
        const bool notice = IsNotice(e.Code);
        ShowMessage(notice ? MsgKind::Information : MsgKind::Error, text);
        return notice ? kWriteNotice : kWriteFailed;
    }
}

int FinishResultCode(int writeResult, bool callerMode) {
    switch (writeResult) {
        case kWriteDone:
            if (!callerMode) ShowMessage(MsgKind::Information, "中間ファイルが作成されました。\r");
            return kResultWritten;
        case kWriteNotice:
            return kResultCancelled;
        default:
            ShowMessage(MsgKind::Error, "中間ファイルの作成に失敗しました。\r");
            return kResultFailed;
    }
}

}  // namespace kerna
