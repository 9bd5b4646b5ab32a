// Headless export: writes the intermediate file of one data as the wizard's Finish does, or of
// every data of the operator's catalogue in one logon; lists the catalogue; verifies a written
// file. Exit code: 0 written, 1 stopped with a notice (or refused), 2 failed or bad options,
// 130/143/129 stopped by SIGINT/SIGTERM/SIGHUP (the data released, the output the old or the new
// file).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageService.h"
#include "db/RunSignals.h"
#include "platform/NamedLock.h"
#include "platform/Secrets.h"
#include "report/ReportCommand.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"
#include "shell/TerminalMessages.h"
#include "shell/TerminalPassword.h"
#include "wizard/CatalogueRun.h"
#include "wizard/ExportOptions.h"
#include "wizard/HeadlessExport.h"

namespace {

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int Refuse(const std::string& reason) {
    std::fprintf(stderr, "kerna-export: %s\n%s", reason.c_str(), kerna::ExportUsage().c_str());
    return kerna::RunResultNumber(kerna::RunResult::Failed);
}

// A step of the run: a stop asked since the last one ends the run here (the session releases
// what it holds), and the attachments opened meanwhile become cancellable.
void StepOfTheRun() {
    kerna::db::ThrowIfStopAsked();
    kerna::db::WatchAttachments();
}

void ShowProgressUnlessStopped(const std::string& line) {
    StepOfTheRun();
    kerna::ShowProgressLine(line);
}

// The run over the catalogue stops between datas and at the steps within one.
class StoppableCatalogueProgress : public kerna::CatalogueProgress {
  public:
    explicit StoppableCatalogueProgress(std::unique_ptr<kerna::CatalogueProgress> shown)
        : shown_(std::move(shown)) {}
    void Show(size_t index, size_t count, const std::string& company) override {
        StepOfTheRun();
        shown_->Show(index, count, company);
    }
    void Clear() override { shown_->Clear(); }
    void Step() override { StepOfTheRun(); }

  private:
    std::unique_ptr<kerna::CatalogueProgress> shown_;
};

kerna::RunResult Run(const kerna::ExportOptions& options,
                     const kerna::HeadlessCredentials& credentials) {
    switch (options.Mode) {
        case kerna::ExportMode::List:
            return kerna::RunCatalogueList(options, credentials, stdout);
        case kerna::ExportMode::All: {
            StoppableCatalogueProgress progress(
                kerna::MakeCatalogueProgress(isatty(STDERR_FILENO)));
            return kerna::RunCatalogueExport(options, credentials, progress, stdout);
        }
        default:
            return kerna::RunHeadlessExport(options, credentials, ShowProgressUnlessStopped);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A core file would hold the password.
    kerna::platform::ForbidCoreDumps();
    const kerna::ExportOptionsResult parsed =
        kerna::ParseExportOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Ok) return Refuse(parsed.Error);
    if (parsed.Options.Help) {
        std::fputs(kerna::ExportUsage().c_str(), stdout);
        return kerna::RunResultNumber(kerna::RunResult::Written);
    }
    kerna::SetMessageService(std::make_unique<kerna::TerminalMessageService>());
    // A report reads files only: no settings, no data, so no single-instance claim.
    if (parsed.Options.Mode == kerna::ExportMode::Report) {
        return kerna::RunResultNumber(kerna::RunReport(parsed.Options));
    }
    // The equity settings go through one settings file per user (KrRendo.ini): one run at a
    // time, beside neither the wizard nor the accounting application.
    kerna::platform::NamedLock instanceLock;
    const std::string refusal = kerna::ClaimSingleInstance(instanceLock);
    if (!refusal.empty()) {
        kerna::ShowMessage(kerna::MsgKind::Information, refusal);
        return kerna::RunResultNumber(kerna::RunResult::Failed);
    }
    // A written file is checked without a logon.
    if (parsed.Options.Mode == kerna::ExportMode::Verify) {
        return kerna::RunResultNumber(kerna::RunVerify(parsed.Options, stdout));
    }
    kerna::HeadlessCredentials credentials;
    credentials.OperatorCode = parsed.Options.OperatorCode.empty()
                                   ? FromEnvironment("KERNA_OPERATOR")
                                   : parsed.Options.OperatorCode;
    if (credentials.OperatorCode.empty())
        return Refuse("no operator: give --operator or KERNA_OPERATOR");
    if (const char* password = std::getenv("KERNA_PASSWORD")) {
        credentials.Password = password;
        kerna::platform::WipeEnvironmentVariable("KERNA_PASSWORD");
    } else if (auto typed = kerna::AskPasswordWithoutEcho("パスワード: ")) {
        credentials.Password = *typed;
    } else {
        return Refuse("no password: set KERNA_PASSWORD or run on a terminal");
    }
    // From here on SIGINT, SIGTERM and SIGHUP stop the run through its error road (a signal at
    // the password prompt still ends the program at once).
    kerna::db::InstallRunSignals();
    kerna::RunResult result = kerna::RunResult::Failed;
    try {
        result = Run(parsed.Options, credentials);
    } catch (const kerna::db::RunStopped&) {
        // Thrown between datas of the catalogue; the session has closed.
    }
    kerna::platform::WipeText(credentials.Password);
    if (kerna::db::StopAsked()) {
        kerna::ShowMessage(kerna::MsgKind::Warning, kerna::db::kStoppedText);
        return kerna::db::StoppedExitCode();
    }
    return kerna::RunResultNumber(result);
}
