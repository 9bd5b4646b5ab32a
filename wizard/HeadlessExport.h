#pragma once
// The wizard's Finish without a window: start-up, logon, opening the data, the calculation
// conditions from the command line, writing the intermediate file and closing, with the same
// code and messages as the wizard. Messages go through the installed message service.
// A session starts and logs on once and then exports any number of datas in turn, each opened,
// written and closed before the next.

#include <functional>
#include <memory>
#include <string>

#include "shell/Startup.h"
#include "wizard/ExportOptions.h"

namespace kerna {

class TDataInfomation;

struct HeadlessCredentials {
    std::string OperatorCode;
    std::string Password;
};

// A progress line ("連動データの作成中です…").
using ProgressFn = std::function<void(const std::string&)>;

// How the export of one data ended.
enum class DataOutcome {
    Written,
    UpToDate,  // skipped: the file's manifest shows the same books and conditions
    Stopped,   // a notice stopped it after the data was opened
    Refused,   // the data was refused before or while it was opened (state, right, version)
    Failed,
};

// The run's result for an outcome: refusals and stops are notices.
RunResult ResultOf(DataOutcome outcome);

class HeadlessSession {
  public:
    HeadlessSession(const ExportOptions& options, const HeadlessCredentials& credentials);
    // Closes what is still open.
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Start-up and, with logOn, the logon. False (after the message) when nothing can be run.
    bool Start(bool logOn = true);
    // One data into one file; with skipUpToDate a file whose manifest still matches is kept.
    DataOutcome ExportData(const std::string& dataDir, const std::string& outputFile,
                           bool skipUpToDate, const ProgressFn& progress);
    // Logs off and writes the settings file back; a failure to write it is told.
    void Close();

    const StartupState& State() const { return state_; }
    // A descriptor reader for the installation's products and mode (after Start).
    std::shared_ptr<TDataInfomation> NewDescriptor() const;

  private:
    DataOutcome ExportOpened(const std::string& outputFile, bool skipUpToDate,
                             const ProgressFn& progress);

    const ExportOptions& options_;
    const HeadlessCredentials& credentials_;
    StartupState state_;
    bool loggedOn_ = false;
    bool dataConnected_ = false;
    bool closed_ = false;
};

// Runs one export in a session of its own: written, stopped with a notice (cancelled) or failed.
RunResult RunHeadlessExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                            const ProgressFn& progress);

}  // namespace kerna
