// printf-style formatting into standard strings.
//
// StringPrintf and its relatives format with vsnprintf: texts shorter than
// 1024 bytes are formatted once on the stack; longer ones are formatted a
// second time into a heap buffer of the exact size. A format error (a
// negative result from vsnprintf) appends nothing.

#ifndef BASE_STRING_PRINTF_H_
#define BASE_STRING_PRINTF_H_

#include <stdarg.h>

#include <string>
#include <vector>

// The formatted text.
std::string StringPrintf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// Clears *dst, appends the formatted text and returns *dst.
std::string& SStringPrintf(std::string* dst, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Appends the formatted text to *dst.
void StringAppendF(std::string* dst, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Appends the text formatted from ap to *dst; ap is left untouched for the
// caller (it is copied before each use). On a format error *dst is unchanged.
void StringAppendV(std::string* dst, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));

// The most strings StringPrintfVector accepts.
const int kStringPrintfVectorMaxArgs = 32;

// Formats with exactly kStringPrintfVectorMaxArgs C-string arguments: the
// texts of v in order, then empty strings for the missing ones. More than
// kStringPrintfVectorMaxArgs elements fail a check (one FATAL line); the
// result is then outside the contract.
std::string StringPrintfVector(const char* format,
                               const std::vector<std::string>& v);

#endif  // BASE_STRING_PRINTF_H_
