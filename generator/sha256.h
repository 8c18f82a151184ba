#ifndef GRAPHGEN_GENERATOR_SHA256_H_
#define GRAPHGEN_GENERATOR_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen {

/// SHA-256 (FIPS 180-4) of a stream of bytes, fed in pieces of any size.
class Sha256 {
 public:
  Sha256();
  /// Adds `bytes` to the message.
  void update(std::string_view bytes);
  /// The digest of everything added, in lowercase hex, as sha256sum prints
  /// it. Ends the message: call it once.
  std::string hex_digest();

 private:
  void compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};  // the bytes of an unfinished block
  std::size_t pending_size_ = 0;
  std::uint64_t length_ = 0;  // bytes added so far
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_SHA256_H_
