/*
 * Carries out the list, export and verify runs, each with a HeadlessSession of its own that must
 * start before it is used. Listing and export take the same catalogue from CatalogueOf. Export
 * sends the entries one after another through ExportEntry, whose outcome feeds both the status
 * line and the Tally that decides the result of the run. Progress goes to standard error and
 * results to out, so redirecting the results keeps them free of progress text.
 */
#include "wizard/CatalogueRun.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "common/MessageService.h"
#include "selection/DataInfomation.h"
#include "taxdata/hj21.h"
#include "wizard/CatalogueList.h"
#include "wizard/Manifest.h"
#include "wizard/MessageCapture.h"

namespace kerna {
namespace {

constexpr size_t kBarWidth = 24;
constexpr size_t kCompanyWidth = 40;

// The text cut to at most width terminal columns, whole characters only.
std::string Fitted(const std::string& text, size_t width) {
    std::string fitted;
    for (size_t at = 0; at < text.size();) {
        size_t next = at + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so next stops at the start of the
        // following one.
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        // The width is tested with the next character included. With 39 of 40 columns used, a wide
        // character no longer fits and the text ends at 39.
        if (DisplayWidth(fitted + text.substr(at, next - at)) > width) break;
        fitted += text.substr(at, next - at);
        at = next;
    }
    return fitted;
}

class TerminalBar : public CatalogueProgress {
  public:
    void Show(size_t index, size_t count, const std::string& company) override {
        // Data 5 of 10 (from 0) fills 5 * 24 / 10 = 12 cells. As index stays below count, filled
        // stays below kBarWidth and the subtraction below cannot wrap; the last data shows 21
        // cells.
        const size_t filled = count ? index * kBarWidth / count : 0;
        // The carriage return and the erase sequence clear the old line, so a shorter name leaves
        // no remains. The name is cut because a line that wraps could not be redrawn: the return
        // goes back only to the start of its last row.
        std::fprintf(stderr, "\r\033[K[%s%s] %zu/%zu %s", std::string(filled, '#').c_str(),
                     std::string(kBarWidth - filled, '.').c_str(), index + 1, count,
                     Fitted(company, kCompanyWidth).c_str());
        std::fflush(stderr);
    }
    void Clear() override {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
};

class PlainLines : public CatalogueProgress {
  public:
    void Show(size_t index, size_t count, const std::string& company) override {
        std::fprintf(stderr, "%zu/%zu %s\n", index + 1, count, company.c_str());
        std::fflush(stderr);
    }
    // Each line here was ended when it was printed, so there is nothing to erase.
    void Clear() override {}
};

struct Tally {
    size_t Written = 0, UpToDate = 0, Stopped = 0, Refused = 0, Failed = 0;

