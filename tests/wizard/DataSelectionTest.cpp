// The data page's selection without its windows: each road of the loop (cancel, the shared
// path not found, a failed fetch, a refused data) as the steps a user would take, with the
// data folder it leaves and the steps it ran.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/AppEnvironment.h"
#include "tests/support/FbDatabase.h"
#include "wizard/DataSelection.h"

namespace kerna {
namespace {

// The scripted answers of one run; each step records itself and takes the next answer.
struct Script {
    std::deque<std::string> chosen;  // the folder each selection leaves; "" cancels
    std::deque<int> sharedPath;      // 1 found, 0 not found and choose again, -1 not found, stop
    std::deque<std::string> fetch;   // "" ready, otherwise the failed shared row ("-" none)
    std::deque<DataOpenResult> open;
};

template <typename T>
T Next(std::deque<T>& answers) {
    EXPECT_FALSE(answers.empty());
    if (answers.empty()) return T();
    T next = answers.front();
    answers.pop_front();
    return next;
}

SelectionSteps StepsOf(Script& s, std::vector<std::string>& log) {
    SelectionSteps steps;
    steps.runSelection = [&s, &log] {
        const std::string chosen = Next(s.chosen);
        log.push_back("select:" + chosen);
        if (chosen.empty()) return 0;
        Env().CurrentDataDir = chosen;
        return 1;
    };
    steps.sharedPathFound = [&s, &log](bool& again) {
        const int answer = Next(s.sharedPath);
        log.push_back("path:" + Env().CurrentDataDir);
        again = answer == 0;
        return answer == 1;
    };
    steps.fetchShared = [&s, &log](std::string& sharedRow) {
        const std::string failed = Next(s.fetch);
        log.push_back("fetch:" + Env().CurrentDataDir);
        if (failed.empty()) return 1;
        if (failed != "-") sharedRow = failed;
        return 0;
    };
    steps.openData = [&s, &log] {
        log.push_back("open:" + Env().CurrentDataDir);
        return Next(s.open);
    };
    steps.storeShared = [&log] { log.push_back("store"); };
    return steps;
}

TEST(DataSelectionTest, EachRoadEndsWithTheDataAndResultItShould) {
    using R = DataOpenResult;
    struct Case {
        const char* name;
        std::string before;  // the data chosen before
        bool openDialog;
        Script script;
        int result;
        std::string folder;  // Env().CurrentDataDir afterwards
        std::vector<std::string> log;
    } cases[] = {
        {"chosen and opened",
         "/d/1",
         true,
         {{"/d/2"}, {1}, {""}, {R::Opened}},
         1,
         "/d/2",
         {"select:/d/2", "path:/d/2", "fetch:/d/2", "open:/d/2"}},
        {"the data chosen before, without the dialog",
         "/d/1",
         false,
         {{}, {1}, {""}, {R::Opened}},
         0,
         "/d/1",
         {"path:/d/1", "fetch:/d/1", "open:/d/1"}},
        {"a first cancel opens the data chosen before",
         "/d/1",
         true,
         {{""}, {1}, {""}, {R::Opened}},
         0,
         "/d/1",
         {"select:", "path:/d/1", "fetch:/d/1", "open:/d/1"}},
        {"shared path not found, chosen again, then cancelled",
         "/d/1",
         true,
         {{"/d/2", ""}, {0, 1}, {""}, {R::Opened}},
         0,
         "/d/1",
         {"select:/d/2", "path:/d/2", "select:", "path:/d/1", "fetch:/d/1", "open:/d/1"}},
        {"shared path not found, stopped",
         "/d/1",
         true,
         {{"/d/2"}, {-1}, {}, {}},
         0,
         "",
         {"select:/d/2", "path:/d/2"}},
        {"a failed fetch opens the selection on the shared row",
         "/d/1",
         true,
         {{"/d/2", "/d/3"}, {1, 1}, {"/share/7", ""}, {R::Opened}},
         1,
         "/d/3",
         {"select:/d/2", "path:/d/2", "fetch:/d/2", "select:/d/3", "path:/d/3", "fetch:/d/3",
          "open:/d/3"}},
        {"a failed fetch without a row, then cancelled, goes back",
         "/d/1",
         true,
         {{"/d/2", ""}, {1, 1}, {"-", ""}, {R::Opened}},
         0,
         "/d/1",
         {"select:/d/2", "path:/d/2", "fetch:/d/2", "select:", "path:/d/1", "fetch:/d/1",
          "open:/d/1"}},
        {"a cancel on the shared row of a failed fetch goes back to the data chosen before",
         "/d/1",
         true,
         {{"/d/2", ""}, {1, 1}, {"/share/7", ""}, {R::Opened}},
         0,
         "/d/1",
         {"select:/d/2", "path:/d/2", "fetch:/d/2", "select:", "path:/d/1", "fetch:/d/1",
          "open:/d/1"}},
        {"a refused data is stored back before the next pass",
         "/d/1",
         true,
         {{"/d/2", "/d/3"}, {1, 1}, {"", ""}, {R::SelectAgain, R::Opened}},
         1,
         "/d/3",
         {"select:/d/2", "path:/d/2", "fetch:/d/2", "open:/d/2", "store", "select:/d/3",
          "path:/d/3", "fetch:/d/3", "open:/d/3"}},
        {"refused and stopped",
         "/d/1",
         true,
         {{"/d/2"}, {1}, {""}, {R::Stopped}},
         0,
         "/d/2",
         {"select:/d/2", "path:/d/2", "fetch:/d/2", "open:/d/2"}},
        {"nothing chosen at all", "", true, {{""}, {}, {}, {}}, 0, "", {"select:"}},
    };
    for (Case& c : cases) {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.CurrentDataDir = c.before;
        std::vector<std::string> log;
        EXPECT_EQ(RunDataSelection(c.openDialog, c.before, StepsOf(c.script, log)), c.result)
            << c.name;
        EXPECT_EQ(env.CurrentDataDir, c.folder) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
    }
}

}  // namespace
}  // namespace kerna
