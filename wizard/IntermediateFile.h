#pragma once
// The Finish of the wizard: build the intermediate file in memory (head, then the exporter's
// data part) and save it in one step, then report the outcome and turn it into the result code
// for the caller.

#include <functional>

#include "shell/Startup.h"

namespace kerna {

class TComDataExport;
class TXmlSaveDoc;
class EDataExportError;

enum class WriteResult { Done = 1, Notice = 3, Failed = 4 };

// Called once the file is built and before it is saved; false stops the write as a notice.
using BeforeSave = std::function<bool()>;

// The file's tree as Finish builds it (head, then the data part) in one transaction of the
// user database, nothing saved; the preview of the statements builds it the same way.
// EDataExportError and the database's errors pass through.
void BuildIntermediateFile(TComDataExport& exporter, TXmlSaveDoc& doc);

// An export error as Finish tells it (codes 6 and 16 as a notice).
void ShowExportError(const EDataExportError& e);

// Builds and saves the file to the exporter's ExportFileName. An EDataExportError is shown
// (codes 6 and 16 as a notice) and turned into Notice or Failed; any other error passes
// through, and the file is then not written.
WriteResult WriteIntermediateFile(TComDataExport& exporter, const BeforeSave& beforeSave = {});

// Tells the user how the write ended (no success box when a caller started the program) and
// returns the run's result: written, cancelled after a notice, or failed.
RunResult FinishResultCode(WriteResult written, bool callerMode);

}  // namespace kerna
