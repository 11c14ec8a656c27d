// Logging and checks.
//
// Every part of the system reports problems through logging::LogMessage: the
// caller builds one with its file, line and severity, streams text into it,
// and the destructor emits one line to the Android log (tag "native"):
//
//   "[" pid ":" MMDD "/" HHMMSS ":" SEVERITY ":" file "(" line ")] " text "\r\n"
//
// Checks are built on the same object. A failed check emits one FATAL line
// beginning "Check failed: " and execution continues after the check: no
// severity stops the process.
//
//   LOG(ERROR) << "bad header: " << n;
//   CHECK(p != NULL) << "more";
//   CHECK_LE(j, 256) << "more";

#ifndef I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_LOGGING_H_
#define I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_LOGGING_H_

#include <stdint.h>
#include <stdio.h>
#include <pthread.h>

#include <ios>
#include <ostream>
#include <sstream>
#include <string>

namespace logging {

// Severities. Only these four values have names.
typedef int32_t LogSeverity;
const LogSeverity INFO = 0;
const LogSeverity WARNING = 1;
const LogSeverity ERROR = 2;
const LogSeverity FATAL = 3;
const int NUM_SEVERITIES = 4;

// "INFO", "WARNING", "ERROR", "FATAL".
extern const char* const LogSeverityNames[NUM_SEVERITIES];

// A line whose severity lies outside 0..3 is written with this name.
extern const char kUnknownSeverityName[];

// ---------------------------------------------------------------------------
// Settings. Plain globals without a lock: set them before logging starts.

extern int32_t min_log_level;  // lines below this severity are dropped
extern bool log_process_id;    // prefix items
extern bool log_thread_id;
extern bool log_timestamp;
extern bool log_tickcount;

void SetMinLogLevel(int level);
void SetLogItems(bool enable_process_id, bool enable_thread_id,
                 bool enable_timestamp, bool enable_tickcount);

typedef void (*LogAssertHandlerFunction)(const std::string& str);
void SetLogAssertHandler(LogAssertHandlerFunction handler);

// ---------------------------------------------------------------------------
// File logging. Offered for other users; the emitter never writes to the file.

enum LoggingDestination {
  LOG_NONE = 0,
  LOG_ONLY_TO_SYSTEM_DEBUG_LOG = 1,
  LOG_TO_BOTH_FILE_AND_SYSTEM_DEBUG_LOG = 2,
  LOG_ONLY_TO_FILE = 3,
};
enum LogLockingState { LOCK_LOG_FILE = 0, DONT_LOCK_LOG_FILE = 1 };
enum OldFileDeletionState { DELETE_OLD_LOG_FILE = 0, APPEND_TO_OLD_LOG_FILE = 1 };

const int kLogFileNameSize = 4096;

extern FILE* log_file;                     // null when no file is open
extern char log_file_name[kLogFileNameSize];  // NUL-terminated; empty by default
extern LoggingDestination logging_destination;
extern LogLockingState lock_log_file;
extern void* log_mutex;                    // 0 until InitLogMutex creates it
extern pthread_mutex_t log_critical_section;
extern bool initialized_critical_section;
extern LogAssertHandlerFunction log_assert_handler;

void InitLogging(const char* new_log_file, LoggingDestination logging_dest,
                 LogLockingState lock_log, OldFileDeletionState delete_old);
void InitLogMutex();
bool VerifyLogFileHandle();
void CloseLogFile();

// ---------------------------------------------------------------------------
// Messages.

// The text of a failed comparison check; null when the comparison held.
// Does not own the text: the check that made it frees it after logging.
struct CheckOpString {
  CheckOpString(std::string* str) : str_(str) {}  // NOLINT: implicit by design
  explicit operator bool() const { return str_ != nullptr; }
  std::string* str_;
};

// Writes one value the way checks and messages do. A null character pointer
// puts the stream into its failure state, so everything after it is dropped.
template <typename T>
inline void WriteLogValue(std::ostream& os, const T& v) {
  os << v;
}
inline void WriteLogValue(std::ostream& os, const char* s) {
  if (s == nullptr) {
    os.setstate(std::ios_base::badbit);
  } else {
    os << s;
  }
}
inline void WriteLogValue(std::ostream& os, char* s) {
  WriteLogValue(os, static_cast<const char*>(s));
}

// The stream of a LogMessage: the standard stream operators, except that a
// null character pointer ends the line's text (see WriteLogValue).
class LogStream {
 public:
  template <typename T>
  LogStream& operator<<(const T& v) {
    WriteLogValue(os_, v);
    return *this;
  }
  LogStream& operator<<(std::ostream& (*manip)(std::ostream&)) {
    manip(os_);
    return *this;
  }
  LogStream& operator<<(std::ios_base& (*manip)(std::ios_base&)) {
    manip(os_);
    return *this;
  }
  std::ostringstream& ostream() { return os_; }

