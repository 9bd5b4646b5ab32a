// Shared-server data on the demo installation: the shared row of area 8 names the demo's server
// folder (a copy of the data of area 1) as "//" + its local path, which the platform's stand-in
// treats as a network (UNC) name and Linux resolves to the folder itself.
// The wizard-side steps fetch it into the working folder and store it back; copies killed, cut
// by a file-size limit or robbed of a source file part way leave the receiving side as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/AppEnvironment.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/DataVerify.h"
#include "selection/DescriptorFile.h"
#include "selection/SharedTransfer.h"
#include "shell/ProcessLauncher.h"
#include "tests/support/DemoSuiteTest.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kDemoOperator = 100000010;  // group 10000, operator 10
constexpr int64_t kOtherOperator = 100000020;
constexpr int kSharedRec = 8;
constexpr const char* kTempPrefix = ".kerna-copy-";

using Files = std::map<std::string, std::string>;

// Every file of a folder with its bytes (temporaries included, so leftovers show).
Files ReadFiles(const std::string& folder) {
    Files files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) {
            files[it->path().filename().string()] = test::ReadFile(it->path().string());
        }
    }
    return files;
}

int TempCount(const std::string& folder) {
    int count = 0;
    for (const auto& [name, bytes] : ReadFiles(folder)) {
        if (name.rfind(kTempPrefix, 0) == 0) ++count;
    }
    return count;
}

TDataInfomationRec State(const std::string& folder) {
    TDataInfomationRec rec;
    ReadDescriptorFile(DescriptorPath(folder), rec);
    return rec;
}

// Runs body in a child process and returns its wait status.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Runs a transfer in a child process whose files may not grow beyond 64 KiB. With the signal
// ignored the write fails and the child exits 0 when the transfer answered 0; otherwise the
// signal ends the child part way.
int UnderFileSizeLimit(bool ignoreSignal, const std::function<int()>& transfer) {
    return InChild([&] {
        if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        return transfer() == 0 ? 0 : 1;
    });
}

// The progress window's calls, in order.
struct ProgressLog {
    std::vector<std::string> events;
    int keepAlive = 0;
    SharedProgress Progress() {
        return {[this](const std::string& caption, const std::string& info) {
                    events.push_back(caption + "/" + info);
                },
                [this] { ++keepAlive; }, [this] { events.push_back("close"); }, nullptr};
    }
};

class SharedTransferTest : public test::DemoSuiteTest {
  protected:
    void SetUp() override {
        DemoSuiteTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(demo_->Path().rfind("/", 0), 0u);
        AppEnvironment& env = Env();
        env.SystemDir = "/";
        env.OperatorKey = kDemoOperator;
        env.OperatorName = "デモ担当者";
        env.JobLevel = 9;
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        ASSERT_TRUE(db::DM().fnGetSysDef());
        list_.Mode = 0;
        descriptor_.Mode = 0;
        // The demo's server area as made, the row not fetched, no working copy.
        serverLocal_ = demo_->Path() + "/shared-server/BeldaData/Zaimu/data/0008";
        server_ = "/" + serverLocal_;
        work_ = demo_->DataDir(kSharedRec);
        const std::string pristine = demo_->Path() + "/pristine-0008";
        if (!fs::exists(pristine)) fs::copy(serverLocal_, pristine, fs::copy_options::recursive);
        fs::remove_all(serverLocal_);
        fs::copy(pristine, serverLocal_, fs::copy_options::recursive);
        fs::remove_all(work_);
        SetRow(server_, 0);
        env.CurrentDataDir = work_;
    }
    void TearDown() override {
        db::DM().AccDatRelease({}, false, false);
        DemoSuiteTest::TearDown();
    }

