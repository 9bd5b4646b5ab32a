#include "wizard/FinishRun.h"

#include <algorithm>

#include "common/FileFailure.h"
#include "common/MessageService.h"
#include "db/RunSignals.h"
#include "taxdata/hj21.h"
#include "wizard/LinkageSettings.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

// The box shows ten lines: the head, the differences that fit, a count of the rest, the
// question.
constexpr size_t kDifferencesInBox = 7;

constexpr const char* kDifferencesHead = "決算書の間に次の差異があります。";

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r";
    return text;
}

// Whether the file is written although the statements disagree; the differences are told.
bool GoAheadDespite(const std::vector<StatementCheck>& checks, DifferencePolicy policy) {
    const std::vector<std::string> lines = DifferenceLines(checks);
    switch (policy) {
        case DifferencePolicy::Ask:
            return AskToSaveDespite(checks);
        case DifferencePolicy::Accept:
            ShowMessage(MsgKind::Warning, std::string(kDifferencesHead) + "\r" +
                                              JoinedLines(lines) +
                                              "差異があるまま中間ファイルを保存します。");
            return true;
        case DifferencePolicy::Stop:
            break;
    }
    ShowMessage(MsgKind::Warning, std::string(kDifferencesHead) + "\r" + JoinedLines(lines) +
                                      "中間ファイルは作成しませんでした。");
    return false;
}

// The file is there; a manifest that cannot be written is told, the file stays written.
void WriteManifestOf(const THojinZeiDataExport& exporter, const SourceFingerprint& source,
                     bool accepted) {
    try {
        WriteManifest(exporter.ExportFileName,
                      MakeManifest(exporter.ExportFileName, exporter, source, accepted));
    } catch (const std::exception& e) {
        const std::string manifest = ManifestPath(exporter.ExportFileName);
        ShowMessage(MsgKind::Warning,
                    FailureText("中間ファイルの記録(" + manifest + ")を作成できませんでした。",
                                manifest, e));
    }
}

// The books are fingerprinted before the statements are built from them; an old manifest goes
// before the file is replaced, so a failed write leaves none that claims the old file. A stop
// asked while the statements were built may have cancelled a read that its operation answered
// with a neutral result: what was built is then not the books, and nothing is saved.
WriteResult WriteChecked(THojinZeiDataExport& exporter, DifferencePolicy policy) {
    const SourceFingerprint source = CurrentFingerprint();
    bool accepted = false;
    const WriteResult written = WriteIntermediateFile(exporter, [&] {
        db::ThrowIfStopAsked();
        if (!AllAgree(exporter.Checks)) {
            if (!GoAheadDespite(exporter.Checks, policy)) return false;
            accepted = true;
        }
        RemoveManifest(exporter.ExportFileName);
        return true;
    });
    if (written == WriteResult::Done) WriteManifestOf(exporter, source, accepted);
    return written;
}

}  // namespace

bool AskToSaveDespite(const std::vector<StatementCheck>& checks) {
    const std::vector<std::string> lines = DifferenceLines(checks);
    std::vector<std::string> shown(
        lines.begin(),
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), kDifferencesInBox)));
    if (lines.size() > shown.size()) {
        shown.push_back("ほか " + std::to_string(lines.size() - shown.size()) + " 件");
    }
    const std::string text = std::string(kDifferencesHead) + "\r" + JoinedLines(shown) +
                             "差異があるまま中間ファイルを保存しますか？";
    return ShowMessage(MsgKind::Confirmation, text, MsgButtons::YesNoDefaultNo) == MsgResult::Yes;
}

std::string FinishErrorText(const std::string& exportFileName, const std::exception& error) {
    return FailureText("中間ファイル(" + exportFileName + ")を作成できませんでした。",
                       exportFileName, error);
}

WriteResult RunFinish(THojinZeiDataExport& exporter, DifferencePolicy policy) {
    exporter.EquityStatement->SaveAssignments();
    WriteResult written = WriteResult::Failed;
    try {
        written = WriteChecked(exporter, policy);
    } catch (...) {
        // The assignments confirmed by Finish go into the data whatever stopped the file, as
        // after an export error: a full disk must not cost the user the equity assignments.
        SaveLinkageSettings(exporter.TargetKind);
        throw;
    }
    SaveLinkageSettings(exporter.TargetKind);
    return written;
}

}  // namespace kerna
