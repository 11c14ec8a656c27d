// Command-line flags: a process-wide registry of named, typed settings.
//
// A flag is defined once, in one source file, with a default and a help text:
//
//   DEFINE_int32(v, 0, "Show all VLOG(m) messages for m <= this.");
//
// This gives the global FLAGS_v, a reference to the flag's current value, and
// registers the flag while the library loads. Other files reach the flag
// through DECLARE_int32(v). Flags can be read and set by name, set from a
// command line of the form -name=value or --name value, and take their
// defaults from the environment (BoolFromEnv and its siblings). The listing
// of all flags and the help output are in command_line_flags_reporting.h.
//
// The registry is created by the first registration, whatever the order in
// which source files' static initialisers run, and is never destroyed. Every
// look-up and change by name takes the registry's one mutex; the FLAGS_
// globals themselves are plain variables without a lock.

#ifndef I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_COMMAND_LINE_FLAGS_H_
#define I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_COMMAND_LINE_FLAGS_H_

#include <stdint.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/mutex.h"

// The public description of one flag (GetCommandLineFlagInfo, GetAllFlags).
struct CommandLineFlagInfo {
  std::string name;
  std::string type;           // "bool", "int32", "int64", "uint64", "double", "string"
  std::string description;    // the help text
  std::string current_value;  // as text (FlagValue::ToString)
  std::string default_value;  // as text
  std::string filename;       // the cleaned file name (CommandLineFlag::CleanFileName)
  bool is_default;            // false once the flag has been modified
};

// How SetCommandLineOptionWithMode sets a flag.
enum FlagSettingMode {
  SET_FLAGS_VALUE = 0,      // set the current value
  SET_FLAG_IF_DEFAULT = 1,  // set the current value unless it has been modified
  SET_FLAGS_DEFAULT = 2,    // set the default (and the value, unless modified)
};

// One typed value of a flag: the current value or the default.
class FlagValue {
 public:
  enum ValueType {
    FV_BOOL = 0,
    FV_INT32 = 1,
    FV_INT64 = 2,
    FV_UINT64 = 3,
    FV_DOUBLE = 4,
    FV_STRING = 5,
  };

  // Takes ownership of valbuf, a heap object of the type named by type:
  // "bool" (bool), "int32" (int32_t), "int64" (int64_t), "uint64" (uint64_t),
  // "double" (double) or "string" (std::string). Any other type name is a
  // programming error: it is reported on standard error and aborts.
  FlagValue(void* valbuf, const char* type);
  ~FlagValue();

  FlagValue(const FlagValue&) = delete;
  FlagValue& operator=(const FlagValue&) = delete;

  // Parses text into the value. A bool takes "1"/"0", "t"/"f", "true"/"false",
  // "y"/"n" or "yes"/"no" in any ASCII case; a string takes any text; numbers
  // take decimal, or hexadecimal after "0x", and must use up the whole text
  // and fit the type. On failure (also for a null text) the value is
  // unchanged and the result is false.
  bool ParseFrom(const char* text);

  // "true"/"false", "%d", "%lld", "%llu", "%.17g" or the string itself.
  std::string ToString() const;
  const char* TypeName() const;
  ValueType Type() const { return type_; }

  // False for values of different types; doubles compare as numbers.
  bool Equal(const FlagValue& x) const;
  // A new value of the same type over new storage: false, 0 or "".
  // The caller owns the result.
  FlagValue* New() const;
  // Copies the value of x, which must be of the same type (else nothing).
  void CopyFrom(const FlagValue& x);

  // Typed access; the type must match.
  bool bool_value() const { return *static_cast<const bool*>(buffer_); }
  int32_t int32_value() const { return *static_cast<const int32_t*>(buffer_); }
  int64_t int64_value() const { return *static_cast<const int64_t*>(buffer_); }
  uint64_t uint64_value() const { return *static_cast<const uint64_t*>(buffer_); }
  double double_value() const { return *static_cast<const double*>(buffer_); }
  const std::string& string_value() const { return *static_cast<const std::string*>(buffer_); }

 private:
  void* buffer_;  // owned; holds a value of type_
  ValueType type_;
};

// One registered flag.
class CommandLineFlag {
 public:
  // Takes ownership of both values, which must be of the same type. The
  // three texts must outlive the flag (they are normally literals).
  CommandLineFlag(const char* name, const char* help, const char* filename, FlagValue* current_val,
                  FlagValue* default_val);
  ~CommandLineFlag();

  CommandLineFlag(const CommandLineFlag&) = delete;
  CommandLineFlag& operator=(const CommandLineFlag&) = delete;

