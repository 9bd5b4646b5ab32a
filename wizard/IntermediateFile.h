#pragma once
// The Finish of the wizard: build the intermediate file in memory (head, then the exporter's
// data part) and save it in one step, then report the outcome and turn it into the result code
// for the caller.

namespace kerna {

class TComDataExport;

enum WriteResult { kWriteDone = 1, kWriteNotice = 3, kWriteFailed = 4 };

// Builds and saves the file to the exporter's ExportFileName. An EDataExportError is shown
// (codes 6 and 16 as a notice) and turned into kWriteNotice or kWriteFailed; any other error
// passes through, and the file is then not written.
int WriteIntermediateFile(TComDataExport& exporter);

// Tells the user how the write ended (no success box when a caller started the program) and
// returns the result code: 0 written, 1 stopped with a notice, 2 failed.
int FinishResultCode(int writeResult, bool callerMode);

}  // namespace kerna
