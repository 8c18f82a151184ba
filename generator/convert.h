#ifndef GRAPHGEN_GENERATOR_CONVERT_H_
#define GRAPHGEN_GENERATOR_CONVERT_H_

namespace graphgen {

/// static_cast for a conversion that changes the type on some platforms
/// and not on others (ssize_t to long, uint64_t to size_t): a plain cast
/// between two types that happen to be the same would be flagged as useless
/// there, and leaving it out would hide a narrowing elsewhere.
template <typename To, typename From>
constexpr To convert(From value) {
  return static_cast<To>(value);
}

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_CONVERT_H_