    static void SetRow(const std::string& pasName, int kyoyuLock, int rec = kSharedRec) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(dm.IBDatabaseDEF, tr,
                    "UPDATE DATALIST SET PASNAME=:PASNAME,KYOYULOCK=:KYOYULOCK,NETDRIVE=1 "
                    "WHERE REC=:REC AND GROUPID=:GROUPID");
        q.SetString("PASNAME", pasName);
        q.SetInteger("KYOYULOCK", kyoyuLock);
        q.SetInteger("REC", rec);
        q.SetInteger("GROUPID", Env().GroupId);
        q.ExecSQL();
        q.Close();
        tr.Commit();
    }
    static int KyoyuLock(int rec = kSharedRec) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(dm.IBDatabaseDEF, tr,
                    "SELECT KYOYULOCK FROM DATALIST WHERE REC=:REC AND GROUPID=:GROUPID");
        q.SetInteger("REC", rec);
        q.SetInteger("GROUPID", Env().GroupId);
        q.Open();
        const int lock = q.Next() ? q.AsInteger("KYOYULOCK") : -1;
        q.Close();
        tr.Commit();
        return lock;
    }
    bool ShownText(const std::string& text) const {
        for (const test::ShownMessage& m : messages_.Shown()) {
            if (m.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Fetched by the demo operator through the wizard's step.
    void Fetch() {
        ASSERT_EQ(FetchSharedData(true, list_, descriptor_, progress_.Progress()), 1);
        ASSERT_EQ(KyoyuLock(), 1);
    }

    test::ScriptedMessages messages_;
    TDataSentakuListCtl list_;
    TDataInfomation descriptor_;
    ProgressLog progress_;
    std::string serverLocal_, server_, work_;
};

TEST_F(SharedTransferTest, TheServerFolderIsANetworkPathAndTheRowMapsToIt) {
    std::string sharePath;
    int kyoyuLock = -1;
    int netDrive = -1;
    ASSERT_TRUE(list_.ConvLocalPathToSharePath(work_, sharePath, kyoyuLock, netDrive));
    EXPECT_EQ(sharePath, server_);
    EXPECT_EQ(netDrive, 1);
    EXPECT_EQ(kyoyuLock, 0);
    TDataSentakuRec row;
    ASSERT_TRUE(GetSharedRow(list_, work_, row));
    EXPECT_EQ(row.REC, kSharedRec);
    EXPECT_EQ(row.PASNAME, server_);
    EXPECT_EQ(row.WorkFolder, work_);
}

// Auto on: the data comes into SystemDbDir/0008, both copies fetched by the operator; work on
// the working copy goes back to the server on the store, both copies free again.
TEST_F(SharedTransferTest, FetchAndStoreThroughTheWizardSteps) {
    const Files serverBefore = ReadFiles(serverLocal_);
    Fetch();
    EXPECT_EQ(progress_.events,
              (std::vector<std::string>{"共有データ受信中/共有データから受信中…", "close"}));
    EXPECT_GT(progress_.keepAlive, 0);
    const Files fetched = ReadFiles(work_);
    ASSERT_EQ(fetched.count("bdacc.fdb"), 1u);
    EXPECT_EQ(fetched.at("bdacc.fdb"), serverBefore.at("bdacc.fdb"));
    EXPECT_EQ(TempCount(work_), 0);
    for (const std::string& folder : {work_, serverLocal_}) {
        SCOPED_TRACE(folder);
        const TDataInfomationRec state = State(folder);
        EXPECT_EQ(state.ShareStatus, 2);
        EXPECT_EQ(state.ShareOpCode, kDemoOperator);
        EXPECT_EQ(state.ShareOperator, "デモ担当者");
        EXPECT_EQ(state.Status, 1);
    }
    EXPECT_TRUE(messages_.Shown().empty());

    // Fetched already: the step has nothing to do.
    progress_.events.clear();
    EXPECT_EQ(FetchSharedData(true, list_, descriptor_, progress_.Progress()), 1);
    EXPECT_TRUE(progress_.events.empty());

    // Work on the working copy, then the store at close.
    TDataInfomationRec renamed;
    renamed.DataListName = "共有 作業後";
    ASSERT_TRUE(descriptor_.UpdateDataInfomation({}, work_, renamed));
    db::OpeInfo().KyoyuDataAuto = true;
    progress_.events.clear();
    ASSERT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 1);
    EXPECT_EQ(progress_.events,
              (std::vector<std::string>{"共有データ送信中/共有データへ送信中…", "close"}));
    EXPECT_EQ(KyoyuLock(), 0);
    const Files stored = ReadFiles(serverLocal_);
    EXPECT_EQ(stored.at("bdacc.fdb"), ReadFiles(work_).at("bdacc.fdb"));
    EXPECT_NE(stored.at("bdacc.fdb"), serverBefore.at("bdacc.fdb"));
    EXPECT_EQ(TempCount(serverLocal_), 0);
    for (const std::string& folder : {work_, serverLocal_}) {
        SCOPED_TRACE(folder);
        const TDataInfomationRec state = State(folder);
        EXPECT_EQ(state.ShareStatus, 1);
        EXPECT_EQ(state.ShareOpCode, 0);
        EXPECT_EQ(state.Status, 1);
    }
    EXPECT_TRUE(messages_.Shown().empty());

    // Stored: nothing more to store.
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 1);
    EXPECT_EQ(ReadFiles(serverLocal_), stored);
}

