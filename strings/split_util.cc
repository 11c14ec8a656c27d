// Ready-made splits over the lazy splitter, key and value parsing, and the
// in-place splitting of writable C strings.

#include "strings/split_util.h"

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/split.h"
#include "strings/util.h"

namespace {

using strings::SkipEmpty;
using strings::delimiter::AnyOf;
using strings::delimiter::LimitImpl;
using strings::internal::ConvertibleToStringPiece;
using strings::internal::NoFilter;
using strings::internal::Splitter;

// Appends the pieces of splitter to result: the vector grows once by the
// number of pieces, and each piece is copied into its new element.
template <typename Delimiter, typename Filter>
void AppendPieces(const Splitter<Delimiter, Filter>& splitter,
                  std::vector<std::string>* result) {
  // Collecting the pieces first gives their number before result is touched. They are views, not
  // copies, so the text behind the splitter must stay alive until the loop ends.
  const std::vector<StringPiece> pieces = splitter;
  const size_t old_size = result->size();
  result->resize(old_size + pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Elements already in result keep their places; piece i goes to old_size + i.
    pieces[i].CopyToString(&(*result)[old_size + i]);
  }
}

// This overload stores the views themselves, so the caller must keep the split text alive and
// unchanged for as long as the pieces are used.
template <typename Delimiter, typename Filter>
void AppendPieces(const Splitter<Delimiter, Filter>& splitter,
                  std::vector<StringPiece>* result) {
  for (StringPiece piece : splitter) result->push_back(piece);
}

// Adds the converted set to result: taken whole into an empty result.
template <typename Set>
void AddToSet(Set converted, Set* result) {
  // Swapping hands over the finished set without inserting its elements again. Otherwise the
  // elements are merged, and those already present stay as they are.
  if (result->empty()) {
    result->swap(converted);
  } else {
    result->insert(converted.begin(), converted.end());
  }
}

}  // namespace

void SplitStringUsing(const std::string& full, const char* delim,
                      std::vector<std::string>* result) {
  // The splitter is given the address of text, so text has to be a named local that outlives the
  // splitter. The other splits below follow the same pattern.
  ConvertibleToStringPiece text(full);
  // Empty pieces are filtered out: "a,,b" split at commas appends "a" and "b".
  AppendPieces(Splitter<AnyOf, SkipEmpty>(&text, AnyOf(delim)), result);
}

void SplitStringAllowEmpty(const std::string& full, const char* delim,
                           std::vector<std::string>* result) {
  ConvertibleToStringPiece text(full);
  // Without a filter the empty pieces stay: "a,,b" appends "a", "" and "b".
  AppendPieces(Splitter<AnyOf>(&text, AnyOf(delim)), result);
}

void SplitStringIntoNPiecesAllowEmpty(const std::string& full,
                                      const char* delim, int pieces,
                                      std::vector<std::string>* result) {
  // Zero means no limit. It is handled apart because the computation below would turn it into a
  // limit of 0, which means no cuts.
  if (pieces == 0) {
    SplitStringAllowEmpty(full, delim, result);
    return;
  }
  // At most pieces pieces means at most pieces - 1 delimiters; a negative
  // count uses none.
  const int32_t limit = pieces > 0 ? pieces - 1 : 0;
  ConvertibleToStringPiece text(full);
  // With pieces = 2 the limit is 1, so "a,b,c" gives "a" and "b,c"; with pieces = 1 the text stays
  // whole.
  AppendPieces(
      Splitter<LimitImpl<AnyOf> >(&text, LimitImpl<AnyOf>(AnyOf(delim), limit)),
      result);
}

void SplitStringPieceToVector(StringPiece full, const char* delim,
                              std::vector<StringPiece>* vec,
                              bool omit_empty_strings) {
  ConvertibleToStringPiece text(full);
  // Either branch appends views into the bytes of full, which the caller must keep alive while vec
  // is used.
  if (omit_empty_strings) {
    AppendPieces(Splitter<AnyOf, SkipEmpty>(&text, AnyOf(delim)), vec);
  } else {
    AppendPieces(Splitter<AnyOf>(&text, AnyOf(delim)), vec);
  }
}

