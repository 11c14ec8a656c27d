// Soundexer: loading the sound classes and conversion rules, expanding words
// into soundex vectors and the tolerant comparison of vectors.

#include "i18n/input/engine/t13n/internal/models/soundexer.h"

#include <limits.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// The bucket request the tables start with.
const size_t kInitialBuckets = 100;
// Classes from this number on have no bit.
const int kMaxSoundClasses = 64;
// Pairs of vector lists larger than this are deduplicated before they are
// compared: duplicates cannot change whether some pair matches.
const size_t kDedupPairThreshold = 4096;

// A stored key is one mark byte followed by the token's own bytes, so "kh" inside a word is looked
// up as "~kh".
const char kStartMark = '^';
const char kInsideMark = '~';
const char kEndMark = '$';

bool IsPositionMark(char c) {
  return c == kStartMark || c == kInsideMark || c == kEndMark;
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the character whose lead byte is at `p`, cut at `end`.
size_t CharLength(const char* p, const char* end) {
  const unsigned char lead = static_cast<unsigned char>(*p);
  // A stray continuation byte (0x80 to 0xBF) counts as length 1, so a caller's scan advances by at
  // least one byte; `p` must lie before `end`.
  const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, static_cast<size_t>(end - p));
}

void SortAndDedup(Soundexer::SoundexVectors* vectors) {
  std::sort(vectors->begin(), vectors->end(), CompareUint64Vectors);
  // std::unique drops only adjacent equals, hence the sort first.
  vectors->erase(
      std::unique(vectors->begin(), vectors->end(), EqualUint64Vectors),
      vectors->end());
}

}  // namespace

