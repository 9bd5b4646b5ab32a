#pragma once
// Data kept on a shared server in a stand-alone installation: fetching it with its members into
// the local working copy and storing it back, with the share state of both copies and the
// catalogue row's KYOYULOCK; and the two steps the wizard runs around its work on a data.
// Messages go through the process-wide message service; long copies call a progress hook.
// A user database that an attachment holds open is never copied from or over (see HeldOpen in
// the source): the descriptor's in-use mark covers every process, this process's own
// attachment is also checked directly.

#include <functional>
#include <stdexcept>
#include <string>

#include "selection/DataInfomation.h"
#include "selection/DataSentakuListCtl.h"
#include "selection/SharedCopy.h"

namespace kerna {

// A condition the transfer raises for the caller to show: a broken server copy, an
// unreachable server or a removed server area.
class ESharedTransferError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The progress window of a wizard-side step (caption, information line), kept alive between
// copy blocks and closed in every case. Unset members are skipped. Run, when set, runs the
// transfer between Show and Close (the wizard: on a thread of its own, so that the end of the
// process waits for a transfer instead of tearing it down half-written); unset, it runs here.
struct SharedProgress {
    std::function<void(const std::string& caption, const std::string& info)> Show;
    std::function<void()> KeepAlive;
    std::function<void()> Close;
    std::function<void(const std::function<void()>& transfer)> Run;
};

// 1 fetched; 0 failed (the working copy as it was); -1 refused: another operator holds it,
// or (silent) the server copy is broken. Raises ESharedTransferError unless silent.
int FetchSharedFiles(TDataInfomation& descriptor, const std::string& server,
                     const std::string& work, bool silent, const CopyProgress& progress = {});
// 1 stored; 0 not stored (the server copy as it was, the data still fetched).
int StoreSharedFiles(TDataInfomation& descriptor, const std::string& server,
                     const std::string& work, bool silent, const CopyProgress& progress = {});
// Writes the server copy's ShareStatus (2 with the current operator, 1 without) only when it
// differs; true when it changed it.
bool SetServerShareStatus(TDataInfomation& descriptor, const std::string& server, int code);

// The catalogue row (with members) of a working folder, its shared path in PASNAME; false and
// an empty row when the folder belongs to no row.
bool GetSharedRow(TDataSentakuListCtl& list, const std::string& workFolder, TDataSentakuRec& row);
// 1 fetched, 0 failed, -1 refused (in use or broken, told in the state box). The row and its
// members are written to the catalogue.
int FetchSharedRow(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                   bool silent, const CopyProgress& progress = {});
// 1 stored, 0 not stored. The members are stored before the data, and the server's old member
// folders removed only after all are stored.
int StoreSharedRow(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                   bool silent, const CopyProgress& progress = {});

// The wizard's step after a data has been chosen, before it is connected: 1 ready (or nothing
// to do), 0 not ready. previousDataDir receives the working folder when the fetch failed.
int FetchSharedData(bool automatic, TDataSentakuListCtl& list, TDataInfomation& descriptor,
                    const SharedProgress& progress, std::string* previousDataDir = nullptr);
// The wizard's step after the data has been released: 1 stored or nothing to do, 0 not stored.
int StoreSharedData(TDataSentakuListCtl& list, TDataInfomation& descriptor,
                    const SharedProgress& progress);

}  // namespace kerna