// The wizard's runner carries the whole transfer, row and files, on a thread of its own between
// the window's show and close: what the end of the process waits for.
TEST_F(SharedTransferTest, ARunnerCarriesTheWholeTransferOnAThreadOfItsOwn) {
    SharedProgress progress = progress_.Progress();
    progress.KeepAlive = nullptr;
    progress.Run = [this](const std::function<void()>& transfer) {
        progress_.events.push_back("run, lock " + std::to_string(KyoyuLock()));
        std::thread worker(transfer);
        worker.join();
        progress_.events.push_back("ran, lock " + std::to_string(KyoyuLock()));
    };
    ASSERT_EQ(FetchSharedData(true, list_, descriptor_, progress), 1);
    EXPECT_EQ(progress_.events, (std::vector<std::string>{"共有データ受信中/共有データから受信中…",
                                                          "run, lock 0", "ran, lock 1", "close"}));
    EXPECT_EQ(State(serverLocal_).ShareStatus, 2);
    db::OpeInfo().KyoyuDataAuto = true;
    progress_.events.clear();
    ASSERT_EQ(StoreSharedData(list_, descriptor_, progress), 1);
    EXPECT_EQ(progress_.events, (std::vector<std::string>{"共有データ送信中/共有データへ送信中…",
                                                          "run, lock 1", "ran, lock 0", "close"}));
    EXPECT_EQ(State(serverLocal_).ShareStatus, 1);
    EXPECT_EQ(State(serverLocal_).Status, 1);
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(SharedTransferTest, AutoOffRefusesADataNotFetched) {
    EXPECT_EQ(FetchSharedData(false, list_, descriptor_, progress_.Progress()), 0);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Warning);
    EXPECT_EQ(messages_.Shown()[0].text,
              "このデータは共有取得が行われていません。データ選択画面を開きます。");
    EXPECT_EQ(KyoyuLock(), 0);
    EXPECT_FALSE(fs::exists(work_));
    EXPECT_TRUE(progress_.events.empty());
}

// A local data (not shared) is never transferred, whatever the switches.
TEST_F(SharedTransferTest, ALocalDataIsNeitherFetchedNorStored) {
    Env().CurrentDataDir = demo_->DataDir(1);
    const Files before = ReadFiles(demo_->DataDir(1));
    db::OpeInfo().KyoyuDataAuto = true;
    EXPECT_EQ(FetchSharedData(false, list_, descriptor_, progress_.Progress()), 1);
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 1);
    EXPECT_EQ(ReadFiles(demo_->DataDir(1)), before);
    EXPECT_TRUE(progress_.events.empty());
    EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(SharedTransferTest, ADataHeldByAnotherOperatorIsNotFetched) {
    TDataInfomationRec held = State(serverLocal_);
    held.ShareStatus = 2;
    held.ShareOpCode = kOtherOperator;
    held.ShareOperator = "別の担当者";
    descriptor_.WriteIniFile(serverLocal_, TDataInfomation::kStatusSection, held);
    const Files serverBefore = ReadFiles(serverLocal_);
    std::string previous;
    EXPECT_EQ(FetchSharedData(true, list_, descriptor_, progress_.Progress(), &previous), 0);
    EXPECT_EQ(KyoyuLock(), 0);
    ASSERT_FALSE(messages_.Shown().empty());
    const test::ShownMessage& box = messages_.Shown()[0];
    EXPECT_EQ(box.title, "選択データの状態");
    EXPECT_NE(box.text.find("共有データは現在使用されています。"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("【オペレータ】\r　20\r"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("別の担当者"), std::string::npos) << box.text;
    EXPECT_TRUE(ShownText("共有データパス: " + server_));
    EXPECT_EQ(previous, work_);
    EXPECT_EQ(ReadFiles(serverLocal_), serverBefore);
    EXPECT_EQ(State(serverLocal_).ShareOpCode, kOtherOperator);
}

TEST_F(SharedTransferTest, AnUnreachableServerLeavesTheRowUnfetched) {
    fs::remove_all(serverLocal_);
    EXPECT_EQ(FetchSharedData(true, list_, descriptor_, progress_.Progress()), 0);
    EXPECT_EQ(KyoyuLock(), 0);
    EXPECT_TRUE(ShownText("共有データパス: " + server_));
    EXPECT_EQ(progress_.events.back(), "close");

    // From the selection dialog (not silent): the box names the server folder.
    TDataSentakuRec row;
    ASSERT_TRUE(GetSharedRow(list_, work_, row));
    EXPECT_EQ(FetchSharedRow(list_, descriptor_, row, false), 0);
    EXPECT_EQ(messages_.Shown().back().title, "選択データの状態");
    EXPECT_TRUE(messages_.Shown().back().stateBox);
    EXPECT_EQ(messages_.Shown().back().text,
              "【共有データパス】\r　" + server_ +
                  "\r\r共有サーバーが起動していない、接続が切断されている または "
                  "共有サーバー上のデータ領域が削除された可能性があります。");
    EXPECT_EQ(KyoyuLock(), 0);
}

// A fetched data is not stored while the last verification found it broken, nor with the
// automatic transfer off.
TEST_F(SharedTransferTest, StoreIsSkippedWhenBrokenOrNotAutomatic) {
    Fetch();
    const Files serverBefore = ReadFiles(serverLocal_);
    db::OpeInfo().KyoyuDataAuto = true;
    Env().DataDamaged = true;
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 0);
    Env().DataDamaged = false;
    db::OpeInfo().KyoyuDataAuto = false;
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 1);
    EXPECT_EQ(ReadFiles(serverLocal_), serverBefore);
    EXPECT_EQ(KyoyuLock(), 1);
}

