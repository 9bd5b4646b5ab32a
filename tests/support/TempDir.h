#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end.

#include <string>

namespace kerna::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Writes bytes to a file, creating parent folders.
void WriteFile(const std::string& path, const std::string& bytes);
// Reads a whole file as bytes; empty when missing.
std::string ReadFile(const std::string& path);

}  // namespace kerna::test