bool CompareUint64Vectors(const std::vector<uint64_t>& a,
                          const std::vector<uint64_t>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

bool EqualUint64Vectors(const std::vector<uint64_t>& a,
                        const std::vector<uint64_t>& b) {
  return a == b;
}

// Before C++17 these need a definition outside the class as soon as one is bound to a reference,
// as EXPECT_EQ does.
const size_t Soundexer::kMaxSoundexVectors;
const size_t Soundexer::kMaxSoundexElements;
const size_t Soundexer::kMaxMatchPairs;

Soundexer::Soundexer()
    : optional_mask_(0),
      silent_mask_(0),
      ending_mask_(0),
      label_table_(kInitialBuckets),
      rule_table_(kInitialBuckets),
      mmap_(nullptr) {}

Soundexer::~Soundexer() { delete mmap_; }

void Soundexer::Reset() {
  delete mmap_;
  mmap_ = nullptr;
  optional_mask_ = 0;
  silent_mask_ = 0;
  ending_mask_ = 0;
  label_table_.clear();
  rule_table_.clear();
}

bool Soundexer::LoadFromMMap(const MMap* mmap) {
  if (mmap == nullptr) return false;
  // Loading the mapping already held must not delete it first.
  if (mmap == mmap_) mmap_ = nullptr;
  Reset();
  // Stored before parsing, so that a region that fails to parse is still deleted by the next
  // Reset() or by the destructor.
  mmap_ = mmap;
  SoundexRuleProto proto;
  if (!ParseMessageFromRegion(mmap->GetBasePointer(), mmap->GetSize(),
                              &proto)) {
    return false;
  }
  // Classes go first: the rules are turned into masks at load time through label_table_ and
  // silent_mask_.
  ParseSoundexClass(proto);
  ParseConversionRules(proto);
  return true;
}

void Soundexer::LoadFromSoundexRuleProto(const SoundexRuleProto& proto) {
  Reset();
  ParseSoundexClass(proto);
  ParseConversionRules(proto);
}

void Soundexer::ParseSoundexClass(const SoundexRuleProto& proto) {
  label_table_.clear();
  for (int k = 0; k < proto.soundex_class_size(); ++k) {
    // Class 3 gives 0x8 and class 64 gives 0; shifting a 64-bit value by 64 would be undefined.
    const uint64_t bit = k < kMaxSoundClasses ? uint64_t{1} << k : 0;
    for (const std::string& label : proto.soundex_class(k).sound_label()) {
      // A label listed in several classes collects all their bits: in classes 0 and 1 it gets 0x3.
      label_table_[label] |= bit;
    }
  }
  optional_mask_ = label_table_[".v"];
  silent_mask_ = label_table_[".z"];
  const LabelTable::const_iterator ending = label_table_.find(".vie");
  ending_mask_ = ending == label_table_.end() ? 0 : ending->second;
}

void Soundexer::ParseConversionRules(const SoundexRuleProto& proto) {
  std::set<std::string> seen_languages;
  for (const SoundexRuleProto_RuleSet& rule_set : proto.rule_set()) {
    // Only the first rule set of a language counts, even an empty one.
    if (!seen_languages.insert(rule_set.language()).second) continue;
    // This creates the entry even if no rule below is usable. The language then counts as known,
    // and its words expand to one empty vector rather than leaving the caller's list untouched.
    TokenRules& rules = rule_table_[rule_set.language()];
    // The table is not cleared here, so rules kept from an earlier call win over the ones in this
    // message.
    if (!rules.empty()) continue;

    // The set merges repeated label strings of a token. Different strings can still give the same
    // vector, such as "k" and "k-", so the lists are deduplicated again after conversion.
    std::map<std::string, std::set<std::string> > labels_by_token;
    for (const SoundexRuleProto_RuleSet_Rule& rule : rule_set.rule()) {
      const std::string& token = rule.token();
      const std::string& labels = rule.sound_label();
      if (token.empty() || labels.empty()) continue;
      if (IsPositionMark(token[0])) {
        labels_by_token[token].insert(labels);
      } else {
        for (const char mark : {kStartMark, kInsideMark, kEndMark}) {
          labels_by_token[std::string(1, mark) + token].insert(labels);
        }
      }
    }

    for (const auto& entry : labels_by_token) {
      SoundexVectors& list = rules[entry.first];
      list.reserve(entry.second.size());
      for (const std::string& labels : entry.second) {
        list.emplace_back();
        // A string with only silent or unknown labels leaves an empty vector in the list. The
        // token is then known but adds no sound, which differs from a token without an entry.
        GenerateNumeralSoundexVector(labels, &list.back());
      }
      SortAndDedup(&list);
    }
  }
}

void Soundexer::GenerateNumeralSoundexVector(const std::string& labels,
                                             SoundexVector* vector) const {
  vector->clear();
  std::string label;
  const size_t n = labels.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(labels[i]);
    if (IsAsciiLetter(c)) {
      label.assign(1, labels[i]);
    } else if (c == '.' && i + 1 < n) {
      // The label is exactly two bytes, and the extra step of `i` keeps the second from being read
      // again: "k.zh" is read as "k", ".z", "h".
      label.assign(labels, i, 2);
      ++i;
    } else {
      continue;
    }
    const LabelTable::const_iterator it = label_table_.find(label);
    // Sharing one class with ".z" is enough to make a label silent, whatever other classes it has.
    if (it == label_table_.end() || (it->second & silent_mask_) != 0) continue;
    vector->push_back(it->second);
  }
}

void Soundexer::GenerateSoundex(const std::string& word,
                                const std::string& language,
                                SoundexVectors* vectors) const {
  const RuleTable::const_iterator rules = rule_table_.find(language);
  if (rules == rule_table_.end()) return;
  vectors->clear();
  // The length is passed on as an int. A longer word ends with an empty list, which MatchPair
  // takes as no match.
  if (word.size() > static_cast<size_t>(INT_MAX)) return;
  UnicodeText text;
  text.PointToUTF8(word.data(), static_cast<int>(word.size()));
  SoundexVector current;
  RecursivelyGenerateSoundex(text, text.begin(), rules->second, &current,
                             vectors);
}