TEST_F(SharedTransferTest, ABrokenServerCopyIsNeverFetched) {
    descriptor_.SetStatus(serverLocal_, 10);
    EXPECT_EQ(FetchSharedData(true, list_, descriptor_, progress_.Progress()), 0);
    // The state box, whose message keeps its second line, the instruction to restore a backup.
    ASSERT_FALSE(messages_.Shown().empty());
    const test::ShownMessage& box = messages_.Shown()[0];
    EXPECT_TRUE(box.stateBox);
    EXPECT_EQ(box.title, "選択データの状態");
    EXPECT_EQ(box.text,
              "【データフォルダ】\r　" + server_ +
                  "\r\r【オペレータ】\r　\r\r【オペレータ名】\r　\r\r"
                  "共有サーバー上のデータが破損しているため、共有データの取得を中止します。"
                  "\rデータのバックアップを行っている場合は、適正な方法で破損前の状態へ戻し"
                  "て下さい。");
    EXPECT_EQ(KyoyuLock(), 0);
    EXPECT_FALSE(fs::exists(work_ + "/bdacc.fdb"));
    // Not silent, the file step raises it for the caller to show.
    EXPECT_THROW(FetchSharedFiles(descriptor_, server_, work_, false), ESharedTransferError);
}

// The working copy attached (by this process, or marked in use by another) is not stored; the
// server keeps its files and the data stays fetched.
TEST_F(SharedTransferTest, ADatabaseHeldOpenIsNeverCopied) {
    Fetch();
    db::OpeInfo().KyoyuDataAuto = true;
    const Files serverBefore = ReadFiles(serverLocal_);
    ASSERT_TRUE(db::DM().fnAccDatConnected({}, work_, false));
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 0);
    db::DM().AccDatRelease(work_, false, false);
    descriptor_.SetStatus(work_, 2);
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 0);
    EXPECT_EQ(ReadFiles(serverLocal_), serverBefore);
    EXPECT_EQ(KyoyuLock(), 1);
    EXPECT_EQ(State(work_).ShareStatus, 2);

    // Not silent, the user is told which data is in use.
    EXPECT_EQ(StoreSharedFiles(descriptor_, server_, work_, false), 0);
    EXPECT_TRUE(ShownText("このデータは使用中のため処理が行えません。"));
    descriptor_.SetStatus(work_, 1);
    EXPECT_EQ(StoreSharedData(list_, descriptor_, progress_.Progress()), 1);
}

