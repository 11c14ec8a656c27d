// Cord: nodes, reference counting, building, cutting and rebalancing; the
// reader, comparison, flattening and hashing.

#include "strings/cord.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/escaping.h"
#include "strings/memblock.h"
#include "strings/varint.h"
#include "util/hash/jenkins_hasher.h"
#include "util/hash/murmur.h"
#include "util/hash/string_hash.h"

// The code keeps a byte string either in 16 bytes inside the Cord or, once longer, as a tree of
// reference-counted nodes whose leaves hold the bytes or point at external memory. Cords share
// nodes, so a node may be changed only while its count is 1 and so are those of the nodes above
// it; other edits build new nodes around references to the old ones. Functions that join trees
// take over the references passed to them, and a joined tree too deep for its length is rebuilt.
// The readers walk the leaves left to right through a stack of pending right subtrees, and
// comparing, hashing and copying out are built on that walk.
DECLARE_int32(copy_sharing_threshold);

namespace {

// The source file named by the unit's log lines, and their lines.
const char kCordFile[] = "./strings/cord.cc";
// These numbers are passed to the checks as the line to report, so they stay the same when code
// moves within the file.
const int kRefcountLine = 309;
const int kRemovePrefixLine = 945;
const int kRemoveSuffixLine = 957;
const int kTooLargeLine = 990;
const int kNodeLengthLine = 1030;
const int kConcatLeftLine = 1032;
const int kConcatRightLine = 1033;
const int kConcatLengthLine = 1035;
const int kForestIndexLine = 1062;
const int kForestSumLine = 1072;
const int kUnexpectedNodeLine = 1612;
const int kSkipLine = 1681;
const int kCopyToOverrunLine = 1767;

}  // namespace

// Node kinds: CONCAT, EXTERNAL, SUBSTRING; tags 3..27 are FLATs, the tag
// naming the allocation size.
enum CordRepTag : uint8_t {
  CONCAT = 0,
  EXTERNAL = 1,
  SUBSTRING = 2,
  FLAT_MIN_TAG = 3,
  FLAT_MAX_TAG = 27,
};

// A tree node, from malloc. The head (length, refcount, tag) takes 13 bytes;
// a FLAT's bytes follow it directly (offset 13, running to the end of its
// allocation), a CONCAT keeps its depth in the first byte after the head,
// and the other kinds keep their fields in the union.
struct CordRep {
  uint64_t length;                 // bytes the node stands for; 0 only
                                   // while a node is being made
  std::atomic<int32_t> refcount;   // holders of the node
  uint8_t tag;                     // CordRepTag, or a FLAT size class
  uint8_t head_end[3];             // CONCAT: depth; FLAT: first data bytes
  union {
    struct {
      // Each CONCAT holds one counted reference on both children, given back in FreeCordRep. The
      // same node may be the left and the right child at once, as when a long cord is appended to
      // itself.
      CordRep* left;
      CordRep* right;
    } concat;
    struct {
      const char* data;  // not owned
      Cord::ExternalReleaser releaser;
      void* arg;
    } external;
    struct {
      // Offset and length are relative to the child's own bytes. Cutting a SUBSTRING again makes a
      // new one on the same child, so substrings do not nest and readers need to look through just
      // one level.
      uint32_t start;    // offset into child
      CordRep* child;    // a FLAT or an EXTERNAL
    } substring;
  };

  uint8_t depth() const { return head_end[0]; }
  // The data bytes run over head_end and the union, which a FLAT does not use for anything else.
  // Touching those fields on a FLAT would overwrite its text.
  char* flat_data() { return reinterpret_cast<char*>(this) + kFlatHeadSize; }

  static const size_t kFlatHeadSize = 13;
};

// flat_data() adds a constant 13 instead of asking the compiler, so a field added before head_end
// or a changed alignment would make it write over the tag. This stops the build in that case.
static_assert(offsetof(CordRep, head_end) == CordRep::kFlatHeadSize,
              "a FLAT's bytes start right after the 13-byte head");

