// Tests of DataManager: model names and enrolment, descriptor locations,
// loading by path and by descriptor range, sharing and retrying through the
// caches, the decoder loads, and the closing of enrolled descriptors.

#include "i18n/input/engine/t13n/internal/models/data_manager.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"
#include "i18n/input/engine/t13n/internal/models/soundexer.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary_interface.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary_interface.h"
#include "testing/file_bytes.h"
#include "testing/model_testdata.h"

// Counts the close() calls of watched descriptors, so that a test can tell
// "closed once" from "closed twice". Everything else passes straight on.
namespace {
// The number of slots; the initialisers of both arrays below have to match it.
const int kMaxWatched = 4;
// A slot is an index shared by both arrays. -1 marks a free one, as no open descriptor has that
// number.
int g_watched_fds[kMaxWatched] = {-1, -1, -1, -1};
int g_close_counts[kMaxWatched] = {0, 0, 0, 0};
}  // namespace

// Defined with C linkage under the library's name, so the linker binds the registry's close()
// calls to this one. It counts before it closes, so that a second close of the same number is
// recorded even though the kernel refuses it.
extern "C" int close(int fd) {
  for (int i = 0; i < kMaxWatched; ++i) {
    if (g_watched_fds[i] == fd) ++g_close_counts[i];
  }
  // Enters the kernel directly, since calling close() here would recurse without end. syscall()
  // sets errno and returns -1 on failure, just as the caller expects of close().
  return static_cast<int>(syscall(SYS_close, fd));
}

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::TestDataPath;
using testing_support::WriteFileBytes;

const char kKa[] = "\xE0\xA4\x95";  // a consonant of the test alphabet

// Reads the test alphabet on the first call and keeps it for the whole run, so the tests work on
// the same bytes.
const std::string& AlphabetBytes() {
  static const std::string* bytes =
      new std::string(ReadFileBytes(TestDataPath("hi_alphabet.bin")));
  return *bytes;
}

// Any failure of stat() counts as "not there", not only a missing file.
bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The size of the file at `path` and whether all its bytes are zero.
bool IsZeroFile(const std::string& path, size_t* size) {
  // An empty file has no non-zero byte and passes as all zero, so callers must check the size as
  // well.
  const std::string bytes = ReadFileBytes(path);
  *size = bytes.size();
  return bytes.find_first_not_of('\0') == std::string::npos;
}

// F_GETFD changes nothing and fails on a closed number. The kernel hands out closed numbers again,
// so the answer is only meaningful before the test opens something else.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// A fresh directory for the files of one test, removed afterwards.
class DataManagerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a directory to write to.
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  // The slots are globals that outlive the test. Left set, they would count closes of a later test
  // that happens to receive the same descriptor number.
  void TearDown() override {
    for (int i = 0; i < kMaxWatched; ++i) {
      g_watched_fds[i] = -1;
      g_close_counts[i] = 0;
    }
  }

  std::string Path(const std::string& name) { return dir_.File(name); }

  // Returns the full path so that a test can write a file and enrol it in one go.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
    return path;
  }

  // Opens `path` read-only and watches the descriptor's closes in slot
  // `slot`.
  int OpenWatched(const std::string& path, int slot) {
    const int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    // Watching starts after the open, and the count is reset with it, so a test can reuse a slot
    // and still expect exactly 1.
    g_watched_fds[slot] = fd;
    g_close_counts[slot] = 0;
    return fd;
  }

  ScratchDir dir_;
};

// Spells the names out as literals, so a changed constant fails here instead of silently breaking
// hosts that enrol by text.
TEST(ModelNamesTest, Texts) {
  const struct {
    const char* constant;
    const char* text;
  } kCases[] = {
      {kBlockRuleSetModel, "t13n.model.block_rules"},
      {kCustomTokenDictionary, "t13n.model.custom_token_dictionary"},
      {kLettergramModel, "t13n.model.lettergrams"},
      {kLoanWordsDictionary, "t13n.model.loan_words_dictionary"},
      {kLookupDictionary, "t13n.model.lookup_dictionary"},
      {kPairMatcherModel, "t13n.model.pair_matcher"},
      {kPhoneticMappings, "t13n.model.phonetic_mappings"},
      {kRuleSetModel, "t13n.model.ruleset"},
      {kSegmentMappingsModel, "t13n.model.segment_mappings"},
      {kSoundexerModel, "t13n.model.soundexer"},
      {kSourceAlphabetModel, "t13n.model.source_alphabet"},
      {kTargetAlphabetModel, "t13n.model.target_alphabet"},
      {kUserCache, "t13n.model.user_cache"},
      {kUserDictionary, "t13n.model.user_dictionary"},
      {kWordDictionary, "t13n.model.word_dictionary"},
  };
  for (const auto& c : kCases) {
    EXPECT_STREQ(c.constant, c.text);
    // Each of the fifteen enrols, under a language of its own.
    DataManager registry;
    // Enrolment only records text and opens nothing, so a path that does not exist is accepted.
    EXPECT_TRUE(registry.EnrollData("hi", c.text, "/nonexistent"))
        << c.text;
    EXPECT_EQ(registry.GetModelLocation("hi", c.text), "/nonexistent");
  }
}