 private:
  std::ostringstream os_;
};

// One log line. Construct on the stack, stream into stream(); the destructor
// emits the line unless its severity is below min_log_level. Never stops the
// process, whatever the severity.
class LogMessage {
 public:
  LogMessage(const char* file, int line);  // INFO
  LogMessage(const char* file, int line, int severity);
  LogMessage(const char* file, int line, int severity, int ctr);  // ctr ignored
  // FATAL; the text reads "Check failed: " followed by result's text.
  LogMessage(const char* file, int line, const CheckOpString& result);
  ~LogMessage();
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;

  LogStream& stream() { return stream_; }

 private:
  // Writes the line prefix for file and line.
  void Init(const char* file, int line);

  int32_t severity_;
  LogStream stream_;
};

// Lets a stream expression be discarded as void in the check macros.
class LogMessageVoidify {
 public:
  void operator&(LogStream&) {}
};

// Builds names " (" v1 " vs. " v2 ")" on the heap; the caller owns the result.
template <typename T1, typename T2>
std::string* MakeCheckOpString(const T1& v1, const T2& v2, const char* names) {
  std::ostringstream ss;
  WriteLogValue(ss, names);
  WriteLogValue(ss, " (");
  WriteLogValue(ss, v1);
  WriteLogValue(ss, " vs. ");
  WriteLogValue(ss, v2);
  WriteLogValue(ss, ")");
  return new std::string(ss.str());
}

extern template std::string* MakeCheckOpString<unsigned int, int>(
    const unsigned int&, const int&, const char*);
extern template std::string* MakeCheckOpString<int, int>(const int&, const int&,
                                                         const char*);
extern template std::string* MakeCheckOpString<unsigned int, unsigned int>(
    const unsigned int&, const unsigned int&, const char*);
extern template std::string* MakeCheckOpString<unsigned long long, int>(
    const unsigned long long&, const int&, const char*);
extern template std::string* MakeCheckOpString<unsigned long long,
                                               unsigned long long>(
    const unsigned long long&, const unsigned long long&, const char*);
extern template std::string* MakeCheckOpString<int, unsigned int>(
    const int&, const unsigned int&, const char*);
extern template std::string* MakeCheckOpString<long long, int>(
    const long long&, const int&, const char*);
extern template std::string* MakeCheckOpString<const char*, const char*>(
    const char* const&, const char* const&, const char*);

// The comparison checks: null when the comparison holds, else the text.
// Mixed signed/unsigned operands compare as C++ compares them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#define NORVEX_DEFINE_CHECK_OP_IMPL(name, op)                                \
  template <typename T1, typename T2>                                       \
  inline std::string* Check##name##Impl(const T1& v1, const T2& v2,         \
                                        const char* names) {                \
    if (v1 op v2) return nullptr;                                           \
    return MakeCheckOpString(v1, v2, names);                                \
  }                                                                         \
  inline std::string* Check##name##Impl(int v1, int v2, const char* names) { \
    return Check##name##Impl<int, int>(v1, v2, names);                      \
  }
