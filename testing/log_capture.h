// Test support: captures what the code under test writes to the Android log.

#ifndef TESTING_LOG_CAPTURE_H_
#define TESTING_LOG_CAPTURE_H_

#include <string>
#include <vector>

namespace testing_support {

struct LogEntry {
  int priority;
  std::string tag;
  std::string text;
};

// While alive, every log entry is recorded here instead of reaching standard
// error. Not thread-safe; one capture at a time.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // Whether any entry's text contains `needle`.
  bool Contains(const std::string& needle) const;
  // The texts of all entries, joined, for failure messages.
  std::string AllText() const;

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace testing_support

#endif  // TESTING_LOG_CAPTURE_H_