// Checks each reason for refusal, and after each refusal that nothing was recorded.
TEST(DataManagerEnrollTest, RejectsWhatItMustAndKeepsTheFirstLocation) {
  DataManager registry;
  const std::string kName = kWordDictionary;
  // Near misses of valid names: the bare prefix, one character short, one too many, the wrong
  // case. The last has a valid 18-character name, a NUL and an 'x'; a comparison that stops at the
  // NUL would accept it.
  const std::string kBadNames[] = {
      "",
      "t13n.model.",
      "t13n.model.word_dictionar",
      "t13n.model.word_dictionaryx",
      "T13N.MODEL.WORD_DICTIONARY",
      std::string("t13n.model.ruleset\0x", 20),  // embedded NUL
  };
  for (const std::string& name : kBadNames) {
    EXPECT_FALSE(registry.EnrollData("hi", name, "/a")) << name;
    // A refused name must not be stored either, or the getters and the decoder loads would find
    // it.
    EXPECT_EQ(registry.GetModelLocation("hi", name), "") << name;
  }

  // The refused empty location must leave the pair free, which the successful enrolment of the
  // same pair below confirms.
  EXPECT_FALSE(registry.EnrollData("hi", kName, ""));
  EXPECT_EQ(registry.GetModelLocation("hi", kName), "");

  EXPECT_TRUE(registry.EnrollData("hi", kName, "/first"));
  // The return value alone would not show an overwrite, so the stored location is read back as
  // well.
  EXPECT_FALSE(registry.EnrollData("hi", kName, "/second"));
  EXPECT_EQ(registry.GetModelLocation("hi", kName), "/first");
  // Other languages and names are separate entries.
  EXPECT_TRUE(registry.EnrollData("bn", kName, "/second"));
  EXPECT_EQ(registry.GetModelLocation("bn", kName), "/second");
  EXPECT_EQ(registry.GetModelLocation("hi", kLookupDictionary), "");
  EXPECT_EQ(registry.GetModelLocation("ta", kName), "");

  // Accepted and never loaded.
  EXPECT_TRUE(registry.EnrollData("hi", kBlockRuleSetModel, "/rules"));

  EXPECT_EQ(registry.GetUserCache("hi"), nullptr);
  // The null result pointer is fine because the method returns false without looking at its
  // arguments.
  EXPECT_FALSE(registry.LoadCanonicalScheme("hi", "scheme", nullptr));
}

// Covers the location text and the ownership of the descriptor, including which side keeps it
// after a refusal.
TEST_F(DataManagerTest, EnrollByDescriptorBuildsTheLocation) {
  // Three bytes are enough for a range of 1000, as the word dictionary is never requested and the
  // range never mapped.
  const std::string path = WriteFile("a", "abc");
  const int fd = OpenWatched(path, 0);
  {
    DataManager registry;
    // Refused before anything is stored, so the same pair can be enrolled with a real descriptor
    // right after.
    EXPECT_FALSE(registry.EnrollDataByFileDescriptor("hi", kWordDictionary,
                                                     -1, 0, 1000));
    EXPECT_EQ(registry.GetModelLocation("hi", kWordDictionary), "");
    EXPECT_TRUE(registry.EnrollDataByFileDescriptor("hi", kWordDictionary, fd,
                                                    0, 1000));
    EXPECT_EQ(registry.GetModelLocation("hi", kWordDictionary),
              "[FD]" + std::to_string(fd) + ".0.1000");
    // Offset and length are recorded as given, negative ones too; such a
    // range never maps, and the descriptor still belongs to the registry.
    EXPECT_TRUE(registry.EnrollDataByFileDescriptor("hi", kTargetAlphabetModel,
                                                    fd, -1, -2147483647 - 1));
    // The smallest int is written as -2147483647 - 1 above, because 2147483648 by itself does not
    // fit in an int. In the location it appears in full.
    EXPECT_EQ(registry.GetModelLocation("hi", kTargetAlphabetModel),
              "[FD]" + std::to_string(fd) + ".-1.-2147483648");
    EXPECT_EQ(registry.GetTargetLangAlphabet("hi"), nullptr);
    // A pair enrolled before: false, and the caller keeps the descriptor.
    EXPECT_FALSE(registry.EnrollDataByFileDescriptor("hi", kWordDictionary,
                                                     fd, 5, 5));
    // A refusal must not close the descriptor, which here still serves the two pairs enrolled
    // before.
    EXPECT_TRUE(IsOpen(fd));
  }
  // The inner block has ended and with it the registry. Two locations named the descriptor, yet
  // one close is expected.
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(g_close_counts[0], 1);
}

