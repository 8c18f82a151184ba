#include "generator/case_limits.h"

#include "generator/fitting_share.h"

namespace graphgen {

namespace {

std::string str(std::int32_t value) {
  return std::to_string(value);
}

/// A value as a refusal shows it: a literal that wrapped comes first, so that
/// the user sees the number typed as well as the one it became.
std::string shown(std::int32_t value, const std::string& literal) {
  return literal.empty() ? str(value) : literal + ", which wraps to " + str(value) + " in 32 bits";
}

/// n at or above this leaves room for every vertex cut point: each accepted
/// one shuts out at most 7 of the n - 6 allowed values.
std::int32_t sure_n(std::int32_t k) {
  return 7 * k - 7;
}

/// The least n that any seed can fit k groups into, for k >= 3: the k - 1
/// vertex cut points lie in 3..n-4, at least 4 apart, which takes n - 7 >=
/// 4(k - 2).
std::int32_t least_n(std::int32_t k) {
  return 4 * k - 1;
}

/// What is wrong with n, if anything: its range, and with a k in range
/// what that k needs of it.
std::string check_n(const CaseParameters& p, const WrappedLiterals& wrapped) {
  if (p.n < 1 || p.n > kMaxN) {
    return "n must be between 1 and " + str(kMaxN) + ", read " + shown(p.n, wrapped[0]);
  }
  if (p.k < 0 || p.k > kMaxK) {
    return {};
  }
  const std::string when_k = " when k is " + str(p.k);
  if (p.k == 1 && p.m >= 1 && p.n < 2) {
    return "n must be between 2 and " + str(kMaxN) + " when k is 1 and m is at least 1, read " +
           shown(p.n, wrapped[0]);
  }
  if (p.k == 2 && p.n < 5) {
    // k = 2 with n = 5 or 6: the one cut point is always 3, whatever the seed.
    return "n must be at least 5" + when_k + ", read " + shown(p.n, wrapped[0]) +
           "; every seed fits 2 groups from there";
  }
  if (p.k >= 3 && p.n < least_n(p.k)) {
    return "n must be at least 4k-1 = " + str(least_n(p.k)) + when_k + ", read " +
           shown(p.n, wrapped[0]) + ": no seed fits " + str(p.k) +
           " groups in fewer vertices, and n >= 7k-7 = " + str(sure_n(p.k)) +
           " fits them with every seed";
  }
  return {};
}

/// What is wrong with m, if anything: what a k in range needs of it, or
/// with any other k what no k takes.
std::string check_m(const CaseParameters& p, const WrappedLiterals& wrapped) {
  if (p.k < 0 || p.k > kMaxK) {
    return p.m < 0 ? "m must be at least 0, read " + shown(p.m, wrapped[1]) : std::string{};
  }
  if (p.k == 0) {
    // The header line promises m edge lines, and without a group no edge has
    // anywhere to go: only m = 0 gives a true header.
    return p.m == 0 ? std::string{}
                    : "m must be 0 when k is 0, as there is no group to hold an edge, read " +
                          shown(p.m, wrapped[1]);
  }
  if (p.k == 1) {
    return p.m < 0 ? "m must be at least 0 when k is 1, read " + shown(p.m, wrapped[1])
                   : std::string{};
  }
  if (p.m < p.k + 1 || p.m > kMaxGroupedM) {
    return "m must be between k+1 = " + str(p.k + 1) + " and " + str(kMaxGroupedM) + " when k is " +
           str(p.k) + ", read " + shown(p.m, wrapped[1]);
  }
  return {};
}

}  // namespace

std::string check_limits(const CaseParameters& p, const WrappedLiterals& wrapped) {
  // The first of n, m and k that is wrong is named, in the order they are
  // written; n and m are judged by k when k is in its range.
  if (std::string refusal = check_n(p, wrapped); !refusal.empty()) {
    return refusal;
  }
  if (std::string refusal = check_m(p, wrapped); !refusal.empty()) {
    return refusal;
  }
  if (p.k < 0 || p.k > kMaxK) {
    return "k must be between 0 and " + str(kMaxK) + ", read " + shown(p.k, wrapped[2]);
  }
  return {};
}

std::string describe_no_room(const CaseParameters& p, std::uint32_t seed,
                             const WrappedLiterals& wrapped) {
  return "n is too small for " + str(p.k) + " groups with seed " + std::to_string(seed) +
         ", read " + shown(p.n, wrapped[0]) + "; " + how_often_seeds_fit(p);
}

std::string how_often_seeds_fit(const CaseParameters& p) {
  const double share = fitting_share(p.n, p.k);
  const std::string every = "n >= " + str(sure_n(p.k)) + " fits them with every seed";
  if (practically_none(share)) {
    return how_many_fit(share) + ", and " + every;
  }
  return how_many_fit(share) + " ('graphgen --fitting-seeds=0.." +
         std::to_string(seeds_to_try(share)) + " " + str(p.n) + " " + str(p.m) + " " + str(p.k) +
         "' lists those that do), and " + every;
}

}  // namespace graphgen
