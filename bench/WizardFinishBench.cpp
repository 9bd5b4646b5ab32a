// The wizard's Finish on a data with a large journal (make-demo --journal-rows N, one million by
// default), offscreen: the window is taken through its pages with the default choices and Finish
// is pressed while a 10 ms timer probes the event loop. Prints the longest gap between the
// probe's ticks and between paints of the progress animation, and the median wall time of Finish
// against kerna-export writing the same data's file, the two run alternately after one untimed
// warm-up each (timings on shared machines swing). The two files must be equal byte for byte.
//
// usage: wizard_finish_bench [--rows N] [--runs R] [WORKDIR]
// The installation is made once in WORKDIR/N (default /tmp/kerna-wizard-finish-bench) and reused;
// a folder that bench/floor/floor.sh made for the same N serves as well. KERNA_EXPORT overrides
// the path of kerna-export.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/AppEnvironment.h"
#include "db/Gengo.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "shell/ProcessLauncher.h"
#include "shell/dialogs/LogonBox.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/TxAnimation.h"
#include "ui/TxWizard.h"
#include "wizard/dialogs/Form1.h"

namespace {

using kerna::test::Child;

constexpr const char* kDataFolder = "/common/Belda/Zaimu/data/0001";

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "wizard_finish_bench: %s\n", why.c_str());
    std::exit(1);
}

struct Options {
    long rows = 1000000;
    int runs = 5;
    std::string work = "/tmp/kerna-wizard-finish-bench";
};

// Options and the folder may come in any order. A --rows or --runs without a value after it falls
// through to the usage message, and text that strtol reads as 0 is refused as not positive.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rows" || arg == "--runs") && i + 1 < argc) {
            const long value = std::strtol(argv[++i], nullptr, 10);
            if (value <= 0) Fail(arg + " takes a positive number");
            if (arg == "--rows") options.rows = value;
            if (arg == "--runs") options.runs = static_cast<int>(value);
        } else if (arg.rfind("--", 0) != 0) {
            options.work = arg;
        } else {
            Fail("usage: wizard_finish_bench [--rows N] [--runs R] [WORKDIR]");
        }
    }
    return options;
}

// A file that cannot be opened reads as empty text, which DemoDir takes as a missing marker.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The installation of a data with rows journal lines, made unless an earlier run left it
// complete (the same marker as floor.sh's).
std::string DemoDir(const Options& options) {
    // One folder for each row count, such as WORKDIR/1000000, so demos of different sizes stay
    // side by side.
    const std::string dir = options.work + "/" + std::to_string(options.rows);
    const std::string marker = dir + "/rows";
    std::string made = ReadText(marker);
    while (!made.empty() && made.back() == '\n') made.pop_back();
    if (made != std::to_string(options.rows)) {
        // The marker goes first and comes back only after make-demo has succeeded, so a demo
        // broken off halfway is made again next time.
        std::filesystem::remove(marker);
        std::fprintf(stderr, "making a data of %ld journal rows in %s\n", options.rows,
                     dir.c_str());
        const std::string command = "bash " + std::string(KERNA_SOURCE_DIR) +
                                    "/dbschema/make-demo --journal-rows " +
                                    std::to_string(options.rows) + " '" + dir + "' >&2";
        if (std::system(command.c_str()) != 0) Fail("make-demo failed");
        std::ofstream(marker) << options.rows << '\n';
    }
    return dir;
}

// The variables of demo.env, for the wizard here and for kerna-export.
void SetDemoEnvironment(const std::string& demo) {
    std::istringstream env(ReadText(demo + "/demo.env"));
    for (std::string line; std::getline(env, line);) {
        // For export A=b=c the first = is at 8, so the name is the one character from 7 and the
        // value is b=c. The rest of the line is taken literally, without the unquoting a shell
        // would do. setenv changes this process, and the kerna-export started from it inherits the
        // result.
        const size_t eq = line.find('=');
        if (line.rfind("export ", 0) == 0 && eq != std::string::npos) {
            setenv(line.substr(7, eq - 7).c_str(), line.substr(eq + 1).c_str(), 1);
        }
    }
}

// The data selection answered as when the user picks the data's row.
class ChosenData : public QObject, public kerna::ILaunchableProcess {
  public:
    // Shared by the class, because the process is registered by type and main has no instance to
    // hand the folder to.
    static std::string& Folder() {
        static std::string folder;
        return folder;
    }
    int Execute(bool) override {
        // Only queues the deletion, so the object is still there while the rest of Execute runs.
        deleteLater();
        kerna::Env().CurrentDataDir = Folder();
        return 1;
    }
    void SetParams(const std::vector<std::string>&) override {}
};