TEST_F(SharedTransferTest, RootAndSystemFoldersAreRefused) {
    const Files serverBefore = ReadFiles(serverLocal_);
    EXPECT_EQ(FetchSharedFiles(descriptor_, server_, "/", false), 0);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text,
              "指定ディレクトリ[" + server_ + "->/]の複写・移動はできません。 ");
    EXPECT_EQ(ReadFiles(serverLocal_), serverBefore);

    for (const std::string folder : {"/", "/usr", "/etc/..", "/proc/self"}) {
        SCOPED_TRACE(folder);
        std::string error;
        EXPECT_FALSE(DeleteDataFolder(folder, error));
        EXPECT_EQ(error, "ルート・システムディレクトリは、削除できません。<" + folder + "> ");
    }
    std::string error;
    EXPECT_FALSE(CopyDataFiles("/usr", work_, {}, error));
    EXPECT_EQ(error, "指定ディレクトリ[/usr->" + work_ + "]の複写・移動はできません。 ");
    EXPECT_FALSE(fs::exists(work_));
}

// A copy that cannot write says where and why in Japanese: a file where the receiving folder's
// parent should be.
TEST_F(SharedTransferTest, ACopyThatCannotWriteTellsThePathAndTheReason) {
    test::TempDir dir;
    test::WriteFile(dir.File("plain"), "a file, not a folder");
    std::string error;
    EXPECT_FALSE(CopyDataFiles(serverLocal_, dir.File("plain/0008"), {}, error));
    EXPECT_EQ(error,
              "フォルダ(" + dir.File("plain/0008") +
                  ")を作成できませんでした。\r理由: 保存先のパスの途中に、フォルダではなくファ"
                  "イルがあります。");
    EXPECT_EQ(test::ReadFile(dir.File("plain")), "a file, not a folder");
}

// A fetch stopped part way: the working copy (fetched once before) keeps every byte, no
// temporary is left after the next fetch, and the server copy is free again.
TEST_F(SharedTransferTest, AFetchStoppedPartWayLeavesTheWorkingCopyAsItWas) {
    Fetch();
    const Files previous = ReadFiles(work_);
    struct Fault {
        const char* name;
        std::function<int()> run;  // the wait status of the stopped fetch
        bool leavesTemporary;
    };
    const std::string server = server_;
    const std::string work = work_;
    TDataInfomation& descriptor = descriptor_;
    const std::string serverIni = serverLocal_ + "/bdacc.ini";
    const Fault faults[] = {
        {"source file removed",
         [&] {
             bool removed = false;
             const int answer = FetchSharedFiles(descriptor, server, work, true, [&] {
                 if (!removed) removed = fs::remove(serverIni);
             });
             return answer == 0 ? 0 : 1;
         },
         false},
        {"file-size limit",
         [&] {
             return UnderFileSizeLimit(
                 true, [&] { return FetchSharedFiles(descriptor, server, work, true); });
         },
         false},
        {"killed",
         [&] {
             return InChild([&] {
                 FetchSharedFiles(descriptor, server, work, true, [] { raise(SIGKILL); });
                 return 3;
             });
         },
         true},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ASSERT_TRUE(SetServerShareStatus(descriptor_, server_, 1) ||
                    State(serverLocal_).ShareStatus == 1);
        const int status = fault.run();
        if (fault.leavesTemporary) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            EXPECT_GT(TempCount(work_), 0);
            Files now = ReadFiles(work_);
            std::erase_if(now, [](const auto& f) { return f.first.rfind(kTempPrefix, 0) == 0; });
            EXPECT_EQ(now, previous);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(ReadFiles(work_), previous);
            EXPECT_EQ(State(serverLocal_).ShareStatus, 1);
        }
        // The next run completes and leaves no temporary behind.
        ASSERT_EQ(FetchSharedFiles(descriptor_, server_, work_, true), 1);
        EXPECT_EQ(TempCount(work_), 0);
        EXPECT_EQ(ReadFiles(work_).at("bdacc.fdb"), ReadFiles(serverLocal_).at("bdacc.fdb"));
    }
}