namespace {

// Allocation sizes of the FLAT classes, by tag 3..27.
const uint32_t kFlatSizes[] = {32,   48,   64,   80,   96,   128,  160,
                               192,  224,  256,  320,  384,  448,  512,
                               640,  768,  1024, 1280, 1536, 2048, 2304,
                               2560, 3072, 3328, 4096};
const size_t kMaxFlatSize = 4096;
const size_t kMaxFlatLength = kMaxFlatSize - CordRep::kFlatHeadSize;  // 4083
const size_t kMinFlatLength = 32 - CordRep::kFlatHeadSize;            // 19
const size_t kMaxBytesToCopy = 511;  // Append(Cord) copies up to this
const size_t kMaxExtra = 1024;       // extra room of a growing cord's flat
// Memory accounted for a CONCAT, EXTERNAL or SUBSTRING node.
const size_t kNodeMemory = 24;

// 0 for a tag without a size class.
uint32_t FlatArraySize(uint32_t tag) {
  // The range test comes first because the table is indexed by tag - 3: tag 3 gives 32 bytes and
  // tag 27, the last of the 25 entries, gives 4096.
  if (tag < FLAT_MIN_TAG || tag > FLAT_MAX_TAG) return 0;
  return kFlatSizes[tag - FLAT_MIN_TAG];
}

// One comparison is enough because the three other kinds take the tags below 3. A new node kind
// would have to keep a tag below FLAT_MIN_TAG.
inline bool IsFlat(const CordRep* rep) { return rep->tag >= FLAT_MIN_TAG; }

inline size_t FlatCapacity(const CordRep* rep) {
  // The tag alone gives the capacity, so no field stores it: a 128-byte allocation holds 128 - 13
  // = 115 bytes. The spare room is this minus the node's length.
  return FlatArraySize(rep->tag) - CordRep::kFlatHeadSize;
}

// Minimum lengths for balance: entry i is Fibonacci F(i + 2) for i < 46.
struct MinLengthTable {
  uint64_t v[kCordMaxDepth];
  constexpr MinLengthTable() : v() {
    uint64_t a = 1, b = 2;
    // The entries run 1, 2, 3, 5, 8, 13 and so on. A tree of depth d counts as balanced when it
    // holds at least v[d] bytes, so depth grows only with the logarithm of the length.
    for (int i = 0; i < kCordMaxDepth - 1; ++i) {
      v[i] = a;
      const uint64_t next = a + b;
      a = b;
      b = next;
    }
    // The last entry is a sentinel above any real length, so the search for a slot has an upper
    // bound to compare with. Forest::Add treats a length that reaches it as too large.
    v[kCordMaxDepth - 1] = ~uint64_t{0};
  }
};
constexpr MinLengthTable kMinLength;

inline CordRep* Ref(CordRep* rep) {
  if (rep != nullptr) {
    // Relaxed order is enough for an increment: the caller already reaches the node through an
    // existing reference, so it cannot be freed meanwhile. A failed exchange reloads count, hence
    // the empty loop body. Null passes through, which lets callers hand in the tree of an inline
    // cord.
    int32_t count = rep->refcount.load(std::memory_order_relaxed);
    while (!rep->refcount.compare_exchange_weak(count, count + 1,
                                                std::memory_order_relaxed)) {
    }
  }
  return rep;
}

// True when the holder's reference is the only one, so the node may be
// changed in place.
inline bool IsUnshared(const CordRep* rep) {
  // The acquire load pairs with the release in CordRepUnref's decrement. Whatever a former holder
  // on another thread did with the node has finished before this thread starts to write to it.
  return rep->refcount.load(std::memory_order_acquire) == 1;
}

void CordRepUnref(CordRep* rep);

void FreeCordRep(CordRep* rep) {
  // Giving up the children first recurses down the tree, as deep as the chain of nodes whose last
  // reference goes here. Shared subtrees only lose one count and stay.
  switch (rep->tag) {
    case CONCAT:
      CordRepUnref(rep->concat.left);
      CordRepUnref(rep->concat.right);
      break;
    case SUBSTRING:
      CordRepUnref(rep->substring.child);
      break;
    case EXTERNAL:
      // The releaser runs exactly when the last reference goes, on whichever thread drops it, and
      // must get the full range of the block. That is why an EXTERNAL's length is not shortened in
      // place when a cord is cut.
      rep->external.releaser(
          StringPiece(rep->external.data, static_cast<int32_t>(rep->length)),
          rep->external.arg);
      break;
    default:
      break;
  }
  free(rep);
}

void CordRepUnref(CordRep* rep) {
  if (rep == nullptr) return;
  int32_t count = rep->refcount.load(std::memory_order_acquire);
  NORVEX_CHECK_OP_AT(kCordFile, kRefcountLine, _GT, "refcount > 0", count, 0);
  // A count of 1 means that no other holder exists who could raise or lower it, so the node can be
  // freed without an atomic write.
  if (count == 1) {
    FreeCordRep(rep);
    return;
  }
  while (!rep->refcount.compare_exchange_weak(count, count - 1,
                                              std::memory_order_acq_rel)) {
  }
  // After the exchange succeeds, count holds the value from before the decrement. It can be 1 here
  // although it was higher above, when another holder let go between the load and the exchange;
  // this call then dropped the last reference.
  if (count == 1) FreeCordRep(rep);
}

CordRep* AllocRep(size_t bytes, uint8_t tag) {
  CordRep* rep = static_cast<CordRep*>(malloc(bytes));
  if (rep == nullptr) abort();  // allocation failure ends the process
  // The caller owns the single reference and must set the length and the fields of its kind. Until
  // then they are undefined, since malloc does not clear the memory.
  rep->length = 0;
  new (&rep->refcount) std::atomic<int32_t>(1);
  rep->tag = tag;
  return rep;
}

CordRep* NewFlatCordRep(size_t n) {
  // A request above 4083 bytes is cut down without an error, so callers must look at the capacity
  // they got instead of assuming n.
  if (n > kMaxFlatLength) n = kMaxFlatLength;
  uint32_t tag = FLAT_MIN_TAG;
  if (n > kMinFlatLength) {
    // Takes the smallest class that holds n. For n = 100, the 96-byte class has room for 83 bytes,
    // so the loop goes on to tag 8, with 128 - 13 = 115.
    while (tag < FLAT_MAX_TAG &&
           FlatArraySize(tag) - CordRep::kFlatHeadSize < n) {
      ++tag;
    }
  }
  const uint32_t alloc = FlatArraySize(tag);
  CHECK_NE(alloc, 0u) << ": bad tag " << tag << " for length " << n;
  CordRep* rep = AllocRep(alloc, static_cast<uint8_t>(tag));
  // The length starts as the full capacity, not n. Callers store the number of bytes they really
  // fill; leaving it would expose uninitialized bytes as text.
  rep->length = alloc - CordRep::kFlatHeadSize;
  return rep;
}

inline uint8_t DepthOf(const CordRep* rep) {
  return rep->tag == CONCAT ? rep->depth() : 0;
}

// A CONCAT too deep for its length, or too deep at all.
inline bool NeedsRebalance(const CordRep* rep) {
  if (rep->tag != CONCAT) return false;
  const int depth = rep->depth();
  // Trees up to depth 15 are left alone whatever their length. Beyond that the minimum is taken at
  // half the depth, which tolerates much imbalance before a rebuild: at depth 16 it is v[8] = 55
  // bytes, so 54 bytes trigger one and 55 do not.
  return depth > 15 &&
         (depth > kCordMaxDepth || rep->length < kMinLength.v[depth / 2]);
}

CordRep* CordRepConcat(CordRep* left, CordRep* right) {
  // Takes over both references. An empty side is released and the other returned as it is, so no
  // CONCAT has an empty child, and the result is null when both sides are null.
  if (left == nullptr || left->length == 0) {
    CordRepUnref(left);
    return right;
  }
  if (right == nullptr || right->length == 0) {
    CordRepUnref(right);
    return left;
  }
  CordRep* rep = AllocRep(sizeof(CordRep), CONCAT);
  rep->length = left->length + right->length;
  const int depth = 1 + std::max(DepthOf(left), DepthOf(right));
  // The depth field is one byte, so it stays at 255 instead of wrapping to a small value that
  // would make a very deep tree look balanced.
  rep->head_end[0] = static_cast<uint8_t>(std::min(depth, 255));
  rep->concat.left = left;
  rep->concat.right = right;
  return rep;
}

// Joins nodes[0..k) (k >= 1) pairwise, in order, without balancing: the
// result is at most ceil(log2 k) deeper than its deepest node.
CordRep* JoinPairwise(CordRep* const* nodes, size_t k) {
  if (k == 1) return nodes[0];
  // Splits by count, not by length: with k = 5 the left half gets 2 nodes and the right half 3.
  // The references in the array pass to the result.
  const size_t half = k / 2;
  CordRep* left = JoinPairwise(nodes, half);
  return CordRepConcat(left, JoinPairwise(nodes + half, k - half));
}

// The slot of the longest trees: lengths from the last Fibonacci minimum
// (2971215073) up.
const int kTopSlot = kCordMaxDepth - 2;

// The forest of the rebuild: slot k holds a tree whose length lies in
// [kMinLength[k], kMinLength[k + 1]). The top slot, whose range has no
// Fibonacci bound above it, keeps its trees in order instead of joining each
// newcomer on the right of the last: a chain of such trees would grow one
// level per tree, past any depth a reader can follow.
struct Forest {
  // A higher slot holds text that lies further left, with the top trees leftmost of all. Every
  // join below therefore puts the higher slot on the left; swapping the operands would reorder the
  // cord's bytes.
  CordRep* slot[kCordMaxDepth] = {};
  std::vector<CordRep*> top;  // the top slot's trees, left to right