NORVEX_DEFINE_CHECK_OP_IMPL(_EQ, ==)
NORVEX_DEFINE_CHECK_OP_IMPL(_NE, !=)
NORVEX_DEFINE_CHECK_OP_IMPL(_LE, <=)
NORVEX_DEFINE_CHECK_OP_IMPL(_LT, <)
NORVEX_DEFINE_CHECK_OP_IMPL(_GE, >=)
NORVEX_DEFINE_CHECK_OP_IMPL(_GT, >)
#undef NORVEX_DEFINE_CHECK_OP_IMPL
#pragma GCC diagnostic pop

// String checks: null when the check passes, else a new heap string
// "<prefix>" names " (" s1 " vs. " s2 ")". Equal means the same pointer, or
// both non-null and equal by strcmp (strcasecmp).
std::string* CheckstrcmptrueImpl(const char* s1, const char* s2,
                                 const char* names);
std::string* CheckstrcmpfalseImpl(const char* s1, const char* s2,
                                  const char* names);
std::string* CheckstrcasecmptrueImpl(const char* s1, const char* s2,
                                     const char* names);
std::string* CheckstrcasecmpfalseImpl(const char* s1, const char* s2,
                                      const char* names);

// Frees a check's text when the check statement ends; runs its body once.
class CheckOpGuard {
 public:
  explicit CheckOpGuard(std::string* text) : text_(text) {}
  ~CheckOpGuard() { delete text_; }
  CheckOpGuard(const CheckOpGuard&) = delete;
  CheckOpGuard& operator=(const CheckOpGuard&) = delete;
  bool pending() const { return text_ != nullptr && !done_; }
  void done() { done_ = true; }
  CheckOpString result() const { return CheckOpString(text_); }

 private:
  std::string* text_;
  bool done_ = false;
};

}  // namespace logging

namespace base {
namespace internal {
// Logs "Self-reset of scoped_ptr/scoped_array detected." at FATAL.
void ReportScopedPtrSelfReset();
}  // namespace internal
}  // namespace base

// ---------------------------------------------------------------------------
// Portability layer: Windows names over POSIX.

int GetCurrentProcessId();
int GetTID();
int GetCurrentThreadId();
long GetTickCount();  // seconds, from time(NULL)
void* CreateMutexA(void* attributes, bool initial_owner, const char* name);
void ReleaseMutex(void* mutex);
void WaitForSingleObject(void* handle, int timeout);
void DebugBreak();
void DisplayDebugMessage(const std::string& message);
void OpenSyslog();
void InitializeCriticalSection(pthread_mutex_t* mutex);
void EnterCriticalSection(pthread_mutex_t* mutex);
void LeaveCriticalSection(pthread_mutex_t* mutex);
int IsDebuggerPresent();
int GetCurrentProcess();
void OutputDebugStringA(const char* text);
int DeleteFileA(const char* path);
int GetModuleFileNameA(void* module, char* buffer, int size);
int GetTempPathA(int size, char* buffer);
void TerminateProcess(int process, int exit_code);
void GWQStatusMessage(const char* message);

// ---------------------------------------------------------------------------
// Macros.

#define LOG(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, ::logging::severity).stream()

#define LOG_IF(severity, condition) \
  !(condition) ? (void)0            \
               : ::logging::LogMessageVoidify() & LOG(severity)

// The checks with the file, line and check text given: for a unit whose log
// lines name a fixed file and line (a string literal file such as
// "./dir/file.cc", an int line), whatever the layout of its source.
// NORVEX_CHECK_AT logs "Check failed: <text>. " at FATAL when condition is
// false; text is a string literal. NORVEX_CHECK_OP_AT logs one FATAL line
// "Check failed: <names> (x vs. y)" when Check<name>Impl(v1, v2) fails (name
// is _EQ, _NE, _LE, _LT, _GE or _GT); its text is freed when the statement
// ends and the check is not repeated. Both evaluate their operands once and
// let the statement stream more text after the check's own.
#define NORVEX_CHECK_AT(file, line, condition, text)                   \
  (condition) ? (void)0                                                \
              : ::logging::LogMessageVoidify() &                       \
                    ::logging::LogMessage(file, line, ::logging::FATAL) \
                            .stream()                                  \
                        << "Check failed: " text ". "

