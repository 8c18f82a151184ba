#include "generator/case_limits.h"

namespace graphgen {

namespace {

std::string str(std::int32_t value) {
  return std::to_string(value);
}

/// n at or above this leaves room for every vertex cut point: each accepted
/// one shuts out at most 7 of the n - 6 allowed values.
std::int32_t sure_n(std::int32_t k) {
  return 7 * k - 7;
}

std::string check_k1(const CaseParameters& p) {
  if (p.m < 0) {
    return "m must be at least 0 when k is 1, read " + str(p.m);
  }
  if (p.m >= 1 && p.n < 2) {
    return "n must be between 2 and " + str(kMaxN) + " when k is 1 and m is at least 1, read " +
           str(p.n);
  }
  return {};
}

std::string check_grouped(const CaseParameters& p) {
  const std::string when_k = " when k is " + str(p.k);
  if (p.m < p.k + 1 || p.m > kMaxGroupedM) {
    return "m must be between k+1 = " + str(p.k + 1) + " and " + str(kMaxGroupedM) + when_k +
           ", read " + str(p.m);
  }
  const std::int32_t min_n = p.k == 2 ? 5 : 7;
  if (p.n < min_n) {
    return "n must be at least " + str(min_n) + when_k + ", read " + str(p.n) +
           "; n >= 7k-7 = " + str(sure_n(p.k)) + " always works";
  }
  return {};
}

}  // namespace

std::string check_limits(const CaseParameters& p) {
  if (p.k < 0 || p.k > kMaxK) {
    return "k must be between 0 and " + str(kMaxK) + ", read " + str(p.k);
  }
  if (p.n < 1 || p.n > kMaxN) {
    return "n must be between 1 and " + str(kMaxN) + ", read " + str(p.n);
  }
  if (p.k == 0) {
    return {};
  }
  return p.k == 1 ? check_k1(p) : check_grouped(p);
}

std::string describe_no_room(const CaseParameters& p, std::int32_t cut) {
  return "n leaves no room for vertex cut point " + str(cut) + " of " + str(p.k - 1) +
         " when k is " + str(p.k) + ", read " + str(p.n) + "; n >= 7k-7 = " + str(sure_n(p.k)) +
         " always works";
}

}  // namespace graphgen