void SplitStringToHashmapUsing(
    const std::string& full, const char* delim,
    __gnu_cxx::hash_map<std::string, std::string>* result) {
  typedef __gnu_cxx::hash_map<std::string, std::string> Map;
  ConvertibleToStringPiece text(full);
  // The whole text is converted into a separate map first, so result changes only once all pairs
  // are known.
  Map converted = Splitter<AnyOf, SkipEmpty>(&text, AnyOf(delim));
  if (result->empty()) {
    result->swap(converted);
    return;
  }
  // Assigning through operator[] replaces the value of a key that result already holds, whereas
  // insert would keep the old one.
  for (Map::const_iterator it = converted.begin(); it != converted.end();
       ++it) {
    (*result)[it->first] = it->second;
  }
}

void SplitStringToHashsetUsing(const std::string& full, const char* delim,
                               __gnu_cxx::hash_set<std::string>* result) {
  ConvertibleToStringPiece text(full);
  __gnu_cxx::hash_set<std::string> converted =
      Splitter<AnyOf, SkipEmpty>(&text, AnyOf(delim));
  // The local set is moved into the by-value parameter, so its strings are not copied on the way.
  AddToSet(std::move(converted), result);
}

void SplitStringToSetUsing(const std::string& full, const char* delim,
                           std::set<std::string>* result) {
  ConvertibleToStringPiece text(full);
  std::set<std::string> converted =
      Splitter<AnyOf, SkipEmpty>(&text, AnyOf(delim));
  AddToSet(std::move(converted), result);
}

// ---------------------------------------------------------------------------
// Escaping splits.

namespace {

// The source file and line under which the escaping splits' check is logged.
const char kSplitSourceFile[] = "./strings/split.cc";
// These two constants go into the log message explicitly, so the failure is reported under this
// name and line and not under the place of the check below.
const int kEscapingDelimiterCheckLine = 399;

// Cuts full at the unescaped bytes of delimiters and hands every piece to
// emit(piece); empty pieces only when allow_empty is set.
template <typename Emit>
void SplitWithEscaping(StringPiece full, const strings::CharSet& delimiters,
                       bool allow_empty, Emit emit) {
  // The loop tests for a delimiter before it tests for an escape, so a backslash in the set would
  // cut the text and could not escape anything. Such a set is therefore a fatal error.
  if (delimiters.Test('\\')) {
    logging::LogMessage(kSplitSourceFile, kEscapingDelimiterCheckLine,
                        logging::FATAL)
            .stream()
        << "Check failed: !delimiters.Test('\\\\'). "
        << "\\ is not allowed as a delimiter.";
  }
  std::string piece;
  const int32_t size = full.size();
  for (int32_t i = 0; i < size; ++i) {
    const char c = full[i];
    if (delimiters.Test(c)) {
      // emit gets a pointer and may move the string away. The clear that follows puts piece back
      // into a known empty state, so it must stay after the call.
      if (allow_empty || !piece.empty()) emit(&piece);
      piece.clear();
    } else if (c == '\\' && i + 1 < size) {
      // Advancing i takes the escaped byte out of the loop, so a delimiter after a backslash does
      // not cut.
      const char next = full[++i];
      // The backslash is dropped just before a delimiter or another backslash. With a comma as
      // delimiter, "\," becomes "," while "\n", written as two characters, keeps both.
      if (next != '\\' && !delimiters.Test(next)) piece.push_back('\\');
      piece.push_back(next);
    } else {
      piece.push_back(c);  // a trailing backslash stays too
    }
  }
  // The last piece has no delimiter after it and is handed over here. With allow_empty, an empty
  // text therefore yields one empty piece.
  if (allow_empty || !piece.empty()) emit(&piece);
}

}  // namespace

void SplitStringWithEscaping(StringPiece full,
                             const strings::CharSet& delimiters,
                             std::vector<std::string>* result) {
  SplitWithEscaping(full, delimiters, false, [result](std::string* piece) {
    result->push_back(std::move(*piece));
  });
}

void SplitStringWithEscapingAllowEmpty(StringPiece full,
                                       const strings::CharSet& delimiters,
                                       std::vector<std::string>* result) {
  SplitWithEscaping(full, delimiters, true, [result](std::string* piece) {
    result->push_back(std::move(*piece));
  });
}

void SplitStringWithEscapingToHashset(
    StringPiece full, const strings::CharSet& delimiters,
    __gnu_cxx::hash_set<std::string>* result) {
  // The set takes a copy of the piece, and a piece it already holds adds nothing.
  SplitWithEscaping(full, delimiters, false,
                    [result](std::string* piece) { result->insert(*piece); });
}