// Each row is a location, whether it parses, and the numbers expected if it does.
TEST(ParseFileDescriptorLocationTest, Cases) {
  // The zeros of the failing rows are never compared. Several rows aim at one slip each:
  // 4294967306 would turn into 10 if it were cut to 32 bits, and "010" into 8 if it were read as
  // octal.
  const struct {
    const char* location;
    bool ok;
    int fd, offset, length;
  } kCases[] = {
      {"[FD]7.0.1000", true, 7, 0, 1000},
      {"[FD]3..0.10", true, 3, 0, 10},  // empty pieces are skipped
      {"[FD].3.0.10.", true, 3, 0, 10},
      {"[FD]0.2147483647.2147483647", true, 0, 2147483647, 2147483647},
      {"[FD]7.-1.-2147483648", true, 7, -1, -2147483647 - 1},
      {"[FD]007.010.0100", true, 7, 10, 100},  // decimal, never octal
      {"[FD]3.0", false, 0, 0, 0},
      {"[FD]3.0.10.4", false, 0, 0, 0},
      {"[FD]", false, 0, 0, 0},
      {"[FD]...", false, 0, 0, 0},
      {"[FD", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"[fd]3.0.10", false, 0, 0, 0},
      {" [FD]3.0.10", false, 0, 0, 0},
      {"/data/[FD]3.0.10", false, 0, 0, 0},
      {"[FD]+3.0.10", false, 0, 0, 0},
      {"[FD]3.+0.10", false, 0, 0, 0},
      {"[FD]-.0.10", false, 0, 0, 0},
      {"[FD]--3.0.10", false, 0, 0, 0},
      {"[FD] 3.0.10", false, 0, 0, 0},
      {"[FD]3.0.10 ", false, 0, 0, 0},
      {"[FD]3.0.10abc", false, 0, 0, 0},
      {"[FD]3.0x10.10", false, 0, 0, 0},
      {"[FD]3.0.1e3", false, 0, 0, 0},
      {"[FD]2147483648.0.10", false, 0, 0, 0},
      {"[FD]3.0.4294967306", false, 0, 0, 0},  // 2^32 + 10
      {"[FD]3.-2147483649.10", false, 0, 0, 0},
      {"[FD]3.0.99999999999999999999999", false, 0, 0, 0},
      {"[FD]3,0,10", false, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    // No row expects -99, so finding it afterwards proves that the parser did not write.
    int fd = -99, offset = -99, length = -99;
    EXPECT_EQ(ParseFileDescriptorLocation(c.location, &fd, &offset, &length),
              c.ok)
        << c.location;
    // The outputs are checked either way: the right numbers on success, the untouched marks on
    // failure.
    if (c.ok) {
      EXPECT_EQ(fd, c.fd) << c.location;
      EXPECT_EQ(offset, c.offset) << c.location;
      EXPECT_EQ(length, c.length) << c.location;
    } else {
      // Nothing is written on failure.
      EXPECT_EQ(fd, -99) << c.location;
      EXPECT_EQ(offset, -99) << c.location;
      EXPECT_EQ(length, -99) << c.location;
    }
  }
  // Embedded NUL bytes are bytes like any other: not digits.
  int fd = -99, offset = -99, length = -99;
  // The explicit length of 11 keeps the final NUL in the string. Without it the text would end at
  // the NUL and be the valid "[FD]3.0.10".
  EXPECT_FALSE(ParseFileDescriptorLocation(std::string("[FD]3.0.10\0", 11),
                                           &fd, &offset, &length));
  // Here the NUL sits inside the first piece, behind the 3, so the digit check has to stop at it.
  EXPECT_FALSE(ParseFileDescriptorLocation(std::string("[FD]3\0.0.10", 11),
                                           &fd, &offset, &length));
}

// Two paths and three languages show that an object belongs to its location and its kind, not to a
// language.
TEST_F(DataManagerTest, LoadsByPathAndSharesOneObjectPerLocation) {
  // Stops at once if the test data could not be read, before the later failures would hide the
  // cause.
  ASSERT_FALSE(AlphabetBytes().empty());
  const std::string path = WriteFile("hi.bin", AlphabetBytes());
  // The same bytes under a second path: objects are told apart by location, not by content.
  const std::string other = WriteFile("hi2.bin", AlphabetBytes());
  DataManager registry;
  ASSERT_TRUE(registry.EnrollData("hi", kSourceAlphabetModel, path));
  ASSERT_TRUE(registry.EnrollData("mr", kSourceAlphabetModel, path));
  ASSERT_TRUE(registry.EnrollData("ne", kSourceAlphabetModel, other));
  ASSERT_TRUE(registry.EnrollData("hi", kTargetAlphabetModel, path));

  LangAlphabet* hi = registry.GetSourceLangAlphabet("hi");
  ASSERT_NE(hi, nullptr);
  // The code comes from the model's data. The object "mr" receives below is the same one and so
  // also says "hi".
  EXPECT_EQ(hi->language_code(), "hi");
  EXPECT_TRUE(hi->IsConsonant(kKa));
  EXPECT_EQ(registry.GetSourceLangAlphabet("hi"), hi);  // cached
  EXPECT_EQ(registry.GetSourceLangAlphabet("mr"), hi);  // same location
  LangAlphabet* ne = registry.GetSourceLangAlphabet("ne");
  ASSERT_NE(ne, nullptr);
  EXPECT_NE(ne, hi);  // another location

  // Source and target alphabets are cached apart, even for one location.
  LangAlphabet* target = registry.GetTargetLangAlphabet("hi");
  ASSERT_NE(target, nullptr);
  EXPECT_NE(target, hi);
  // The interface method goes through the same getter and cache, so the pointers must agree.
  EXPECT_EQ(registry.GetLanguageAlphabetForTargetLanguage("hi"), target);
  EXPECT_TRUE(registry.GetLanguageAlphabetForTargetLanguage("hi")->IsValidChar(
      kKa));

  // Nothing enrolled: null without touching the file system.
  EXPECT_EQ(registry.GetTargetLangAlphabet("mr"), nullptr);
  EXPECT_EQ(registry.GetLanguageAlphabetForTargetLanguage("ta"), nullptr);
  // The empty string is a language key like any other, and nothing is enrolled under it.
  EXPECT_EQ(registry.GetSourceLangAlphabet(""), nullptr);
}

// A failure must leave no trace in the cache, so that a file repaired or delivered later loads
// without a new registry.
TEST_F(DataManagerTest, MissingOrBadFilesGiveNullAndAreRetried) {
  const std::string missing = Path("missing.bin");
  const std::string bad = WriteFile("bad.bin", "\xFF\xFF\xFF\xFF not a message");
  const std::string empty = WriteFile("empty.bin", "");
  DataManager registry;
  ASSERT_TRUE(registry.EnrollData("hi", kSourceAlphabetModel, missing));
  ASSERT_TRUE(registry.EnrollData("hi", kTargetAlphabetModel, bad));
  ASSERT_TRUE(registry.EnrollData("mr", kTargetAlphabetModel, empty));

  // A missing read-only model is never created.
  EXPECT_EQ(registry.GetSourceLangAlphabet("hi"), nullptr);
  // Tells a request that failed from one that quietly created the file, as the writable kinds do.
  EXPECT_FALSE(FileExists(missing));
  // The empty file exists, so this is another way to fail than the missing one.
  EXPECT_EQ(registry.GetTargetLangAlphabet("mr"), nullptr);

  // Every request maps and loads the location again.
  EXPECT_EQ(registry.GetTargetLangAlphabet("hi"), nullptr);
  // Asked twice in a row, since a cached failure would show only from the second request on.
  EXPECT_EQ(registry.GetTargetLangAlphabet("hi"), nullptr);
  // The path stays enrolled and only the file's content changes; the registry is not told.
  EXPECT_TRUE(WriteFileBytes(bad, AlphabetBytes()));
  LangAlphabet* loaded = registry.GetTargetLangAlphabet("hi");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->language_code(), "hi");
  // Cached from now on, whatever happens to the file.
  EXPECT_TRUE(WriteFileBytes(bad, "junk"));
  // Only the pointer is compared. The file behind the mapping has been rewritten, so the model's
  // content is not looked at again.
  EXPECT_EQ(registry.GetTargetLangAlphabet("hi"), loaded);

  EXPECT_TRUE(WriteFileBytes(missing, AlphabetBytes()));
  // The location that was missing at first recovers in the same way once its file exists.
  EXPECT_NE(registry.GetSourceLangAlphabet("hi"), nullptr);
}

