#pragma once
// The rows the balance loading reads: a forward-only result set with columns looked up once by
// name and read by index. The loaders read the trial-balance procedure through QueryRows; a
// result set held in memory can stand in for it where no database is wanted.

#include <cstdint>
#include <string>

#include "common/Currency.h"

namespace kerna {

namespace db {
class Query;
}

// A forward-only result set read by column index.
class RowSource {
  public:
    virtual ~RowSource() = default;

    // Index of a column by its name; throws std::logic_error when the result set has none.
    virtual int FieldIndex(const std::string& name) const = 0;
    // Moves to the next row; call it once before the first row. False at the end.
    virtual bool Next() = 0;

    virtual bool IsNull(int index) const = 0;
    virtual std::string AsString(int index) const = 0;
    virtual int32_t AsInteger(int index) const = 0;
    virtual Currency AsCurrency(int index) const = 0;
};

// The open result set of a query as a row source; the query stays owned by the caller.
class QueryRows final : public RowSource {
  public:
    explicit QueryRows(db::Query& query) : query_(query) {}

    int FieldIndex(const std::string& name) const override;
    bool Next() override;
    bool IsNull(int index) const override;
    std::string AsString(int index) const override;
    int32_t AsInteger(int index) const override;
    Currency AsCurrency(int index) const override;

  private:
    db::Query& query_;
};

}  // namespace kerna
