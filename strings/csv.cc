// Comma-separated lines: the in-place splitter and the quoting joiner.

#include "strings/csv.h"

#include <limits.h>
#include <string.h>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"
#include "strings/escaping.h"
#include "strings/join.h"
#include "strings/string_piece.h"
#include "strings/util.h"

namespace {

// The joiner's checks report from these lines of the joining unit.
const char kJoinSourceFile[] = "./strings/join.cc";
const int kOutputNonNullCheckLine = 28;
const int kOutputEmptyCheckLine = 29;
const int kEscapedSizeCheckLine = 51;
const int kBufferSizeCheckLine = 52;

bool IsSpace(char c) { return ascii_isspace(static_cast<unsigned char>(c)); }

// Whether col must be quoted to survive a split with delimiter.
bool NeedsQuoting(const std::string& col, char delimiter) {
  if (col.find(delimiter) != std::string::npos) return true;
  if (col.find('"') != std::string::npos) return true;
  return !col.empty() && (IsSpace(col.front()) || IsSpace(col.back()));
}

// col between double quotes, each double quote doubled, up to its first NUL.
std::string QuoteColumn(const std::string& col) {
  const size_t len = col.size();
  if (len > static_cast<size_t>((INT_MAX - 3) / 2)) {
    // Too long for an int-sized buffer: the same result, built directly.
    std::string quoted(1, '"');
    for (size_t i = 0; i < len && col[i] != '\0'; ++i) {
      if (col[i] == '"') quoted.push_back('"');
      quoted.push_back(col[i]);
    }
    quoted.push_back('"');
    return quoted;
  }
  const int size = static_cast<int>(2 * len + 3);
  std::string buffer(size, '\0');
  buffer[0] = '"';
  // The opening quote takes one byte and the closing quote another; the
  // escaped text and its NUL fit in the rest.
  int escaped_size = strings::EscapeStrForCSV(col.c_str(), &buffer[1],
                                              size - 2);
  {
    logging::CheckOpGuard guard(
        logging::Check_GEImpl(escaped_size, 0, "escaped_size >= 0"));
    if (guard.pending()) {
      logging::LogMessage(kJoinSourceFile, kEscapedSizeCheckLine,
                          guard.result())
              .stream()
          << "Buffer somehow wasn't large enough.";
    }
  }
  {
    logging::CheckOpGuard guard(logging::Check_GEImpl(
        size, escaped_size + 3, "size >= escaped_size + 3"));
    if (guard.pending()) {
      logging::LogMessage(kJoinSourceFile, kBufferSizeCheckLine,
                          guard.result())
              .stream()
          << "Buffer should have one space at the beginning for a "
          << "double-quote, one at the end for a double-quote, and "
          << "one at the end for a closing '";
    }
  }
  if (escaped_size < 0 || escaped_size + 3 > size) escaped_size = 0;
  buffer[escaped_size + 1] = '"';
  buffer.resize(escaped_size + 2);
  return buffer;
}

}  // namespace

void SplitCSVLineWithDelimiter(char* line, char delimiter,
                               std::vector<char*>* cols) {
  if (line == nullptr || cols == nullptr) return;
  char* const end_of_line = line + strlen(line);
  char* pos = line;
  while (pos < end_of_line) {
    while (IsSpace(*pos) && *pos != delimiter) ++pos;
    char* start;
    char* end;  // one past the column's last byte
    if (*pos == '"' && delimiter == ',') {
      start = ++pos;
      end = start;
      for (; *pos != '\0'; ++pos) {
        if (*pos == '"') {
          ++pos;
          if (*pos != '"') break;  // a lone quote closes the column
        }
        *end++ = *pos;
      }
      pos = strchr(pos, delimiter);
      if (pos == nullptr) pos = end_of_line;
    } else {
      start = pos;
      pos = strchr(pos, delimiter);
      if (pos == nullptr) pos = end_of_line;
      end = pos;
      while (end > start && IsSpace(end[-1]) && end[-1] != delimiter) --end;
    }
    const bool ends_line_with_delimiter =
        pos < end_of_line && *pos == delimiter && pos == end_of_line - 1;
    *end = '\0';
    cols->push_back(start);
    if (ends_line_with_delimiter) cols->push_back(end);
    if (pos >= end_of_line) break;
    ++pos;
  }
}

void SplitCSVLine(char* line, std::vector<char*>* cols) {
  SplitCSVLineWithDelimiter(line, ',', cols);
}

void SplitCSVLineWithDelimiterForStrings(const std::string& line,
                                         char delimiter,
                                         std::vector<std::string>* cols) {
  if (cols == nullptr) return;
  const size_t n = strnlen(line.c_str(), line.size());
  if (n > static_cast<size_t>(INT_MAX)) return;
  char* buffer = strndup_with_new(line.c_str(), static_cast<int>(n));
  if (buffer == nullptr) return;
  std::vector<char*> pieces;
  SplitCSVLineWithDelimiter(buffer, delimiter, &pieces);
  for (const char* piece : pieces) cols->push_back(piece);
  delete[] buffer;
}

void JoinCSVLineWithDelimiter(const std::vector<std::string>& cols,
                              char delimiter, std::string* output) {
  if (output == nullptr) {
    logging::LogMessage(kJoinSourceFile, kOutputNonNullCheckLine,
                        logging::FATAL)
            .stream()
        << "Check failed: output. ";
    return;
  }
  if (!output->empty()) {
    logging::LogMessage(kJoinSourceFile, kOutputEmptyCheckLine,
                        logging::FATAL)
            .stream()
        << "Check failed: output->empty(). ";
  }
  std::vector<std::string> quoted;
  quoted.reserve(cols.size());
  for (const std::string& col : cols) {
    quoted.push_back(NeedsQuoting(col, delimiter) ? QuoteColumn(col) : col);
  }
  JoinStrings(quoted, StringPiece(&delimiter, 1), output);
}

void JoinCSVLine(const std::vector<std::string>& cols, std::string* output) {
  JoinCSVLineWithDelimiter(cols, ',', output);
}

std::string JoinCSVLine(const std::vector<std::string>& cols) {
  std::string output;
  JoinCSVLineWithDelimiter(cols, ',', &output);
  return output;
}
