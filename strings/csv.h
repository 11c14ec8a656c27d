// Splitting and joining comma-separated lines, with double-quote quoting.
//
// Splitting works in place on a writable NUL-terminated line: each column is
// cut out by writing a NUL after it, and the columns are pointers into the
// line, which must outlive them. Leading and trailing ASCII whitespace of a
// column is dropped, except whitespace that is itself the delimiter.

#ifndef STRINGS_CSV_H_
#define STRINGS_CSV_H_

#include <string>
#include <vector>

// Splits line at every delimiter and appends the columns to cols. With the
// comma as delimiter, a column that begins with a double quote is quoted: it
// runs to the next lone double quote, a doubled double quote standing for
// one, and whatever follows the closing quote up to the next comma is
// dropped. A line that ends with the delimiter ends with an empty column; an
// empty line gives no column. A null line or cols does nothing.
void SplitCSVLineWithDelimiter(char* line, char delimiter,
                               std::vector<char*>* cols);

// SplitCSVLineWithDelimiter with the comma.
void SplitCSVLine(char* line, std::vector<char*>* cols);

// The same split over a copy of line (up to its first NUL byte), appending
// each column as a string.
void SplitCSVLineWithDelimiterForStrings(const std::string& line,
                                         char delimiter,
                                         std::vector<std::string>* cols);

// Replaces *output with the columns separated by delimiter. A column that
// holds the delimiter or a double quote, or that begins or ends with
// whitespace, is written between double quotes with each double quote
// doubled (up to its first NUL byte); the others are written unchanged.
// output must be non-null (else the check is logged and nothing is written)
// and should be empty (else the check is logged and it is replaced anyway).
void JoinCSVLineWithDelimiter(const std::vector<std::string>& cols,
                              char delimiter, std::string* output);

// JoinCSVLineWithDelimiter with the comma.
void JoinCSVLine(const std::vector<std::string>& cols, std::string* output);
std::string JoinCSVLine(const std::vector<std::string>& cols);

#endif  // STRINGS_CSV_H_
