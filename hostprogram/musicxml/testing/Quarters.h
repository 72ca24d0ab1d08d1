// An exact length or time of music, counted in quarter notes.
#pragma once

#include <cstdint>
#include <string>

namespace hostprogram {

// A fraction of quarter notes in lowest terms, so that equal times compare
// equal whatever divisions the file counts in.
class Quarters {
 public:
  Quarters() = default;
  // count / perQuarter quarter notes; perQuarter must be positive.
  Quarters(int64_t count, int64_t perQuarter);

  Quarters operator+(const Quarters& other) const;
  Quarters operator-(const Quarters& other) const;
  Quarters operator*(const Quarters& other) const;
  auto operator<=>(const Quarters& other) const {
    return static_cast<__int128>(numerator_) * other.denominator_ <=>
           static_cast<__int128>(other.numerator_) * denominator_;
  }
  bool operator==(const Quarters& other) const = default;

  // "3/2", "1", "0".
  std::string Text() const;

 private:
  int64_t numerator_ = 0;
  int64_t denominator_ = 1;
};

}  // namespace hostprogram
