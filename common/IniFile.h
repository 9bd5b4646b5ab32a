#pragma once
// A Windows-profile ini file on Shift_JIS bytes: section and key names compare without regard
// to case, a write updates that one key in place and saves at once (a file that already holds
// the value is left as it is), and other sections and keys stay as they were. The interface
// speaks UTF-8. An unreadable or garbled file reads as empty; it is never an error to read.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kerna {

class IniFile {
  public:
    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& Path() const { return path_; }
    bool Exists() const;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") const;
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // True when the section holds at least one key, as the profile readers count it.
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // False when a key name or value of the section is no Shift_JIS text, which the readers
    // skip as if it were not there; a missing section is readable.
    bool SectionReadable(const std::string& section) const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // key=value pairs of the section in file order.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(
        const std::string& section) const;

    // Writes and saves; throws std::runtime_error when the file cannot be written. A value is
    // stored on one line: a line break in it is written as a blank.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Writes every key=value of values into the section and saves once.
    void WriteStrings(const std::string& section,
                      const std::vector<std::pair<std::string, std::string>>& values);
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

  private:
    void Save();
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kerna
