// The flag registry, flag values, environment defaults, setting by name and
// command-line parsing; and the flags that the library registers at load on
// behalf of units that do not define them themselves.

#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include "base/string_printf.h"
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags_reporting.h"
#include "strings/ascii_ctype.h"

namespace {

// Keeps a process-wide table of named, typed settings and changes them by name, from environment
// variables or from a command line. Each flag pairs a current and a default FlagValue with a
// sticky modified bit. FlagRegisterer objects add flags to the one global registry; a parse then
// saves argv, splits each argument into flag and value under the registry lock and stores it
// through SetFlagLocked, as do the set-by-name calls. Methods whose names end in Locked expect the
// caller to hold that lock. Parse errors are collected, printed together at the end and then end
// the process.
const char kError[] = "ERROR: ";

// Type names, indexed by FlagValue::ValueType.
const char* const kTypeNames[] = {"bool", "int32", "int64", "uint64", "double", "string"};

// The loop stops at the end of the shorter string, so the final comparison is true only when both
// ended together: "TRUE" equals "true", but "t" does not equal "true".
bool AsciiEqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ascii_tolower(*a) != ascii_tolower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

// ---------------------------------------------------------------------------
// FlagValue

FlagValue::FlagValue(void* valbuf, const char* type) : buffer_(valbuf), type_(FV_BOOL) {
  // The index found in kTypeNames becomes the enumerator, so the table and ValueType must keep the
  // same order with FV_STRING last. A new type also needs a case in each switch of this class.
  for (int i = 0; i <= FV_STRING; ++i) {
    if (type != nullptr && strcmp(type, kTypeNames[i]) == 0) {
      type_ = static_cast<ValueType>(i);
      return;
    }
  }
  fprintf(stderr, "ERROR: unknown flag type '%s'\n", type != nullptr ? type : "");
  // A wrong type name is a programming error, and without a type the buffer could be neither read
  // nor deleted, so there is no fallback.
  abort();
}

// The value owns its buffer. It must have come from a plain new of exactly the type named to the
// constructor, because the delete here goes through that type.
FlagValue::~FlagValue() {
  switch (type_) {
    case FV_BOOL:
      delete static_cast<bool*>(buffer_);
      break;
    case FV_INT32:
      delete static_cast<int32_t*>(buffer_);
      break;
    case FV_INT64:
      delete static_cast<int64_t*>(buffer_);
      break;
    case FV_UINT64:
      delete static_cast<uint64_t*>(buffer_);
      break;
    case FV_DOUBLE:
      delete static_cast<double*>(buffer_);
      break;
    case FV_STRING:
      delete static_cast<std::string*>(buffer_);
      break;
  }
}

// Converts the whole of text or nothing: the buffer is written only after every check has passed,
// so a false return leaves the old value in place. Null is refused for every type; an empty text
// is accepted only by a string.
bool FlagValue::ParseFrom(const char* text) {
  if (text == nullptr) return false;
  if (type_ == FV_BOOL) {
    static const char* const kTrue[] = {"1", "t", "true", "y", "yes"};
    static const char* const kFalse[] = {"0", "f", "false", "n", "no"};
    // One index walks both word lists, so they must stay equally long. Case is ignored, but
    // abbreviations outside the lists, such as "tr" or "on", are refused.
    for (size_t i = 0; i < sizeof(kTrue) / sizeof(kTrue[0]); ++i) {
      if (AsciiEqualIgnoringCase(text, kTrue[i])) {
        *static_cast<bool*>(buffer_) = true;
        return true;
      }
      if (AsciiEqualIgnoringCase(text, kFalse[i])) {
        *static_cast<bool*>(buffer_) = false;
        return true;
      }
    }
    return false;
  }
  if (type_ == FV_STRING) {
    *static_cast<std::string*>(buffer_) = text;
    return true;
  }

  // A number.
  if (*text == '\0') return false;
  // Only a leading 0x selects base 16, so "0x1F" gives 31 while "010" gives ten and not octal
  // eight. The prefix must come first: "-0x10" is read in base 10, stops at the x and is refused.
  const int base = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 16 : 10;
  const char* const text_end = text + strlen(text);
  char* end = nullptr;
  // The strto functions set errno on overflow but do not clear it on success, so a value left by
  // an earlier call would otherwise look like a failure here.
  errno = 0;
  switch (type_) {
    case FV_INT32: {
      const long long r = strtoll(text, &end, base);
      // An end short of text_end means trailing characters, as in "12abc", or no digits at all.
      // Both are refused.
      if (errno != 0 || end != text_end) return false;
      // The text is parsed in a wider type first, so 3000000000 converts without an errno and is
      // caught here instead of being cut to 32 bits.
      if (r < INT32_MIN || r > INT32_MAX) return false;
      *static_cast<int32_t*>(buffer_) = static_cast<int32_t>(r);
      return true;
    }
    case FV_INT64: {
      const long long r = strtoll(text, &end, base);
      if (errno != 0 || end != text_end) return false;
      *static_cast<int64_t*>(buffer_) = r;
      return true;
    }
    case FV_UINT64: {
      // strtoull would accept a negative number and negate it; every white
      // space it skips is skipped here first so that no sign slips past.
      const char* p = text;
      while (ascii_isspace(*p)) ++p;
      // Without this test "-1" would be stored as 18446744073709551615.
      if (*p == '-') return false;
      const unsigned long long r = strtoull(p, &end, base);
      if (errno != 0 || end != text_end) return false;
      *static_cast<uint64_t*>(buffer_) = r;
      return true;
    }
    case FV_DOUBLE: {
      // strtod recognises hexadecimal by itself, so base is not used. A value out of range, such
      // as "1e999", sets errno and is refused.
      const double r = strtod(text, &end);
      if (errno != 0 || end != text_end) return false;
      *static_cast<double*>(buffer_) = r;
      return true;
    }
    default:
      return false;
  }
}

std::string FlagValue::ToString() const {
  std::string out;
  switch (type_) {
    case FV_BOOL:
      out = bool_value() ? "true" : "false";
      break;
    case FV_INT32:
      StringAppendF(&out, "%d", int32_value());
      break;
    case FV_INT64:
      StringAppendF(&out, "%lld", static_cast<long long>(int64_value()));
      break;
    case FV_UINT64:
      StringAppendF(&out, "%llu", static_cast<unsigned long long>(uint64_value()));
      break;
    case FV_DOUBLE:
      // Seventeen significant digits are enough for any double to read back as the same value, at
      // the price of output such as 0.10000000000000001 for 0.1.
      StringAppendF(&out, "%.17g", double_value());
      break;
    case FV_STRING:
      out = string_value();
      break;
  }
  return out;
}

const char* FlagValue::TypeName() const { return kTypeNames[type_]; }

// Values of different types are unequal even when they print alike. Doubles are compared exactly,
// with no tolerance; UpdateModifiedBit relies on this to notice any change.
bool FlagValue::Equal(const FlagValue& x) const {
  if (type_ != x.type_) return false;
  switch (type_) {
    case FV_BOOL:
      return bool_value() == x.bool_value();
    case FV_INT32:
      return int32_value() == x.int32_value();
    case FV_INT64:
      return int64_value() == x.int64_value();
    case FV_UINT64:
      return uint64_value() == x.uint64_value();
    case FV_DOUBLE:
      return double_value() == x.double_value();
    case FV_STRING:
      return string_value() == x.string_value();
  }
  return false;
}

// Makes a zero, false or empty value of the same type, not a copy of this one. The caller owns the
// result; TryParse uses it as scratch space.
FlagValue* FlagValue::New() const {
  switch (type_) {
    case FV_BOOL:
      return new FlagValue(new bool(false), "bool");
    case FV_INT32:
      return new FlagValue(new int32_t(0), "int32");
    case FV_INT64:
      return new FlagValue(new int64_t(0), "int64");
    case FV_UINT64:
      return new FlagValue(new uint64_t(0), "uint64");
    case FV_DOUBLE:
      return new FlagValue(new double(0.0), "double");
    case FV_STRING:
      return new FlagValue(new std::string, "string");
  }
  return nullptr;
}

void FlagValue::CopyFrom(const FlagValue& x) {
  // The types must match because each case writes through this object's type. A mismatch is
  // ignored silently, so callers that need to know must compare the types first.
  if (type_ != x.type_ || this == &x) return;
  switch (type_) {
    case FV_BOOL:
      *static_cast<bool*>(buffer_) = x.bool_value();
      break;
    case FV_INT32:
      *static_cast<int32_t*>(buffer_) = x.int32_value();
      break;
    case FV_INT64:
      *static_cast<int64_t*>(buffer_) = x.int64_value();
      break;
    case FV_UINT64:
      *static_cast<uint64_t*>(buffer_) = x.uint64_value();
      break;
    case FV_DOUBLE:
      *static_cast<double*>(buffer_) = x.double_value();
      break;
    case FV_STRING:
      *static_cast<std::string*>(buffer_) = x.string_value();
      break;
  }
}

// ---------------------------------------------------------------------------
// CommandLineFlag

CommandLineFlag::CommandLineFlag(const char* name, const char* help, const char* filename,
                                 FlagValue* current_val, FlagValue* default_val)
    : name_(name),
      help_(help),
      file_(filename),
      modified_(false),
      current_(current_val),
      defvalue_(default_val) {}

// The flag owns both values, and through them both storage buffers, so the two must never share
// one.
CommandLineFlag::~CommandLineFlag() {
  delete current_;
  delete defvalue_;
}

// Shortens the recorded path for display by walking back from its end.
// "./i18n/input/engine/stubs/norvex3/base/logging.cc" reaches the root folder and becomes
// "base/logging.cc". The result points into file_, so nothing is allocated and it lives as long as
// that string.
const char* CommandLineFlag::CleanFileName() const {
  static const char kRoot[] = "/norvex3/";
  static const size_t kRootLength = sizeof(kRoot) - 1;
  const char* clean = file_;
  int slashes = 0;
  for (const char* p = file_ + strlen(file_); p > file_;) {
    --p;
    if (*p != '/') continue;
    if (strncmp(p, kRoot, kRootLength) == 0) {
      clean = p + kRootLength;
      break;
    }
    // With no root folder found, at most the last five path components are kept: "/a/b/c/d/e/f.cc"
    // becomes "b/c/d/e/f.cc". A path with fewer than five slashes is kept from its start.
    if (++slashes == 5) {
      clean = p + 1;
      break;
    }
  }
  while (*clean == '/') ++clean;
  return clean;
}

void CommandLineFlag::FillCommandLineFlagInfo(CommandLineFlagInfo* result) {
  result->name = name();
  result->type = type_name();
  result->description = help();
  result->current_value = current_value();
  result->default_value = default_value();
  result->filename = CleanFileName();
  // Must come before is_default is read, because the current value may have been changed through
  // its storage without the registry noticing.
  UpdateModifiedBit();
  result->is_default = !modified_;
}

// Copies the state of a flag, its modified bit and both values, but not its name, help or file.
// Flags of different types are left alone, which keeps the bit and the values consistent.
void CommandLineFlag::CopyFrom(const CommandLineFlag& src) {
  if (this == &src || current_->Type() != src.current_->Type()) return;
  modified_ = src.modified_;
  current_->CopyFrom(*src.current_);
  defvalue_->CopyFrom(*src.defvalue_);
}

// The bit is only ever turned on here. A flag explicitly set to its default value therefore stays
// modified, and so does one whose default later changes to match it.
void CommandLineFlag::UpdateModifiedBit() {
  if (!modified_ && !current_->Equal(*defvalue_)) modified_ = true;
}

// ---------------------------------------------------------------------------
// FlagRegistry

FlagRegistry* FlagRegistry::global_registry_ = nullptr;

// Meant to run once, from GlobalRegistry. Another call would replace the registry pointer and
// leave the flags registered so far in the old object.
FlagRegistry* FlagRegistry::InitGlobalRegistry() {
  global_registry_ = new FlagRegistry;
  return global_registry_;
}

FlagRegistry* FlagRegistry::GlobalRegistry() {
  // Initialised by the first caller, whichever unit's static initialiser
  // that is; thread-safe by the language's rules for function-local statics.
  static FlagRegistry* const registry = InitGlobalRegistry();
  // The registry is not deleted at exit, so code in static destructors can still look up flags.
  return registry;
}

void FlagRegistry::Lock() {
  // LockWithTimeout reports a failure of the POSIX lock; the time-out is
  // ignored and the call blocks.
  if (!lock_.LockWithTimeout(0)) abort();
}

void FlagRegistry::Unlock() { lock_.Unlock(); }

namespace {

// Holds a registry's lock for its lifetime.
class FlagRegistryLock {
 public:
  // The registry is held by pointer and must outlive this object. Leaving the scope by any return
  // releases the lock, which the early returns in the lookup functions depend on.
  explicit FlagRegistryLock(FlagRegistry* registry) : registry_(registry) { registry_->Lock(); }
  ~FlagRegistryLock() { registry_->Unlock(); }
  // A copy would unlock the registry a second time.
  FlagRegistryLock(const FlagRegistryLock&) = delete;
  FlagRegistryLock& operator=(const FlagRegistryLock&) = delete;