    void Count(DataOutcome outcome) {
        switch (outcome) {
            case DataOutcome::Written:
                ++Written;
                break;
            case DataOutcome::UpToDate:
                ++UpToDate;
                break;
            case DataOutcome::Stopped:
                ++Stopped;
                break;
            case DataOutcome::Refused:
                ++Refused;
                break;
            case DataOutcome::Failed:
                ++Failed;
                break;
        }
    }
    RunResult Result() const {
        // The order ranks the outcomes: 8 written, 1 refused and 1 failed give Failed. An empty
        // catalogue gives Written.
        if (Failed) return RunResult::Failed;
        if (Stopped || Refused) return RunResult::Cancelled;
        return RunResult::Written;
    }
};

const char* OutcomeWord(DataOutcome outcome) {
    switch (outcome) {
        case DataOutcome::Written:
            return "written";
        case DataOutcome::UpToDate:
            return "up to date, skipped";
        case DataOutcome::Stopped:
            return "stopped";
        case DataOutcome::Refused:
            return "refused";
        case DataOutcome::Failed:
            // Falls to the return below, which also gives the function a value after the switch.
            break;
    }
    return "failed";
}

// "1 株式会社ベルダ商事: written 0001_00000001_15.xml", "7 …: refused: why".
std::string StatusLine(const CatalogueEntry& entry, DataOutcome outcome, const std::string& file,
                       const std::string& reason) {
    std::string line =
        CatalogueRecText(entry.Row) + " " + entry.Row.ENTTEXT + ": " + OutcomeWord(outcome);
    if (outcome == DataOutcome::Written || outcome == DataOutcome::UpToDate) {
        return line + " " + file;
    }
    // These outcomes leave no file to name, so the line gives the reason, with a fixed text when
    // no message was captured.
    return line + ": " + (reason.empty() ? std::string("(no reason given)") : reason);
}

// One data: refused at once for what the catalogue already tells, else opened and exported
// with its boxes kept for the status line.
DataOutcome ExportEntry(HeadlessSession& session, const CatalogueEntry& entry,
                        const std::string& outputFile, bool resume, CatalogueProgress& progress,
                        std::string& reason) {
    // A refusal already known from the catalogue saves opening the data.
    if (!entry.Refusal.empty()) {
        reason = entry.Refusal;
        return DataOutcome::Refused;
    }
    // Must exist before ExportData runs, so that its messages are captured, and stay until
    // LastText has been read.
    const MessageCapture boxes;
    const DataOutcome outcome =
        session.ExportData(entry.Row.WorkFolder, outputFile, resume,
                           [&progress](const std::string&) { progress.Step(); });
    // Taken whatever the outcome; StatusLine leaves it out for written and up-to-date datas.
    reason = boxes.LastText();
    return outcome;
}

bool MakeOutputFolder(const std::string& folder) {
    std::error_code error;
    // With an error_code the call does not throw. Its return value is false for a folder that
    // already exists, so the error is tested instead.
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    ShowMessage(MsgKind::Error,
                "出力フォルダ(" + folder + ")を作成できませんでした。\r" + error.message());
    return false;
}

std::optional<std::vector<CatalogueEntry>> CatalogueOf(const HeadlessSession& session) {
    // The descriptor is a temporary of this expression: it lasts for the whole OperatorCatalogue
    // call and no longer.
    return OperatorCatalogue(session.State().Exporter->DataKindFilter, *session.NewDescriptor());
}

}  // namespace

std::unique_ptr<CatalogueProgress> MakeCatalogueProgress(bool terminal) {
    if (terminal) return std::make_unique<TerminalBar>();
    return std::make_unique<PlainLines>();
}

RunResult RunCatalogueList(const ExportOptions& options, const HeadlessCredentials& credentials,
                           std::FILE* out) {
    HeadlessSession session(options, credentials);
    if (!session.Start()) return RunResult::Failed;
    const std::optional<std::vector<CatalogueEntry>> entries = CatalogueOf(session);
    // Only an unreadable catalogue fails here; an empty one still prints its head and counts as
    // Written.
    if (!entries) return RunResult::Failed;
    const std::string text =
        options.Format == ListFormat::Csv ? CatalogueCsv(*entries) : CatalogueTable(*entries);
    std::fputs(text.c_str(), out);
    std::fflush(out);
    return RunResult::Written;
}

RunResult RunCatalogueExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                             CatalogueProgress& progress, std::FILE* out) {
    // Done before the session starts, so an unusable folder ends the run without a logon.
    if (!MakeOutputFolder(options.OutputDir)) return RunResult::Failed;
    HeadlessSession session(options, credentials);
    if (!session.Start()) return RunResult::Failed;
    const std::optional<std::vector<CatalogueEntry>> catalogue = CatalogueOf(session);
    if (!catalogue) return RunResult::Failed;
    const std::vector<CatalogueEntry>& entries = *catalogue;
    Tally tally;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& entry = entries[i];
        // The company name is shown, or the data's own name when that is empty.
        progress.Show(i, entries.size(),
                      entry.Row.SHOUGOU.empty() ? entry.Row.ENTTEXT : entry.Row.SHOUGOU);
        // The bare name goes into the status line, the full path to the export.
        const std::string name = CatalogueFileName(entry.Row);
        const std::string file = (std::filesystem::path(options.OutputDir) / name).string();
        std::string reason;
        const DataOutcome outcome =
            ExportEntry(session, entry, file, options.Resume, progress, reason);
        tally.Count(outcome);
        // The bar must be erased before the status line is printed, or both would share one line
        // on a terminal.
        progress.Clear();
        std::fprintf(out, "%s\n", StatusLine(entry, outcome, name, reason).c_str());
        // Flushed per data, so finished lines are out before the next bar is drawn and stay
        // readable if the run breaks off.
        std::fflush(out);
    }
    // Count adds each entry to one counter, so the five numbers sum to the first.
    std::fprintf(
        out, "%zu data: %zu written, %zu up to date, %zu stopped, %zu refused, %zu failed\n",
        entries.size(), tally.Written, tally.UpToDate, tally.Stopped, tally.Refused, tally.Failed);
    return tally.Result();
}

RunResult RunVerify(const ExportOptions& options, std::FILE* out) {
    HeadlessSession session(options, {});
    // The false starts the session without a logon, which is why empty credentials are enough
    // above.
    if (!session.Start(false)) return RunResult::Failed;
    const VerifyResult verified = VerifyWrittenFile(options.VerifyFile);
    std::string line = options.VerifyFile + ": ";
    // Failed is the starting value, and CannotVerify relies on it by setting no result of its own.
    RunResult result = RunResult::Failed;
    switch (verified.Outcome) {
        case VerifyOutcome::Matches:
            line += "matches";
            result = RunResult::Written;
            break;
        case VerifyOutcome::FileChanged:
        case VerifyOutcome::SourceChanged:
            line += "changed: " + VerifyOutcomeText(verified.Outcome);
            result = RunResult::Cancelled;
            break;
        case VerifyOutcome::CannotVerify:
            line += VerifyOutcomeText(verified.Outcome);
            break;
    }
    // The reason follows whatever the outcome wrote, so a changed file can read "file: changed:
    // what: reason".
    if (!verified.Reason.empty()) line += ": " + verified.Reason;
    std::fprintf(out, "%s\n", line.c_str());
    return result;
}

}  // namespace kerna