// Enrols one descriptor for several ranges, good and bad, and a second one beside it.
TEST_F(DataManagerTest, LoadsDescriptorRangesAndClosesEachDescriptorOnce) {
  const std::string& alphabet = AlphabetBytes();
  // The alphabet sits between 100 bytes of head and 50 of tail, so it loads only if both offset
  // and length are respected.
  const std::string kHead(100, 'x');
  const std::string kTail(50, '\xFF');
  const std::string path = WriteFile("ranges.bin", kHead + alphabet + kTail);
  const std::string other = WriteFile("other.bin", alphabet);
  const int fd = OpenWatched(path, 0);
  // The same alphabet bytes behind another descriptor, in a slot of its own, so the closes are
  // counted separately.
  const int fd2 = OpenWatched(other, 1);
  const int length = static_cast<int>(alphabet.size());
  // 100 + alphabet + 50 bytes, the size of the whole file.
  const int total = static_cast<int>(kHead.size() + alphabet.size() +
                                     kTail.size());
  {
    DataManager registry;
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor(
        "hi", kTargetAlphabetModel, fd, 100, length));
    // The same numbers as for "hi", hence the same location text and, further down, the same
    // object.
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor(
        "mr", kTargetAlphabetModel, fd, 100, length));
    // The whole file is no alphabet; past its end nothing maps.
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor(
        "hi", kSourceAlphabetModel, fd, 0, total));
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor(
        "mr", kSourceAlphabetModel, fd, 100, total));
    // The same descriptor under a name that is never loaded.
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor("hi", kRuleSetModel, fd,
                                                    0, 1));
    // Another descriptor makes another location, although the bytes are equal.
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor(
        "ne", kTargetAlphabetModel, fd2, 0, length));

    LangAlphabet* hi = registry.GetTargetLangAlphabet("hi");
    ASSERT_NE(hi, nullptr);
    EXPECT_EQ(hi->language_code(), "hi");
    EXPECT_EQ(registry.GetTargetLangAlphabet("mr"), hi);
    // This range starts at byte 0, so the loader meets the filler first and refuses the data.
    EXPECT_EQ(registry.GetSourceLangAlphabet("hi"), nullptr);
    // This one starts at 100 with the length of the whole file and so ends 100 bytes past the end.
    EXPECT_EQ(registry.GetSourceLangAlphabet("mr"), nullptr);
    LangAlphabet* ne = registry.GetTargetLangAlphabet("ne");
    ASSERT_NE(ne, nullptr);
    EXPECT_NE(ne, hi);

    // The registry's descriptors stay open while it lives.
    EXPECT_TRUE(IsOpen(fd));
    EXPECT_TRUE(IsOpen(fd2));
    // Neither the loads nor the failed requests may close a descriptor; that is left to the
    // destructor.
    EXPECT_EQ(g_close_counts[0], 0);
    EXPECT_EQ(g_close_counts[1], 0);
  }
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_FALSE(IsOpen(fd2));
  // Five enrolments with four distinct locations name this descriptor, and it is closed once.
  EXPECT_EQ(g_close_counts[0], 1);
  EXPECT_EQ(g_close_counts[1], 1);
}

