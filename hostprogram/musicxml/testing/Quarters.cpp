/*
 * Exact fraction arithmetic in which each result goes through the two-argument constructor; the
 * defaulted equality relies on the lowest terms it produces.
 */
#include "hostprogram/musicxml/testing/Quarters.h"

#include <numeric>

namespace hostprogram {

Quarters::Quarters(int64_t count, int64_t perQuarter) {
  // 6/4 has the divisor 2 and becomes 3/2. The divisor is 0 only for 0/0, which is stored as 0/1.
  const int64_t divisor = std::gcd(count, perQuarter);
  numerator_ = divisor == 0 ? 0 : count / divisor;
  denominator_ = divisor == 0 ? 1 : perQuarter / divisor;
}

Quarters Quarters::operator+(const Quarters& other) const {
  // 1/2 + 1/3 has the common denominator 6 and gives 5/6.
  const int64_t common = std::lcm(denominator_, other.denominator_);
  return Quarters(
      numerator_ * (common / denominator_) + other.numerator_ * (common / other.denominator_),
      common);
}

Quarters Quarters::operator-(const Quarters& other) const {
  return *this + Quarters(-other.numerator_, other.denominator_);
}

Quarters Quarters::operator*(const Quarters& other) const {
  return Quarters(numerator_ * other.numerator_, denominator_ * other.denominator_);
}

std::string Quarters::Text() const {
  if (denominator_ == 1) return std::to_string(numerator_);
  return std::to_string(numerator_) + "/" + std::to_string(denominator_);
}

}  // namespace hostprogram