void SplitStringWithEscapingToSet(StringPiece full,
                                  const strings::CharSet& delimiters,
                                  std::set<std::string>* result) {
  SplitWithEscaping(full, delimiters, false, [result](std::string* piece) {
    result->insert(std::move(*piece));
  });
}

// ---------------------------------------------------------------------------
// Keys and values.

bool SplitStringIntoKeyValues(const std::string& line,
                              const std::string& key_value_delimiters,
                              const std::string& value_value_delimiters,
                              std::string* key,
                              std::vector<std::string>* values) {
  // Both outputs are cleared before anything can fail, so values from an earlier line cannot
  // remain. The key is empty if no delimiter is found, but it stays set if just the value is
  // missing.
  key->clear();
  values->clear();
  const size_t key_end = line.find_first_of(key_value_delimiters);
  if (key_end == std::string::npos) return false;
  key->assign(line, 0, key_end);
  // A whole run of delimiters separates key and value: "k==v" with "=" gives "k" and "v". With
  // "k=" nothing follows the run and the call fails.
  const size_t value_start =
      line.find_first_not_of(key_value_delimiters, key_end);
  if (value_start == std::string::npos) return false;
  const std::string value_text = line.substr(value_start);
  if (value_value_delimiters.empty()) {
    values->push_back(value_text);
  } else {
    // The split appends and drops empty pieces, so it relies on the clear above, and a value text
    // made up of delimiters alone leaves values empty and the result false.
    SplitStringUsing(value_text, value_value_delimiters.c_str(), values);
  }
  return !values->empty();
}

bool SplitStringIntoKeyValuePairs(
    const std::string& line, const std::string& key_value_delimiters,
    const std::string& key_value_pair_delimiters,
    std::vector<std::pair<std::string, std::string> >* kv_pairs) {
  kv_pairs->clear();
  std::vector<std::string> pair_texts;
  // With no pair delimiters the whole line is one pair, even when it is empty.
  if (key_value_pair_delimiters.empty()) {
    pair_texts.push_back(line);
  } else {
    SplitStringUsing(line, key_value_pair_delimiters.c_str(), &pair_texts);
  }
  bool all_parsed = true;
  std::string key;
  std::vector<std::string> values;
  for (const std::string& pair_text : pair_texts) {
    // The empty value delimiters keep the value whole, so values has at most one element. key and
    // values can be reused between rounds because the callee clears them first.
    const bool parsed = SplitStringIntoKeyValues(
        pair_text, key_value_delimiters, std::string(), &key, &values);
    // A pair that fails is still stored, so positions match the pair texts. For "a=1;b;c=3" the
    // middle entry has an empty key and value, the third is still parsed, and the result is false.
    kv_pairs->push_back(
        std::make_pair(key, values.empty() ? std::string() : values[0]));
    all_parsed = all_parsed && parsed;
  }
  return all_parsed;
}

// ---------------------------------------------------------------------------
// In-place splitting.

namespace {

template <typename Pointer>
void SplitInPlace(char* full, const char* delim, std::vector<Pointer>* vec,
                  bool omit_empty_strings) {
  char* rest = full;
  // A null delim would make gstrsep take the whole rest; the empty set does
  // the same.
  const char* delims = delim == nullptr ? "" : delim;
  // gstrsep moves rest forward through the buffer, and a null token ends the loop.
  for (char* token = gstrsep(&rest, delims); token != nullptr;
       token = gstrsep(&rest, delims)) {
    if (omit_empty_strings && *token == '\0') continue;
    // The stored pointers refer to the caller's buffer, which must be writable and must outlive
    // vec's use of them.
    vec->push_back(token);
  }
}

}  // namespace

// Both overloads are needed because a vector of char* does not convert to a vector of const char*,
// though the single pointers do.
void SplitToVector(char* full, const char* delim, std::vector<char*>* vec,
                   bool omit_empty_strings) {
  SplitInPlace(full, delim, vec, omit_empty_strings);
}

void SplitToVector(char* full, const char* delim, std::vector<const char*>* vec,
                   bool omit_empty_strings) {
  SplitInPlace(full, delim, vec, omit_empty_strings);
}
