#pragma once
// A result set held in memory as a row source, so the balance loading can be measured without
// a database: columns named up front, rows added cell by cell, read any number of times.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "aggregation/RowSource.h"

namespace kerna {

// Rows of typed cells under named columns; a null cell reads as empty text or zero.
class MemoryRows final : public RowSource {
  public:
    using Value = std::variant<std::monostate, std::string, int32_t, Currency>;

    explicit MemoryRows(std::vector<std::string> columns);

    // Appends a row; throws std::invalid_argument when its width is not the column count.
    void AddRow(std::vector<Value> row);
    // Back before the first row, so the same rows can be read again.
    void Rewind() { next_ = 0; }
    size_t RowCount() const { return rows_.size(); }

    // Column names compare case-insensitively; unknown names throw std::out_of_range.
    int FieldIndex(const std::string& name) const override;
    bool Next() override;
    // Reading before the first row, after the last or as another type throws std::logic_error.
    bool IsNull(int index) const override;
    std::string AsString(int index) const override;
    int32_t AsInteger(int index) const override;
    Currency AsCurrency(int index) const override;

  private:
    const Value& Cell(int index) const;
    template <typename T>
    T Read(int index) const;

    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
    size_t next_ = 0;  // rows read so far; the current row is next_ - 1
};

}  // namespace kerna
