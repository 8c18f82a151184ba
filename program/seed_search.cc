/*
 * Picks a search's thread count, with 0 standing for the usable processors.
 */
#include "program/seed_search.h"

#include "system/processors.h"

namespace graphgen {

unsigned search_threads(unsigned asked) {
  return asked != 0 ? asked : usable_processors();
}

}  // namespace graphgen