// Enrols only through EnrollData, so the registry owns no descriptor, whatever the texts look
// like.
TEST_F(DataManagerTest, PathLocationsAreNotClosed) {
  const std::string path = WriteFile("hi.bin", AlphabetBytes());
  const int fd = OpenWatched(path, 0);
  {
    DataManager registry;
    // A path that merely contains a descriptor location names no descriptor.
    ASSERT_TRUE(registry.EnrollData("hi", kTargetAlphabetModel, path));
    // Contains the prefix, but not at the start, where the parser expects it.
    ASSERT_TRUE(registry.EnrollData("hi", kSourceAlphabetModel,
                                    dir_.path() + "/[FD]" + std::to_string(fd) +
                                        ".0.10"));
    // Starts with the prefix but has a '+' in front of the number, which the parser refuses.
    // Enrolled as a user cache, it is never loaded.
    ASSERT_TRUE(registry.EnrollData(
        "hi", kUserCache, "[FD]+" + std::to_string(fd) + ".0.10"));
    EXPECT_NE(registry.GetTargetLangAlphabet("hi"), nullptr);
    // The location is taken as a path, and the directory holds no file of that name.
    EXPECT_EQ(registry.GetSourceLangAlphabet("hi"), nullptr);
  }
  // The descriptor is open on the very file the registry mapped by path, and it still belongs to
  // the test.
  EXPECT_TRUE(IsOpen(fd));
  EXPECT_EQ(g_close_counts[0], 0);
  // The test opened it, so the test closes it, after the count has been checked.
  close(fd);
}

// A path that reads like a descriptor location is a path: it is mapped as
// a file of that name, and the descriptor it seems to name, which the
// caller never handed over, is neither mapped nor closed.
TEST_F(DataManagerTest, ADescriptorLocationEnrolledAsAPathIsAPath) {
  // Here the texts are well-formed descriptor locations of open descriptors, so only the way they
  // were enrolled can make them paths.
  const std::string alphabet = AlphabetBytes();
  // Holds junk, so if "hi" loads, its data cannot have come from this descriptor.
  const int fd = OpenWatched(WriteFile("callers_file", "not an alphabet"), 0);
  // The reverse case: this descriptor does hold an alphabet, so "mr" would load if its location
  // were taken for a range.
  const int other_fd = OpenWatched(WriteFile("other_file", alphabet), 1);
  // The length of the whole alphabet, so that both texts describe a range that would fit a real
  // descriptor of that file.
  const int length = static_cast<int>(alphabet.size());
  const std::string location =
      "[FD]" + std::to_string(fd) + ".0." + std::to_string(length);
  const std::string other =
      "[FD]" + std::to_string(other_fd) + ".0." + std::to_string(length);
  // The first names a file of the test's folder, the second nothing.
  WriteFile(location, alphabet);
  // Keeps the old working directory, so that the test can return to it.
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  // The location is a relative path, so it finds the file written above only from inside the
  // test's directory.
  ASSERT_EQ(0, chdir(dir_.path().c_str()));
  {
    DataManager registry;
    ASSERT_TRUE(registry.EnrollData("hi", kTargetAlphabetModel, location));
    ASSERT_TRUE(registry.EnrollData("mr", kTargetAlphabetModel, other));
    // Never loaded, so it tests the destructor alone: closing by text instead of by ownership
    // would close the descriptor here.
    ASSERT_TRUE(registry.EnrollData("hi", kUserCache, location));
    LangAlphabet* hi = registry.GetTargetLangAlphabet("hi");
    ASSERT_NE(hi, nullptr);  // the file, not the descriptor's junk
    EXPECT_EQ(hi->language_code(), "hi");
    // No file has this name, and the matching descriptor must not stand in for it.
    EXPECT_EQ(registry.GetTargetLangAlphabet("mr"), nullptr);
  }
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow.
  EXPECT_EQ(0, chdir(cwd));
  EXPECT_TRUE(IsOpen(fd));
  EXPECT_TRUE(IsOpen(other_fd));
  EXPECT_EQ(g_close_counts[0], 0);
  EXPECT_EQ(g_close_counts[1], 0);
  // Both descriptors stayed with the test all along and are closed here, after the counts were
  // checked.
  close(fd);
  close(other_fd);
}