// A store stopped part way: the server keeps every byte (its descriptor too, so the data stays
// fetched there), no temporary is left after the next store.
TEST_F(SharedTransferTest, AStoreStoppedPartWayLeavesTheServerCopyAsItWas) {
    Fetch();
    TDataInfomationRec renamed;
    renamed.DataListName = "共有 作業後";
    ASSERT_TRUE(descriptor_.UpdateDataInfomation({}, work_, renamed));
    const std::string server = server_;
    const std::string work = work_;
    TDataInfomation& descriptor = descriptor_;
    const std::string workIni = work_ + "/bdacc.ini";
    struct Fault {
        const char* name;
        std::function<int()> run;
        bool leavesTemporary;
    };
    const Fault faults[] = {
        {"source file removed",
         [&] {
             const std::string saved = test::ReadFile(workIni);
             bool removed = false;
             const int answer = StoreSharedFiles(descriptor, server, work, true, [&] {
                 if (!removed) removed = fs::remove(workIni);
             });
             if (!fs::exists(workIni)) test::WriteFile(workIni, saved);
             return answer == 0 ? 0 : 1;
         },
         false},
        {"file-size limit",
         [&] {
             return UnderFileSizeLimit(
                 true, [&] { return StoreSharedFiles(descriptor, server, work, true); });
         },
         false},
        {"file-size limit signalled",
         [&] {
             return UnderFileSizeLimit(
                 false, [&] { return StoreSharedFiles(descriptor, server, work, true); });
         },
         true},
        {"killed",
         [&] {
             return InChild([&] {
                 StoreSharedFiles(descriptor, server, work, true, [] { raise(SIGKILL); });
                 return 3;
             });
         },
         true},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        descriptor_.SetShareStatus(work_, 2);
        SetServerShareStatus(descriptor_, server_, 2);
        const Files previous = ReadFiles(serverLocal_);
        const int status = fault.run();
        if (fault.leavesTemporary) {
            EXPECT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_GT(TempCount(serverLocal_), 0);
            Files now = ReadFiles(serverLocal_);
            std::erase_if(now, [](const auto& f) { return f.first.rfind(kTempPrefix, 0) == 0; });
            EXPECT_EQ(now, previous);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(ReadFiles(serverLocal_), previous);
            EXPECT_EQ(State(work_).ShareStatus, 2);
        }
        EXPECT_EQ(State(serverLocal_).ShareStatus, 2);
        // The next run completes and leaves no temporary behind.
        ASSERT_EQ(StoreSharedFiles(descriptor_, server_, work_, true), 1);
        EXPECT_EQ(TempCount(serverLocal_), 0);
        EXPECT_EQ(ReadFiles(serverLocal_).at("bdacc.fdb"), ReadFiles(work_).at("bdacc.fdb"));
        EXPECT_EQ(State(serverLocal_).ShareStatus, 1);
    }
}

// The merged data of area 6 kept on the server: its members come with it, and storing it
// replaces the server's member folders by those of the working copy.
class SharedMergedTest : public SharedTransferTest {
  protected:
    void SetUp() override {
        SharedTransferTest::SetUp();
        mergedLocal_ = demo_->Path() + "/shared-server/BeldaData/Zaimu/data/0006";
        mergedServer_ = "/" + mergedLocal_;
        mergedWork_ = demo_->DataDir(6);
        // The demo's area 6 as made, kept once for every test of the suite.
        const std::string pristine = demo_->Path() + "/pristine-0006";
        if (!fs::exists(pristine)) fs::copy(mergedWork_, pristine, fs::copy_options::recursive);
        for (const std::string& folder : {mergedLocal_, mergedWork_}) {
            fs::remove_all(folder);
            fs::copy(pristine, folder, fs::copy_options::recursive);
        }
        SetRow(mergedServer_, 0, 6);
    }
    TDataSentakuRec Row() {
        TDataSentakuRec row;
        EXPECT_TRUE(GetSharedRow(list_, mergedWork_, row));
        return row;
    }
    std::string mergedLocal_, mergedServer_, mergedWork_;
};