// Depth-first search in which a frame alternates between growing its segment and trying that
// segment's vectors. For "th" with "^t", "$h" and "^th" known, it takes "t", then "h", and emits
// [T, H]; back in the first frame it grows the segment to "th" and emits [T].
void Soundexer::RecursivelyGenerateSoundex(
    const UnicodeText& text, UnicodeText::const_iterator position,
    const TokenRules& rules, SoundexVector* current,
    SoundexVectors* vectors) const {
  // Marks are relative to the whole text, not to `position`: a search that begins further in never
  // uses "^" keys.
  const char* const begin = text.begin().utf8_data();
  const char* const end = text.end().utf8_data();
  const size_t restore_length = current->size();

  // One frame per token of the segmentation being explored: the token
  // starts at `start`, currently ends at `segment_end`; `list` (null while
  // the segment is being extended) holds its vectors, `next` the one to try
  // next, and `base_length` is the length of `current` before the token.
  struct Frame {
    const char* start;
    const char* segment_end;
    const SoundexVectors* list;
    size_t next;
    size_t base_length;
  };
  std::vector<Frame> stack;
  size_t total = 0;  // masks in `vectors`
  // Vectors already in the list count towards both limits, since this method appends.
  for (const SoundexVector& v : *vectors) total += v.size();
  bool stopped = false;

  // Starts the segmentation of the rest of the text from `start`.
  auto enter = [&](const char* start) {
    if (vectors->size() >= kMaxSoundexVectors) {
      stopped = true;
    } else if (start == end) {
      // `total` is tested first because the unsigned subtraction would wrap if it were above the
      // limit.
      if (total > kMaxSoundexElements ||
          current->size() > kMaxSoundexElements - total) {
        stopped = true;
      } else {
        vectors->push_back(*current);
        total += current->size();
      }
    } else {
      stack.push_back(Frame{start, start, nullptr, 0, current->size()});
    }
  };

  std::string key;
  enter(position.utf8_data());
  while (!stopped && !stack.empty()) {
    // This reference dies when the stack grows or shrinks, so after enter() or pop_back() the loop
    // must go round without touching it.
    Frame& frame = stack.back();
    if (frame.list != nullptr) {
      // Drops the masks of the previous vector together with those that deeper frames added.
      current->resize(frame.base_length);
      if (frame.next < frame.list->size()) {
        const SoundexVector& v = (*frame.list)[frame.next++];
        // Bounds the path itself before anything is emitted. With 1000 masks per token, 1048
        // tokens fit in 1,048,576 and the next one ends the whole search.
        if (v.size() > kMaxSoundexElements - current->size()) {
          stopped = true;
          break;
        }
        current->insert(current->end(), v.begin(), v.end());
        enter(frame.segment_end);
        continue;
      }
      // Every vector of this segment is done.
      frame.list = nullptr;
      if (frame.segment_end == end) {
        stack.pop_back();
        continue;
      }
    }
    // Extend the segment by one character and look it up.
    const bool single = frame.segment_end == frame.start;
    frame.segment_end += CharLength(frame.segment_end, end);
    // The start test comes first, so a one-character word uses "^" and not "$", as does a token
    // covering the whole word.
    const char mark = frame.start == begin          ? kStartMark
                      : frame.segment_end == end    ? kEndMark
                                                    : kInsideMark;
    key.assign(1, mark);
    key.append(frame.start, frame.segment_end - frame.start);
    const TokenRules::const_iterator found = rules.find(key);
    // A failed lookup also ends the growth of the segment, so a longer token is reached only if
    // its shorter beginnings are known too: without "^t", "^th" is never tried.
    if (found == rules.end()) {
      const char* const next = frame.segment_end;
      stack.pop_back();
      // A character that starts no known token is skipped.
      if (single) enter(next);
      continue;
    }
    frame.list = &found->second;
    frame.next = 0;
  }
  // The search may stop in the middle of a path, with masks still appended.
  current->resize(restore_length);
}

