/*
 * Checks the text that the flag reports produce, from the layout of a single flag up to the full
 * plain and XML listings. The layout tests use hand-made records, while the listing tests run on
 * the real registry, which holds the library's flags and the one defined here. Those tests expect
 * the default usage text, so SetUsageMessage must not be called in the main process. The help
 * flags end the process, so they are set and handled only in child processes, which leaves the
 * flags of the parent as they were.
 */
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags_reporting.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"

// Carries "&", "<" and ">" in the help text and "&" in the default, so the XML test sees the
// escaping of both fields.
DEFINE_string(xml_flag, "x&y", "a & b < c > d");

DECLARE_bool(help);
DECLARE_bool(helpxml);
DECLARE_bool(build_version);

namespace {

// Builds a record without registering a flag. The current value is a marker word that would show
// up in the output if the layout ever printed it instead of the default.
CommandLineFlagInfo Info(const std::string& name, const std::string& description,
                         const std::string& type, const std::string& default_value) {
  CommandLineFlagInfo info;
  info.name = name;
  info.type = type;
  info.description = description;
  info.current_value = "ignored";
  info.default_value = default_value;
  info.filename = "f.cc";
  info.is_default = true;
  return info;
}

TEST(DescribeOneFlagTest, Layout) {
  const std::string a60(60, 'a');
  const std::string a70(70, 'a');
  const std::string b20(20, 'b');
  const std::string a100(100, 'a');
  // Worked offsets for the long rows: "    -f (" is 8 characters. With 60 letters the blank is at
  // offset 68 and the line breaks there. With 70 letters the four blanks are at 78 to 81, so the
  // break is at 79, the blank at 78 stays and the other three go. With 100 letters the last blank
  // in reach is at offset 6, before the parenthesis.
  const struct {
    CommandLineFlagInfo info;
    std::string expected;
  } cases[] = {
      {Info("x", "short", "int32", "3"), "    -x (short) type: int32 default: 3"},
      {Info("x", "", "bool", "false"), "    -x () type: bool default: false"},
      // A string default is quoted, also when empty; the current value is
      // never shown.
      {Info("vmodule", "verbose logging modules.", "string", ""),
       "    -vmodule (verbose logging modules.) type: string default: \"\""},
      {Info("s", "h", "string", "a b"), "    -s (h) type: string default: \"a b\""},
      // An embedded line feed continues on a line indented by six blanks.
      {Info("x", "line one\nline two", "int32", "3"),
       "    -x (line one\n      line two) type: int32 default: 3"},
      {Info("x", "line one\n", "int32", "3"), "    -x (line one\n      ) type: int32 default: 3"},
      // Long text breaks at the last white space within 80 columns, and the
      // run of white space there is dropped.
      {Info("f", a60 + " " + b20, "int32", "3"),
       ("    -f (" + a60 + "\n      " + b20 + ") type: int32 default: 3")},
      // The break is at the last white space before column 80: blanks before
      // it stay, the run from it is dropped.
      {Info("f", a70 + "    " + b20, "int32", "3"),
       ("    -f (" + a70 + " \n      " + b20 + ") type: int32 default: 3")},
      // No white space on the line: the rest is written whole and the next
      // word goes to a new line.
      {Info("f", a100, "int32", "3"),
       ("    -f\n      (" + a100 + ")\n      type: int32 default: 3")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, DescribeOneFlag(c.info)) << c.info.description;
  }
}

TEST(DescribeOneFlagTest, WordsThatWouldReachColumn80Wrap) {
  // The main part is 8 + n + 1 characters long.
  const std::string fits(58, 'a');  // main part 67: " type: int32" ends at column 79
  const std::string full(59, 'a');  // main part 68: it would end at column 80
  // "default: 3" wraps here because 79 + 10 + 1 is past the limit.
  EXPECT_EQ("    -f (" + fits + ") type: int32\n      default: 3",
            DescribeOneFlag(Info("f", fits, "int32", "3")));
  EXPECT_EQ("    -f (" + full + ")\n      type: int32 default: 3",
            DescribeOneFlag(Info("f", full, "int32", "3")));
  // A line feed at the last column that still fits is taken as a line feed.
  const std::string before_newline(71, 'a');  // offset of the line feed: 8 + 71 = 79
  // One more letter would move the line feed to offset 80, out of reach, and the text would break
  // at the blank before the parenthesis instead.
  EXPECT_EQ("    -f (" + before_newline + "\n      b) type: int32 default: 3",
            DescribeOneFlag(Info("f", before_newline + "\nb", "int32", "3")));
}

// Lays out a long help text of the library. The first line ends at 78 characters, since " When"
// would take it to 83.
TEST(DescribeOneFlagTest, RegisteredHelpText) {
  EXPECT_EQ(
      "    -copy_sharing_threshold (EXPERIMENTAL flag for diagnosing memory problems.\n"
      "      When copying from a databuffer/cord to another databuffer/cordblindly\n"
      "      copy if the size is less than this flag. Otherwise, try to share blocks\n"
      "      between the source and destination.) type: int32 default: 1000",
      DescribeOneFlag(GetCommandLineFlagInfoOrDie("copy_sharing_threshold")));
}

TEST(EscapeForHelpXmlTest, AmpersandAndLessThan) {
  // The entity already in the input has its ampersand escaped once more, and ">" and the quotes
  // pass through.
  EXPECT_EQ("a &amp;lt; &lt;b&amp;gt; > \"c\"", EscapeForHelpXml("a &lt; <b&gt; > \"c\""));
  EXPECT_EQ("", EscapeForHelpXml(""));
}

TEST(GetAllFlagsTest, AppendsAndSortsByFileThenName) {
  std::vector<CommandLineFlagInfo> flags;
  flags.push_back(Info("zzz", "", "bool", "false"));
  // Under this file name "zzz" sorts right behind "logtostderr", which gives it a known neighbour
  // to check.
  flags[0].filename = "base/logging.cc";
  GetAllFlags(&flags);
  // The eleven flags of the library, xml_flag and the record pushed above make 13.
  ASSERT_GT(flags.size(), 12u);
  for (size_t i = 1; i < flags.size(); ++i) {
    const int cmp = strcmp(flags[i - 1].filename.c_str(), flags[i].filename.c_str());
    // The comparison is strict, so two records with the same file and name would fail as well.
    EXPECT_TRUE(cmp < 0 ||
                (cmp == 0 && strcmp(flags[i - 1].name.c_str(), flags[i].name.c_str()) < 0))
        << flags[i - 1].filename << " " << flags[i - 1].name << " / " << flags[i].filename << " "
        << flags[i].name;
  }
  // The record given before is sorted in with the others.
  size_t zzz = 0;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (flags[i].name == "zzz") zzz = i;
  }
  // The index is above 0 because the "./" files sort before "base/logging.cc", so the element
  // before it exists.
  EXPECT_EQ("logtostderr", flags[zzz - 1].name);
}

