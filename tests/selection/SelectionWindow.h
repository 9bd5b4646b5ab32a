#pragma once
// What the data selection window's tests share: the wizard's lines, SQL on the system database
// of the logged-on data module, and the launch by name as the wizard launches the window, with
// its grid's model under Qt's model checker.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Firebird.h"
#include "db/TDM.h"
#include "selection/DataSentaku.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "shell/ProcessLauncher.h"
#include "tests/support/ModalDriver.h"

namespace kerna::test {

inline constexpr const char* kWizardLines =
    "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=10";

using Rows = std::vector<std::vector<std::string>>;

inline void ExecSystem(const std::string& sql) {
    db::TDM& dm = db::DM();
    db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
    tr.StartTransaction();
    db::Query q(dm.IBDatabaseDEF, tr, sql);
    q.ExecSQL();
    tr.Commit();
}

inline Rows SelectSystem(const std::string& sql) {
    db::TDM& dm = db::DM();
    db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
    tr.StartTransaction();
    db::Query q(dm.IBDatabaseDEF, tr, sql);
    q.Open();
    Rows rows;
    while (q.Next()) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.AsString(i));
    }
    q.Close();
    tr.Commit();
    return rows;
}

inline QTableView& Grid(TDataSentakuBox& box) {
    return Child<QTableView>(box, "gridDataList");
}

// The RECs of the listed rows (members left out), in the grid's order.
inline std::vector<int> ListedRecs(TDataSentakuBox& box) {
    std::vector<int> recs;
    TDataSentaku& s = box.Selection();
    for (int row = 0; row < s.RowCount(); ++row) {
        if (!s.IsMember(row)) recs.push_back(s.Row(row).REC);
    }
    return recs;
}

// The grid row of a listed (not member) row, -1 when it is not listed.
inline int RowOfRec(TDataSentakuBox& box, int rec) {
    TDataSentaku& s = box.Selection();
    for (int row = 0; row < s.RowCount(); ++row) {
        if (!s.IsMember(row) && s.Row(row).REC == rec) return row;
    }
    return -1;
}

// Launches the window as the wizard does; act runs once it is up. A window that act leaves
// open after waitMs fails the test and is closed, so that the test ends.
inline int LaunchSelection(const std::string& lines, int waitMs,
                           std::function<void(TDataSentakuBox&)> act) {
    std::shared_ptr<QAbstractItemModelTester> tester;
    WhenModal<TDataSentakuBox>([act = std::move(act), waitMs, &tester](TDataSentakuBox& box) {
        tester = std::make_shared<QAbstractItemModelTester>(
            Grid(box).model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        act(box);
        QTimer::singleShot(waitMs, [open = QPointer<TDataSentakuBox>(&box)] {
            if (!open || !open->isVisible()) return;
            ADD_FAILURE() << "the window was left open";
            open->QDialog::done(kSelectCancelled);
        });
    });
    return LaunchProcess("BzDataSenkaku", 1, lines);
}

}  // namespace kerna::test
