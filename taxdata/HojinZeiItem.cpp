#include "taxdata/HojinZeiItem.h"

#include "common/Printf.h"

namespace kerna {

std::string AccountItemCode(const std::string& groupm1, int mstrec, bool medical) {
    return medical ? Printf("%4s%.3d0", groupm1.c_str(), mstrec)
                   : Printf("%4s%.4d", groupm1.c_str(), mstrec);
}

std::string AmountText(Currency amount) {
    const int64_t yen = amount.RoundToYen();
    // Zero is tested after rounding, so a fraction that rounds to nothing also gives "".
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