// gtest allows one capture of stdout at a time, so this must not be called between another
// CaptureStdout and its GetCapturedStdout.
std::string UsageOf(const char* argv0, const char* restriction) {
  ::testing::internal::CaptureStdout();
  ShowUsageWithFlagsRestrict(argv0, restriction);
  return ::testing::internal::GetCapturedStdout();
}

TEST(UsageTest, RestrictedListing) {
  EXPECT_EQ(
      "prog: Warning: SetUsageMessage() never called\n"
      "\n  Flags from base/vlog_is_on.cc:\n"
      "    -v (Show all VLOG(m) messages for m <= this.) type: int32 default: 0\n"
      "    -vmodule (verbose logging modules.) type: string default: \"\"\n",
      UsageOf("/some/dir/prog", "vlog_is_on"));
  EXPECT_EQ(
      "prog: Warning: SetUsageMessage() never called\n"
      "\n  No modules matched program name `prog': use -help\n",
      UsageOf("prog", "no_such_file"));
}

TEST(UsageTest, FullListingGroupsByFile) {
  ::testing::internal::CaptureStdout();
  ShowUsageWithFlags("prog");
  const std::string usage = ::testing::internal::GetCapturedStdout();
  // A null restriction lists the same as the empty one that ShowUsageWithFlags passes.
  EXPECT_EQ(usage, UsageOf("prog", nullptr));

  const char* const files[] = {
      "./base/spinlock_wait.cc",
      "./strings/cord.cc",
      "base/command_line_flags.cc",
      "base/command_line_flags_reporting_test.cc",
      "base/commandlineflags_reporting.cc",
      "base/logging.cc",
      "base/vlog_is_on.cc",
  };
  // Works as a start value because the listing opens with the program name, so the first heading
  // is found beyond offset 0.
  size_t last = 0;
  for (const char* file : files) {
    const size_t at = usage.find(std::string("\n  Flags from ") + file + ":\n");
    ASSERT_NE(std::string::npos, at) << file << "\n" << usage;
    EXPECT_LT(last, at) << file;
    last = at;
  }
  // A change of directory adds two line ends; files of one directory follow
  // each other directly.
  EXPECT_NE(std::string::npos, usage.find("\n\n\n\n  Flags from ./strings/cord.cc:\n"));
  // The four line ends are the one closing the last flag line, two for the change of directory and
  // the one that opens a heading.
  EXPECT_NE(std::string::npos, usage.find("\n\n\n\n  Flags from base/command_line_flags.cc:\n"));
  const size_t vlog = usage.find("\n  Flags from base/vlog_is_on.cc:\n");
  ASSERT_NE(std::string::npos, vlog);
  // Within one directory there are just two line ends: the character before the heading's own
  // closes the previous flag line, and the one before that is text.
  EXPECT_EQ('\n', usage[vlog - 1]);
  EXPECT_NE('\n', usage[vlog - 2]);
  // Shows the wrapping on real flags: build_version reaches column 68 after its type, and "
  // default: false" would take it to 83. The text of help reaches 71, so its type already wraps.
  EXPECT_NE(std::string::npos,
            usage.find("\n  Flags from base/commandlineflags_reporting.cc:\n"
                       "    -build_version (show version and build info and exit) type: bool\n"
                       "      default: false\n"
                       "    -help (show help on all flags [tip: all flags can have two dashes])\n"
                       "      type: bool default: false\n"
                       "    -helpxml (produce an xml version of help) type: bool default: false\n"))
      << usage;
  EXPECT_EQ(0u, usage.find("prog: Warning: SetUsageMessage() never called\n\n  Flags from "
                           "./base/spinlock_wait.cc:\n"));
}

