// Flag listings, help output and the three help flags.

#include "i18n/input/engine/stubs/norvex3/base/command_line_flags_reporting.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "strings/ascii_ctype.h"

// The help flags record the file of the unit that reports on the flags.
namespace {
// Listings show this path as "base/commandlineflags_reporting.cc". It is not the name of this
// source file, so __FILE__ would give the help flags another heading and another place in the sort
// order.
const char kReportingFile[] =
    "./i18n/input/engine/stubs/norvex3/base/commandlineflags_reporting.cc";
}  // namespace

NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, help, false,
                           "show help on all flags [tip: all flags can have two dashes]",
                           kReportingFile);
NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, helpxml, false, "produce an xml version of help",
                           kReportingFile);
NORVEX_DEFINE_FLAG_IN_FILE(bool, bool, build_version, false, "show version and build info and exit",
                           kReportingFile);

namespace {

// The checks against this length are strict, so a wrapped line ends at column 79 at the latest.
const int kLineLength = 80;
const char kContinuation[] = "\n      ";
// Has to equal the number of blanks after the line feed in kContinuation, or the column count
// drifts from the text written.
const int kContinuationColumn = 6;

// Returns false for two equal records, as std::sort requires of its comparison.
bool FilenameFlagnameCmp(const CommandLineFlagInfo& a, const CommandLineFlagInfo& b) {
  const int cmp = strcmp(a.filename.c_str(), b.filename.c_str());
  if (cmp != 0) return cmp < 0;
  return strcmp(a.name.c_str(), b.name.c_str()) < 0;
}

// The part of path before its last "/", or "".
std::string PathDirectoryPart(const std::string& path) {
  // "base/logging.cc" gives "base"; a name without a slash gives "".
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The part of path after its last "/".
const char* Basename(const char* path) {
  // The result points into path and is valid only as long as path is.
  const char* const slash = strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Appends word on the current line after a blank, or on a new continuation
// line when it would reach the line length.
void AppendWrappedWord(const std::string& word, std::string* out, int* column) {
  // The 1 is for the blank. At column 67, "type: int32" gives 67 + 11 + 1 = 79 and stays; at
  // column 68 it gives 80 and wraps. A word longer than a line is still written whole.
  if (*column + static_cast<int>(word.size()) + 1 >= kLineLength) {
    *out += kContinuation;
    *column = kContinuationColumn;
  } else {
    *out += ' ';
    *column += 1;
  }
  *out += word;
  *column += static_cast<int>(word.size());
}

}  // namespace

void GetAllFlags(std::vector<CommandLineFlagInfo>* flags) {
  FlagRegistry* const registry = FlagRegistry::GlobalRegistry();
  // The records are filled while the lock is held, since the registry's own entries are read; the
  // sort runs after the unlock, on the caller's vector only.
  registry->Lock();
  for (const auto& entry : registry->FlagsLocked()) {
    CommandLineFlagInfo info;
    entry.second->FillCommandLineFlagInfo(&info);
    flags->push_back(info);
  }
  registry->Unlock();
  std::sort(flags->begin(), flags->end(), FilenameFlagnameCmp);
}

// Fills lines greedily with the name and help text, then adds type and default as two unbreakable
// words, so blanks inside a string default never cause a break.
std::string DescribeOneFlag(const CommandLineFlagInfo& flag) {
  const std::string main_part = "    -" + flag.name + " (" + flag.description + ")";
  std::string out;
  int column = 0;
  size_t pos = 0;  // start of the text not yet laid out
  while (true) {
    const size_t left = main_part.size() - pos;
    const size_t newline = main_part.find('\n', pos);
    // The rest goes out in one piece only if it has no line feed left and ends before column 80.
    if (newline == std::string::npos && column + left < static_cast<size_t>(kLineLength)) {
      out.append(main_part, pos, left);
      column += static_cast<int>(left);
      break;
    }
    // The column is 0 or 6 at this point, so the room is 80 or 74 and "room - 1" below cannot wrap
    // around.
    const size_t room = static_cast<size_t>(kLineLength - column);
    if (newline != std::string::npos && newline - pos < room) {
      out.append(main_part, pos, newline - pos);
      pos = newline + 1;
    } else {
      // Break at the last white space that keeps the line within its length.
      // The remaining text is longer than the room left, so the offset
      // searched from lies inside it.
      size_t ws = room - 1;
      while (ws > 0 && !ascii_isspace(main_part[pos + ws])) --ws;
      // No place to break was found, so the rest is written whole, with any later line feeds as
      // they are. Setting the column to the full length forces the type word onto a new line.
      if (ws == 0) {
        out.append(main_part, pos, std::string::npos);
        column = kLineLength;
        break;
      }
      // Leaves out the white space at the break itself; the loop after it skips the rest of that
      // run, so a continuation line starts with text.
      out.append(main_part, pos, ws);
      column += static_cast<int>(ws);
      pos += ws;
      while (pos < main_part.size() && ascii_isspace(main_part[pos])) ++pos;
    }
    if (pos >= main_part.size()) break;
    out += kContinuation;
    column = kContinuationColumn;
  }
  AppendWrappedWord("type: " + flag.type, &out, &column);
  if (flag.type == "string") {
    AppendWrappedWord("default: \"" + flag.default_value + "\"", &out, &column);
  } else {
    AppendWrappedWord("default: " + flag.default_value, &out, &column);
  }
  return out;
}

// Works in one pass over the input, so an ampersand it has written is not escaped again, while
// "&lt;" in the input becomes "&amp;lt;".
std::string EscapeForHelpXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

void ShowUsageWithFlags(const char* argv0) { ShowUsageWithFlagsRestrict(argv0, ""); }

void ShowUsageWithFlagsRestrict(const char* argv0, const char* restriction) {
  const char* const program = Basename(argv0 != nullptr ? argv0 : "");
  fprintf(stdout, "%s: %s\n", program, ProgramUsage());
  std::vector<CommandLineFlagInfo> flags;
  GetAllFlags(&flags);
  const bool list_all = restriction == nullptr || restriction[0] == '\0';
  std::string last_filename;
  bool printed_file = false;
  for (const CommandLineFlagInfo& flag : flags) {
    // A plain substring test on the shortened file name: "vlog_is_on" selects
    // "base/vlog_is_on.cc".
    if (!list_all && strstr(flag.filename.c_str(), restriction) == nullptr) continue;
    if (!printed_file || flag.filename != last_filename) {
      // Relies on the sort order of GetAllFlags, which puts the flags of one file next to each
      // other. The first heading gets no extra gap.
      if (printed_file && PathDirectoryPart(flag.filename) != PathDirectoryPart(last_filename)) {
        fputs("\n\n", stdout);
      }
      fprintf(stdout, "\n  Flags from %s:\n", flag.filename.c_str());
      last_filename = flag.filename;
      printed_file = true;
    }
    fprintf(stdout, "%s\n", DescribeOneFlag(flag).c_str());
  }
  if (!printed_file) {
    fprintf(stdout, "\n  No modules matched program name `%s': use -help\n", program);
  }
}

void ShowXMLOfFlags(const char* program_name) {
  std::vector<CommandLineFlagInfo> flags;
  GetAllFlags(&flags);
  fputs("<?xml version=\"1.0\"?>\n", stdout);
  fputs("<AllFlags>\n", stdout);
  fprintf(stdout, "<program>%s</program>\n",
          EscapeForHelpXml(program_name != nullptr ? program_name : "").c_str());
  fprintf(stdout, "<usage>%s</usage>\n", EscapeForHelpXml(ProgramUsage()).c_str());
  for (const CommandLineFlagInfo& flag : flags) {
    std::string line = "<flag>";
    line += "<file>" + EscapeForHelpXml(flag.filename) + "</file>";
    line += "<name>" + EscapeForHelpXml(flag.name) + "</name>";
    line += "<meaning>" + EscapeForHelpXml(flag.description) + "</meaning>";
    line += "<default>" + EscapeForHelpXml(flag.default_value) + "</default>";
    line += "<type>" + EscapeForHelpXml(flag.type) + "</type>";
    line += "</flag>\n";
    // Written with fputs, so a percent sign in a help text is not read as a format.
    fputs(line.c_str(), stdout);
  }
  fputs("</AllFlags>\n", stdout);
}

void ShowVersion(const char* program_name) {
  // The compiler fills in both macros when it compiles this file; linking again does not change
  // them.
  fprintf(stdout, "%s, build at %s %s\n", program_name != nullptr ? program_name : "", __DATE__,
          __TIME__);
}

// The order of the checks decides which flag wins when several are set. The calls to exit also
// flush stdout, which the listings write through.
void HandleCommandLineHelpFlags() {
  const char* const program = ProgramInvocationShortName();
  if (FLAGS_help) {
    ShowUsageWithFlagsRestrict(program, "");
    exit(1);
  }
  if (FLAGS_helpxml) {
    ShowXMLOfFlags(program);
    exit(1);
  }
  if (FLAGS_build_version) {
    ShowVersion(program);
    exit(0);
  }
}
