#include "common/ProgramLog.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/AppEnvironment.h"

namespace kerna {
namespace {

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

std::string ProgramLogPath() {
    const std::string& dir = Env().LogDir;
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / "KernaRendo.log").string();
}

void LogProgramError(const std::string& location, const std::string& text) {
    const std::string path = ProgramLogPath();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(Env().LogDir, ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << Now() << "," << Env().ComputerName << "," << Env().OperatorKey << ",Error=" << location
        << " " << OneLine(text) << "\n";
}

}  // namespace kerna