  const char* name() const { return name_; }
  const char* help() const { return help_; }
  const char* filename() const { return file_; }
  // The recorded file name with its leading directories cut: scanning from
  // the end, the name is cut after the fifth "/" met, or after a component
  // "/norvex3/"; a "/" left at the start is dropped. "./strings/cord.cc"
  // stays whole; ".../stubs/norvex3/base/logging.cc" becomes "base/logging.cc".
  // Points into filename().
  const char* CleanFileName() const;
  std::string current_value() const { return current_->ToString(); }
  std::string default_value() const { return defvalue_->ToString(); }
  const char* type_name() const { return defvalue_->TypeName(); }
  bool modified() const { return modified_; }

  // Fills every field of result; recomputes the modified bit first.
  void FillCommandLineFlagInfo(CommandLineFlagInfo* result);
  // Copies the modified bit, the current and the default value of src,
  // which must be of the same type.
  void CopyFrom(const CommandLineFlag& src);
  // A flag becomes modified, and stays so, once its value differs from its
  // default.
  void UpdateModifiedBit();

 private:
  friend class FlagRegistry;

  const char* const name_;
  const char* const help_;
  const char* const file_;
  bool modified_;
  FlagValue* current_;   // owned
  FlagValue* defvalue_;  // owned
};

// The process-wide registry: flags by name. Safe to share between threads:
// the methods ending in Locked must be called between Lock and Unlock.
class FlagRegistry {
 public:
  // The one registry, created on the first call and never destroyed.
  static FlagRegistry* GlobalRegistry();

  // Inserts flag, taking ownership. A name that is already registered prints
  // an error on standard error and ends the process with exit status 1.
  void RegisterFlag(CommandLineFlag* flag);

  // A failure of the underlying POSIX lock aborts the process.
  void Lock();
  void Unlock();

  // Null for a null or unknown name.
  CommandLineFlag* FindFlagLocked(const char* name);

  // Splits "key=value" (without leading dashes) into key and value (null
  // when there is no "="). An unknown key "noX" names the bool flag X with
  // the value "0"; a bool flag without a value gets "1". Returns the flag, or
  // null with an "unknown command line flag" message in error_message.
  CommandLineFlag* SplitArgumentLocked(const char* argument, std::string* key, const char** value,
                                       std::string* error_message);

  // Sets flag from value under mode; appends the result line (or the error
  // line) to msg when msg is not null. False when the value did not parse
  // or the mode is unknown.
  bool SetFlagLocked(CommandLineFlag* flag, const char* value, FlagSettingMode mode,
                     std::string* msg);

  struct StringCmp {
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
  };
  typedef std::map<const char*, CommandLineFlag*, StringCmp> FlagMap;
  // The flags in name order.
  const FlagMap& FlagsLocked() const { return flags_; }

 private:
  FlagRegistry() = default;
  static FlagRegistry* InitGlobalRegistry();

  static FlagRegistry* global_registry_;  // set by InitGlobalRegistry

  FlagMap flags_;  // protected by lock_; keys are the flags' own names
  Mutex lock_;
};

// Made by each flag definition: builds the flag's two values and the
// CommandLineFlag and registers it. Takes ownership of both storages, which
// must be heap objects of the named type (see FlagValue).
class FlagRegisterer {
 public:
  FlagRegisterer(const char* name, const char* type, const char* help, const char* filename,
                 void* current_storage, void* defvalue_storage);
};

// ---------------------------------------------------------------------------
// Defaults from the environment. An unset variable gives dflt; a set one is
// parsed as the type, and a value that does not parse prints
// "ERROR: error parsing env variable '<name>' with value '<value>'" on
// standard error and ends the process with exit status 1.

bool BoolFromEnv(const char* varname, bool dflt);
int32_t Int32FromEnv(const char* varname, int32_t dflt);
int64_t Int64FromEnv(const char* varname, int64_t dflt);
uint64_t Uint64FromEnv(const char* varname, uint64_t dflt);
double DoubleFromEnv(const char* varname, double dflt);
// The variable's value, or dflt when it is unset.
const char* StringFromEnv(const char* varname, const char* dflt);

// ---------------------------------------------------------------------------
// Reading and setting by name.

// The current value as text; false for a null or unknown name.
bool GetCommandLineOption(const char* name, std::string* value);
// False for a null or unknown name.
bool GetCommandLineFlagInfo(const char* name, CommandLineFlagInfo* info);
// For an unknown name prints ": flag <name> does not exist" on standard
// error and aborts.
CommandLineFlagInfo GetCommandLineFlagInfoOrDie(const char* name);
// For a known name the message of the setting ("<name> set to <value>\n"),
// or an empty string when the value did not parse; for an unknown name an
// empty string.
std::string SetCommandLineOptionWithMode(const char* name, const char* value, FlagSettingMode mode);
// SetCommandLineOptionWithMode with SET_FLAGS_VALUE.
std::string SetCommandLineOption(const char* name, const char* value);

// ---------------------------------------------------------------------------
// The command line.

