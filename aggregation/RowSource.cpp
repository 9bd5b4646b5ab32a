/*
 * Forwards each read straight to the caller's query and keeps no row of its own, so the query must
 * outlive the adapter and stay open while rows are read.
 */
#include "aggregation/RowSource.h"

#include "db/Firebird.h"

namespace kerna {

int QueryRows::FieldIndex(const std::string& name) const {
    return query_.FieldIndex(name);
}

bool QueryRows::Next() {
    return query_.Next();
}

bool QueryRows::IsNull(int index) const {
    return query_.IsNull(index);
}

std::string QueryRows::AsString(int index) const {
    return query_.AsString(index);
}

int32_t QueryRows::AsInteger(int index) const {
    return query_.AsInteger(index);
}

Currency QueryRows::AsCurrency(int index) const {
    return query_.AsCurrency(index);
}

}  // namespace kerna
