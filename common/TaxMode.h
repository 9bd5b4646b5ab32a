#pragma once
// Whether the statements carry amounts with consumption tax (税込み) or without it (税抜き).
// The number is what the trial-balance procedures take as TAX and what the data stores as
// TAXDEFUH; inside the program the mode travels as this type.

namespace kerna {

enum class TaxMode { Inclusive = 0, Exclusive = 1 };

inline int TaxModeNumber(TaxMode mode) {
    return static_cast<int>(mode);
}

// A stored or passed number: 1 is tax-exclusive, anything else tax-inclusive.
inline TaxMode TaxModeOf(int number) {
    return number == 1 ? TaxMode::Exclusive : TaxMode::Inclusive;
}

}  // namespace kerna