#define NORVEX_CHECK_OP_AT(file, line, name, names, v1, v2)               \
  for (::logging::CheckOpGuard _check_guard(                              \
           ::logging::Check##name##Impl((v1), (v2), names));              \
       _check_guard.pending(); _check_guard.done())                       \
  ::logging::LogMessage(file, line, _check_guard.result()).stream()

// Logs "Check failed: <condition>. " at FATAL when condition is false.
#define CHECK(condition) \
  NORVEX_CHECK_AT(__FILE__, __LINE__, condition, #condition)

// One FATAL line "Check failed: v1 op v2 (x vs. y)" when the comparison fails;
// the text is freed when the statement ends and the check is not repeated.
#define NORVEX_CHECK_OP(name, op, val1, val2)                  \
  NORVEX_CHECK_OP_AT(__FILE__, __LINE__, name, #val1 " " #op " " #val2, \
                     val1, val2)

#define CHECK_EQ(val1, val2) NORVEX_CHECK_OP(_EQ, ==, val1, val2)
#define CHECK_NE(val1, val2) NORVEX_CHECK_OP(_NE, !=, val1, val2)
#define CHECK_LE(val1, val2) NORVEX_CHECK_OP(_LE, <=, val1, val2)
#define CHECK_LT(val1, val2) NORVEX_CHECK_OP(_LT, <, val1, val2)
#define CHECK_GE(val1, val2) NORVEX_CHECK_OP(_GE, >=, val1, val2)
#define CHECK_GT(val1, val2) NORVEX_CHECK_OP(_GT, >, val1, val2)

#define NORVEX_CHECK_STROP(func, op, expected, s1, s2)                      \
  for (::logging::CheckOpGuard _check_guard(                               \
           ::logging::Check##func##expected##Impl((s1), (s2),              \
                                                  #s1 " " #op " " #s2));   \
       _check_guard.pending(); _check_guard.done())                        \
  ::logging::LogMessage(__FILE__, __LINE__, ::logging::FATAL).stream()     \
      << *_check_guard.result().str_

#define CHECK_STREQ(s1, s2) NORVEX_CHECK_STROP(strcmp, ==, true, s1, s2)
#define CHECK_STRNE(s1, s2) NORVEX_CHECK_STROP(strcmp, !=, false, s1, s2)
#define CHECK_STRCASEEQ(s1, s2) NORVEX_CHECK_STROP(strcasecmp, ==, true, s1, s2)
#define CHECK_STRCASENE(s1, s2) NORVEX_CHECK_STROP(strcasecmp, !=, false, s1, s2)

#define CHECK_NOTNULL(p) (p)

#ifdef NDEBUG
#define DCHECK(condition) \
  while (false) CHECK(condition)
#define DCHECK_EQ(a, b) while (false) CHECK_EQ(a, b)
#define DCHECK_NE(a, b) while (false) CHECK_NE(a, b)
#define DCHECK_LE(a, b) while (false) CHECK_LE(a, b)
#define DCHECK_LT(a, b) while (false) CHECK_LT(a, b)
#define DCHECK_GE(a, b) while (false) CHECK_GE(a, b)
#define DCHECK_GT(a, b) while (false) CHECK_GT(a, b)
#else
#define DCHECK(condition) CHECK(condition)
#define DCHECK_EQ(a, b) CHECK_EQ(a, b)
#define DCHECK_NE(a, b) CHECK_NE(a, b)
#define DCHECK_LE(a, b) CHECK_LE(a, b)
#define DCHECK_LT(a, b) CHECK_LT(a, b)
#define DCHECK_GE(a, b) CHECK_GE(a, b)
#define DCHECK_GT(a, b) CHECK_GT(a, b)
#endif

#endif  // I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_LOGGING_H_
