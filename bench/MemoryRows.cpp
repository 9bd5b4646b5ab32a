/*
 * Walks a cursor over rows kept in memory and hands out typed cells. Callers look up a column's
 * index with FieldIndex, step with Next, then read through AsString, AsInteger or AsCurrency,
 * which share Read. Read and IsNull both fetch through Cell, where the cursor and the index are
 * checked, so Next must come before the first read.
 */
#include "bench/MemoryRows.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace kerna {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    // The four-iterator form makes names of different length unequal, and unsigned char keeps
    // bytes above 127 valid for toupper.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

}  // namespace

MemoryRows::MemoryRows(std::vector<std::string> columns) : columns_(std::move(columns)) {}

void MemoryRows::AddRow(std::vector<Value> row) {
    if (row.size() != columns_.size())
        throw std::invalid_argument("row width " + std::to_string(row.size()) + " for " +
                                    std::to_string(columns_.size()) + " columns");
    rows_.push_back(std::move(row));
}

int MemoryRows::FieldIndex(const std::string& name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (SameName(columns_[i], name)) return static_cast<int>(i);
    }
    throw std::out_of_range("no field named " + name);
}

bool MemoryRows::Next() {
    // With 2 rows next_ goes 1, 2, 3 and stays at 3, so Cell finds no current row after the end
    // and further calls keep returning false.
    if (next_ > rows_.size()) return false;
    ++next_;
    return next_ <= rows_.size();
}

const MemoryRows::Value& MemoryRows::Cell(int index) const {
    if (next_ == 0 || next_ > rows_.size()) throw std::logic_error("no current row");
    const std::vector<Value>& row = rows_[next_ - 1];
    if (index < 0 || static_cast<size_t>(index) >= row.size())
        throw std::out_of_range("field index out of range");
    return row[static_cast<size_t>(index)];
}

template <typename T>
T MemoryRows::Read(int index) const {
    const Value& cell = Cell(index);
    if (std::holds_alternative<std::monostate>(cell)) return T{};
    if (const T* value = std::get_if<T>(&cell)) return *value;
    throw std::logic_error("field " + columns_[static_cast<size_t>(index)] + " is of another type");
}

bool MemoryRows::IsNull(int index) const {
    return std::holds_alternative<std::monostate>(Cell(index));
}

std::string MemoryRows::AsString(int index) const {
    return Read<std::string>(index);
}

int32_t MemoryRows::AsInteger(int index) const {
    return Read<int32_t>(index);
}

Currency MemoryRows::AsCurrency(int index) const {
    return Read<Currency>(index);
}

}  // namespace kerna
