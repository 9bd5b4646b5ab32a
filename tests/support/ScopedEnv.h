/*
 * Records each variable's current value before changing it, and the destructor plays the records
 * back in reverse order.
 */
#pragma once
// Sets or clears environment variables for one test and restores them afterwards.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kerna::test {

class ScopedEnv {
  public:
    ScopedEnv() = default;
    ~ScopedEnv() {
        // Newest first, so a name changed twice ends at its first value: with A=1, setting 2 and
        // then 3 saves 1 and 2, and the undo writes 2, then 1.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Clear(const std::string& name) {
        Save(name);
        unsetenv(name.c_str());
    }

  private:
    void Save(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        // nullopt marks a variable that did not exist, so the undo unsets it instead of leaving it
        // empty.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace kerna::test
