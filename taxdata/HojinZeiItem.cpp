#include "taxdata/HojinZeiItem.h"

#include <cstdio>

namespace kerna {

namespace {

// The code into out (nothing when size is 0); its length.
int PrintCode(char* out, size_t size, const std::string& groupm1, int mstrec, bool medical) {
    return medical ? std::snprintf(out, size, "%4s%.3d0", groupm1.c_str(), mstrec)
                   : std::snprintf(out, size, "%4s%.4d", groupm1.c_str(), mstrec);
}

}  // namespace

std::string AccountItemCode(const std::string& groupm1, int mstrec, bool medical) {
    std::string code(static_cast<size_t>(PrintCode(nullptr, 0, groupm1, mstrec, medical)), '\0');
    PrintCode(code.data(), code.size() + 1, groupm1, mstrec, medical);
    return code;
}

std::string AmountText(Currency amount) {
    const int64_t yen = amount.RoundToYen();
    return yen == 0 ? std::string() : std::to_string(yen);
}

std::string RemoveBrackets(const std::string& name) {
    static const std::string kOpen = "【";
    static const std::string kClose = "】";
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        if (name.compare(i, kOpen.size(), kOpen) == 0) {
            i += kOpen.size();
        } else if (name.compare(i, kClose.size(), kClose) == 0) {
            i += kClose.size();
        } else {
            out.push_back(name[i++]);
        }
    }
    return out;
}

}  // namespace kerna
