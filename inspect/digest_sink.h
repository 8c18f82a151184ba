#ifndef GRAPHGEN_INSPECT_DIGEST_SINK_H_
#define GRAPHGEN_INSPECT_DIGEST_SINK_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "inspect/block_sink.h"
#include "inspect/sha256.h"

namespace graphgen {

/// The SHA-256 of the lines it is given, as they would be written.
class DigestSink : public BlockSink {
 public:
  explicit DigestSink(std::string_view line_end, std::size_t block_bytes = kBlockBytes)
      : BlockSink(line_end, block_bytes) {}
  /// The digest in hex, once the lines are flushed. Call it once.
  std::string hex_digest() { return sha_.hex_digest(); }

 protected:
  bool consume(std::string_view bytes) override {
    sha_.update(bytes);
    return true;
  }

 private:
  Sha256 sha_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_DIGEST_SINK_H_