  void Add(CordRep* node) {
    // Takes over the reference on node, which must be the text right after everything added so
    // far. Adding 5, 1 and 4 bytes: 5 goes to slot 3 and 1 to slot 0; for 4, the 1 is joined in
    // front to make 5, which moves up to slot 3, absorbs the tree there and ends as 10 bytes in
    // slot 4, the range 8 to 12.
    const uint64_t length = node->length;
    if (length >= kMinLength.v[kCordMaxDepth - 1]) {
      logging::LogMessage(kCordFile, kTooLargeLine, logging::FATAL).stream()
          << "Cord is too large: " << length;
    }
    // a. Join the small trees into a prefix of node.
    CordRep* sum = nullptr;
    int k = 0;
    // Slots whose range ends below the new length are emptied, since their text comes before node
    // and may not stay in a lower slot than it. Going upwards meets the nearest text first, so
    // each tree found goes to the left of sum.
    for (; k < kTopSlot && kMinLength.v[k + 1] < length; ++k) {
      if (slot[k] != nullptr) {
        sum = CordRepConcat(slot[k], sum);
        slot[k] = nullptr;
      }
    }
    node = CordRepConcat(sum, node);
    // b. A node still short for slot k goes below it.
    if (node->length < kMinLength.v[k]) {
      slot[k == 0 ? 0 : k - 1] = CordRepConcat(slot[k == 0 ? 0 : k - 1], node);
      return;
    }
    // c. Move up, absorbing occupied slots, to the slot that fits.
    for (;; ++k) {
      if (k >= kTopSlot) {
        // Lower slots have been joined into node by now, so appending to the list keeps the trees
        // in text order.
        top.push_back(node);
        return;
      }
      if (slot[k] != nullptr) {
        node = CordRepConcat(slot[k], node);
        slot[k] = nullptr;
      }
      if (kMinLength.v[k + 1] > node->length) break;
    }
    slot[k] = node;
  }
};

CordRep* Rebalance(CordRep* root) {
  // Takes over the reference on root and returns a new one. The old nodes are not changed, since
  // other cords may share them; only new CONCATs are made above the subtrees that are kept.
  Forest forest;
  // Depth-first walk, left before right. CONCAT depths are at most 255.
  CordRep* stack[256];
  // Opening a CONCAT pops one entry and pushes two, a net gain of one per level, so a root of
  // depth 255 needs at most 256 entries.
  int nstack = 0;
  stack[nstack++] = root;
  while (nstack > 0) {
    CordRep* node = stack[--nstack];
    const bool whole =
        node->tag != CONCAT || (node->depth() <= kCordMaxDepth - 1 &&
                                node->length >= kMinLength.v[node->depth()]);
    if (whole) {
      // A leaf, or a CONCAT long enough for its depth, is kept as one unit, so a depth 5 tree of
      // 13 bytes or more is not opened. The extra reference is needed because root still holds its
      // own until the end.
      forest.Add(Ref(node));
      continue;
    }
    NORVEX_CHECK_OP_AT(kCordFile, kNodeLengthLine, _NE, "node->length != 0",
                       node->length, uint64_t{0});
    NORVEX_CHECK_AT(kCordFile, kConcatLeftLine, node->concat.left != nullptr,
                    "node->concat.left != NULL");
    NORVEX_CHECK_AT(kCordFile, kConcatRightLine, node->concat.right != nullptr,
                    "node->concat.right != NULL");
    if (node->concat.left == nullptr || node->concat.right == nullptr) {
      continue;
    }
    NORVEX_CHECK_OP_AT(kCordFile, kConcatLengthLine, _EQ,
                       "node->length == node->concat.left->length + "
                       "node->concat.right->length",
                       node->length,
                       node->concat.left->length + node->concat.right->length);
    if (nstack + 2 > static_cast<int>(sizeof(stack) / sizeof(stack[0]))) {
      // Unreachable for depths below 256; never overrun the stack.
      forest.Add(Ref(node));
      continue;
    }
    // The right child goes on first so that the left one is popped first. The forest relies on
    // getting the pieces in text order.
    stack[nstack++] = node->concat.right;
    stack[nstack++] = node->concat.left;
  }
  // Join the slots from the smallest up, each higher one on the left; the
  // top slot's trees, joined pairwise, come leftmost.
  CordRep* sum = nullptr;
  // Stops as soon as sum holds as many bytes as root, since the remaining slots must then be
  // empty. This is also what shows that no byte was lost on the way.
  for (int i = 0; sum == nullptr || sum->length < root->length; ++i) {
    NORVEX_CHECK_OP_AT(kCordFile, kForestIndexLine, _LT, "i < kCordMaxDepth", i,
                       kCordMaxDepth);
    if (i >= kCordMaxDepth) break;
    if (i == kTopSlot) {
      if (!forest.top.empty()) {
        sum = CordRepConcat(
            JoinPairwise(forest.top.data(), forest.top.size()), sum);
        forest.top.clear();
      }
    } else if (forest.slot[i] != nullptr) {
      sum = CordRepConcat(forest.slot[i], sum);
      forest.slot[i] = nullptr;
    }
  }
  NORVEX_CHECK_AT(kCordFile, kForestSumLine, sum != nullptr, "sum != NULL");
  if (sum == nullptr) return root;
  // Released only now, because the length is still read in the loop above. The kept subtrees
  // survive through the references the forest took, while CONCATs that were opened and have no
  // other holder are freed.
  CordRepUnref(root);
  return sum;
}

CordRep* CordRepConcatBalanced(CordRep* left, CordRep* right) {
  CordRep* node = CordRepConcat(left, right);
  // Only the new top node is tested, so the cost of a rebuild falls on the join that makes the
  // tree too deep. The result can be null when both sides were empty.
  if (node != nullptr && NeedsRebalance(node)) node = Rebalance(node);
  return node;
}

// Takes over the caller's reference on child.
CordRep* NewCordSubstring(CordRep* child, size_t start, size_t n) {
  // An empty piece becomes null instead of a zero-length node, and the reference that was handed
  // over still has to be given back.
  if (n == 0) {
    CordRepUnref(child);
    return nullptr;
  }
  CordRep* rep = AllocRep(sizeof(CordRep), SUBSTRING);
  rep->length = n;
  rep->substring.start = static_cast<uint32_t>(start);
  rep->substring.child = child;
  return rep;
}

CordRep* MakeBalancedCordTree(CordRep** nodes, size_t k) {
  // Halving the array keeps the depth near log2 of the leaf count: three leaves give one on the
  // left and a pair on the right, depth 2. k must be at least 1.
  if (k == 1) return nodes[0];
  const size_t half = k / 2;
  CordRep* left = MakeBalancedCordTree(nodes, half);
  CordRep* right = MakeBalancedCordTree(nodes + half, k - half);
  return CordRepConcatBalanced(left, right);
}

CordRep* NewCordTreeFromArray(const char* data, size_t n, size_t extra) {
  if (n == 0) return nullptr;
  if (n <= kMaxFlatLength) {
    // The spare room lets later appends fill this leaf instead of adding nodes. It is capped at
    // 1024 bytes, and NewFlatCordRep cuts the total to 4083.
    CordRep* rep = NewFlatCordRep(n + std::min(extra, kMaxExtra));
    memcpy(rep->flat_data(), data, n);
    rep->length = n;
    return rep;
  }
  std::vector<CordRep*> nodes;
  nodes.reserve(n / kMaxFlatLength + 1);
  // Longer data is cut into full leaves with the remainder last: 10000 bytes give 4083, 4083 and
  // 1834. The extra room asked for is ignored here.
  while (n > 0) {
    const size_t piece = std::min(n, kMaxFlatLength);
    CordRep* rep = NewFlatCordRep(piece);
    memcpy(rep->flat_data(), data, piece);
    rep->length = piece;
    nodes.push_back(rep);
    data += piece;
    n -= piece;
  }
  return MakeBalancedCordTree(nodes.data(), nodes.size());
}

// A new reference to node without its first n bytes; null when nothing is
// left.
CordRep* RemoveCordPrefix(CordRep* node, size_t n) {
  if (n >= node->length) return nullptr;
  if (n == 0) return Ref(node);
  while (node->tag == CONCAT) {
    CordRep* left = node->concat.left;
    // When the cut falls inside left, a trimmed left is joined with the right child, which is
    // shared untouched. Otherwise left is dropped whole and the search goes on in right with the
    // rest of n: with 10 and 20 bytes and n = 12, right loses 2. A cut exactly between them
    // returns right itself.
    if (left->length > n) {
      return CordRepConcatBalanced(RemoveCordPrefix(left, n),
                                   Ref(node->concat.right));
    }
    n -= left->length;
    node = node->concat.right;
    if (n == 0) return Ref(node);
  }
  if (node->tag == SUBSTRING) {
    // The new node points at the child directly, adding the two offsets. Keeping the old SUBSTRING
    // as the child would break the rule that a child is a FLAT or an EXTERNAL.
    return NewCordSubstring(Ref(node->substring.child),
                            node->substring.start + n, node->length - n);
  }
  return NewCordSubstring(Ref(node), n, node->length - n);
}

// node without its last n bytes. Returns node itself when nothing changed
// (n of 0) or the change was made in place; otherwise a new reference, or
// null when nothing is left.
CordRep* RemoveCordSuffix(CordRep* node, size_t n, bool may_modify) {
  if (n == 0) return node;
  if (n >= node->length) return nullptr;
  // The permission is lost at the first shared node and stays lost below it. A node with count 1
  // under a shared parent is still visible to other cords through that parent.
  may_modify = may_modify && IsUnshared(node);
  switch (node->tag) {
    case CONCAT: {
      CordRep* left = node->concat.left;
      CordRep* right = node->concat.right;
      if (right->length > n) {
        CordRep* new_right = RemoveCordSuffix(right, n, may_modify);
        // Getting the same pointer back means the right side was shortened in place, so this node
        // only has to lower its own length to remain the sum of its children. Any new pointer
        // means a new parent must be built.
        if (new_right == right && may_modify) {
          node->length -= n;
          return node;
        }
        if (new_right == right) Ref(new_right);
        return CordRepConcatBalanced(Ref(left), new_right);
      }
      // The right child goes entirely, so the answer lies within left. For children of 10 and 20
      // bytes and n = 25, left is cut by 5. When left is returned unchanged it needs a reference
      // of its own, since the caller will release this node.
      CordRep* result = RemoveCordSuffix(left, n - right->length, false);
      if (result == left) Ref(result);
      return result;
    }
    case SUBSTRING:
      return NewCordSubstring(Ref(node->substring.child),
                              node->substring.start, node->length - n);
    default:
      if (IsFlat(node) && may_modify) {
        // Lowering the length is enough for an unshared FLAT, and the bytes cut off become spare
        // room for the next append.
        node->length -= n;
        return node;
      }
      return NewCordSubstring(Ref(node), 0, node->length - n);
  }
}

// a + b, held at the largest size_t instead of wrapping.
inline size_t SaturatingAdd(size_t a, size_t b) {
  // Unsigned addition wraps, and the wrapped sum is smaller than either operand, so one comparison
  // detects it.
  const size_t sum = a + b;
  return sum < a ? ~size_t{0} : sum;
}

// The figure of CordRepMemoryUsage for rep, with the figures of the shared
// nodes already visited in *shared: a node with more than one holder may be
// reached by many paths, and each path counts it again, but its figure is
// worked out once. An unshared node has one parent, so it is visited once
// per visit of that parent: every node is visited once.
size_t MemoryUsageOf(const CordRep* rep,
                     std::unordered_map<const CordRep*, size_t>* shared) {
  // Counting per path means a 4096-byte flat appended to itself is reported as 24 + 4096 + 4096 =
  // 8216. The map keeps the work in line with the number of nodes even when repeated doubling
  // makes the number of paths explode.
  const bool is_shared = rep->refcount.load(std::memory_order_relaxed) > 1;
  if (is_shared) {
    const auto it = shared->find(rep);
    if (it != shared->end()) return it->second;
  }
  size_t usage;
  switch (rep->tag) {
    case CONCAT:
      usage = SaturatingAdd(
          kNodeMemory, SaturatingAdd(MemoryUsageOf(rep->concat.left, shared),
                                     MemoryUsageOf(rep->concat.right, shared)));
      break;
    case EXTERNAL:
      usage = SaturatingAdd(kNodeMemory, static_cast<size_t>(rep->length));
      break;
    case SUBSTRING:
      usage = SaturatingAdd(kNodeMemory,
                            MemoryUsageOf(rep->substring.child, shared));
      break;
    default:
      if (IsFlat(rep)) {
        usage = FlatArraySize(rep->tag);
      } else {
        logging::LogMessage(kCordFile, __LINE__, logging::FATAL).stream()
            << "Unknown rep tag: " << static_cast<int>(rep->tag);
        usage = 0;
      }
      break;
  }
  if (is_shared) shared->emplace(rep, usage);
  return usage;
}

// The bytes of rep's nodes, by node kind; a shared node counts once per path
// that reaches it (the sum saturates at the largest size_t).
size_t CordRepMemoryUsage(const CordRep* rep) {
  std::unordered_map<const CordRep*, size_t> shared;
  return MemoryUsageOf(rep, &shared);
}

void DumpCordRep(CordRep* rep, int indent) {
  // The letter u marks a node that NeedsRebalance would have rebuilt. Children are printed below
  // their parent, four columns further in, left before right.
  printf("%3d %5d %p %c ", rep->refcount.load(std::memory_order_relaxed),
         static_cast<int>(static_cast<uint32_t>(rep->length)),
         static_cast<void*>(rep), NeedsRebalance(rep) ? 'u' : ' ');
  printf("%*s", indent, "");
  switch (rep->tag) {
    case CONCAT:
      printf("CONCAT depth=%d\n", rep->depth());
      DumpCordRep(rep->concat.left, indent + 4);
      DumpCordRep(rep->concat.right, indent + 4);
      break;
    case EXTERNAL:
      printf("EXTERNAL [%s]\n",
             strings::CEscape(StringPiece(rep->external.data,
                                          static_cast<int32_t>(rep->length)))
                 .c_str());
      break;
    case SUBSTRING:
      printf("SUBSTRING @ %u\n", rep->substring.start);
      DumpCordRep(rep->substring.child, indent + 4);
      break;
    default:
      printf("cap: %u [%s]\n", static_cast<unsigned>(FlatCapacity(rep)),
             strings::CEscape(StringPiece(rep->flat_data(),
                                          static_cast<int32_t>(rep->length)))
                 .c_str());
      break;
  }
}

void DeleteMemBlockReleaser(StringPiece /*data*/, void* arg) {
  delete static_cast<MemBlock*>(arg);
}

// A MemBlock over the bytes of one leaf, holding a reference to it.
class CordRepMemBlock : public MemBlock {
 public:
  // The block exposes the leaf's bytes without copying them, and its reference keeps them alive
  // after the cord that held them is gone. It also makes the leaf count as shared, so cords stop
  // changing it in place.
  CordRepMemBlock(CordRep* leaf, const char* data, uint32_t length)
      : MemBlock(const_cast<char*>(data), length), leaf_(Ref(leaf)) {}
  // Unlocks whatever the holder locked before the reference goes.
  ~CordRepMemBlock() override {
    MUnlock();
    CordRepUnref(leaf_);
  }

