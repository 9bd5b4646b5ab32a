/*
 * Looks for the other programs' named locks before taking its own, so a start refused because of
 * them claims nothing.
 */
#include "shell/SingleInstance.h"

namespace kerna {

std::string ClaimSingleInstance(platform::NamedLock& own) {
    using platform::NamedLock;
    if (NamedLock::IsHeldElsewhere("LAGUNA000")) {
        return "Orvex財務が起動しています。同時に起動することは出来ません。";
    }
    if (NamedLock::IsHeldElsewhere("LAGUNA_TOOLS")) {
        return "Orvex財務ツールが起動しています。同時に起動することは出来ません。";
    }
    // Acquire also covers an instance that takes the lock just after the check.
    if (NamedLock::IsHeldElsewhere("KERNA_RENDO") || !own.Acquire("KERNA_RENDO")) {
        return "アプリケーションは既に起動しています。";
    }
    return "";
}

}  // namespace kerna
