#pragma once
// Stand-in for the read-only registry under HKEY_LOCAL_MACHINE: an ini file whose sections are
// key paths ("SOFTWARE\Maker\Product10"). A key's subkeys are the sections one level below it,
// in file order. Key paths compare without regard to case, as the registry does.

#include <optional>
#include <string>
#include <vector>

namespace kerna::platform {

class RegistryStore {
  public:
    // Reads the store at path (Shift_JIS); a missing or unreadable file is an empty registry.
    explicit RegistryStore(const std::string& path);

    bool KeyExists(const std::string& keyPath) const;
    // Names (last component only) of the direct subkeys of keyPath, in file order.
    std::vector<std::string> SubKeys(const std::string& keyPath) const;
    std::optional<std::string> ReadString(const std::string& keyPath,
                                          const std::string& valueName) const;

  private:
    struct Section {
        std::string path;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Section> sections_;
};

}  // namespace kerna::platform