 private:
  CordRep* leaf_;
};

// The largest piece handed to one StringPiece.
const size_t kMaxPiece = 0x40000000;

}  // namespace

// ---------------------------------------------------------------------------
// Cord::InlineRep

Cord::InlineRep::InlineRep() { memset(data_, 0, sizeof(data_)); }

CordRep* Cord::InlineRep::tree() const {
  if (!is_tree()) return nullptr;
  CordRep* rep;
  // The pointer lives in a plain char array, so it is copied in and out with memcpy instead of
  // being read through a cast.
  memcpy(&rep, data_, sizeof(rep));
  return rep;
}

size_t Cord::InlineRep::size() const {
  const CordRep* rep = tree();
  return rep != nullptr ? static_cast<size_t>(rep->length) : inline_size();
}

// Only overwrites the 16 bytes: it takes over the reference on rep but does not release a tree
// held before. Callers either release the old root themselves or have already passed it into the
// new tree. Null leaves an empty inline cord.
void Cord::InlineRep::set_tree(CordRep* rep) {
  if (rep == nullptr) {
    memset(data_, 0, sizeof(data_));
    return;
  }
  memcpy(data_, &rep, sizeof(rep));
  // The last byte tells the two forms apart: 0 to 15 is the length of inline text, 16 marks a tree
  // pointer in the first bytes.
  data_[15] = 16;
}

void Cord::InlineRep::set_inline(const char* data, size_t n) {
  // memmove, because the source may be a later part of the same array, as when RemovePrefix shifts
  // the text down. n must be at most 15, since the last byte holds the length.
  if (n > 0) memmove(data_, data, n);
  data_[15] = static_cast<char>(n);
}

void Cord::InlineRep::Swap(InlineRep* other) {
  char tmp[16];
  memcpy(tmp, data_, 16);
  memcpy(data_, other->data_, 16);
  memcpy(other->data_, tmp, 16);
}

void Cord::InlineRep::InlineToFlat() {
  const size_t n = inline_size();
  CordRep* flat = NewFlatCordRep(n);
  // The text must be copied out before set_tree, which stores the pointer over it.
  memcpy(flat->flat_data(), data_, n);
  flat->length = n;
  set_tree(flat);
}

