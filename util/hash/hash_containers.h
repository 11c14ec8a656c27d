// The one way to get the pre-standard hash containers.
//
// Include this header, not <ext/hash_map> or <ext/hash_set>: it makes
// __gnu_cxx::hash_map and __gnu_cxx::hash_set available without the
// toolchain's deprecation warning, and brings in the string functors of
// util/hash/string_hash.h, so that
//
//   __gnu_cxx::hash_map<std::string, int> counts;
//   __gnu_cxx::hash_set<std::string> seen;
//
// hash their keys with Hash32StringWithSeed (seed 314159265) and compare
// them byte-wise (equal size, then memcmp: std::string's operator==).
//
// The containers' bucket rule decides their iteration order: the bucket of a
// key is the functor's value modulo the bucket count; bucket counts are
// primes from the library's list of 29 (5, 53, 97, 193, 389, ...); a
// default-constructed container starts with 193 buckets; before an insertion
// that would make the element count exceed the bucket count the table grows
// to the smallest listed prime not below the new count; a new element goes
// to the head of its bucket's chain; iteration runs bucket by bucket, each
// chain from its head.

#ifndef UTIL_HASH_HASH_CONTAINERS_H_
#define UTIL_HASH_HASH_CONTAINERS_H_

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/hash/string_hash.h"

// The containers' headers announce their deprecation with a #warning when
// __DEPRECATED is defined; GCC before 13 cannot silence #warning with a
// pragma, so the macro is lifted for these two includes only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated"
#pragma GCC diagnostic ignored "-Wcpp"
#pragma push_macro("__DEPRECATED")
#undef __DEPRECATED
#include <ext/hash_map>
#include <ext/hash_set>
#pragma pop_macro("__DEPRECATED")
#pragma GCC diagnostic pop

#endif  // UTIL_HASH_HASH_CONTAINERS_H_
