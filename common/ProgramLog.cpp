#include "common/ProgramLog.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "common/AppEnvironment.h"

namespace kerna {

namespace {
constexpr const char* kProgramLogName = "KernaRendo.log";
}

std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The classic locale: the fields are numbers, whatever the user's locale says.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, format);
    return text.str();
}

std::string OneLine(std::string text) {
    // CR and LF are replaced one by one, so a CR LF becomes two spaces and the length stays the
    // same.
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

void WriteLogLines(const std::string& dir, const std::string& name, const std::string& lines,
                   bool append) {
    // The error_code overload reports failure without throwing. If the folder is missing after
    // all, the stream does not open and the output below has no effect.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(std::filesystem::path(dir) / name,
                      std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << lines;
}

std::string ProgramLogPath() {
    const std::string& dir = Env().LogDir;
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / kProgramLogName).string();
}

void LogProgramError(const std::string& location, const std::string& text) {
    const AppEnvironment& env = Env();
    if (env.LogDir.empty()) return;
    WriteLogLines(env.LogDir, kProgramLogName,
                  LocalTimeText("%Y/%m/%d %H:%M:%S") + "," + env.ComputerName + "," +
                      std::to_string(env.OperatorKey) + ",Error=" + location + " " + OneLine(text) +
                      "\n",
                  true);
}

}  // namespace kerna