void Cord::InlineRep::AppendArray(const char* data, size_t n) {
  if (n == 0) return;
  if (!is_tree()) {
    const size_t len = inline_size();
    // Up to 15 bytes stay inline: 10 + 5 does, while 10 + 6 = 16 moves to a flat of the smallest
    // class, which leaves 3 bytes of its 19 spare.
    if (len + n <= 15) {
      memmove(data_ + len, data, n);
      data_[15] = static_cast<char>(len + n);
      return;
    }
    if (len + n <= kMaxFlatLength) {
      // data may lie in the inline bytes: copy both before switching.
      CordRep* flat = NewFlatCordRep(len + n);
      memcpy(flat->flat_data(), data_, len);
      memcpy(flat->flat_data() + len, data, n);
      flat->length = len + n;
      set_tree(flat);
      return;
    }
    // Too large for one flat: data cannot lie in the inline bytes here.
    InlineToFlat();
  }
  CordRep* root = tree();
  // Fill the spare room of an unshared last flat.
  CordRep* dst = nullptr;
  // Two places can be filled: a root that is itself a flat, or the flat directly on the right of a
  // root CONCAT. All nodes involved must be unshared, since another cord could fill the same spare
  // bytes or read the changed length.
  if (IsFlat(root) && IsUnshared(root)) {
    dst = root;
  } else if (root->tag == CONCAT && IsUnshared(root) &&
             IsFlat(root->concat.right) && IsUnshared(root->concat.right)) {
    dst = root->concat.right;
  }
  if (dst != nullptr) {
    const size_t room = FlatCapacity(dst) - dst->length;
    const size_t k = std::min(room, n);
    if (k > 0) {
      memcpy(dst->flat_data() + dst->length, data, k);
      dst->length += k;
      // A CONCAT's length must remain the sum of its children; Rebalance checks this, and readers
      // find positions by it.
      if (dst != root) root->length += k;
      data += k;
      n -= k;
    }
    if (n == 0) return;
  }
  // The room asked for grows with the cord, one sixteenth of its length up to 1024. Appending 100
  // bytes to a 32000-byte cord asks for 1124 and gets the 1280-byte class, so the following small
  // appends need no new node.
  CordRep* rest = NewCordTreeFromArray(data, n, root->length / 16);
  set_tree(CordRepConcatBalanced(root, rest));
}

void Cord::InlineRep::AppendTree(CordRep* tree) {
  if (tree == nullptr) return;
  if (!is_tree()) {
    // Takes over the reference on tree. An empty cord adopts it directly; other inline text first
    // becomes a leaf, because a CONCAT can only join nodes.
    if (inline_size() == 0) {
      set_tree(tree);
      return;
    }
    InlineToFlat();
  }
  set_tree(CordRepConcatBalanced(this->tree(), tree));
}

void Cord::InlineRep::PrependTree(CordRep* tree) {
  if (tree == nullptr) return;
  if (!is_tree()) {
    if (inline_size() == 0) {
      set_tree(tree);
      return;
    }
    InlineToFlat();
  }
  set_tree(CordRepConcatBalanced(tree, this->tree()));
}

// ---------------------------------------------------------------------------
// Cord: building

Cord::Cord() {}

Cord::Cord(StringPiece src) {
  const size_t n = static_cast<size_t>(src.size());
  if (n <= 15) {
    contents_.set_inline(src.data(), n);
  } else {
    contents_.set_tree(NewCordTreeFromArray(src.data(), n, 0));
  }
}

Cord::Cord(const Cord& src) {
  // Copying the 16 bytes copies either the inline text or the pointer. With a pointer there are
  // now two holders, which the next line records; for inline text it does nothing.
  memcpy(contents_.inline_data(), src.contents_.inline_data(), 16);
  Ref(contents_.tree());
}

Cord::Cord(MemBlock* block) { AppendMemBlock(block); }

Cord::~Cord() { CordRepUnref(contents_.tree()); }

Cord& Cord::operator=(const Cord& src) {
  CopyFrom(src);
  return *this;
}

void Cord::CopyFrom(const Cord& src) {
  CordRep* old = contents_.tree();
  // The new reference is taken before the old one is dropped. When a cord is assigned to itself or
  // to one with the same tree, the opposite order could free the nodes first.
  Ref(src.contents_.tree());
  memmove(contents_.inline_data(), src.contents_.inline_data(), 16);
  CordRepUnref(old);
}

void Cord::CopyFrom(const char* data, size_t n) {
  // The old tree is released at the very end, since data may point into its bytes.
  CordRep* old = contents_.tree();
  if (n <= 15) {
    if (old == nullptr) {
      contents_.set_inline(data, n);
    } else {
      char tmp[15];
      if (n > 0) memcpy(tmp, data, n);
      contents_.set_inline(tmp, n);
    }
  } else {
    contents_.set_tree(NewCordTreeFromArray(data, n, 0));
  }
  CordRepUnref(old);
}

void Cord::InitFrom(StringPiece src) {
  const size_t n = static_cast<size_t>(src.size());
  CordRep* root = contents_.tree();
  // An unshared flat with enough capacity is reused, which saves an allocation when a cord is set
  // again and again. Short text then stays in the flat instead of becoming inline.
  if (root != nullptr && n > 0 && IsFlat(root) && FlatCapacity(root) >= n &&
      IsUnshared(root)) {
    const char* bytes = root->flat_data();
    const bool overlaps =
        src.data() < bytes + FlatCapacity(root) && bytes < src.data() + n;
    // memcpy needs separate ranges, so a source inside this very flat takes the general path,
    // which makes its copy before the old tree goes.
    if (!overlaps) {
      memcpy(root->flat_data(), src.data(), n);
      root->length = n;
      return;
    }
  }
  CopyFrom(src.data(), n);
}

void Cord::Clear() {
  CordRepUnref(contents_.tree());
  contents_.set_tree(nullptr);
}

void Cord::Swap(Cord* other) { contents_.Swap(&other->contents_); }

size_t Cord::size() const { return contents_.size(); }

void Cord::Append(StringPiece src) {
  contents_.AppendArray(src.data(), static_cast<size_t>(src.size()));
}

void Cord::Append(const Cord& src) {
  if (&src == this) {
    // Appending to itself: read from a copy that pins the tree, so nothing
    // read is changed in place while it is appended.
    Cord copy(src);
    Append(copy);
    return;
  }
  CordRep* root = src.contents_.tree();
  if (root == nullptr) {
    // This path covers source text that is still inline, including none at all, since AppendArray
    // returns at once for zero bytes.
    contents_.AppendArray(src.contents_.inline_data(),
                          src.contents_.inline_size());
    return;
  }
  // Above 511 bytes the tree is shared for the price of one node; up to that size the bytes are
  // copied, which can fill spare room and keeps small pieces from making the tree deep.
  if (root->length > kMaxBytesToCopy) {
    contents_.AppendTree(Ref(root));
    return;
  }
  if (IsFlat(root)) {
    contents_.AppendArray(root->flat_data(), root->length);
    return;
  }
  CordReader reader(src);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    contents_.AppendArray(fragment.data(), static_cast<size_t>(fragment.size()));
  }
}

void Cord::AppendVarint32(uint32_t v) {
  char buf[Varint::kMax32];
  // The encoding is built in a local buffer first because its length is known only afterwards; the
  // returned end gives it.
  const char* end = Varint::Encode32(buf, v);
  contents_.AppendArray(buf, static_cast<size_t>(end - buf));
}

void Cord::AppendVarint64(uint64_t v) {
  char buf[Varint::kMax64];
  const char* end = Varint::Encode64(buf, v);
  contents_.AppendArray(buf, static_cast<size_t>(end - buf));
}

void Cord::AppendExternalMemory(StringPiece data, void* arg,
                                ExternalReleaser releaser) {
  if (data.empty()) {
    // No node is made for empty data, so nothing would call the releaser later. Calling it here
    // keeps the promise that arg is given back once.
    releaser(data, arg);
    return;
  }
  CordRep* rep = AllocRep(sizeof(CordRep), EXTERNAL);
  rep->length = static_cast<size_t>(data.size());
  rep->external.data = data.data();
  rep->external.releaser = releaser;
  rep->external.arg = arg;
  contents_.AppendTree(rep);
}

