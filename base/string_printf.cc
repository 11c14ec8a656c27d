// printf-style formatting into standard strings.

#include "base/string_printf.h"

#include <stdio.h>

#include <memory>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

// The source position that the argument-count check reports.
const char kStringPrintfFile[] = "./base/stringprintf.cc";
const int kStringPrintfVectorCheckLine = 105;

// Size of the stack buffer of the first formatting pass.
const int kStackBufferSize = 1024;

}  // namespace

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  char space[kStackBufferSize];

  // vsnprintf consumes the list it is given; each pass gets its own copy so
  // the second pass starts again from the first argument.
  va_list backup_ap;
  va_copy(backup_ap, ap);
  int result = vsnprintf(space, sizeof(space), format, backup_ap);
  va_end(backup_ap);

  if (result >= 0 && result < kStackBufferSize) {
    dst->append(space, result);
    return;
  }
  if (result < 0) return;  // output error: nothing is appended

  // The text needs result + 1 bytes with its NUL; result < INT_MAX, so the
  // size does not wrap.
  const size_t length = static_cast<size_t>(result) + 1;
  std::unique_ptr<char[]> buf(new char[length]);
  va_copy(backup_ap, ap);
  int second = vsnprintf(buf.get(), length, format, backup_ap);
  va_end(backup_ap);
  if (second >= 0 && second <= result) dst->append(buf.get(), second);
}

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

std::string& SStringPrintf(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  dst->clear();
  StringAppendV(dst, format, ap);
  va_end(ap);
  return *dst;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

std::string StringPrintfVector(const char* format,
                               const std::vector<std::string>& v) {
  {
    std::string* failure = logging::Check_LEImpl(
        v.size(), static_cast<size_t>(kStringPrintfVectorMaxArgs),
        "v.size() <= kStringPrintfVectorMaxArgs");
    if (failure != nullptr) {
      logging::LogMessage(kStringPrintfFile, kStringPrintfVectorCheckLine,
                          logging::CheckOpString(failure))
              .stream()
          << "StringPrintfVector currently only supports up to "
          << kStringPrintfVectorMaxArgs << " arguments. "
          << "Feel free to add support for more if you need it.";
      delete failure;
    }
  }

  // Elements beyond the limit are never passed: the format gets exactly
  // kStringPrintfVectorMaxArgs arguments.
  static_assert(kStringPrintfVectorMaxArgs == 32,
                "the call below passes exactly 32 arguments");
  const char* cstr[kStringPrintfVectorMaxArgs];
  const size_t max_args = kStringPrintfVectorMaxArgs;
  const size_t given = v.size() < max_args ? v.size() : max_args;
  for (size_t i = 0; i < given; ++i) cstr[i] = v[i].c_str();
  for (size_t i = given; i < max_args; ++i) cstr[i] = "";

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  return StringPrintf(
      format, cstr[0], cstr[1], cstr[2], cstr[3], cstr[4], cstr[5], cstr[6],
      cstr[7], cstr[8], cstr[9], cstr[10], cstr[11], cstr[12], cstr[13],
      cstr[14], cstr[15], cstr[16], cstr[17], cstr[18], cstr[19], cstr[20],
      cstr[21], cstr[22], cstr[23], cstr[24], cstr[25], cstr[26], cstr[27],
      cstr[28], cstr[29], cstr[30], cstr[31]);
#pragma GCC diagnostic pop
}
