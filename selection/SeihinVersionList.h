#pragma once
// The product versions that name data versions ("10版"): three built-in entries and those the
// installed products register.

#include <string>
#include <vector>

#include "export/ComDataExp.h"

namespace kerna {

struct TDataVersionRec {
    int Major = 0;
    int Minor1 = 0;
    int Minor2 = 0;
    std::string Name;
};

class TSeihinVersionList {
  public:
    // partner: the partner edition, which has no built-in entries. The registry store is read
    // for subkeys of product.RegKey whose name contains product.ZaimuRegKey.
    void LoadVersions(const ProductLocation& product, const std::string& registryPath,
                      bool partner);
    void Clear();
    // Orders by major then minor1; keepFirst leaves the first entry in place.
    void SortVersions(bool descending, bool keepFirst);

    const std::vector<TDataVersionRec>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& KeyName() const { return keyName_; }
    std::vector<std::string> Names() const;

  private:
    void Add(int major, int minor1, const std::string& name);

    std::vector<TDataVersionRec> entries_;
    std::string keyName_;
};

}  // namespace kerna
