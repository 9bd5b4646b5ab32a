// The data selection window on a catalogue of 5,000 rows (make-demo --catalogue-rows 5000),
// offscreen: from the launch to the list painted, a header click to the list painted again in
// the new order (with the share of building the list again, and of the catalogue's query in it),
// and a typed code key to the focus moved (beyond the search's own pause).
// Prints the median and the worst of several runs. KERNA_BENCH_DEMO names an installation made
// that way; without it one is made in /tmp.

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "selection/IncrementalSearch.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "shell/ProcessLauncher.h"

namespace {

constexpr int kRows = 5000;
constexpr int kRuns = 7;
constexpr const char* kLines = "SyoriType=3";

// Returns a path given in the environment as it stands. Otherwise demo.env is the sign of a
// finished demo: make-demo runs when it is missing, and later runs take the folder as they find
// it.
std::string DemoDir() {
    if (const char* given = std::getenv("KERNA_BENCH_DEMO")) return given;
    const std::string dir = "/tmp/kerna-catalogue-bench";
    if (!std::filesystem::exists(dir + "/demo.env")) {
        const std::string command = "bash " + std::string(KERNA_SOURCE_DIR) +
                                    "/dbschema/make-demo --catalogue-rows " +
                                    std::to_string(kRows) + " " + dir + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "make-demo failed\n");
            std::exit(1);
        }
    }
    return dir;
}

void Connect() {
    kerna::AppEnvironment& env = kerna::Env();
    env.DataRoot = DemoDir() + "/common/Belda/Zaimu";
    env.SystemDbDir = env.DataRoot + "/data";
    env.DataDefFile = "bdaccdef.fdb";
    env.DataFile = "bdacc.fdb";
    env.DbUser = "BELDA";
    env.DbPassword = "vorlin";
    env.GroupId = 10000;
    env.OperatorKey = 100000010;
    env.ConnectionMode = 0;
    // The settings above go in before the data module is created and asked for its connection. The
    // || stops at the first failure, so fnGetSysDef runs only after fnAccDefConnected has
    // succeeded.
    kerna::db::CreateDM();
    if (!kerna::db::DM().fnAccDefConnected() || !kerna::db::DM().fnGetSysDef()) {
        std::fprintf(stderr, "cannot open the demo's system database\n");
        std::exit(1);
    }
}

// Milliseconds of each run.
struct Figures {
    std::vector<double> shown, sorted, typed, rebuilt, executed;
};

double Ms(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Waits for the grid's first paint after the clock started.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    double at = 0;
    const QElapsedTimer* clock = nullptr;
    // Installed on the application, so it sees the events of its widgets at large. Qt gives scroll
    // area viewports one common name, hence the look at the parent to single out the grid. The
    // filter runs before the viewport handles the event, so at marks the start of that paint;
    // returning false lets it go on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted && event->type() == QEvent::Paint &&
            watched->objectName() == "qt_scrollarea_viewport" &&
            watched->parent()->objectName() == "gridDataList") {
            painted = true;
            at = Ms(*clock);
        }
        return false;
    }
};

void Measure(kerna::TDataSentakuBox& box, Figures& figures) {
    auto& grid = *box.findChild<QTableView*>("gridDataList");
    QHeaderView& header = *grid.horizontalHeader();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(
        header.viewport(), Qt::LeftButton, {},
        QPoint(header.sectionViewportPosition(kerna::kColName) + 10, header.height() / 2));
    // repaint draws at once instead of queuing a paint event, so the click's figure takes in the
    // drawing of the new order.
    grid.viewport()->repaint();
    figures.sorted.push_back(Ms(clock));
    clock.restart();
    // Sorts once more by the same column without click or painting, to show the list's share of
    // the figure above.
    box.Selection().SortByColumn(kerna::kColName);
    figures.rebuilt.push_back(Ms(clock));
    clock.restart();
    kerna::TDataSentakuListCtl catalogue;
    catalogue.Execute(0, kerna::kSortName, {}, false);
    figures.executed.push_back(Ms(clock));

    // The whole code of a row far down, typed from the first row.
    const kerna::TDataSentaku& selection = box.Selection();
    // Starts three quarters down, at row 3750 of 5000, and walks up past rows without a code or
    // with the first row's code, as typing such a code could leave the focus where it is.
    int target = selection.RowCount() * 3 / 4;
    while (target > 0 && (selection.Row(target).DATACODE.empty() ||
                          selection.Row(target).DATACODE == selection.Row(0).DATACODE)) {
        --target;
    }
    const std::string code = selection.Row(target).DATACODE;
    // Placed on the first row before the signal is connected, so this move is not taken for the
    // search's.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    double moved = -1;
    QElapsedTimer keyClock;
    QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, &box,
                     [&] { moved = Ms(keyClock); });
    keyClock.start();
    QTest::keyClicks(&grid, QString::fromStdString(code));
    while (moved < 0 && keyClock.elapsed() < 3000) QApplication::processEvents();
    // The search pauses before it moves, for one length after a single key and another after
    // further keys; the pause is taken off to leave the work alone.
    figures.typed.push_back(moved - (code.size() > 1 ? kerna::TIncrementalSearch::kFurtherKeyMs
                                                     : kerna::TIncrementalSearch::kFirstKeyMs));
    // Closes the modal window, which lets LaunchProcess return and main go on to the next run.
    box.reject();
}

// Takes the vector by value, so sorting leaves the caller's order alone; of seven runs the median
// is element 3, the fourth smallest.
void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.1f ms   worst %7.1f ms   (%zu runs)\n", what, ms[ms.size() / 2],
                ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Connect();
    kerna::RegisterSelectionProcesses();
    Figures figures;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        PaintWatch watch;
        watch.clock = &clock;
        app.installEventFilter(&watch);
        // Runs inside the window's own event loop, since LaunchProcess holds main until the box
        // closes; that also keeps the captured locals alive. Until the box is modal and its grid
        // has painted, it queues itself again with a zero timer, so the loop stays free to deliver
        // the paint.
        std::function<void()> poll = [&] {
            auto* box = qobject_cast<kerna::TDataSentakuBox*>(QApplication::activeModalWidget());
            if (!box || !watch.painted) {
                QTimer::singleShot(0, poll);
                return;
            }
            app.removeEventFilter(&watch);
            figures.shown.push_back(watch.at);
            rows = box->Selection().RowCount();
            Measure(*box, figures);
        };
        QTimer::singleShot(0, poll);
        clock.start();
        kerna::LaunchProcess("BzDataSenkaku", 1, kLines);
    }
    std::printf("Data selection window, %d rows listed:\n", rows);
    Report("launch to the list painted", figures.shown);
    Report("header click to the list painted", figures.sorted);
    Report("  of it: the list built again", figures.rebuilt);
    Report("  of it: the catalogue's query", figures.executed);
    Report("code key to the focus moved (beyond pause)", figures.typed);
    kerna::db::DestroyDM();
    return 0;
}