// Contrasts the two decoder loads: one reports what failed among chosen names, the other what
// loaded among the enrolled ones.
TEST_F(DataManagerTest, DecoderLoads) {
  const std::string good = WriteFile("hi.bin", AlphabetBytes());
  const std::string bad = WriteFile("bad.bin", "junk");
  DataManager registry;
  ASSERT_TRUE(registry.EnrollData("hi", kTargetAlphabetModel, good));
  ASSERT_TRUE(registry.EnrollData("hi", kSourceAlphabetModel, bad));
  // Accepted at enrolment but not in the table of loadable models, so neither load may count it.
  ASSERT_TRUE(registry.EnrollData("hi", kRuleSetModel, bad));

  // The leftover name shows that the set is cleared and not merely added to.
  std::set<std::string> failed = {"stale"};
  // Of the four names the target alphabet loads, the source alphabet fails on its junk, and the
  // other two have no loader and are passed over.
  registry.LoadSelectedModelForDecoder(
      "hi", {kTargetAlphabetModel, kSourceAlphabetModel, kRuleSetModel,
             "t13n.model.unknown"},
      &failed);
  EXPECT_EQ(failed, std::set<std::string>({kSourceAlphabetModel}));
  // The set still holds the source alphabet from the call before, so an empty result again depends
  // on the clearing.
  registry.LoadSelectedModelForDecoder("hi", {kTargetAlphabetModel}, &failed);
  EXPECT_TRUE(failed.empty());
  // A model that is not enrolled fails.
  registry.LoadSelectedModelForDecoder("ta", {kTargetAlphabetModel}, &failed);
  EXPECT_EQ(failed, std::set<std::string>({kTargetAlphabetModel}));

  std::set<std::string> loaded = {"stale"};
  // Two loadable models are enrolled and one loads, so 1 is compared with 2.
  EXPECT_FALSE(registry.LoadDataForDecoder("hi", &loaded));
  EXPECT_EQ(loaded, std::set<std::string>({kTargetAlphabetModel}));
  // Nothing is enrolled for "ta", and 0 of 0 counts as success, whereas asking for a model by name
  // just above was a failure.
  EXPECT_TRUE(registry.LoadDataForDecoder("ta", &loaded));
  EXPECT_TRUE(loaded.empty());

  EXPECT_TRUE(WriteFileBytes(bad, AlphabetBytes()));
  // The source alphabet is tried again because its failure was not cached; the target alphabet
  // comes from the cache. Now 2 equals 2.
  EXPECT_TRUE(registry.LoadDataForDecoder("hi", &loaded));
  EXPECT_EQ(loaded, std::set<std::string>(
                        {kTargetAlphabetModel, kSourceAlphabetModel}));
}

// Goes through the getters of the remaining read-only kinds, each with its own data file.
TEST_F(DataManagerTest, EveryModelKindLoadsFromItsFile) {
  const std::string lookup = TestDataPath("lookup_dictionary.bin");
  const std::string phonetic = TestDataPath("phonetic_mappings.bin");
  const std::string segments = TestDataPath("segment_mappings.bin");
  const std::string soundex = TestDataPath("soundex.bin");
  // The word dictionary gets junk, so that the run also has one enrolled kind that fails.
  const std::string junk = WriteFile("junk.bin", "\xFF\xFF\xFF junk");
  DataManager registry;
  ASSERT_TRUE(registry.EnrollData("hi", kLookupDictionary, lookup));
  ASSERT_TRUE(registry.EnrollData("hi", kLoanWordsDictionary, lookup));
  ASSERT_TRUE(registry.EnrollData("mr", kLoanWordsDictionary, lookup));
  ASSERT_TRUE(registry.EnrollData("hi", kPhoneticMappings, phonetic));
  ASSERT_TRUE(registry.EnrollData("hi", kSegmentMappingsModel, segments));
  ASSERT_TRUE(registry.EnrollData("hi", kSoundexerModel, soundex));
  ASSERT_TRUE(registry.EnrollData("hi", kWordDictionary, junk));

  // One location as lookup and as loan words: two objects; two languages
  // enrolling it as loan words: one.
  LookupDictionary* lookups = registry.GetLookupDictionary("hi");
  LookupDictionary* loan_words = registry.GetLoanWordsDictionary("hi");
  ASSERT_NE(lookups, nullptr);
  ASSERT_NE(loan_words, nullptr);
  EXPECT_NE(lookups, loan_words);
  EXPECT_EQ(registry.GetLoanWordsDictionary("mr"), loan_words);
  // "mr" has the file enrolled as loan words only, and that must not answer a request for the
  // lookup dictionary.
  EXPECT_EQ(registry.GetLookupDictionary("mr"), nullptr);

  PhoneticMappings* mappings = registry.GetPhoneticMappings("hi");
  ASSERT_NE(mappings, nullptr);
  EXPECT_EQ(registry.GetPhoneticMappings("hi"), mappings);
  SegmentMappingsReader* reader = registry.GetSegmentMappingsReader("hi");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(registry.GetSegmentMappingsReader("hi"), reader);
  Soundexer* soundexer = registry.GetSoundexer("hi");
  ASSERT_NE(soundexer, nullptr);
  EXPECT_EQ(registry.GetSoundexer("hi"), soundexer);
  // Null because the data does not load; on the next line null because nothing is enrolled.
  EXPECT_EQ(registry.GetWordDictionaryReader("hi"), nullptr);
  EXPECT_EQ(registry.GetWordDictionaryReader("mr"), nullptr);

  // The failed set names exactly the model that did not load.
  std::set<std::string> failed;
  // By now two of the three are cached, so only the word dictionary is mapped again, and it fails
  // again.
  registry.LoadSelectedModelForDecoder(
      "hi", {kLookupDictionary, kWordDictionary, kSoundexerModel}, &failed);
  EXPECT_EQ(failed, std::set<std::string>({kWordDictionary}));
}

