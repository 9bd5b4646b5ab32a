/*
 * Applies the sign rules to single amounts: nature 4 with debit 100, credit 30 holds 70 and
 * contributes -70.
 */
#include "aggregation/Balance.h"

namespace kerna {

Currency SignedMovement(int taishaku, Currency debit, Currency credit) {
    if (taishaku == 1 || taishaku == 4) {
        return debit - credit;
    }
    return credit - debit;
}

Currency TotalContribution(int taishaku, Currency amount) {
    if (taishaku == 2 || taishaku == 4) {
        return -amount;
    }
    return amount;
}

}  // namespace kerna
