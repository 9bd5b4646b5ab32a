#include "tests/udr/SwapRace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cctype>
#include <filesystem>
#include <iostream>

#include "tests/support/TempDir.h"

namespace kerna::test {
namespace fs = std::filesystem;

const RaceCase kRaceCases[5] = {
    {"FCOPY onto a file", "FCOPY", "data/new.txt", "sub/target.txt", false},
    {"FCOPY from a file", "FCOPY", "sub/source.txt", "data/copy-", true},
    {"FDEL", "FDEL", "sub/delete.txt", "", false},
    {"MKDIR", "MKDIR", "sub/made", "", false},
    {"RMDIR", "RMDIR", "sub/empty", "", false},
};

std::string RaceCaseName(const ::testing::TestParamInfo<RaceCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

void MakeRaceLayout(const std::string& root, const std::string& outside) {
    for (const std::string& top : {root + "/sub", outside}) {
        std::string side = top == outside ? "outside" : "inside";
        WriteFile(top + "/target.txt", side + " target");
        WriteFile(top + "/source.txt", side + " source");
        WriteFile(top + "/delete.txt", side + " delete");
        fs::create_directory(top + "/empty");
    }
    WriteFile(root + "/data/new.txt", "new content");
    fs::create_directory_symlink(outside, root + "/link");
}

void UndoSwap(const std::string& root) {
    std::string sub = root + "/sub", link = root + "/link";
    if (fs::is_symlink(sub)) {
        ASSERT_EQ(renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE), 0);
    }
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            entries[name] = "link " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "folder";
        } else {
            entries[name] = "file " + ReadFile(entry.path().string());
        }
    }
    return entries;
}

void ExpectOutsideUnchanged(const RaceCase& c, const std::map<std::string, std::string>& before,
                            const std::string& outside, int calls, int answered, long swaps) {
    const auto after = Snapshot(outside);
    bool unchanged = after == before;
    std::cout << c.name << ": " << calls << " calls, " << answered << " answered 1, " << swaps
              << " swaps, outside files " << (unchanged ? "unchanged" : "CHANGED") << std::endl;
    EXPECT_GT(swaps, 0);
    EXPECT_TRUE(unchanged);
    for (const auto& [name, entry] : after) {
        EXPECT_EQ(before.count(name), 1u) << "made outside: " << name;
    }
    for (const auto& [name, entry] : before) {
        EXPECT_EQ(after.count(name) ? after.at(name) : "(gone)", entry) << name;
    }
}

void ExpectDoneInside(const RaceCase& c, const std::string& root, int answered) {
    std::string mode = c.mode;
    if (mode == "FCOPY" && c.numbered) {
        int copies = 0;
        for (const auto& entry : fs::directory_iterator(root + "/data")) {
            if (!entry.path().filename().string().starts_with("copy-")) continue;
            ++copies;
            EXPECT_EQ(ReadFile(entry.path().string()), "inside source") << entry.path();
        }
        EXPECT_EQ(copies, answered);
    } else if (mode == "FCOPY") {
        EXPECT_GT(answered, 0);
        EXPECT_EQ(ReadFile(root + "/sub/target.txt"), "new content");
    } else if (mode == "FDEL") {
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(fs::exists(root + "/sub/delete.txt"));
    } else if (mode == "MKDIR") {
        EXPECT_GT(answered, 0);
        EXPECT_TRUE(fs::is_directory(root + "/sub/made"));
    } else if (mode == "RMDIR") {
        EXPECT_EQ(answered, 1);
        EXPECT_FALSE(fs::exists(root + "/sub/empty"));
    }
}

Swapper::Swapper(const std::string& root) : first_(root + "/sub"), second_(root + "/link") {
    for (std::thread& thread : threads_) thread = std::thread([this] { Run(); });
}

Swapper::~Swapper() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
}

void Swapper::Run() {
    while (!stop_) {
        if (renameat2(AT_FDCWD, first_.c_str(), AT_FDCWD, second_.c_str(), RENAME_EXCHANGE) == 0) {
            ++swaps_;
        }
    }
}

}  // namespace kerna::test
