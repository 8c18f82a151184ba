#ifndef GRAPHGEN_GENERATOR_BYTE_SOURCE_H_
#define GRAPHGEN_GENERATOR_BYTE_SOURCE_H_

// What the case reads: bytes in. The system layer implements it on file
// descriptors; tests and the fuzzer in memory.

#include <cstddef>
#include <string>

namespace graphgen {

/// A stream of input bytes, pulled one at a time so that the reader never
/// asks for more than it needs.
class ByteSource {
 public:
  static constexpr int kEnd = -1;    // no more bytes
  static constexpr int kError = -2;  // the read failed; error_message() says why

  virtual ~ByteSource() = default;
  /// The next byte as 0..255, or kEnd, or kError.
  virtual int next() = 0;
  /// After kError: the reason, as one line of text.
  virtual std::string error_message() const = 0;
  /// Called once the reader needs no more bytes, whether it accepted the
  /// input or not.
  virtual void finish() {}
  /// Starts again from the first byte this source gave, where it can, as a
  /// regular file can and a pipe cannot: whether it did. Asked before
  /// anything is read, it tells whether the source can be read twice.
  virtual bool rewind() { return false; }
  /// The next bytes, up to `size` of them, for a reader that takes many:
  /// how many were read, 0 at the end, or -1 after an error.
  virtual long read(unsigned char* buffer, std::size_t size) {
    long count = 0;
    for (; static_cast<std::size_t>(count) < size; ++count) {
      const int byte = next();
      if (byte < 0) {
        return count > 0 ? count : (byte == kEnd ? 0 : -1);
      }
      buffer[count] = static_cast<unsigned char>(byte);
    }
    return count;
  }
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_BYTE_SOURCE_H_
