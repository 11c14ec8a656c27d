// The bracket-aware line splitter, over writable C strings and over views.

#include "strings/split_structured.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

// The splitter's checks report from these lines of the splitting unit.
const char kSplitSourceFile[] = "./strings/split.cc";
const int kCStringColsCheckLine = 719;
const int kViewColsCheckLine = 763;

// Bracket lookup by unsigned byte: the closing symbol of each opening symbol
// (0 for bytes that open nothing) and a flag for every closing symbol.
class SymbolPairs {
 public:
  explicit SymbolPairs(const char* pairs) : closing_(), is_closing_() {
    if (pairs == nullptr) return;
    for (const char* p = pairs; *p != '\0'; p += 2) {
      const unsigned char open = static_cast<unsigned char>(p[0]);
      const unsigned char close =
          p[1] == '\0' ? open : static_cast<unsigned char>(p[1]);
      closing_[open] = static_cast<char>(close);
      is_closing_[close] = true;
      if (p[1] == '\0') break;
    }
  }
  char ClosingOf(char c) const {
    return closing_[static_cast<unsigned char>(c)];
  }
  bool IsClosing(char c) const {
    return is_closing_[static_cast<unsigned char>(c)];
  }

 private:
  char closing_[256];
  bool is_closing_[256];
};

// Walks bytes [0, size) of line. At each split, on_split(i) is called with
// the delimiter's index. Returns the index of the offending byte, size when
// a pair is left open, or -1 on success.
template <typename OnSplit>
ptrdiff_t Walk(const char* line, size_t size, char delimiter,
               const SymbolPairs& pairs, bool with_escapes,
               OnSplit on_split) {
  std::string expected;  // the stack of expected closing symbols
  for (size_t i = 0; i < size; ++i) {
    const char c = line[i];
    if (with_escapes && c == '\\') {
      if (i + 1 < size) ++i;  // the next byte is plain
      continue;
    }
    if (expected.empty() && c == delimiter) {
      on_split(i);
      continue;
    }
    if (!expected.empty() && c == expected.back()) {
      expected.pop_back();
      continue;
    }
    const char close = pairs.ClosingOf(c);
    if (close != '\0') {
      expected.push_back(close);
      continue;
    }
    if (pairs.IsClosing(c)) return static_cast<ptrdiff_t>(i);
  }
  return expected.empty() ? -1 : static_cast<ptrdiff_t>(size);
}

char* SplitCString(char* line, char delimiter, const char* symbol_pairs,
                   std::vector<char*>* cols, bool with_escapes) {
  if (cols == nullptr) {
    logging::LogMessage(kSplitSourceFile, kCStringColsCheckLine,
                        logging::FATAL)
            .stream()
        << "Check failed: cols. ";
    return line;
  }
  if (line == nullptr) return nullptr;
  const SymbolPairs pairs(symbol_pairs);
  cols->push_back(line);
  const ptrdiff_t bad =
      Walk(line, strlen(line), delimiter, pairs, with_escapes,
           [line, cols](size_t i) {
             line[i] = '\0';
             cols->push_back(line + i + 1);
           });
  return bad < 0 ? nullptr : line + bad;
}

bool SplitView(StringPiece line, char delimiter, const char* symbol_pairs,
               std::vector<StringPiece>* cols, bool with_escapes) {
  if (cols == nullptr) {
    logging::LogMessage(kSplitSourceFile, kViewColsCheckLine, logging::FATAL);
    return false;
  }
  const SymbolPairs pairs(symbol_pairs);
  const char* data = line.data();
  const size_t size = line.size() > 0 ? static_cast<size_t>(line.size()) : 0;
  cols->push_back(line);
  size_t column_start = 0;
  const ptrdiff_t bad = Walk(
      data, size, delimiter, pairs, with_escapes,
      [data, size, cols, &column_start](size_t i) {
        cols->back() = StringPiece(data + column_start,
                                   static_cast<int32_t>(i - column_start));
        column_start = i + 1;
        cols->push_back(StringPiece(
            data + column_start, static_cast<int32_t>(size - column_start)));
      });
  return bad < 0;
}

}  // namespace

char* SplitStructuredLine(char* line, char delimiter, const char* symbol_pairs,
                          std::vector<char*>* cols) {
  return SplitCString(line, delimiter, symbol_pairs, cols, false);
}

char* SplitStructuredLineWithEscapes(char* line, char delimiter,
                                     const char* symbol_pairs,
                                     std::vector<char*>* cols) {
  return SplitCString(line, delimiter, symbol_pairs, cols, true);
}

bool SplitStructuredLine(StringPiece line, char delimiter,
                         const char* symbol_pairs,
                         std::vector<StringPiece>* cols) {
  return SplitView(line, delimiter, symbol_pairs, cols, false);
}

bool SplitStructuredLineWithEscapes(StringPiece line, char delimiter,
                                    const char* symbol_pairs,
                                    std::vector<StringPiece>* cols) {
  return SplitView(line, delimiter, symbol_pairs, cols, true);
}
