#ifndef GRAPHGEN_INSPECT_SHA256_H_
#define GRAPHGEN_INSPECT_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen {

/// SHA-256 (FIPS 180-4) of a stream of bytes, fed in pieces of any size.
/// On x86-64 built with g++ or clang++, a processor with the SHA extensions
/// hashes with them, several times faster; the digest is the same.
class Sha256 {
 public:
  /// `may_use_extensions` false keeps to the portable code, for tests.
  explicit Sha256(bool may_use_extensions = true);
  /// Adds `bytes` to the message.
  void update(std::string_view bytes);
  /// The digest of everything added, in lowercase hex, as sha256sum prints
  /// it. Ends the message: call it once.
  std::string hex_digest();

 private:
  /// Hashes `blocks` whole blocks of 64 bytes at `data`.
  void compress(const unsigned char* data, std::size_t blocks);
  void compress_portably(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};  // the bytes of an unfinished block
  std::size_t pending_size_ = 0;
  std::uint64_t length_ = 0;  // bytes added so far
  bool extensions_;           // the processor's SHA extensions are used
};

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_SHA256_H_
