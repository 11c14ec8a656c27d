// Reporting on the command-line flags: the sorted list of all flags, the
// plain-text usage listing, the XML listing, the build-version line and the
// handling of the flags help, helpxml and build_version after a command line
// has been parsed. The listings go to standard output.

#ifndef I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_COMMAND_LINE_FLAGS_REPORTING_H_
#define I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_COMMAND_LINE_FLAGS_REPORTING_H_

#include <string>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"

// Appends (without clearing) one record per registered flag, then sorts the
// whole vector by filename and then by name, each by strcmp.
void GetAllFlags(std::vector<CommandLineFlagInfo>* flags);

// The description of one flag in the usage listing, wrapped into lines of at
// most 80 characters where white space allows, continuation lines indented
// by six blanks: "    -name (help) type: T default: D" (a string default in
// double quotes). Without a final line end.
std::string DescribeOneFlag(const CommandLineFlagInfo& flag);

// "&" as "&amp;" and "<" as "&lt;"; everything else unchanged.
std::string EscapeForHelpXml(const std::string& text);

// The usage listing of every flag: ShowUsageWithFlagsRestrict(argv0, "").
void ShowUsageWithFlags(const char* argv0);
// The usage listing: "<program>: <usage message>", then the flags grouped by
// file under "  Flags from <file>:". A non-empty restriction lists only the
// flags whose cleaned file name contains it. When no flag is listed, a line
// says that no module matched the program name.
void ShowUsageWithFlagsRestrict(const char* argv0, const char* restriction);
// The XML listing of every flag, with program_name as the program.
void ShowXMLOfFlags(const char* program_name);
// "<program_name>, build at <date> <time>" with the date and time of the build.
void ShowVersion(const char* program_name);

// After a command line has been parsed: help shows the usage listing and
// ends the process with exit status 1; otherwise helpxml shows the XML
// listing and ends it with status 1; otherwise build_version shows the
// version line and ends it with status 0; otherwise returns.
void HandleCommandLineHelpFlags();

#endif  // I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_COMMAND_LINE_FLAGS_REPORTING_H_
