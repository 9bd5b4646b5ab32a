/*
 * Builds the process's one environment on the first Env() call.
 */
#include "common/AppEnvironment.h"

namespace kerna {

AppEnvironment& Env() {
    static AppEnvironment env;
    return env;
}

}  // namespace kerna