void Cord::AppendMemBlock(MemBlock* block) {
  // The block passes to the cord, which deletes it with the last reference to the node, or at once
  // when it is empty.
  AppendExternalMemory(block->ToStringPiece(), block, &DeleteMemBlockReleaser);
}

void Cord::Prepend(const Cord& src) {
  CordRep* root = src.contents_.tree();
  if (root != nullptr) {
    // Unlike Append, this shares a tree whatever its size, as a flat has no spare room in front to
    // copy into.
    contents_.PrependTree(Ref(root));
    return;
  }
  const size_t n = src.contents_.inline_size();
  if (n == 0) return;
  CordRep* flat = NewFlatCordRep(n);
  memcpy(flat->flat_data(), src.contents_.inline_data(), n);
  flat->length = n;
  contents_.PrependTree(flat);
}

void Cord::Prepend(StringPiece src) {
  contents_.PrependTree(
      NewCordTreeFromArray(src.data(), static_cast<size_t>(src.size()), 0));
}

void Cord::GetAppendRegion(char** region, size_t* size, size_t max) {
  if (max == 0) {
    *size = 0;
    return;
  }
  if (!contents_.is_tree()) {
    const size_t len = contents_.inline_size();
    // The inline text has to move to a flat, since the caller is given memory to write into. With
    // 5 bytes inline and max = 10 the flat has room for 19, and the region starts at byte 5 with
    // size 10.
    CordRep* flat = NewFlatCordRep(max + len);
    memcpy(flat->flat_data(), contents_.inline_data(), len);
    flat->length = len;
    contents_.set_tree(flat);
  }
  CordRep* root = contents_.tree();
  CordRep* dst = nullptr;
  if (IsFlat(root) && IsUnshared(root) && root->length < FlatCapacity(root)) {
    dst = root;
  } else if (root->tag == CONCAT && IsUnshared(root) &&
             IsFlat(root->concat.right) && IsUnshared(root->concat.right) &&
             root->concat.right->length < FlatCapacity(root->concat.right)) {
    dst = root->concat.right;
  }
  if (dst != nullptr) {
    *region = dst->flat_data() + dst->length;
    *size = std::min(max, FlatCapacity(dst) - dst->length);
    // The region counts as part of the cord before the caller has written to it, so all *size
    // bytes must be filled, or the surplus removed again. *size may be less than max.
    dst->length += *size;
    if (dst != root) root->length += *size;
    return;
  }
  // Without spare room a new leaf as large as the cord so far is made, up to 4083 bytes, so the
  // room doubles at first. Only min(capacity, max) bytes count as text; the rest is spare for the
  // next call.
  CordRep* flat = NewFlatCordRep(std::max<uint64_t>(max, root->length));
  flat->length = std::min(FlatCapacity(flat), max);
  *region = flat->flat_data();
  *size = flat->length;
  // The region stays valid through a rebuild, which makes new CONCATs but keeps the leaves where
  // they are.
  contents_.set_tree(CordRepConcatBalanced(root, flat));
}

void Cord::RemovePrefix(size_t n) {
  NORVEX_CHECK_OP_AT(kCordFile, kRemovePrefixLine, _GE, "size() >= n", size(),
                     n);
  // Limits n so that the subtractions below cannot wrap.
  n = std::min(n, size());
  CordRep* root = contents_.tree();
  if (root == nullptr) {
    const size_t len = contents_.inline_size();
    contents_.set_inline(contents_.inline_data() + n, len - n);
    return;
  }
  // The new tree is built while the old root is still held, since it refers to parts of it.
  // Releasing root first could free them.
  contents_.set_tree(RemoveCordPrefix(root, n));
  CordRepUnref(root);
}

void Cord::RemoveSuffix(size_t n) {
  NORVEX_CHECK_OP_AT(kCordFile, kRemoveSuffixLine, _GE, "size() >= n", size(),
                     n);
  n = std::min(n, size());
  CordRep* root = contents_.tree();
  if (root == nullptr) {
    contents_.set_inline_size(contents_.inline_size() - n);
    return;
  }
  CordRep* result = RemoveCordSuffix(root, n, true);
  // Getting root back means it was shortened in place or n was 0, so the cord still owns its
  // single reference and nothing may be released.
  if (result != root) {
    contents_.set_tree(result);
    CordRepUnref(root);
  }
}

char Cord::Get(size_t i) const {
  const CordRep* rep = contents_.tree();
  if (rep == nullptr) return contents_.inline_data()[i];
  // pos is made relative to each node on the way down. With a left child of 10 bytes, index 12
  // becomes 2 in the right child, and 7 in the leaf below if that is a SUBSTRING starting at 5. i
  // must be below size().
  uint64_t pos = i;
  for (;;) {
    switch (rep->tag) {
      case CONCAT:
        if (pos < rep->concat.left->length) {
          rep = rep->concat.left;
        } else {
          pos -= rep->concat.left->length;
          rep = rep->concat.right;
        }
        break;
      case SUBSTRING:
        pos += rep->substring.start;
        rep = rep->substring.child;
        break;
      case EXTERNAL:
        return rep->external.data[pos];
      default:
        return const_cast<CordRep*>(rep)->flat_data()[pos];
    }
  }
}

size_t Cord::MemoryUsage() const {
  const CordRep* rep = contents_.tree();
  // The 16 bytes are the cord object itself, which is all that inline text uses.
  return 16 + (rep != nullptr ? CordRepMemoryUsage(rep) : 0);
}

int Cord::Internal_GetReferenceCount() const {
  const CordRep* rep = contents_.tree();
  return rep != nullptr ? rep->refcount.load(std::memory_order_acquire) : 1;
}

void Cord::Dump(const char* label) const {
  fprintf(stderr, "============================\n%s\n", label);
  CordRep* rep = contents_.tree();
  if (rep != nullptr) {
    DumpCordRep(rep, 0);
  } else {
    printf("inline [%s]\n",
           strings::CEscape(StringPiece(contents_.inline_data(),
                                        static_cast<int32_t>(
                                            contents_.inline_size())))
               .c_str());
  }
  fflush(stdout);
}

void Cord::DumpStats() {
  printf("Cord: %d concats; %d rebalances; %d flat; %d external; %d substring\n",
         0, 0, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Cord: reading, comparison and hashing

bool Cord::GetFlatAux(CordRep* rep, StringPiece* fragment) {
  if (rep == nullptr) return false;
  size_t start = 0;
  // The length is taken before stepping down to the child, because a SUBSTRING covers only part of
  // it. Lengths above the signed 32-bit range are refused since StringPiece cannot hold them.
  const uint64_t length = rep->length;
  if (rep->tag == SUBSTRING) {
    start = rep->substring.start;
    rep = rep->substring.child;
  }
  if (length > 0x7FFFFFFFu) return false;
  if (IsFlat(rep)) {
    fragment->set(rep->flat_data() + start, static_cast<int32_t>(length));
    return true;
  }
  if (rep->tag == EXTERNAL) {
    fragment->set(rep->external.data + start, static_cast<int32_t>(length));
    return true;
  }
  return false;
}

void Cord::AppendTo(std::string* dst) const {
  const size_t total = dst->size() + size();
  // Reserving the total up front means the appends below do not have to grow the string piece by
  // piece.
  if (dst->capacity() < total) dst->reserve(total);
  if (!contents_.is_tree()) {
    dst->append(contents_.inline_data(), contents_.inline_size());
    return;
  }
  CordReader reader(*this);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    dst->append(fragment.data(), static_cast<size_t>(fragment.size()));
  }
}

std::string Cord::ToString() const {
  std::string s;
  AppendTo(&s);
  return s;
}

void Cord::CopyTo(std::string* dst) const {
  dst->clear();
  AppendTo(dst);
}

void Cord::CopyToArray(char* dst) const {
  if (!contents_.is_tree()) {
    // An empty cord copies nothing, and dst may then be null.
    if (contents_.inline_size() > 0) {
      memcpy(dst, contents_.inline_data(), contents_.inline_size());
    }
    return;
  }
  CordReader reader(*this);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    memcpy(dst, fragment.data(), static_cast<size_t>(fragment.size()));
    dst += fragment.size();
  }
}