// The event loop and the progress animation while Finish runs.
class Probe : public QObject {
  public:
    Probe() {
        // A free loop gives gaps of about 10 ms; a step that holds it for 250 ms gives one of 250
        // or slightly more.
        connect(&timer_, &QTimer::timeout, this, [this] { Gap(sinceTick_, longestTick); });
        QApplication::instance()->installEventFilter(this);
        sinceTick_.start();
        sincePaint_.start();
        timer_.start(10);
    }
    void Stop() {
        timer_.stop();
        QApplication::instance()->removeEventFilter(this);
        // Counts the stretch since the last tick, which would be lost if the loop was held right
        // up to the end.
        Gap(sinceTick_, longestTick);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<kerna::ui::TxAnimation*>(watched)) {
            // The first paint only starts the clock, so the wait from the click to that paint is
            // not a gap between paints.
            if (paints > 0) Gap(sincePaint_, longestPaint);
            sincePaint_.restart();
            ++paints;
        }
        return false;
    }

    qint64 longestTick = 0;
    qint64 longestPaint = 0;
    int paints = 0;

  private:
    static void Gap(QElapsedTimer& since, qint64& longest) {
        longest = std::max(longest, since.restart());
    }
    QTimer timer_;
    QElapsedTimer sinceTick_;
    QElapsedTimer sincePaint_;
};

struct FinishFigures {
    double seconds = 0;
    qint64 longestTick = 0;
    qint64 longestPaint = 0;
    int paints = 0;
};

// QTest sends the click straight to the button, so what its slot does directly has run by the time
// this returns. The page checks and the timing of Finish rest on that.
void Click(kerna::TForm1& form, const char* button) {
    QTest::mouseClick(&Child<QPushButton>(form, button), Qt::LeftButton);
}

QString Page(kerna::TForm1& form) {
    return Child<kerna::ui::TxWizard>(form, "Wizard1").ActivePage();
}

void ExpectPage(kerna::TForm1& form, const char* page) {
    if (Page(form) != page) {
        Fail("the wizard stayed on " + Page(form).toStdString() + " instead of going to " + page);
    }
}

// One run of the window from the logon to Finish, which writes file.
FinishFigures RunWizard(const std::string& file) {
    std::filesystem::remove(file);
    // The runs share one process, so what the last one left in this process-wide state is cleared
    // before the form is built.
    kerna::test::ResetTestEnvironment();
    kerna::db::Gengo().clear();
    kerna::db::OpeInfo() = {};
    kerna::test::ScriptedMessages messages;
    auto form = std::make_unique<kerna::TForm1>();
    if (!form->FormCreate({}) || !form->InitApplication()) Fail("the window did not start");
    // Arranged before show, since the logon box is modal and has to be answered while its own
    // event loop runs.
    kerna::test::WhenModal<kerna::TLogonBox>([](kerna::TLogonBox& box) {
        QTest::keyClicks(&Child<QLineEdit>(box, "txtCode"), "10");
        QTest::keyClicks(&Child<QLineEdit>(box, "txtPassword"), "demo");
        QTest::mouseClick(&Child<QPushButton>(box, "OKBtn"), Qt::LeftButton);
    });
    form->show();
    QElapsedTimer clock;
    clock.start();
    // Ends at the logon, at a request to terminate or after 20 seconds; the check below tells the
    // first from the others.
    while (!form->LoggedOn && messages.TerminateCount() == 0 && clock.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!form->LoggedOn) Fail("the logon did not succeed");

    Click(*form, "Button2");
    ExpectPage(*form, "page2");
    // Reaches ChosenData through the name main registered, and the connection has to be there when
    // the click returns.
    Click(*form, "btnDataSentaku");
    if (!form->DataConnected) Fail("the data was not connected");
    for (const char* page : {"page3", "page9", "page4"}) {
        Click(*form, "Button2");
        ExpectPage(*form, page);
    }
    Child<QLineEdit>(*form, "Edit4a").setText(QString::fromStdString(file));
    Click(*form, "Button2");
    ExpectPage(*form, "page5");

    // Messages from the logon and the pages are left out, so a failure quotes only what Finish
    // showed.
    const size_t shownBefore = messages.Shown().size();
    // Made just before the click and stopped right after it, so the gaps cover Finish and not the
    // walk through the pages. The timer and the filter get their turn only when Finish lets events
    // through.
    Probe probe;
    clock.restart();
    Click(*form, "Button2");
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    probe.Stop();
    if (form->ResultCode() != kerna::RunResult::Written) {
        std::string shown;
        for (size_t i = shownBefore; i < messages.Shown().size(); ++i) {
            shown += "\n" + messages.Shown()[i].text;
        }
        Fail("Finish did not write the file" + shown);
    }
    // The form goes before the data module is destroyed, and the next run starts without either.
    form.reset();
    kerna::db::DestroyDM();
    return {seconds, probe.longestTick, probe.longestPaint, probe.paints};
}

