#pragma once
// Stands in for the data selection dialog under "BzDataSenkaku": each launch takes the next
// answer (1 with a folder chosen, anything else cancelled) and records the parameter lines it
// was given and the data it opened on (the row the real dialog focuses), as the real dialog
// does when the user picks a row.

#include <QObject>
#include <deque>
#include <string>
#include <vector>

#include "common/AppEnvironment.h"
#include "shell/ProcessLauncher.h"

namespace kerna::test {

class StandInSelection : public QObject, public ILaunchableProcess {
  public:
    struct Answer {
        int result;
        std::string folder;
    };
    static std::deque<Answer>& Answers() {
        static std::deque<Answer> answers;
        return answers;
    }
    static std::vector<std::vector<std::string>>& Launches() {
        static std::vector<std::vector<std::string>> launches;
        return launches;
    }
    static std::vector<std::string>& OpenedOn() {
        static std::vector<std::string> folders;
        return folders;
    }

    int Execute(bool) override {
        Launches().push_back(params_);
        OpenedOn().push_back(Env().CurrentDataDir);
        deleteLater();
        if (Answers().empty()) return 2;
        const Answer answer = Answers().front();
        Answers().pop_front();
        if (answer.result == 1) Env().CurrentDataDir = answer.folder;
        return answer.result;
    }
    void SetParams(const std::vector<std::string>& lines) override { params_ = lines; }

  private:
    std::vector<std::string> params_;
};

}  // namespace kerna::test