// The user's words saved over the very files the registry maps, by one
// registry after another: every save reloads whole.
TEST_F(DataManagerTest, UserDataSavedOverItsOwnFilesLoadsAgain) {
  // Neither file exists yet; the first round's requests create them.
  const std::string user = Path("user.dict");
  const std::string custom = Path("custom.tokens");
  // Each round: enrol, check what the last round left, change, save.
  struct Round {
    // Both dictionaries hold the same number of entries in every round, so one figure checks the
    // two.
    int entries_before;
    const char* insert;  // null: no change before the save
  } rounds[] = {{0, "namaste"}, {1, nullptr}, {1, "ram"}, {2, nullptr}};
  // Rounds with an insertion alternate with rounds without one, so a save of loaded but barely
  // changed data is covered too.
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.entries_before);
    // A new registry has empty caches, so what this round sees can only have come from the files.
    DataManager registry;
    ASSERT_TRUE(registry.EnrollData("hi", kUserDictionary, user));
    ASSERT_TRUE(registry.EnrollData("hi", kCustomTokenDictionary, custom));
    UserDictionaryInterface* words = registry.GetUserDictionary("hi");
    CustomTokenDictionaryInterface* tokens =
        registry.GetCustomTokenDictionary("hi");
    ASSERT_NE(words, nullptr);
    ASSERT_NE(tokens, nullptr);
    std::vector<UserDictionaryEntryProto> entries;
    words->Dump(&entries);
    // Compared before this round changes anything, so the figure shows what the previous save left
    // behind.
    EXPECT_EQ(round.entries_before, static_cast<int>(entries.size()));
    EXPECT_EQ(round.entries_before, tokens->NumItems());
    if (round.insert != nullptr) {
      ASSERT_TRUE(words->Insert(round.insert, kKa, 1));
      ASSERT_TRUE(tokens->Insert(round.insert, kKa));
    }
    // Runs in every round, the first included, where the word has just been inserted. It raises a
    // count and adds no entry.
    ASSERT_TRUE(words->Increment("namaste", kKa, 1));
    FileStoragePersister persister;
    // Opened on the path the dictionary is mapped from, while that mapping is still in use.
    ASSERT_TRUE(persister.Initialize(user));
    EXPECT_TRUE(words->Persist(&persister));
    // Closed before the round ends, so the next registry maps the finished file.
    EXPECT_TRUE(persister.Close());
    // The custom tokens take no persister and save to their own file.
    EXPECT_TRUE(tokens->Persist());
  }
  // A fifth registry reads what the fourth round saved.
  DataManager registry;
  ASSERT_TRUE(registry.EnrollData("hi", kUserDictionary, user));
  UserDictionaryInterface* words = registry.GetUserDictionary("hi");
  ASSERT_NE(words, nullptr);
  UserDictionaryEntryProto entry;
  ASSERT_TRUE(words->Search("namaste", kKa, &entry));
  EXPECT_EQ(5, entry.count());  // inserted with 1, then 4 increments
  // Inserted in the third round and carried through the save of the fourth, which did not touch
  // it.
  EXPECT_TRUE(words->Search("ram", kKa, &entry));
}

// The two writable kinds create their file on first request; a read-only kind beside them must
// not.
TEST_F(DataManagerTest, WritableModelsAreCreatedWhenMissing) {
  const std::string user = Path("user.dict");
  const std::string custom = Path("custom.tokens");
  const std::string read_only = Path("soundex.missing");
  DataManager registry;
  ASSERT_TRUE(registry.EnrollData("hi", kUserDictionary, user));
  // The same path for a second language: both must get one object, or two dictionaries would edit
  // the same file.
  ASSERT_TRUE(registry.EnrollData("mr", kUserDictionary, user));
  ASSERT_TRUE(registry.EnrollData("hi", kCustomTokenDictionary, custom));
  ASSERT_TRUE(registry.EnrollData("hi", kSoundexerModel, read_only));

  UserDictionaryInterface* dictionary = registry.GetUserDictionary("hi");
  ASSERT_NE(dictionary, nullptr);
  // A file of zero bytes has to load as a valid, empty dictionary, since that is what the registry
  // creates.
  EXPECT_EQ(dictionary->NumEntries(), 0);
  EXPECT_EQ(registry.GetUserDictionary("mr"), dictionary);
  size_t size = 0;
  EXPECT_TRUE(IsZeroFile(user, &size));
  // A literal, as the constant is local to data_manager.cc; a change there must be made here too.
  EXPECT_EQ(size, 1048576u);

  CustomTokenDictionaryInterface* tokens =
      registry.GetCustomTokenDictionary("hi");
  ASSERT_NE(tokens, nullptr);
  EXPECT_EQ(tokens->NumItems(), 0);
  EXPECT_EQ(registry.GetCustomTokenDictionary("hi"), tokens);
  EXPECT_TRUE(IsZeroFile(custom, &size));
  // The custom tokens' own size, which also shows that the two sizes have not been swapped.
  EXPECT_EQ(size, 512000u);

  EXPECT_EQ(registry.GetSoundexer("hi"), nullptr);
  EXPECT_FALSE(FileExists(read_only));

  std::set<std::string> loaded;
  // Three models are enrolled and the missing soundexer fails, so the result is false although
  // both writable kinds loaded.
  EXPECT_FALSE(registry.LoadDataForDecoder("hi", &loaded));
  EXPECT_EQ(loaded, std::set<std::string>(
                        {kUserDictionary, kCustomTokenDictionary}));
}