 private:
  FlagRegistry* const registry_;
};

}  // namespace

// Takes ownership of flag. A name can be registered once; a second registration leaves the first
// flag in place, reports the clash and ends the process.
void FlagRegistry::RegisterFlag(CommandLineFlag* flag) {
  Lock();
  const std::pair<FlagMap::iterator, bool> ins =
      flags_.insert(FlagMap::value_type(flag->name(), flag));
  // insert does not overwrite, so on a clash this is the earlier flag, and on success it is flag
  // itself. It is read while the lock is still held.
  const CommandLineFlag* const existing = ins.first->second;
  // Released before the error path, since exit runs handlers and static destructors that might
  // want the registry.
  Unlock();
  if (ins.second) return;
  // Different files mean two definitions of one name. The same file means that one definition was
  // registered twice, for which the other message suggests a cause.
  if (strcmp(existing->filename(), flag->filename()) != 0) {
    fprintf(stderr, "ERROR: flag '%s' was defined more than once (in files '%s' and '%s').\n",
            flag->name(), existing->filename(), flag->filename());
  } else {
    fprintf(stderr,
            "ERROR: something wrong with flag '%s' in file '%s'.  One possibility: file '%s' "
            "is being linked both statically and dynamically into this executable.\n",
            flag->name(), flag->filename(), flag->filename());
  }
  // Deleted only now because the messages above read its name and file.
  delete flag;
  exit(1);
}

CommandLineFlag* FlagRegistry::FindFlagLocked(const char* name) {
  if (name == nullptr) return nullptr;
  FlagMap::const_iterator it = flags_.find(name);
  return it == flags_.end() ? nullptr : it->second;
}

// Splits "name=value" at the first equals sign, so the value may contain others: "vmodule=a=1"
// gives the value "a=1". The value points into argument or at a literal and is not copied. It
// comes back null when a flag that is not a bool had no equals sign, which tells the parser to
// take the next argument.
CommandLineFlag* FlagRegistry::SplitArgumentLocked(const char* argument, std::string* key,
                                                   const char** value, std::string* error_message) {
  const char* const equals = strchr(argument, '=');
  if (equals == nullptr) {
    key->assign(argument);
    *value = nullptr;
  } else {
    key->assign(argument, equals - argument);
    *value = equals + 1;
  }
  CommandLineFlag* flag = FindFlagLocked(key->c_str());
  // The full name is tried first, so a flag whose own name begins with "no" is found before the
  // negated reading is considered.
  if (flag == nullptr) {
    // "noX" clears the bool flag X.
    CommandLineFlag* const negated =
        key->compare(0, 2, "no") == 0 ? FindFlagLocked(key->c_str() + 2) : nullptr;
    if (negated == nullptr || negated->current_->Type() != FlagValue::FV_BOOL) {
      *error_message = std::string(kError) + "unknown command line flag '" + *key + "'\n";
      return nullptr;
    }
    flag = negated;
    // "nologtostderr" ends up as key "logtostderr" with value "0", so later errors are filed under
    // the flag's real name.
    key->assign(flag->name());
    *value = "0";
  }
  // A bare bool flag means true. Since the value is then never null, a bool flag does not consume
  // the argument after it.
  if (*value == nullptr && flag->current_->Type() == FlagValue::FV_BOOL) *value = "1";
  return flag;
}

namespace {

// Parses value into a fresh value of the flag's type and copies it into
// flag_value only when it parsed. Appends the result line to msg.
bool TryParse(const CommandLineFlag& flag, FlagValue* flag_value, const char* value,
              std::string* msg) {
  // The tentative value has the type of flag_value, so the CopyFrom below cannot be skipped for a
  // type mismatch.
  FlagValue* const tentative = flag_value->New();
  const bool ok = tentative->ParseFrom(value);
  if (ok) flag_value->CopyFrom(*tentative);
  delete tentative;
  if (msg != nullptr) {
    if (ok) {
      *msg += std::string(flag.name()) + " set to " + flag_value->ToString() + "\n";
    } else {
      *msg += std::string(kError) + "illegal value '" + value + "' specified for " +
              flag.type_name() + " flag '" + flag.name() + "'\n";
    }
  }
  return ok;
}

}  // namespace

bool FlagRegistry::SetFlagLocked(CommandLineFlag* flag, const char* value, FlagSettingMode mode,
                                 std::string* msg) {
  if (value == nullptr) return false;
  // Catches a value that was changed through its storage since the last look. Without this step
  // the two default modes below would treat such a flag as untouched and overwrite it.
  flag->UpdateModifiedBit();
  switch (mode) {
    case SET_FLAGS_VALUE:
      if (!TryParse(*flag, flag->current_, value, msg)) return false;
      flag->modified_ = true;
      return true;
    case SET_FLAG_IF_DEFAULT:
      // An already modified flag counts as success: the value given is not even parsed, and the
      // message reports the value that was kept.
      if (flag->modified_) {
        if (msg != nullptr) *msg = std::string(flag->name()) + " set to " + flag->current_value();
        return true;
      }
      if (!TryParse(*flag, flag->current_, value, msg)) return false;
      flag->modified_ = true;
      return true;
    case SET_FLAGS_DEFAULT:
      if (!TryParse(*flag, flag->defvalue_, value, msg)) return false;
      // An unmodified flag follows its default. With both values at 1000, a new default of 500
      // changes both; had the current one been set to 200, only the default would move. No message
      // is passed because the first call has already written one.
      if (!flag->modified_) TryParse(*flag, flag->current_, value, nullptr);
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// FlagRegisterer

FlagRegisterer::FlagRegisterer(const char* name, const char* type, const char* help,
                               const char* filename, void* current_storage,
                               void* defvalue_storage) {
  // The two storages must be separate heap objects. If they were one, the current value could
  // never differ from the default, and both FlagValues would delete it.
  FlagValue* const current = new FlagValue(current_storage, type);
  FlagValue* const defvalue = new FlagValue(defvalue_storage, type);
  FlagRegistry::GlobalRegistry()->RegisterFlag(
      new CommandLineFlag(name, help, filename, current, defvalue));
}

// ---------------------------------------------------------------------------
// Environment defaults

namespace {

// Parses the variable's value into value; false when the variable is unset.
// A value that does not parse ends the process.
bool ParseFromEnv(const char* varname, FlagValue* value) {
  const char* const text = getenv(varname);
  if (text == nullptr) return false;
  // Set but empty is not the same as unset: for a bool or a number the empty text does not parse
  // and the process ends.
  if (!value->ParseFrom(text)) {
    fprintf(stderr, "ERROR: error parsing env variable '%s' with value '%s'\n", varname, text);
    exit(1);
  }
  return true;
}

}  // namespace

// The default is put on the heap because FlagValue deletes its buffer. ParseFromEnv overwrites it
// only when the variable is set, so its result need not be checked. The numeric variants below
// work the same way.
bool BoolFromEnv(const char* varname, bool dflt) {
  FlagValue value(new bool(dflt), "bool");
  ParseFromEnv(varname, &value);
  return value.bool_value();
}

int32_t Int32FromEnv(const char* varname, int32_t dflt) {
  FlagValue value(new int32_t(dflt), "int32");
  ParseFromEnv(varname, &value);
  return value.int32_value();
}

int64_t Int64FromEnv(const char* varname, int64_t dflt) {
  FlagValue value(new int64_t(dflt), "int64");
  ParseFromEnv(varname, &value);
  return value.int64_value();
}

uint64_t Uint64FromEnv(const char* varname, uint64_t dflt) {
  FlagValue value(new uint64_t(dflt), "uint64");
  ParseFromEnv(varname, &value);
  return value.uint64_value();
}

double DoubleFromEnv(const char* varname, double dflt) {
  FlagValue value(new double(dflt), "double");
  ParseFromEnv(varname, &value);
  return value.double_value();
}

// Returns the environment's own string or dflt itself, not a copy, so a caller that keeps the text
// across changes to the environment must copy it. A variable set to nothing yields the empty
// string, not dflt.
const char* StringFromEnv(const char* varname, const char* dflt) {
  const char* const text = getenv(varname);
  return text != nullptr ? text : dflt;
}

// ---------------------------------------------------------------------------
// Reading and setting by name

bool GetCommandLineOption(const char* name, std::string* value) {
  if (name == nullptr || value == nullptr) return false;
  FlagRegistry* const registry = FlagRegistry::GlobalRegistry();
  FlagRegistryLock lock(registry);
  const CommandLineFlag* const flag = registry->FindFlagLocked(name);
  // An unknown name returns false with value untouched, so a caller can preset a fallback there.
  if (flag == nullptr) return false;
  *value = flag->current_value();
  return true;
}

bool GetCommandLineFlagInfo(const char* name, CommandLineFlagInfo* info) {
  if (name == nullptr || info == nullptr) return false;
  FlagRegistry* const registry = FlagRegistry::GlobalRegistry();
  FlagRegistryLock lock(registry);
  // Not const, unlike in GetCommandLineOption, because filling the info may turn on the flag's
  // modified bit.
  CommandLineFlag* const flag = registry->FindFlagLocked(name);
  if (flag == nullptr) return false;
  flag->FillCommandLineFlagInfo(info);
  return true;
}

CommandLineFlagInfo GetCommandLineFlagInfoOrDie(const char* name) {
  CommandLineFlagInfo info;
  if (!GetCommandLineFlagInfo(name, &info)) {
    fprintf(stderr, ": flag %s does not exist\n", name != nullptr ? name : "(null)");
    abort();
  }
  return info;
}

// ---------------------------------------------------------------------------
// Command-line parsing

namespace {

// When true, unknown flag names are not errors, so that a later reparse can set flags registered
// in the meantime. Bad values and missing arguments are still reported.
bool allow_command_line_reparsing = false;

// One parse of a command line into a registry, collecting the errors.
class CommandLineFlagParser {
 public:
  explicit CommandLineFlagParser(FlagRegistry* registry) : registry_(registry) {}

  // Parses argv[1 .. *argc) into the registry (see ParseCommandLineFlags).
  int ParseNewCommandLineFlags(int* argc, char*** argv, bool remove_flags);

  // Sets flag from value with mode; a failed setting's message becomes the
  // flag's error. Returns the setting's message, or "" when it failed.
  std::string ProcessSingleOptionLocked(CommandLineFlag* flag, const char* value,
                                        FlagSettingMode mode);

  // Writes every error to standard error; true when there was any.
  bool ReportErrors();

 private:
  FlagRegistry* const registry_;
  // Holds one error for each name, the latest. A later good setting of the same flag does not
  // clear it.
  std::map<std::string, std::string> error_flags_;      // flag name -> error
  std::map<std::string, std::string> undefined_names_;  // unknown names
};

int CommandLineFlagParser::ParseNewCommandLineFlags(int* argc, char*** argv, bool remove_flags) {
  // Arguments from this index on are not flags. For {prog, a, --v=1, b}, moving a gives {prog,
  // --v=1, b, a}, and moving b gives {prog, --v=1, a, b} with the index at 2, so the operands keep
  // their order.
  int first_nonopt = *argc;
  char** const args = *argv;
  {
    FlagRegistryLock lock(registry_);
    for (int i = 1; i < first_nonopt; ++i) {
      char* const arg = args[i];
      if (arg[0] != '-') {
        // Not a flag: move it to the end, the rest down one place.
        memmove(args + i, args + i + 1, (*argc - i - 1) * sizeof(args[0]));
        args[*argc - 1] = arg;
        --first_nonopt;
        // The next argument has slid into slot i; stepping back cancels the loop's increment so
        // that it is not passed over.
        --i;
        continue;
      }
      const char* name = arg + 1;
      if (*name == '-') ++name;
      // A lone "-" or "--" ends the flags. It counts as one of them itself, and what follows is
      // left in place unread.
      if (*name == '\0') {
        first_nonopt = i + 1;
        break;
      }
      std::string key;
      const char* value = nullptr;
      std::string error;
      CommandLineFlag* const flag = registry_->SplitArgumentLocked(name, &key, &value, &error);
      if (flag == nullptr) {
        undefined_names_[key] = "";
        error_flags_[key] = error;
        // Whether an unknown flag wanted a value cannot be known, so a separate word after it is
        // handled as an ordinary argument.
        continue;
      }
      if (value == nullptr) {
        // The limit is first_nonopt rather than argc, so that an operand already moved to the end
        // is not taken for the missing value.
        if (i + 1 >= first_nonopt) {
          error_flags_[key] =
              std::string(kError) + "flag '" + arg + "'" + " is missing its argument\n";
          break;
        }
        // The next argument is taken whatever it looks like, so "--v -3" sets v to -3. Advancing i
        // keeps it from being parsed again as a flag.
        value = args[++i];
      }
      ProcessSingleOptionLocked(flag, value, SET_FLAGS_VALUE);
    }
  }
  // Drops the flags by moving the program name up to just before the first operand. {prog, --v=1,
  // a, b} with the index at 2 becomes {prog, a, b}: argv advances by one, argc goes from 4 to 3
  // and the index becomes 1. The test against 0 keeps an empty command line from writing before
  // the array.
  if (remove_flags && first_nonopt > 0) {
    args[first_nonopt - 1] = args[0];
    *argv = args + (first_nonopt - 1);
    *argc -= first_nonopt - 1;
    first_nonopt = 1;
  }
  return first_nonopt;
}

std::string CommandLineFlagParser::ProcessSingleOptionLocked(CommandLineFlag* flag,
                                                             const char* value,
                                                             FlagSettingMode mode) {
  std::string msg;
  if (value != nullptr && !registry_->SetFlagLocked(flag, value, mode, &msg)) {
    // For a caller setting a flag by name this text goes no further, since only a parse calls
    // ReportErrors.
    error_flags_[flag->name()] = msg;
    return "";
  }
  return msg;
}

bool CommandLineFlagParser::ReportErrors() {
  if (allow_command_line_reparsing) {
    // Blanking the text is enough, because the loop below counts only errors that are not empty.
    for (const auto& undefined : undefined_names_) error_flags_[undefined.first] = "";
  }
  bool found_error = false;
  std::string message;
  for (const auto& error : error_flags_) {
    if (!error.second.empty()) {
      message += error.second;
      found_error = true;
    }
  }
  if (found_error) fputs(message.c_str(), stderr);
  return found_error;
}

// The saved command line. Plain globals without a lock. The vector and the
// joined string are made on first use so that a static initialiser of any
// unit may read them.
const char* argv0 = "UNKNOWN";
// Byte sum of the joined command line, modulo 2^32: a command line of just "ab" gives 97 + 98 =
// 195.
uint32_t argv_sum = 0;
bool called_set_argv = false;
const char* program_usage = nullptr;

std::vector<std::string>& SavedArgvs() {
  static std::vector<std::string>* const argvs = new std::vector<std::string>;
  return *argvs;
}

std::string& SavedCmdline() {
  static std::string* const cmdline = new std::string;
  return *cmdline;
}

int ParseCommandLineFlagsInternal(int* argc, char*** argv, bool remove_flags, bool do_report) {
  // Must precede the parse, which reorders the array and may move argv and argc past the flags.
  // Saved later, the command line would no longer be the one the program was started with.
  SetArgv(*argc, const_cast<const char**>(*argv));
  FlagRegistry* const registry = FlagRegistry::GlobalRegistry();
  CommandLineFlagParser parser(registry);
  const int result = parser.ParseNewCommandLineFlags(argc, argv, remove_flags);
  // Runs after the parse, so that the help flags have their values, and before errors are
  // reported, since that may exit. The registry lock has been released by now.
  if (do_report) HandleCommandLineHelpFlags();
  if (parser.ReportErrors()) exit(1);
  return result;
}

}  // namespace

// Returns an empty string for an unknown name, a null value or a value that does not parse, and
// otherwise a message. Callers can therefore test the result for success, but cannot tell the
// failures apart.
std::string SetCommandLineOptionWithMode(const char* name, const char* value,
                                         FlagSettingMode mode) {
  std::string result;
  FlagRegistry* const registry = FlagRegistry::GlobalRegistry();
  FlagRegistryLock lock(registry);
  CommandLineFlag* const flag = registry->FindFlagLocked(name);
  if (flag != nullptr) {
    CommandLineFlagParser parser(registry);
    result = parser.ProcessSingleOptionLocked(flag, value, mode);
  }
  return result;
}

std::string SetCommandLineOption(const char* name, const char* value) {
  return SetCommandLineOptionWithMode(name, value, SET_FLAGS_VALUE);
}

int ParseCommandLineFlags(int* argc, char*** argv, bool remove_flags) {
  return ParseCommandLineFlagsInternal(argc, argv, remove_flags, true);
}

int ParseCommandLineNonHelpFlags(int* argc, char*** argv, bool remove_flags) {
  return ParseCommandLineFlagsInternal(argc, argv, remove_flags, false);
}

// Applies the saved command line again, for flags registered since the first parse. It must follow
// a parse or SetArgv, since without one there is nothing saved to read. Flags named on the command
// line get those values back, replacing what the program has set since.
int ReparseCommandLineNonHelpFlags() {
  // A private copy: parsing reorders the array it is given.
  std::vector<std::string> copies = GetArgvs();
  std::vector<char*> pointers;
  // These pointers refer into the strings of copies, so that vector must neither change nor go
  // away before the parse returns.
  for (std::string& arg : copies) pointers.push_back(&arg[0]);
  pointers.push_back(nullptr);
  int tmp_argc = static_cast<int>(copies.size());
  char** tmp_argv = pointers.data();
  return ParseCommandLineNonHelpFlags(&tmp_argc, &tmp_argv, false);
}

// Has to be called before the parse whose unknown flags are to be tolerated, because ReportErrors
// reads the setting at the end of each parse.
void AllowCommandLineReparsing() { allow_command_line_reparsing = true; }

void SetArgv(int argc, const char** argv) {
  // The first call wins, so a program may save its arguments itself before parsing, and a reparse
  // does not save its own copy again.
  if (called_set_argv) return;
  called_set_argv = true;
  std::vector<std::string>& argvs = SavedArgvs();
  std::string& cmdline = SavedCmdline();
  argvs.clear();
  cmdline.clear();
  if (argv == nullptr || argc <= 0) return;
  // Duplicated and not freed, so the name stays valid even if the caller's array is changed or
  // released.
  argv0 = strdup(argv[0]);
  for (int i = 0; i < argc; ++i) {
    argvs.push_back(argv[i]);
    if (i != 0) cmdline += ' ';
    cmdline += argv[i];
  }
  // Going through unsigned char makes bytes above 127 add 128 to 255 on every platform, where a
  // plain char could be negative.
  for (unsigned char c : cmdline) argv_sum += c;
}

const std::vector<std::string>& GetArgvs() { return SavedArgvs(); }
// Points into the saved string, which SetArgv fills at most once. A pointer taken before that call
// may be left dangling by it, so callers should ask again afterwards.
const char* GetArgv() { return SavedCmdline().c_str(); }
const char* GetArgv0() { return argv0; }
uint32_t GetArgvSum() { return argv_sum; }

const char* ProgramInvocationName() { return GetArgv0(); }

// Gives the part after the last slash, as "ime" for "/usr/bin/ime", or the whole name when there
// is none. Before SetArgv it returns the placeholder "UNKNOWN".
const char* ProgramInvocationShortName() {
  const char* const slash = strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}

void SetUsageMessage(const std::string& usage) {
  if (program_usage != nullptr) {
    fputs("ERROR: SetUsageMessage() called more than once\n", stderr);
    exit(1);
  }
  // Keeps its own copy, so the caller's string may be temporary. The pointer being set is also
  // what marks the message as given.
  program_usage = strdup(usage.c_str());
}

const char* ProgramUsage() {
  return program_usage != nullptr ? program_usage : "Warning: SetUsageMessage() never called";
}

// ---------------------------------------------------------------------------
// Flags registered at load on behalf of other units. They live here, in the
// registry's own object file, so that they are registered whenever anything
// of the flags is linked; each records the file of the unit it belongs to.
// The regular-expression library registers none of its own flags: its two
// are recorded under this file.
//
// The library's link options name norvex_command_line_flags_linked as an
// undefined symbol, so that every program or shared library that links the
// static library pulls in this object file, and with it the registrations
// (and the check of the two environment variables), even when nothing there
// refers to a flag.

extern "C" {
// A const object at namespace scope has internal linkage in C++ by default. This earlier extern
// declaration gives the definition below external linkage, without which the linker could not
// resolve the symbol.
extern const char norvex_command_line_flags_linked;
const char norvex_command_line_flags_linked = 1;
}

namespace {
// Each flag stores a pointer to its file name rather than a copy, so these need static lifetime.
// Being constant-initialised, they are ready before any flag is registered.
const char kSpinlockWaitFile[] = "./base/spinlock_wait.cc";
const char kCordFile[] = "./strings/cord.cc";
const char kRe2FlagsFile[] = "./i18n/input/engine/stubs/norvex3/base/command_line_flags.cc";
const char kLoggingFile[] = "./i18n/input/engine/stubs/norvex3/base/logging.cc";
const char kVlogIsOnFile[] = "./i18n/input/engine/stubs/norvex3/base/vlog_is_on.cc";
}  // namespace

NORVEX_DEFINE_FLAG_IN_FILE(int32_t, int32, spinlock_delay_cooperative_wait_loops, 0,
                           "How many times, without rescheduling, a cooperatively scheduled "
                           "resource will loop in SpinLockDelay",
                           kSpinlockWaitFile);
NORVEX_DEFINE_FLAG_IN_FILE(int32_t, int32, copy_sharing_threshold, 1000,
                           "EXPERIMENTAL flag for diagnosing memory problems. When copying from "
                           "a databuffer/cord to another databuffer/cordblindly copy if the size "
                           "is less than this flag. Otherwise, try to share blocks between the "
                           "source and destination.",
                           kCordFile);
NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, re2_dfa_bail_when_slow, true,
                           "Whether the RE2 DFA should bail out early if the NFA would be faster "
                           "(for testing).",
                           kRe2FlagsFile);
NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, trace_re2, false, "trace RE2 execution", kRe2FlagsFile);
// BoolFromEnv supplies the default, so the variable only changes the starting value, and a flag on
// the command line still overrides it. A value that is not one of the bool words ends the process
// while it is loading.
NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, logtostderr, BoolFromEnv("NORVEX_LOGTOSTDERR", false),
                           "log messages go to stderr instead of logfiles", kLoggingFile);
NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, log_fatal_error_to_stderr,
                           BoolFromEnv("IME_LOG_FATAL_TO_STDERR", false),
                           "If set true, does not pop up dialog when logging FATAL. Instead, "
                           "logging the message to stderr.",
                           kLoggingFile);
NORVEX_DEFINE_FLAG_IN_FILE(std::string, string, vmodule, "", "verbose logging modules.",
                           kVlogIsOnFile);
NORVEX_DEFINE_FLAG_IN_FILE(int32_t, int32, v, 0, "Show all VLOG(m) messages for m <= this.",
                           kVlogIsOnFile);
