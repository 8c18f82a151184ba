#ifndef GRAPHGEN_SYSTEM_STANDARD_DESCRIPTORS_H_
#define GRAPHGEN_SYSTEM_STANDARD_DESCRIPTORS_H_

namespace graphgen {

/// Makes sure descriptors 0, 1 and 2 are open, as the first thing a run
/// does: one that was closed gets the null device, opened the wrong way
/// round (standard input for writing, the others for reading), so that
/// using it fails as a closed one would, with EBADF. No file the run opens
/// can then take one of their numbers, and a case is never written into the
/// --groups file because standard output was closed.
void hold_standard_descriptors();

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_STANDARD_DESCRIPTORS_H_