// Saves the command line (SetArgv) and sets the flags it names: "-name=value",
// "--name=value", "-name value", "-name" for a bool, "-noname" to clear a
// bool; "-" or "--" ends the flags. Arguments that are not flags are moved to
// the end, in order. The first variant then handles help, helpxml and
// build_version (HandleCommandLineHelpFlags). When any error was found, the
// errors are printed on standard error and the process ends with exit status
// 1. Returns the index of the first argument that is not a flag; with
// remove_flags, the flags are removed from *argc and *argv (argv[0] stays)
// and the result is 1.
int ParseCommandLineFlags(int* argc, char*** argv, bool remove_flags);
int ParseCommandLineNonHelpFlags(int* argc, char*** argv, bool remove_flags);
// Parses a copy of the saved command line again, without help handling and
// without removing anything.
int ReparseCommandLineNonHelpFlags();
// From now on, unknown flag names are not reported as errors.
void AllowCommandLineReparsing();

// Only the first call acts: keeps copies of the arguments, their join by
// single blanks and the sum of its (unsigned) byte values.
void SetArgv(int argc, const char** argv);
const std::vector<std::string>& GetArgvs();
const char* GetArgv();   // "" until SetArgv
const char* GetArgv0();  // "UNKNOWN" until SetArgv
uint32_t GetArgvSum();
// The program name (argv[0]) and its part after the last "/".
const char* ProgramInvocationName();
const char* ProgramInvocationShortName();

// Keeps a copy of usage. A second call prints
// "ERROR: SetUsageMessage() called more than once" on standard error and
// ends the process with exit status 1.
void SetUsageMessage(const std::string& usage);
// "Warning: SetUsageMessage() never called" until SetUsageMessage.
const char* ProgramUsage();

// ---------------------------------------------------------------------------
// Defining and declaring flags. Use the macros at global scope:
//
//   DEFINE_bool(verbose, false, "say more");   // in one .cc file
//   DECLARE_bool(verbose);                     // wherever else it is read
//   if (FLAGS_verbose) ...
//
// FLAGS_name lives in a namespace per type (Flag_Names_bool, Flag_Names_int32,
// Flag_Names_int64, Flag_Names_uint64, Flag_Names_double, Flag_Names_string)
// and is brought into the enclosing scope by a using-declaration. Beside it
// stands a one-byte FLAGS_no<name>, so that flags "x" and "nox" of one type
// cannot both be defined. The value expression is evaluated twice, once for
// the current value and once for the default.

// Defines a flag whose recorded file is file rather than the defining source
// file; for flags that are registered on behalf of another unit.
#define NORVEX_DEFINE_FLAG_IN_FILE(type, shorttype, name, value, help, file)       \
  namespace Flag_Names_##shorttype {                                               \
    type& FLAGS_##name = *new type(value);                                         \
    char FLAGS_no##name = 0;                                                       \
    static ::FlagRegisterer o_##name(#name, #shorttype, help, file, &FLAGS_##name, \
                                     new type(value));                             \
  }                                                                                \
  using Flag_Names_##shorttype::FLAGS_##name

#define NORVEX_DEFINE_FLAG(type, shorttype, name, value, help) \
  NORVEX_DEFINE_FLAG_IN_FILE(type, shorttype, name, value, help, __FILE__)

#define NORVEX_DECLARE_FLAG(type, shorttype, name) \
  namespace Flag_Names_##shorttype {               \
    extern type& FLAGS_##name;                     \
  }                                                \
  using Flag_Names_##shorttype::FLAGS_##name

#define DEFINE_bool(name, value, help) NORVEX_DEFINE_FLAG(bool, bool, name, value, help)
#define DEFINE_int32(name, value, help) NORVEX_DEFINE_FLAG(int32_t, int32, name, value, help)
#define DEFINE_int64(name, value, help) NORVEX_DEFINE_FLAG(int64_t, int64, name, value, help)
#define DEFINE_uint64(name, value, help) NORVEX_DEFINE_FLAG(uint64_t, uint64, name, value, help)
#define DEFINE_double(name, value, help) NORVEX_DEFINE_FLAG(double, double, name, value, help)
#define DEFINE_string(name, value, help) NORVEX_DEFINE_FLAG(std::string, string, name, value, help)

#define DECLARE_bool(name) NORVEX_DECLARE_FLAG(bool, bool, name)
#define DECLARE_int32(name) NORVEX_DECLARE_FLAG(int32_t, int32, name)
#define DECLARE_int64(name) NORVEX_DECLARE_FLAG(int64_t, int64, name)
#define DECLARE_uint64(name) NORVEX_DECLARE_FLAG(uint64_t, uint64, name)
#define DECLARE_double(name) NORVEX_DECLARE_FLAG(double, double, name)
#define DECLARE_string(name) NORVEX_DECLARE_FLAG(std::string, string, name)

#endif  // I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_COMMAND_LINE_FLAGS_H_
