/*
 * Hands the platform log a callback that appends entries to the capture object, whose texts can
 * then be searched or joined.
 */
#include "testing/log_capture.h"

#include "platform/android_log.h"

namespace testing_support {

LogCapture::LogCapture() {
  platform::SetAndroidLogSinkForTesting(
      [this](int priority, const char* tag, const std::string& text) {
        entries_.push_back(LogEntry{priority, tag, text});
      });
}

// The callback holds a bare `this`, so it must be replaced before entries_ is destroyed.
LogCapture::~LogCapture() { platform::SetAndroidLogSinkForTesting(nullptr); }

bool LogCapture::Contains(const std::string& needle) const {
  for (const LogEntry& e : entries_) {
    if (e.text.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Adds no separator: "a" and "b" give "ab".
std::string LogCapture::AllText() const {
  std::string all;
  for (const LogEntry& e : entries_) all += e.text;
  return all;
}

}  // namespace testing_support