namespace {

// Three-way comparison of a's next na bytes with b's next nb bytes.
int CompareSources(strings::ByteSource* a, size_t na, strings::ByteSource* b,
                   size_t nb) {
  while (na > 0 && nb > 0) {
    const StringPiece pa = a->Peek();
    const StringPiece pb = b->Peek();
    if (pa.empty() || pb.empty()) break;  // shorter than announced
    // Fragments of the two sides rarely end at the same place, so each round compares only up to
    // the nearest end and moves both sides on by the same amount.
    const size_t k = std::min({na, nb, static_cast<size_t>(pa.size()),
                               static_cast<size_t>(pb.size())});
    const int c = memcmp(pa.data(), pb.data(), k);
    if (c != 0) return c < 0 ? -1 : 1;
    a->Skip(k);
    b->Skip(k);
    na -= k;
    nb -= k;
  }
  // All shared bytes were equal, so the side with bytes left is the larger. The callers cap both
  // counts at n: comparing "abc" with "abcd" gives 0 for n = 3 and -1 for n = 4.
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

}  // namespace

int Cord::ComparePrefix(StringPiece s, size_t n) const {
  CordReader reader(*this);
  strings::ArrayByteSource other(s);
  return CompareSources(&reader, std::min(n, size()), &other,
                        std::min(n, static_cast<size_t>(s.size())));
}

int Cord::ComparePrefix(const Cord& c, size_t n) const {
  CordReader reader(*this);
  CordReader other(c);
  return CompareSources(&reader, std::min(n, size()), &other,
                        std::min(n, c.size()));
}

uint64_t Cord::Fingerprint() const {
  const CordRep* rep = contents_.tree();
  if (rep == nullptr) {
    return FingerprintReferenceImplementation(
        contents_.inline_data(), static_cast<uint32_t>(contents_.inline_size()));
  }
  // A single block is hashed directly. Text in several leaves goes through the hashers below,
  // which must agree with this function, as equal text has to give the same fingerprint whatever
  // the shape of its tree.
  if (rep->length <= 0xFFFFFFFFu && IsFlat(rep)) {
    return FingerprintReferenceImplementation(
        const_cast<CordRep*>(rep)->flat_data(),
        static_cast<uint32_t>(rep->length));
  }
  if (rep->length <= 0xFFFFFFFFu && rep->tag == EXTERNAL) {
    return FingerprintReferenceImplementation(
        rep->external.data, static_cast<uint32_t>(rep->length));
  }
  Hasher32 high;
  Hasher32 low;
  high.Reset(0);
  low.Reset(102072);
  CordReader reader(*this);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    high.AddString(fragment.data(), static_cast<size_t>(fragment.size()));
    low.AddString(fragment.data(), static_cast<size_t>(fragment.size()));
  }
  uint32_t hi = high.Result();
  uint32_t lo = low.Result();
  // The 64-bit values 0 and 1 are not returned from this path; both are changed to values with a
  // nonzero upper half.
  if (hi == 0 && lo < 2) {
    lo ^= 0x94a0a928u;
    hi ^= 0x130f9befu;
  }
  return (static_cast<uint64_t>(hi) << 32) | lo;
}

uint32_t Cord::HashTo32() const {
  StringPiece flat;
  if (!contents_.is_tree()) {
    return HashStringForContainer(contents_.inline_data(),
                                  contents_.inline_size());
  }
  if (GetFlatAux(contents_.tree(), &flat)) {
    return HashStringForContainer(flat.data(), static_cast<size_t>(flat.size()));
  }
  Hasher32 hasher;
  // Uses the container hash's own seed and final step, because the same text may be hashed as one
  // block above and must land on the same value.
  hasher.Reset(kStringHashSeed);
  CordReader reader(*this);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    hasher.AddString(fragment.data(), static_cast<size_t>(fragment.size()));
  }
  return hasher.ResultNonReserved();
}

std::ostream& operator<<(std::ostream& out, const Cord& cord) {
  CordReader reader(cord);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    out.write(fragment.data(), fragment.size());
  }
  return out;
}

namespace util_hash {

uint64_t MurmurHash64WithSeed(const Cord& cord, uint64_t seed) {
  CordReader reader(cord);
  // Peek does not consume anything, so when the first fragment turns out not to be the whole cord,
  // the loop below still starts at byte 0.
  if (cord.size() <= 0x7FFFFFFFu && reader.Available() == cord.size()) {
    const StringPiece first = reader.Peek();
    if (static_cast<size_t>(first.size()) == cord.size()) {
      return MurmurHash64WithSeed(first.data(), cord.size(), seed);
    }
  }
  MurmurCat cat;
  cat.Init(seed, static_cast<uint32_t>(cord.size()));
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    cat.Append(fragment.data(), static_cast<size_t>(fragment.size()));
  }
  return cat.GetHash();
}

}  // namespace util_hash

void FlattenedCord::InitOutOfLine(const Cord& cord) {
  const size_t n = cord.size();
  // The buffer only grows, and its old contents are dropped, since the copy replaces them all.
  // Pointers into it from before may be dangling after this.
  if (capacity_ < n) {
    delete[] data_;
    data_ = new char[n];
    capacity_ = n;
  }
  cord.CopyToArray(data_);
  size_ = n;
}

void CordByteSink::Append(const char* bytes, size_t n) {
  while (n > 0) {
    // StringPiece holds a signed 32-bit size, so longer input goes in pieces of at most 2 to the
    // power 30 bytes.
    const size_t k = std::min(n, kMaxPiece);
    dest_->Append(StringPiece(bytes, static_cast<int32_t>(k)));
    bytes += k;
    n -= k;
  }
}

void CordByteSink::AppendMemBlock(MemBlock* block) {
  dest_->AppendMemBlock(block);
}

// ---------------------------------------------------------------------------
// CordReader

CordReader::CordReader(const Cord& cord) { ResetInternal(cord); }

void CordReader::ResetInternal(const Cord& cord) {
  // The reader keeps plain pointers and takes no references. The cord must outlive it and must not
  // change while it is in use.
  cord_ = &cord;
  size_ = cord.size();
  nstack_ = 0;
  leaf_ = nullptr;
  CordRep* root = cord.contents_.tree();
  if (root == nullptr) {
    cur_ = cord.contents_.inline_data();
    end_ = cur_ + cord.contents_.inline_size();
    // consumed_ counts the bytes of every fragment loaded so far, including the unread part of the
    // current one. Inline text is a single fragment loaded at once.
    consumed_ = cord.contents_.inline_size();
  } else {
    stack_[nstack_++] = root;
    cur_ = end_ = nullptr;
    consumed_ = 0;
  }
}

size_t CordReader::Available() const {
  // Adds back the unread part of the current fragment: in a 100-byte cord whose first 40-byte leaf
  // is loaded and read up to byte 10, this is 100 - 40 + 30 = 90.
  return static_cast<size_t>(size_ - consumed_ +
                             static_cast<uint64_t>(end_ - cur_));
}

