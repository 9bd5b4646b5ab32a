#include "db/DataSettings.h"

namespace kerna::db {

DataSettings& AccInfo() {
    static DataSettings settings;
    return settings;
}

}  // namespace kerna::db