// Wall time of one kerna-export run writing file.
double RunExport(const std::string& program, const std::string& data, const std::string& file) {
    std::filesystem::remove(file);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    // Started before the process, so its launch counts. waitForFinished has no time limit here and
    // returns false when the program could not be started.
    clock.start();
    process.start(QString::fromStdString(program), {"--data", QString::fromStdString(data),
                                                    "--output", QString::fromStdString(file)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        Fail("kerna-export failed with exit code " + std::to_string(process.exitCode()));
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

template <typename T>
T Median(std::vector<T> values) {
    // values is a copy, so the caller keeps its order. An even count takes the mean of the middle
    // two: 1, 2, 3, 10 gives 2.5. ParseOptions refuses zero runs, so there is at least one value.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin when it is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after QApplication, which has taken Qt's own options out of argc and argv.
    const Options options = ParseOptions(argc, argv);
    const char* exportOverride = std::getenv("KERNA_EXPORT");
    const std::string exporter = exportOverride ? exportOverride : KERNA_EXPORT_PATH;
    const std::string demo = DemoDir(options);
    SetDemoEnvironment(demo);
    ChosenData::Folder() = demo + kDataFolder;
    kerna::RegisterProcess<ChosenData>("BzDataSenkaku");
    const std::string wizardFile = options.work + "/wizard.xml";
    const std::string exportFile = options.work + "/export.xml";

    // The times of this pair are dropped; it serves as the warm-up and supplies the two files
    // compared next.
    RunWizard(wizardFile);
    RunExport(exporter, ChosenData::Folder(), exportFile);
    if (ReadText(wizardFile) != ReadText(exportFile)) {
        Fail("the wizard's file differs from kerna-export's");
    }
    std::vector<FinishFigures> finishes;
    std::vector<double> finishTimes, exportTimes;
    for (int run = 0; run < options.runs; ++run) {
        finishes.push_back(RunWizard(wizardFile));
        finishTimes.push_back(finishes.back().seconds);
        exportTimes.push_back(RunExport(exporter, ChosenData::Folder(), exportFile));
        std::printf(
            "run %d: Finish %.3f s (longest event gap %lld ms, animation painted %d "
            "times, longest between paints %lld ms), kerna-export %.3f s\n",
            run + 1, finishes.back().seconds, static_cast<long long>(finishes.back().longestTick),
            finishes.back().paints, static_cast<long long>(finishes.back().longestPaint),
            exportTimes.back());
        std::fflush(stdout);
    }
    // Gaps are taken at their worst over the runs, while the times below use medians, which one
    // slow run hardly moves.
    qint64 longestTick = 0, longestPaint = 0;
    for (const FinishFigures& finish : finishes) {
        longestTick = std::max(longestTick, finish.longestTick);
        longestPaint = std::max(longestPaint, finish.longestPaint);
    }
    const double finishMedian = Median(finishTimes);
    const double exportMedian = Median(exportTimes);
    std::printf("%ld journal rows, %d runs each:\n", options.rows, options.runs);
    std::printf("  longest event-loop gap during Finish: %lld ms (target <= 200)\n",
                static_cast<long long>(longestTick));
    std::printf("  longest gap between animation paints: %lld ms\n",
                static_cast<long long>(longestPaint));
    std::printf(
        "  Finish median %.3f s (the click to the window closed), kerna-export median "
        "%.3f s (its start, logon and connection included)\n",
        finishMedian, exportMedian);
    // Below 1 Finish is the faster one; 11 s against 10 s gives 1.10. The targets are only
    // printed: the program returns 0 whether or not they are met.
    std::printf("  ratio Finish / kerna-export: %.2f (target <= 1.10)\n",
                finishMedian / exportMedian);
    return 0;
}
