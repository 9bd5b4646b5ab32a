#pragma once
// The race of the file procedures' tests: a folder of the data root ("sub") and a link out of it
// ("link", to a folder of the same names outside) exchanged without pause while calls go through
// "sub"; the commands raced, and what they may have done inside the root afterwards.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <ostream>
#include <string>
#include <thread>

namespace kerna::test {

struct RaceCase {
    const char* name;
    const char* mode;
    const char* path1;  // below the data root
    const char* path2;
    bool numbered;  // each call's number appended to path2, a new file for every call
};

inline void PrintTo(const RaceCase& c, std::ostream* out) {
    *out << c.name;
}

// FCOPY onto a file and from one, FDEL, MKDIR and RMDIR, all through "sub".
extern const RaceCase kRaceCases[5];
std::string RaceCaseName(const ::testing::TestParamInfo<RaceCase>& info);

// The same names in root/sub and in outside, so that a call sent through the link at the wrong
// moment finds something to damage; root/link leads to outside, root/data/new.txt is copied.
void MakeRaceLayout(const std::string& root, const std::string& outside);

// Puts sub back in its place after the swapping.
void UndoSwap(const std::string& root);

// Every entry below a folder: its kind and its content or link text.
std::map<std::string, std::string> Snapshot(const std::string& folder);

// Checks the outside folder against its snapshot before the race, prints the race's figures.
void ExpectOutsideUnchanged(const RaceCase& c, const std::map<std::string, std::string>& before,
                            const std::string& outside, int calls, int answered, long swaps);

// Checks that the calls did inside the root what they were asked, answered times.
void ExpectDoneInside(const RaceCase& c, const std::string& root, int answered);

// Exchanges root/sub and root/link from two threads, as fast as they can, until destroyed (two
// threads hit the old module's window between check and use in every run tried, one in five runs
// of six).
class Swapper {
  public:
    explicit Swapper(const std::string& root);
    ~Swapper();
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;
    long Swaps() const { return swaps_; }

  private:
    void Run();

    std::string first_, second_;
    std::atomic<bool> stop_{false};
    std::atomic<long> swaps_{0};
    std::thread threads_[2];
};

}  // namespace kerna::test
