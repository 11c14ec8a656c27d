// Stand-in for the Android log, which this machine does not have.
//
// The engine writes every log line through __android_log_print. Here the call
// formats the text and hands (priority, tag, text) to a sink: by default one
// that writes "<tag>: <text>" to standard error. Tests install their own sink
// to capture what was logged.

#ifndef PLATFORM_ANDROID_LOG_H_
#define PLATFORM_ANDROID_LOG_H_

#include <functional>
#include <string>

// Log priorities, numbered as on the device.
enum AndroidLogPriority {
  ANDROID_LOG_UNKNOWN = 0,
  ANDROID_LOG_DEFAULT = 1,
  ANDROID_LOG_VERBOSE = 2,
  ANDROID_LOG_DEBUG = 3,
  ANDROID_LOG_INFO = 4,
  ANDROID_LOG_WARN = 5,
  ANDROID_LOG_ERROR = 6,
  ANDROID_LOG_FATAL = 7,
  ANDROID_LOG_SILENT = 8,
};

extern "C" int __android_log_print(int priority, const char* tag,
                                   const char* format, ...)
    __attribute__((format(printf, 3, 4)));

namespace platform {

// Receives each formatted log entry.
using AndroidLogSink =
    std::function<void(int priority, const char* tag, const std::string& text)>;

// Replaces the sink; an empty function restores the standard-error sink.
// Not synchronised with concurrent logging: install sinks before logging starts.
void SetAndroidLogSinkForTesting(AndroidLogSink sink);

}  // namespace platform

#endif  // PLATFORM_ANDROID_LOG_H_