TEST(XmlTest, Listing) {
  ::testing::internal::CaptureStdout();
  ShowXMLOfFlags("p<&");
  const std::string xml = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\"?>\n<AllFlags>\n<program>p&lt;&amp;</program>\n"
                         "<usage>Warning: SetUsageMessage() never called</usage>\n"
                         "<flag><file>./base/spinlock_wait.cc</file>"
                         "<name>spinlock_delay_cooperative_wait_loops</name>"))
      << xml;
  EXPECT_NE(std::string::npos,
            xml.find("\n<flag><file>base/command_line_flags_reporting_test.cc</file>"
                     "<name>xml_flag</name><meaning>a &amp; b &lt; c > d</meaning>"
                     "<default>x&amp;y</default><type>string</type></flag>\n"))
      << xml;
  // An empty default still gets its element, with nothing between the tags.
  EXPECT_NE(std::string::npos,
            xml.find("\n<flag><file>base/vlog_is_on.cc</file><name>vmodule</name>"
                     "<meaning>verbose logging modules.</meaning><default></default>"
                     "<type>string</type></flag>\n</AllFlags>\n"));
  // The closing line is 12 characters long, so finding it first at size - 12 shows that it ends
  // the output and occurs nowhere earlier.
  EXPECT_EQ(xml.size() - 12, xml.find("</AllFlags>\n"));
}

TEST(VersionTest, Line) {
  ::testing::internal::CaptureStdout();
  ShowVersion("prog");
  // 15 characters up to the date, 11 for the date, a blank, 8 for the time and a line end make 36.
  // The time starts at offset 27, which puts its colons at 29 and 32. The length is asserted first
  // because the checks below index into the line.
  const std::string line = ::testing::internal::GetCapturedStdout();
  // "prog, build at Mmm dd yyyy hh:mm:ss\n"
  ASSERT_EQ(36u, line.size()) << line;
  EXPECT_EQ(0u, line.find("prog, build at "));
  EXPECT_EQ(':', line[29]);
  EXPECT_EQ(':', line[32]);
  EXPECT_EQ('\n', line[35]);
}

// Each child sends its standard output to standard error, where the exit
// matcher can read it.
TEST(HandleHelpFlagsDeathTest, ExitsWithListing) {
  // Help wins over helpxml when both are set. The program is "UNKNOWN" because no command line was
  // saved.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        FLAGS_help = true;
        FLAGS_helpxml = true;
        HandleCommandLineHelpFlags();
      },
      ::testing::ExitedWithCode(1),
      "^UNKNOWN: Warning: SetUsageMessage\\(\\) never called\n\n  Flags from "
      "\\./base/spinlock_wait\\.cc:\n.*  Flags from base/vlog_is_on\\.cc:\n");
  // Helpxml wins over build_version; the pattern spans the listing from its first line to its
  // last.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        FLAGS_helpxml = true;
        FLAGS_build_version = true;
        HandleCommandLineHelpFlags();
      },
      ::testing::ExitedWithCode(1),
      "^<\\?xml version=\"1\\.0\"\\?>\n<AllFlags>\n<program>UNKNOWN</program>\n.*</AllFlags>\n$");
  // The version line is the one report that ends with status 0.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        FLAGS_build_version = true;
        HandleCommandLineHelpFlags();
      },
      ::testing::ExitedWithCode(0), "^UNKNOWN, build at .* ..:..:..\n$");
  // None set: it returns.
  EXPECT_EXIT(
      {
        HandleCommandLineHelpFlags();
        exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
