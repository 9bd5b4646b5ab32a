/*
 * Holds the single settings object, built with its defaults on first use.
 */
#include "db/OperatorSettings.h"

namespace kerna::db {

OperatorSettings& OpeInfo() {
    static OperatorSettings settings;
    return settings;
}

}  // namespace kerna::db