// Writable models over descriptor ranges: the custom tokens write back into
// their range alone when the registry goes; a descriptor the writable
// mapping cannot use gives null on every request.
TEST_F(DataManagerTest, WritableModelsOverDescriptorRanges) {
  // The file is laid out as 100 bytes 'h', 512 zero bytes and 50 bytes 't', 662 in all. Only the
  // middle part is enrolled, and the letters around it would show any write that strays.
  const size_t kHead = 100;
  const size_t kRange = 512;
  const std::string before(kHead, 'h');
  const std::string after(50, 't');
  const std::string path =
      WriteFile("tokens.bin", before + std::string(kRange, '\0') + after);
  // Opened for reading and writing, as a writable mapping needs it. OpenWatched opens read-only,
  // so this descriptor is put into its slot by hand below.
  const int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const int read_only_fd = OpenWatched(WriteFile("user.bin", "abc"), 1);
  g_watched_fds[0] = fd;
  {
    DataManager registry;
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor(
        "hi", kCustomTokenDictionary, fd, static_cast<int>(kHead),
        static_cast<int>(kRange)));
    // The range covers the file's three bytes exactly, so the read-only descriptor is what stops
    // the writable mapping.
    ASSERT_TRUE(registry.EnrollDataByFileDescriptor("hi", kUserDictionary,
                                                    read_only_fd, 0, 3));
    CustomTokenDictionaryInterface* tokens =
        registry.GetCustomTokenDictionary("hi");
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->NumItems(), 0);
    // Nothing saves explicitly after this; the new rule reaches the file when the registry deletes
    // the model.
    EXPECT_TRUE(tokens->Insert("a", "x"));
    EXPECT_EQ(registry.GetUserDictionary("hi"), nullptr);
    // Asked a second time to show that the failure is repeated and nothing half-made was cached.
    EXPECT_EQ(registry.GetUserDictionary("hi"), nullptr);
  }
  EXPECT_EQ(g_close_counts[0], 1);
  // Owned and closed even though no model was ever loaded from it.
  EXPECT_EQ(g_close_counts[1], 1);
  const std::string bytes = ReadFileBytes(path);
  // The size must still be 662, so the write-back neither cut the file nor made it longer.
  ASSERT_EQ(bytes.size(), kHead + kRange + after.size());
  EXPECT_EQ(bytes.substr(0, kHead), before);
  EXPECT_EQ(bytes.substr(kHead + kRange), after);
  // A length, then a rule set holding the one rule ("a", "x").
  EXPECT_EQ(bytes.substr(kHead, 4), std::string("\x08\0\0\0", 4));
  // Eight bytes, as the length before them says: a two-byte header and two items of three bytes.
  // The literal is split after \x01 because the following 'a' is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(bytes.substr(kHead + 4, 8),
            std::string("\x0A\x06\x0A\x01" "a\x12\x01x"));
  // 4 + 8 bytes are in use, so the other 500 of the 512 must still be zero.
  EXPECT_EQ(bytes.substr(kHead + 12, kRange - 12),
            std::string(kRange - 12, '\0'));
}

// Bytes that are no model of their kind: the read-only kinds give null on
// every request, the writable kinds load empty and leave the file alone.
TEST_F(DataManagerTest, JunkOfEveryKind) {
  // The space after the last \xFF ends the escape, and the nine bytes stay far below the size a
  // new writable file would get.
  const std::string kJunk = "\xFF\xFF\xFF\xFF junk";
  const std::string junk = WriteFile("junk.bin", kJunk);
  DataManager registry;
  // The ten loadable models, all enrolled at one path, so a kind that accepted foreign data would
  // stand out.
  const char* const kNames[] = {
      kSourceAlphabetModel, kTargetAlphabetModel, kSegmentMappingsModel,
      kSoundexerModel,      kWordDictionary,      kLookupDictionary,
      kLoanWordsDictionary, kPhoneticMappings,    kCustomTokenDictionary,
      kUserDictionary};
  for (const char* name : kNames) {
    ASSERT_TRUE(registry.EnrollData("hi", name, junk)) << name;
  }
  // The second round finds any failure that was wrongly cached in the first.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(registry.GetSourceLangAlphabet("hi"), nullptr);
    EXPECT_EQ(registry.GetTargetLangAlphabet("hi"), nullptr);
    EXPECT_EQ(registry.GetSegmentMappingsReader("hi"), nullptr);
    EXPECT_EQ(registry.GetSoundexer("hi"), nullptr);
    EXPECT_EQ(registry.GetWordDictionaryReader("hi"), nullptr);
    EXPECT_EQ(registry.GetLookupDictionary("hi"), nullptr);
    EXPECT_EQ(registry.GetLoanWordsDictionary("hi"), nullptr);
    EXPECT_EQ(registry.GetPhoneticMappings("hi"), nullptr);
  }
  CustomTokenDictionaryInterface* tokens =
      registry.GetCustomTokenDictionary("hi");
  // Not null: a writable kind treats unreadable data as an empty store and does not fail.
  ASSERT_NE(tokens, nullptr);
  EXPECT_EQ(tokens->NumItems(), 0);
  UserDictionaryInterface* user = registry.GetUserDictionary("hi");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->NumEntries(), 0);
  std::set<std::string> loaded;
  // Ten models are enrolled and two load, so the result is false while the set names those two.
  EXPECT_FALSE(registry.LoadDataForDecoder("hi", &loaded));
  EXPECT_EQ(loaded, std::set<std::string>(
                        {kCustomTokenDictionary, kUserDictionary}));
  // The file existed before, so it is neither zero-filled nor resized. The registry is still alive
  // here, which limits the check to what loading does.
  EXPECT_EQ(ReadFileBytes(junk), kJunk);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