TEST_F(SharedMergedTest, MembersAreFetchedAndTheStoreReplacesTheServersMembers) {
    TDataSentakuRec row = Row();
    ASSERT_EQ(row.REC, 6);
    ASSERT_EQ(FetchSharedRow(list_, descriptor_, row, false), 1);
    EXPECT_EQ(KyoyuLock(6), 1);
    EXPECT_EQ(row.GASSAN, 1);
    ASSERT_EQ(row.Child.size(), 2u);
    for (const char* name : {"01", "02"}) {
        SCOPED_TRACE(name);
        const std::string member = mergedLocal_ + "/" + name;
        EXPECT_EQ(ReadFiles(mergedWork_ + "/" + name).at("bdacc.fdb"),
                  ReadFiles(member).at("bdacc.fdb"));
        EXPECT_EQ(State(member).ShareStatus, 2);
        EXPECT_EQ(State(member).ShareOpCode, kDemoOperator);
    }
    // The catalogue's members name the server's folders and are fetched with the data.
    TDataSentakuRec listed = Row();
    ASSERT_EQ(listed.Child.size(), 2u);
    EXPECT_EQ(listed.Child[0].PASNAME, mergedServer_ + "/01");
    EXPECT_EQ(listed.Child[0].KYOYULOCK, 1);
    EXPECT_EQ(listed.Child[0].WorkFolder, mergedWork_ + "/01");

    // Member 02 leaves the working copy; member 01 is worked on.
    TDataInfomationRec renamed;
    renamed.DataListName = "構成1 作業後";
    ASSERT_TRUE(descriptor_.UpdateDataInfomation({}, mergedWork_ + "/01", renamed));
    fs::remove_all(mergedWork_ + "/02");
    ASSERT_EQ(StoreSharedRow(list_, descriptor_, listed, false), 1);
    EXPECT_EQ(KyoyuLock(6), 0);
    EXPECT_FALSE(fs::exists(mergedLocal_ + "/02"));
    EXPECT_EQ(ReadFiles(mergedLocal_ + "/01").at("bdacc.fdb"),
              ReadFiles(mergedWork_ + "/01").at("bdacc.fdb"));
    EXPECT_EQ(State(mergedLocal_ + "/01").ShareStatus, 1);
    EXPECT_EQ(State(mergedLocal_).ShareStatus, 1);
    EXPECT_TRUE(messages_.Shown().empty());
}

// The store at the wizard's close verifies the data and its members: a member whose working copy
// is broken stops it with the message, and the server keeps every copy, still fetched.
TEST_F(SharedMergedTest, ABrokenMemberIsNeverStoredAtTheClose) {
    TDataSentakuRec row = Row();
    ASSERT_EQ(FetchSharedRow(list_, descriptor_, row, false), 1);
    const Files parentBefore = ReadFiles(mergedLocal_);
    const Files memberBefore = ReadFiles(mergedLocal_ + "/02");
    test::WriteFile(mergedWork_ + "/02/bdacc.fdb", std::string(65536, 'x'));
    db::TDM& dm = db::DM();
    dm.DataCorruptionCheck = 1;
    dm.VerifyCallback = RunVerifyHook;
    Hooks().VerifyHook = VerifyDataFile;
    Env().CurrentDataDir = mergedWork_;
    db::OpeInfo().KyoyuDataAuto = true;
    const int stored = StoreSharedData(list_, descriptor_, progress_.Progress());
    Hooks() = {};
    EXPECT_EQ(stored, 0);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text,
              "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。\r"
              "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Information);
    EXPECT_EQ(ReadFiles(mergedLocal_), parentBefore);
    EXPECT_EQ(ReadFiles(mergedLocal_ + "/02"), memberBefore);
    EXPECT_EQ(KyoyuLock(6), 1);
    EXPECT_EQ(State(mergedLocal_).ShareStatus, 2);
    EXPECT_EQ(progress_.events.back(), "close");
}

// A member that cannot be fetched fails the whole data: not fetched, every server copy free.
TEST_F(SharedMergedTest, AMemberHeldElsewhereFailsTheWholeFetch) {
    TDataInfomationRec held = State(mergedLocal_ + "/02");
    held.ShareStatus = 2;
    held.ShareOpCode = kOtherOperator;
    held.ShareOperator = "別の担当者";
    descriptor_.WriteIniFile(mergedLocal_ + "/02", TDataInfomation::kStatusSection, held);
    TDataSentakuRec row = Row();
    EXPECT_EQ(FetchSharedRow(list_, descriptor_, row, false), 0);
    EXPECT_EQ(KyoyuLock(6), 0);
    EXPECT_EQ(State(mergedLocal_).ShareStatus, 1);
    EXPECT_EQ(State(mergedLocal_ + "/01").ShareStatus, 1);
    EXPECT_EQ(State(mergedLocal_ + "/02").ShareOpCode, kOtherOperator);
}

}  // namespace
}  // namespace kerna
