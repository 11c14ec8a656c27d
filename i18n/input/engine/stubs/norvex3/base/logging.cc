#include "i18n/input/engine/stubs/norvex3/base/logging.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include "platform/android_log.h"

namespace logging {

const char* const LogSeverityNames[NUM_SEVERITIES] = {"INFO", "WARNING",
                                                      "ERROR", "FATAL"};
const char kUnknownSeverityName[] = "UNKNOWN";

int32_t min_log_level = 0;
bool log_process_id = true;
bool log_thread_id = false;
bool log_timestamp = true;
bool log_tickcount = false;

FILE* log_file = nullptr;
char log_file_name[kLogFileNameSize] = "";
LoggingDestination logging_destination = LOG_NONE;
LogLockingState lock_log_file = DONT_LOCK_LOG_FILE;
void* log_mutex = nullptr;
pthread_mutex_t log_critical_section;
bool initialized_critical_section = false;
LogAssertHandlerFunction log_assert_handler = nullptr;

namespace {

const char kLogTag[] = "native";

const char* SeverityName(int32_t severity) {
  if (severity < 0 || severity >= NUM_SEVERITIES) return kUnknownSeverityName;
  return LogSeverityNames[severity];
}

int AndroidPriority(int32_t severity) {
  switch (severity) {
    case WARNING:
      return ANDROID_LOG_WARN;
    case ERROR:
    case FATAL:
      return ANDROID_LOG_ERROR;
    default:
      return ANDROID_LOG_INFO;
  }
}

}  // namespace

void SetMinLogLevel(int level) { min_log_level = level; }

void SetLogItems(bool enable_process_id, bool enable_thread_id,
                 bool enable_timestamp, bool enable_tickcount) {
  log_process_id = enable_process_id;
  log_thread_id = enable_thread_id;
  log_timestamp = enable_timestamp;
  log_tickcount = enable_tickcount;
}

void SetLogAssertHandler(LogAssertHandlerFunction handler) {
  log_assert_handler = handler;
}

LogMessage::LogMessage(const char* file, int line) : severity_(INFO) {
  Init(file, line);
}

LogMessage::LogMessage(const char* file, int line, int severity)
    : severity_(severity) {
  Init(file, line);
}

LogMessage::LogMessage(const char* file, int line, int severity, int /*ctr*/)
    : severity_(severity) {
  Init(file, line);
}

LogMessage::LogMessage(const char* file, int line, const CheckOpString& result)
    : severity_(FATAL) {
  Init(file, line);
  stream_ << "Check failed: " << (result.str_ != nullptr ? result.str_->c_str()
                                                         : nullptr);
}

void LogMessage::Init(const char* file, int line) {
  // Only a backslash cuts: "./dir/file.cc" stays whole.
  if (file != nullptr) {
    const char* last_backslash = strrchr(file, '\\');
    if (last_backslash != nullptr) file = last_backslash + 1;
  }
  stream_ << "[";
  if (log_process_id) stream_ << GetCurrentProcessId() << ':';
  if (log_thread_id) stream_ << GetCurrentThreadId() << ':';
  if (log_timestamp) {
    time_t t = time(nullptr);
    struct tm local;
    localtime_r(&t, &local);
    std::ostringstream& os = stream_.ostream();
    os.fill('0');
    os.width(2);
    os << 1 + local.tm_mon;
    os.width(2);
    os << local.tm_mday << '/';
    os.width(2);
    os << local.tm_hour;
    os.width(2);
    os << local.tm_min;
    os.width(2);
    os << local.tm_sec << ':';
  }
  if (log_tickcount) stream_ << GetTickCount() << ':';
  stream_ << SeverityName(severity_) << ":" << file << "(" << line << ")] ";
}

LogMessage::~LogMessage() {
  if (severity_ < min_log_level) return;
  std::string text = stream_.ostream().str();
  text.append("\r\n");
  __android_log_print(AndroidPriority(severity_), kLogTag, "%s", text.c_str());
}

template std::string* MakeCheckOpString<unsigned int, int>(const unsigned int&,
                                                           const int&,
                                                           const char*);
template std::string* MakeCheckOpString<int, int>(const int&, const int&,
                                                  const char*);
template std::string* MakeCheckOpString<unsigned int, unsigned int>(
    const unsigned int&, const unsigned int&, const char*);
template std::string* MakeCheckOpString<unsigned long long, int>(
    const unsigned long long&, const int&, const char*);
template std::string* MakeCheckOpString<unsigned long long, unsigned long long>(
    const unsigned long long&, const unsigned long long&, const char*);
template std::string* MakeCheckOpString<int, unsigned int>(const int&,
                                                           const unsigned int&,
                                                           const char*);
template std::string* MakeCheckOpString<long long, int>(const long long&,
                                                        const int&,
                                                        const char*);
template std::string* MakeCheckOpString<const char*, const char*>(
    const char* const&, const char* const&, const char*);

namespace {

std::string* StringCheckText(const char* prefix, const char* s1,
                             const char* s2, const char* names) {
  std::ostringstream ss;
  WriteLogValue(ss, prefix);
  WriteLogValue(ss, names);
  WriteLogValue(ss, " (");
  WriteLogValue(ss, s1);
  WriteLogValue(ss, " vs. ");
  WriteLogValue(ss, s2);
  WriteLogValue(ss, ")");
  return new std::string(ss.str());
}

bool StringsEqual(const char* s1, const char* s2, bool ignore_case) {
  if (s1 == s2) return true;
  if (s1 == nullptr || s2 == nullptr) return false;
  return (ignore_case ? strcasecmp(s1, s2) : strcmp(s1, s2)) == 0;
}

}  // namespace

std::string* CheckstrcmptrueImpl(const char* s1, const char* s2,
                                 const char* names) {
  if (StringsEqual(s1, s2, false)) return nullptr;
  return StringCheckText("CHECK_STREQ failed: ", s1, s2, names);
}

std::string* CheckstrcmpfalseImpl(const char* s1, const char* s2,
                                  const char* names) {
  if (!StringsEqual(s1, s2, false)) return nullptr;
  return StringCheckText("CHECK_STRNE failed: ", s1, s2, names);
}

std::string* CheckstrcasecmptrueImpl(const char* s1, const char* s2,
                                     const char* names) {
  if (StringsEqual(s1, s2, true)) return nullptr;
  return StringCheckText("CHECK_STRCASEEQ failed: ", s1, s2, names);
}

std::string* CheckstrcasecmpfalseImpl(const char* s1, const char* s2,
                                      const char* names) {
  if (!StringsEqual(s1, s2, true)) return nullptr;
  return StringCheckText("CHECK_STRCASENE failed: ", s1, s2, names);
}

// ---------------------------------------------------------------------------
// File logging.

void CloseLogFile() {
  if (log_file == nullptr) return;
  fclose(log_file);
  log_file = nullptr;
}

void InitLogMutex() {
  if (log_mutex != nullptr) return;
  std::string name = "Global\\";
  for (const char* p = log_file_name; *p != '\0'; ++p) {
    name.push_back(*p == '\\' ? '/' : *p);
  }
  log_mutex = CreateMutexA(nullptr, false, name.c_str());
}

void InitLogging(const char* new_log_file, LoggingDestination logging_dest,
                 LogLockingState lock_log, OldFileDeletionState delete_old) {
  CloseLogFile();
  lock_log_file = lock_log;
  logging_destination = logging_dest;
  if (logging_dest == LOG_ONLY_TO_SYSTEM_DEBUG_LOG ||
      logging_dest == LOG_TO_BOTH_FILE_AND_SYSTEM_DEBUG_LOG) {
    OpenSyslog();
    if (logging_dest == LOG_ONLY_TO_SYSTEM_DEBUG_LOG) return;
  }
  if (new_log_file != nullptr && new_log_file[0] != '\0') {
    strncpy(log_file_name, new_log_file, kLogFileNameSize - 1);
    log_file_name[kLogFileNameSize - 1] = '\0';
    if (delete_old == DELETE_OLD_LOG_FILE) DeleteFileA(log_file_name);
  }
  if (lock_log_file == LOCK_LOG_FILE) {
    InitLogMutex();
  } else if (!initialized_critical_section) {
    InitializeCriticalSection(&log_critical_section);
    initialized_critical_section = true;
  }
}

bool VerifyLogFileHandle() {
  if (log_file != nullptr) return true;
  if (log_file_name[0] == '\0') {
    const char kDebugLog[] = "/debug.log";
    int len = GetTempPathA(kLogFileNameSize, log_file_name);
    if (len < 0 || len >= kLogFileNameSize) {
      // Use the directory of the module instead.
      GetModuleFileNameA(nullptr, log_file_name, kLogFileNameSize);
      log_file_name[kLogFileNameSize - 1] = '\0';
      char* slash = strrchr(log_file_name, '/');
      if (slash != nullptr) *slash = '\0';
    }
    size_t used = strlen(log_file_name);
    if (used + sizeof(kDebugLog) <= static_cast<size_t>(kLogFileNameSize)) {
      memcpy(log_file_name + used, kDebugLog, sizeof(kDebugLog));
    }
  }
  log_file = fopen(log_file_name, "a");
  if (log_file == nullptr) return false;
  fseek(log_file, 0, SEEK_END);
  return true;
}

}  // namespace logging