bool CordReader::NextFragment() {
  for (;;) {
    if (nstack_ <= 0) {
      cur_ = end_ = nullptr;
      leaf_ = nullptr;
      return false;
    }
    // The stack holds the subtrees still to be read, the next one on top. Going down the left side
    // and pushing the right children visits the leaves in text order.
    CordRep* node = stack_[--nstack_];
    while (node->tag == CONCAT) {
      if (nstack_ >= kCordReaderStackSize) {
        // Deeper than a depth field can tell, which no building operation
        // makes: never overrun the stack.
        logging::LogMessage(kCordFile, kUnexpectedNodeLine, logging::FATAL)
                .stream()
            << "Unexpected node type: " << static_cast<int>(node->tag);
        break;
      }
      stack_[nstack_++] = node->concat.right;
      node = node->concat.left;
    }
    if (node->tag == CONCAT) {
      nstack_ = 0;
      continue;
    }
    const uint64_t length = node->length;
    uint64_t offset = 0;
    CordRep* leaf = node;
    if (leaf->tag == SUBSTRING) {
      offset = leaf->substring.start;
      leaf = leaf->substring.child;
    }
    const char* data;
    if (IsFlat(leaf)) {
      data = leaf->flat_data();
    } else if (leaf->tag == EXTERNAL) {
      data = leaf->external.data;
    } else {
      logging::LogMessage(kCordFile, kUnexpectedNodeLine, logging::FATAL)
              .stream()
          << "Unexpected node type: " << static_cast<int>(leaf->tag);
      continue;
    }
    consumed_ += length;
    // An empty fragment is passed over, so that after a true return cur_ and end_ differ.
    // EnsureFragment takes equal pointers to mean that the next leaf is due.
    if (length == 0) continue;
    cur_ = data + offset;
    end_ = cur_ + length;
    // This is the leaf itself, even when reached through a SUBSTRING, so CopyTo can tell whether
    // the fragment covers all of it.
    leaf_ = leaf;
    return true;
  }
}

bool CordReader::EnsureFragment() {
  return cur_ != end_ || NextFragment();
}

StringPiece CordReader::Peek() {
  if (!EnsureFragment()) return StringPiece();
  return StringPiece(cur_, static_cast<int32_t>(end_ - cur_));
}

bool CordReader::ReadFragment(StringPiece* fragment) {
  if (!EnsureFragment()) return false;
  fragment->set(cur_, static_cast<int32_t>(end_ - cur_));
  // Hands out only what is left of the current fragment, so it can be mixed with ReadN and Skip.
  // The piece points into the cord and is not a copy.
  cur_ = end_;
  return true;
}

void CordReader::Skip(size_t n) {
  while (n > static_cast<size_t>(end_ - cur_)) {
    n -= static_cast<size_t>(end_ - cur_);
    cur_ = end_;
    // Subtrees that lie wholly in the skipped range are dropped by their length alone, without
    // visiting their leaves. Skipping 50 with 10 left in the fragment leaves 40; a 30-byte subtree
    // on top goes whole, and the last 10 are taken in the next one.
    while (nstack_ > 0 && stack_[nstack_ - 1]->length < n) {
      const uint64_t length = stack_[nstack_ - 1]->length;
      n -= static_cast<size_t>(length);
      // The dropped bytes must be counted as loaded, or Available would still report them as
      // unread.
      consumed_ += length;
      --nstack_;
    }
    NORVEX_CHECK_OP_AT(kCordFile, kSkipLine, _GT, "nstack_ > 0", nstack_, 0);
    if (nstack_ <= 0 || !NextFragment()) return;
  }
  cur_ += n;
}

void CordReader::ReadN(size_t n, char* dst) {
  while (n > 0) {
    // Stops quietly at the end of the cord with the rest of dst unwritten. Callers that need all n
    // bytes compare with Available first, as Read32 does.
    if (!EnsureFragment()) return;
    const size_t k = std::min(n, static_cast<size_t>(end_ - cur_));
    memcpy(dst, cur_, k);
    cur_ += k;
    dst += k;
    n -= k;
  }
}

bool CordReader::Read32(uint32_t* v) {
  if (Available() < sizeof(*v)) return false;
  char buf[sizeof(*v)];
  ReadN(sizeof(buf), buf);
  // The four bytes are taken in the machine's own order; they may have come from more than one
  // fragment.
  memcpy(v, buf, sizeof(buf));
  return true;
}

bool CordReader::Read64(uint64_t* v) {
  if (Available() < sizeof(*v)) return false;
  char buf[sizeof(*v)];
  ReadN(sizeof(buf), buf);
  memcpy(v, buf, sizeof(buf));
  return true;
}

bool CordReader::ReadByte(unsigned char* b) {
  if (!EnsureFragment()) return false;
  *b = static_cast<unsigned char>(*cur_++);
  return true;
}

bool CordReader::ReadVarint32(uint32_t* v) {
  // With a maximum-length encoding's worth of bytes in this fragment, the parser cannot run past
  // its end. Nearer the end the bytes are fetched one at a time, which can cross into the next
  // leaf.
  if (EnsureFragment() && end_ - cur_ >= Varint::kMax32) {
    const char* p = Varint::Parse32(cur_, v);
    if (p == nullptr) return false;
    cur_ = p;
    return true;
  }
  uint32_t result = 0;
  // Each byte adds seven bits, lowest first, and a byte below 0x80 is the last: 0xAC 0x02 gives 44
  // + (2 << 7) = 300. The bytes read here stay consumed when the result is false.
  for (int shift = 0; shift <= 28; shift += 7) {
    unsigned char b;
    if (!ReadByte(&b)) return false;
    result |= static_cast<uint32_t>(b & 0x7F) << shift;
    if (b < 0x80) {
      *v = result;
      return true;
    }
  }
  return false;
}

bool CordReader::ReadVarint64(uint64_t* v) {
  if (EnsureFragment() && end_ - cur_ >= Varint::kMax64) {
    const char* p = Varint::Parse64(cur_, v);
    if (p == nullptr) return false;
    cur_ = p;
    return true;
  }
  uint64_t result = 0;
  // Ten bytes at most, with shifts 0 to 63; of the tenth only the lowest bit still fits in the
  // result.
  for (int shift = 0; shift <= 63; shift += 7) {
    unsigned char b;
    if (!ReadByte(&b)) return false;
    result |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) {
      *v = result;
      return true;
    }
  }
  return false;
}

void CordReader::CopyTo(strings::ByteSink* sink, size_t n) {
  // Small copies go through the plain byte path, since sharing would cost nodes and references for
  // little data.
  if (static_cast<int64_t>(n) < FLAGS_copy_sharing_threshold) {
    strings::ByteSource::CopyTo(sink, n);
    return;
  }
  const size_t available = Available();
  bool overran = false;
  if (n > available) {
    n = available;
    overran = true;
  }
  CordByteSink* cord_sink = dynamic_cast<CordByteSink*>(sink);
  if (cord_sink != nullptr) {
    Cord piece(*cord_);
    // Sharing works on a copy of the whole cord, trimmed on both sides. With 1000 bytes, 400
    // unread and n = 100, the first 600 are cut off, then the last 300. The reader itself has not
    // moved yet, hence the Skip at the end.
    const size_t position = static_cast<size_t>(size_) - available;
    piece.RemovePrefix(position);
    piece.RemoveSuffix(piece.size() - n);
    cord_sink->dest()->Append(piece);
    Skip(n);
  } else {
    while (n > 0) {
      if (!EnsureFragment()) {
        overran = true;
        break;
      }
      const size_t chunk = std::min(n, static_cast<size_t>(end_ - cur_));
      StringPiece whole;
      const bool whole_leaf = leaf_ != nullptr &&
                              Cord::GetFlatAux(leaf_, &whole) &&
                              whole.data() == cur_ &&
                              static_cast<size_t>(whole.size()) == chunk;
      // A leaf is handed over as a block only when the chunk covers all of it, is over 512 bytes
      // and meets the sink's own minimum. Inline text has no leaf to pin, and a small part should
      // not keep a large leaf alive, so these are copied.
      if (whole_leaf && chunk > 512 && chunk >= sink->MinAppendMemBlockLength()) {
        sink->AppendMemBlock(
            new CordRepMemBlock(leaf_, cur_, static_cast<uint32_t>(chunk)));
      } else {
        sink->Append(cur_, chunk);
      }
      cur_ += chunk;
      n -= chunk;
    }
  }
  // Reported only after everything available has been delivered, so the sink has the whole
  // remaining text even when too much was asked for.
  if (overran) {
    logging::LogMessage(kCordFile, kCopyToOverrunLine, logging::ERROR).stream()
        << "CordReader::CopyTo() overran input.";
  }
}
