// A structural check of marisa-trie images, run before a word dictionary maps
// one. The trie library checks only the framing of an image when it maps it
// (its magic, the byte counts of its parts, its flags), never what the parts
// hold, and its searches follow the stored node ids, ranks and links without
// bounds checks. This check reads the serialised layout itself and accepts
// an image only when every reference a search follows stays inside its part
// and every walk ends:
// - each bit vector's bit count fits its units (unused bits zero), its stored
//   1-count is the popcount of its bits, and its rank index and select
//   samples are exactly those its bits give (or absent where no search uses
//   them);
// - each trie level's LOUDS starts "10", ends in 0, holds two more 0s than
//   1s, and gives every node an id above its parent's; the bases and link
//   flags have one entry per node, the terminal flags one more on the first
//   level and none below; the root's child count is the stored one;
// - the extras have the width, mask and count the links need, and every link
//   names a node 1..n-1 of the next level, or an offset inside the tail of
//   the last level whose string ends inside the tail;
// - every cache entry is unused or has parent < child < n with the child's
//   own label and link (on the lower levels also its own parent);
// - at most 127 levels, and no key longer than the image.
//
// The serialised layout (little-endian; every vector is a u64 byte count,
// the bytes, then zero padding to a multiple of 8):
//   16-byte header "We love Marisa." and a NUL
//   level:  louds, terminal flags, link flags (bit vectors), bases (bytes),
//           extras (flat vector), tail (bytes, end-flag bit vector),
//           [the next level, when there are links and the tail is empty],
//           cache (12-byte entries: u32 parent, u32 child, u32 link),
//           u32 number of root children, u32 config flags
//   bit vector: units (u64 words), u32 bit count, u32 1-count, rank index
//           (12-byte entries), select-0 samples (u32), select-1 samples (u32)
//   flat vector: units (u64 words), u32 value width, u32 mask, u64 count
// This is the trie library's stored format, read here only to check it.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_MARISA_TRIE_CHECK_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_MARISA_TRIE_CHECK_H_

#include <stddef.h>

namespace i18n_input {
namespace engine {
namespace t13n {

// True when the `size` bytes at `image` are one whole marisa-trie image (no
// bytes after it) that passes the checks above; false on any violation.
// Reads nothing outside the bytes and needs no alignment. Its cost is one
// linear pass over the image, with temporary memory of about 8 bytes per
// node of a level and 4 per tail byte.
bool CheckMarisaTrieImage(const void* image, size_t size);

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_MARISA_TRIE_CHECK_H_