namespace base {
namespace internal {

void ReportScopedPtrSelfReset() {
  logging::LogMessage("./base/scoped_ptr_internals.cc", 7, logging::FATAL)
          .stream()
      << "Self-reset of scoped_ptr/scoped_array detected.";
}

}  // namespace internal
}  // namespace base

// ---------------------------------------------------------------------------
// Portability layer.

int GetCurrentProcessId() { return getpid(); }
int GetTID() { return gettid(); }
int GetCurrentThreadId() { return gettid(); }
long GetTickCount() { return static_cast<long>(time(nullptr)); }
void* CreateMutexA(void*, bool, const char*) {
  return reinterpret_cast<void*>(1);
}
void ReleaseMutex(void*) {}
void WaitForSingleObject(void*, int) {}
void DebugBreak() {}
void DisplayDebugMessage(const std::string&) {}
void OpenSyslog() {}
void InitializeCriticalSection(pthread_mutex_t* mutex) {
  pthread_mutex_init(mutex, nullptr);
}
void EnterCriticalSection(pthread_mutex_t* mutex) { pthread_mutex_lock(mutex); }
void LeaveCriticalSection(pthread_mutex_t* mutex) {
  pthread_mutex_unlock(mutex);
}
int IsDebuggerPresent() { return 0; }
int GetCurrentProcess() { return 0; }
void OutputDebugStringA(const char* text) {
  if (text != nullptr) fputs(text, stderr);
}
int DeleteFileA(const char* path) { return unlink(path); }
int GetModuleFileNameA(void*, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  strncpy(buffer, "Unknown", static_cast<size_t>(size));
  return static_cast<int>(strnlen(buffer, static_cast<size_t>(size)));
}
int GetTempPathA(int size, char* buffer) {
  if (size > 5 && buffer != nullptr) memcpy(buffer, "/tmp", 5);
  return 5;
}
void TerminateProcess(int, int) { abort(); }
void GWQStatusMessage(const char*) {}
