#ifndef GRAPHGEN_SYSTEM_PROCESSORS_H_
#define GRAPHGEN_SYSTEM_PROCESSORS_H_

namespace graphgen {

/// How many processors this process may run on: those of its affinity
/// mask (taskset, a container's cpuset), at least 1.
unsigned usable_processors();

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_PROCESSORS_H_