// Walks both vectors with one cursor each; a round advances a cursor or ends the loop. [K, A, T]
// against [K, T] with A optional: K pairs with K, A is skipped because T follows, T pairs with T,
// and both ends are reached together.
bool Soundexer::Match(const SoundexVector& a, const SoundexVector& b) const {
  const size_t n = a.size();
  const size_t m = b.size();
  if (n == 0 || m == 0) return false;
  const uint64_t v = optional_mask_;
  size_t i = 0;
  size_t j = 0;
  for (;;) {
    if (i == n && j == m) return true;
    const bool both = i < n && j < m;
    if (both) {
      // One common class is enough: 0x3 and 0x2 share class 1.
      if ((a[i] & b[j]) != 0) {
        ++i;
        ++j;
        continue;
      }
      // Skip an optional sound of one side when the next sound matches.
      if (i > 0 && (a[i] & v) != 0 && (b[j] & v) == 0 && i + 1 < n &&
          (a[i + 1] & b[j]) != 0) {
        ++i;
        continue;
      }
      // The `j > 0` test keeps the first sound from being skipped, even when it is optional.
      if (j > 0 && (b[j] & v) != 0 && (a[i] & v) == 0 && j + 1 < m &&
          (b[j + 1] & a[i]) != 0) {
        ++j;
        continue;
      }
    }
    // A repeated sound counts once.
    if (i > 0 && i < n && (a[i] & a[i - 1]) != 0) {
      ++i;
      continue;
    }
    // Also runs when the other side is used up, so [K, T] matches [K, T, T].
    if (j > 0 && j < m && (b[j] & b[j - 1]) != 0) {
      ++j;
      continue;
    }
    if (both) {
      // Skips an optional sound although the one after it does not match yet. In [K, A, A, T]
      // against [K, T] the first A goes here, and the second by the look-ahead above.
      if (i > 0 && (a[i] & v) != 0 && (b[j] & v) == 0) {
        ++i;
        continue;
      }
      if (j > 0 && (b[j] & v) != 0 && (a[i] & v) == 0) {
        ++j;
        continue;
      }
      return false;
    }
    // Exactly one side is used up here, as the case of both has already returned true.
    break;
  }
  // One side is exhausted: the other may have one extra ending sound left.
  if (i + 1 == n && (a[i] & ending_mask_) != 0) return true;
  if (j + 1 == m) return (b[j] & ending_mask_) != 0;
  return false;
}

bool Soundexer::MatchAny(const SoundexVectors& a,
                         const SoundexVectors& b) const {
  for (const SoundexVector& va : a) {
    for (const SoundexVector& vb : b) {
      if (Match(va, vb)) return true;
    }
  }
  return false;
}

bool Soundexer::MatchAll(const SoundexVectors& a,
                         const SoundexVectors& b) const {
  for (const SoundexVector& va : a) {
    for (const SoundexVector& vb : b) {
      if (!Match(va, vb)) return false;
    }
  }
  return true;
}

bool Soundexer::MatchPair(const std::string& word_a, const std::string& word_b,
                          const std::string& language_a,
                          const std::string& language_b) const {
  SoundexVectors a;
  GenerateSoundex(word_a, language_a, &a);
  // The list is empty for a language without rules. A word whose characters are all skipped gives
  // one empty vector instead, passes this test and is turned down by Match.
  if (a.empty()) return false;
  SoundexVectors b;
  GenerateSoundex(word_b, language_b, &b);
  if (b.empty()) return false;
  // Sorting also changes which pairs come first, and so which ones fall within the limit below.
  if (a.size() * b.size() > kDedupPairThreshold) {
    SortAndDedup(&a);
    SortAndDedup(&b);
  }
  size_t left = kMaxMatchPairs;
  for (const SoundexVector& va : a) {
    for (const SoundexVector& vb : b) {
      // The budget covers both loops together: against 10,000 vectors in `b`, only the first ten
      // of `a` are compared.
      if (left-- == 0) return false;
      if (Match(va, vb)) return true;
    }
  }
  return false;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
