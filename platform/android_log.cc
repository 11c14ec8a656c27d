/*
 * Formats each log entry and passes it to the one sink held by Sink(), or to standard error while
 * that sink is empty.
 */
#include "platform/android_log.h"

#include <stdarg.h>
#include <stdio.h>

#include <utility>

namespace {

platform::AndroidLogSink& Sink() {
  // Never destroyed, so logging from destructors of other globals stays valid.
  static auto* sink = new platform::AndroidLogSink();
  return *sink;
}

}  // namespace

extern "C" int __android_log_print(int priority, const char* tag,
                                   const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second pass needs a copy made beforehand.
  va_list copy;
  va_copy(copy, args);
  char small[512];
  int needed = vsnprintf(small, sizeof(small), format, args);
  va_end(args);
  std::string text;
  if (needed < 0) {
    va_end(copy);
    return -1;
  }
  if (static_cast<size_t>(needed) < sizeof(small)) {
    text.assign(small, needed);
  } else {
    // Makes room for the terminator: 600 characters need 601 bytes, and the resize below drops the
    // extra one.
    text.resize(static_cast<size_t>(needed) + 1);
    vsnprintf(&text[0], text.size(), format, copy);
    text.resize(needed);
  }
  va_end(copy);

  const platform::AndroidLogSink& sink = Sink();
  if (sink) {
    sink(priority, tag != nullptr ? tag : "", text);
  } else {
    fprintf(stderr, "%s: %s", tag != nullptr ? tag : "", text.c_str());
  }
  return needed;
}

namespace platform {

void SetAndroidLogSinkForTesting(AndroidLogSink sink) { Sink() = std::move(sink); }

}  // namespace platform
