#include "selection/SeihinVersionList.h"

#include <algorithm>

#include "common/Numbers.h"
#include "common/TextCase.h"
#include "platform/RegistryStore.h"

namespace kerna {

void TSeihinVersionList::Clear() {
    entries_.clear();
}

void TSeihinVersionList::Add(int major, int minor1, const std::string& name) {
    // Major and minor1 identify a version. A registered "1.0.3" therefore does not replace the
    // built-in 1.0 entry or its name.
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.Major == major && entry.Minor1 == minor1;
    });
    if (!known) entries_.push_back({major, minor1, 0, name});
}

void TSeihinVersionList::LoadVersions(const ProductLocation& product,
                                      const std::string& registryPath, bool partner) {
    Clear();
    keyName_ = product.ZaimuRegKey;
    if (!partner) {
        Add(1, 0, "09版");
        Add(2, 0, "10版");
        Add(3, 0, "11版");
    }
    if (product.RegKey.empty() || keyName_.empty()) return;
    const platform::RegistryStore registry(registryPath);
    const std::string wanted = UpperAscii(keyName_);
    for (const std::string& subKey : registry.SubKeys(product.RegKey)) {
        if (UpperAscii(subKey).find(wanted) == std::string::npos) continue;
        const std::string path = product.RegKey + "\\" + subKey;
        const std::vector<std::string> parts =
            DottedParts(registry.ReadString(path, "Version").value_or(""));
        if (parts.size() != 3) continue;
        Add(NumberOrZero(parts[0]), NumberOrZero(parts[1]),
            registry.ReadString(path, "Type").value_or(""));
    }
}

void TSeihinVersionList::SortVersions(bool descending, bool keepFirst) {
    // The first entry is stepped over only if there is one, because advancing the iterator of an
    // empty list is undefined.
    auto first = entries_.begin();
    if (keepFirst && first != entries_.end()) ++first;
    std::stable_sort(first, entries_.end(), [descending](const auto& a, const auto& b) {
        const bool less = a.Major != b.Major ? a.Major < b.Major : a.Minor1 < b.Minor1;
        const bool greater = a.Major != b.Major ? a.Major > b.Major : a.Minor1 > b.Minor1;
        // Both comparisons are strict, as the sort demands; negating less for the descending order
        // would call equal entries smaller than each other.
        return descending ? greater : less;
    });
}

std::vector<std::string> TSeihinVersionList::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.Name);
    return names;
}

}  // namespace kerna
