// Tests of DecoderFactory and the statistical creator: decoders per language
// and method over models enrolled from the models' test data, the methods
// that yield no decoder, the line logged for missing required models, the
// model-id lists and the ownership of the registry.

#include "i18n/input/engine/t13n/internal/decoder/decoder_factory.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/completion_decoder.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/decoder/ml_decoder.h"
#include "i18n/input/engine/t13n/internal/decoder/statistical_ml_decoder_creator.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary_interface.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary_interface.h"
#include "testing/file_bytes.h"
#include "testing/log_capture.h"
#include "testing/model_testdata.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::LogCapture;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::TestDataPath;
using testing_support::WriteFileBytes;

// A model file of the decoder's own test data, encoded by the build.
std::string DecoderTestDataPath(const std::string& name) {
  // The separator is added here, so the macro is expected to hold a directory without a trailing
  // slash.
  return std::string(NORVEX_DECODER_TESTDATA_DIR) + "/" + name;
}

// Counts the opens of one file (through inotify), so that a test can tell
// how often the registry mapped it. Closes are watched too: inotify merges
// an event into an identical one still unread, so two opens in a row would
// read as one.
class OpenCounter {
 public:
  // The file must exist already, because inotify_add_watch fails on a missing path and ok() then
  // reports false. The descriptor is non-blocking so that Take can drain the queue and return
  // instead of waiting for another event.
  explicit OpenCounter(const std::string& path)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(fd_ < 0
                   ? -1
                   : inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE)) {
  }
  // Closing the inotify descriptor also drops its watch, so watch_ needs no removal of its own.
  ~OpenCounter() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor a second time, so the tests hold several counters
  // through unique_ptr.
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  // One check covers both steps: when inotify_init1 fails, the constructor sets watch_ to -1 as
  // well.
  bool ok() const { return watch_ >= 0; }

  // The opens since the last call.
  int Take() {
    // Reading consumes the queued events, so a second call starts again from zero. A sequence of
    // open, close, open, close gives 2, since the closes only keep the opens apart and are not
    // counted.
    int opens = 0;
    // The events are read in place through a cast, so the buffer needs the alignment of
    // inotify_event.
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof(buffer));
      // An empty queue makes the non-blocking read return -1, which is the normal end of the loop.
      // A failed descriptor ends it the same way with a count of 0, so check ok() before relying
      // on the result.
      if (n <= 0) return opens;
      // One read can return several events back to back, so the inner loop walks through them
      // until all n bytes are used.
      for (ssize_t at = 0; at < n;) {
        const struct inotify_event* event =
            reinterpret_cast<const struct inotify_event*>(buffer + at);
        if ((event->mask & IN_OPEN) != 0) ++opens;
        // Events vary in length: a fixed header followed by len bytes of name. Stepping by the
        // header alone would misread the next event whenever a name is present.
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
      }
    }
  }

 private:
  // Must stay declared before watch_: members are initialised in declaration order, and the
  // initialiser of watch_ uses this descriptor.
  const int fd_;
  const int watch_;
};

// Builds options that differ from the default only in the method. It takes a plain int so that
// tests can also pass values outside the DecodingMethod set, such as -1 or 1000.
DecoderOptions Method(int method) {
  DecoderOptions options;
  options.decoding_method = method;
  return options;
}

// Members are destroyed in reverse order, so the factory and its registry go before the scratch
// directory whose files they were given. Keep dir_ declared first.
class DecoderFactoryTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests use registry_ without
  // checking it again.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    registry_ = factory_.GetDataManager();
    ASSERT_NE(registry_, nullptr);
  }

  // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a string. The path therefore comes back even when the write failed.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
    return path;
  }

  // Enrols the three models the statistical decoder requires for `language`.
  void EnrollRequired(const std::string& language) {
    // One file serves as both source and target alphabet, and each language enrolled this way
    // names the same locations. The sharing test relies on that. A failing ASSERT leaves only this
    // helper, not the calling test.
    const std::string alphabet = TestDataPath("hi_alphabet.bin");
    ASSERT_TRUE(registry_->EnrollData(language, kSourceAlphabetModel, alphabet));
    ASSERT_TRUE(registry_->EnrollData(language, kTargetAlphabetModel, alphabet));
    ASSERT_TRUE(registry_->EnrollData(language, kSegmentMappingsModel,
                                      TestDataPath("segment_mappings.bin")));
  }

  ScratchDir dir_;
  DecoderFactory factory_;
  // Borrowed from factory_, which owns it; the fixture must not delete it.
  DataManager* registry_ = nullptr;
};

TEST(DecoderLanguageKeysTest, Texts) {
  const struct {
    const char* constant;
    const char* text;
  } kCases[] = {
      {kAmharicDecoder, "am-t-m0-ime"},   {kArabicDecoder, "ar-t-m0-ime"},
      {kBengaliDecoder, "bn-t-m0-ime"},   {kGreekDecoder, "el-t-m0-ime"},
      {kGujaratiDecoder, "gu-t-m0-ime"},  {kHebrewDecoder, "he-t-m0-ime"},
      {kHindiDecoder, "hi-t-m0-ime"},     {kKannadaDecoder, "kn-t-m0-ime"},
      {kMalayalamDecoder, "ml-t-m0-ime"}, {kMarathiDecoder, "mr-t-m0-ime"},
      {kNepaliDecoder, "ne-t-m0-ime"},    {kOriyaDecoder, "or-t-m0-ime"},
      {kPersianDecoder, "fa-t-m0-ime"},   {kPunjabiDecoder, "pa-t-m0-ime"},
      {kRussianDecoder, "ru-t-m0-ime"},   {kSanskritDecoder, "sa-t-m0-ime"},
      {kSerbianDecoder, "sr-t-m0-ime"},   {kSinhaleseDecoder, "si-t-m0-ime"},
      {kTamilDecoder, "ta-t-m0-ime"},     {kTeluguDecoder, "te-t-m0-ime"},
      {kTigrinyaDecoder, "ti-t-m0-ime"},  {kUrduDecoder, "ur-t-m0-ime"},
  };
  // Compares the characters rather than the pointers, so a changed constant fails even if its name
  // stays the same.
  for (const auto& c : kCases) EXPECT_STREQ(c.constant, c.text);
}

TEST_F(DecoderFactoryTest, NothingEnrolled) {
  // Created before the call under test, because the checks below count the entries it has
  // gathered.
  LogCapture log;
  EXPECT_EQ(factory_.CreateDecoder(kHindiDecoder,
                                   Method(kDecodingMethodStatisticalMachineLearning)),
            nullptr);
  // Three models are missing, but they are reported together in a single entry.
  ASSERT_EQ(log.entries().size(), 1u) << log.AllText();
  EXPECT_EQ(log.entries()[0].priority, 6);
  const std::string tail =
      ":ERROR:./i18n/input/engine/t13n/internal/decoder/decoder_creator(59)] "
      "Some required models can not be loaded for hi-t-m0-ime : "
      "t13n.model.segment_mappings, t13n.model.source_alphabet, "
      "t13n.model.target_alphabet\r\n";
  // Only the end of the entry is compared; whatever stands before the tail is left open.
  const std::string& text = log.entries()[0].text;
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap round and
  // substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // The completion decoder needs nothing.
  log.Clear();
  std::unique_ptr<DecoderInterface> completion(
      factory_.CreateDecoder(kHindiDecoder, Method(kDecodingMethodCompletion)));
  ASSERT_NE(completion, nullptr);
  // The factory returns the interface type, so the cast is what proves which decoder was made.
  EXPECT_NE(dynamic_cast<CompletionDecoder*>(completion.get()), nullptr);
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

TEST_F(DecoderFactoryTest, MethodsWithoutACreatorYieldNullSilently) {
  // Even with every model there, nothing serves these methods.
  EnrollRequired("hi");
  // Starts after the enrolment, so only lines written by the calls in the loop could appear.
  LogCapture log;
  // Holds two named methods without a creator and three values outside the set. 4 is the first
  // value past the end, as kNumDecodingMethods is 4 and the last method is 3.
  const int kMethods[] = {kDecodingMethodCanonical,
                          kDecodingMethodStatisticalRuleBased, 4, -1, 1000};
  for (int method : kMethods) {
    EXPECT_EQ(factory_.CreateDecoder("hi", Method(method)), nullptr) << method;
    // The marker entry shows that a refused request leaves the caller's list as it was, neither
    // cleared nor extended.
    std::vector<std::string> ids = {"untouched"};
    EXPECT_FALSE(factory_.GetModelIdList("hi", Method(method), &ids))
        << method;
    EXPECT_EQ(ids, std::vector<std::string>({"untouched"}));
  }
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

TEST_F(DecoderFactoryTest, ModelIdLists) {
  // The old entry must be gone afterwards: a successful call replaces the list instead of
  // appending to it.
  std::vector<std::string> ids = {"stale"};
  // Neither the empty language here nor "any" below has a model enrolled, so the list follows from
  // the method alone.
  ASSERT_TRUE(factory_.GetModelIdList(
      "", Method(kDecodingMethodStatisticalMachineLearning), &ids));
  // The comparison includes the order. The three required models come first, in the order in which
  // the log line of the NothingEnrolled test names them.
  EXPECT_EQ(ids, std::vector<std::string>(
                     {kSegmentMappingsModel, kSourceAlphabetModel,
                      kTargetAlphabetModel, kCustomTokenDictionary,
                      kLookupDictionary, kLoanWordsDictionary, kSoundexerModel,
                      kUserDictionary, kWordDictionary, kPhoneticMappings}));
  // Entries 0 to 2 of the creator's table must be marked required and entries 3 to 9 optional.
  // Adding or moving an entry means adjusting both the bound of 10 and the limit of 3.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(StatisticalMLDecoderCreator::kModelIdTags[i].required, i < 3)
        << i;
  }
  // The vector still holds the ten ids from the first call, so getting exactly two back shows the
  // replacement again.
  ASSERT_TRUE(factory_.GetModelIdList("any", Method(kDecodingMethodCompletion),
                                      &ids));
  EXPECT_EQ(ids,
            std::vector<std::string>({kTargetAlphabetModel, kWordDictionary}));
}

TEST_F(DecoderFactoryTest, StatisticalCreatorSupportsOnlyItsMethod) {
  // Built directly on the registry, without the factory, and with nothing enrolled: the answer
  // depends on the options and not on the models available.
  StatisticalMLDecoderCreator creator(registry_);
  const struct {
    int method;
    bool supported;
  } kCases[] = {
      {kDecodingMethodCanonical, false},
      {kDecodingMethodStatisticalMachineLearning, true},
      {kDecodingMethodStatisticalRuleBased, false},
      {kDecodingMethodCompletion, false},
      {4, false},
      {-1, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(creator.IsSupported(Method(c.method)), c.supported) << c.method;
  }
}

TEST_F(DecoderFactoryTest, StatisticalDecoderOverTheRegistrysModels) {
  EnrollRequired("hi");
  // Neither this file nor the user dictionary exists yet. Enrolling them still succeeds, and
  // creating the decoder is what brings them into being.
  const std::string custom = dir_.File("custom.tokens");
  const std::string user = dir_.File("user.dict");
  ASSERT_TRUE(registry_->EnrollData("hi", kLookupDictionary,
                                    TestDataPath("lookup_dictionary.bin")));
  // The same file as the lookup dictionary, enrolled under a second model id; one location may
  // serve several models.
  ASSERT_TRUE(registry_->EnrollData("hi", kLoanWordsDictionary,
                                    TestDataPath("lookup_dictionary.bin")));
  ASSERT_TRUE(registry_->EnrollData("hi", kSoundexerModel,
                                    TestDataPath("soundex.bin")));
  ASSERT_TRUE(registry_->EnrollData("hi", kCustomTokenDictionary, custom));
  ASSERT_TRUE(registry_->EnrollData("hi", kUserDictionary, user));
  // A language sharing the files but with phonetic mappings.
  EnrollRequired("mr");
  ASSERT_TRUE(registry_->EnrollData("mr", kPhoneticMappings,
                                    TestDataPath("phonetic_mappings.bin")));

  LogCapture log;
  std::unique_ptr<DecoderInterface> hi(factory_.CreateDecoder(
      "hi", Method(kDecodingMethodStatisticalMachineLearning)));
  ASSERT_NE(hi, nullptr);
  // The accessors checked below belong to the concrete class, so the interface pointer has to be
  // cast first.
  const MLDecoder* decoder = dynamic_cast<const MLDecoder*>(hi.get());
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->name(), "hi");
  ASSERT_NE(decoder->target_alphabet(), nullptr);
  // Compares addresses: the decoder works on the registry's own object and not on a copy. The
  // registry therefore has to outlive the decoder.
  EXPECT_EQ(decoder->target_alphabet(), registry_->GetTargetLangAlphabet("hi"));
  EXPECT_EQ(decoder->word_dictionary(), nullptr);  // not enrolled
  // The custom-token and user-dictionary files were created by the load.
  ASSERT_NE(decoder->custom_token_dictionary(), nullptr);
  EXPECT_EQ(decoder->custom_token_dictionary(),
            registry_->GetCustomTokenDictionary("hi"));
  // The user dictionary is checked through its file, which must have content once the decoder has
  // been created.
  EXPECT_FALSE(ReadFileBytes(user).empty());
  // Without phonetic mappings the static transliterator serves.
  EXPECT_NE(decoder->static_transliterator(), nullptr);
  EXPECT_EQ(decoder->phonetic_transliterator(), nullptr);

  std::unique_ptr<DecoderInterface> mr(factory_.CreateDecoder(
      "mr", Method(kDecodingMethodStatisticalMachineLearning)));
  ASSERT_NE(mr, nullptr);
  // Only the raw pointer moves on to the second decoder; the first stays alive in hi and is used
  // again below.
  decoder = dynamic_cast<const MLDecoder*>(mr.get());
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->name(), "mr");
  // One location, one alphabet object for both languages.
  EXPECT_EQ(decoder->target_alphabet(), registry_->GetTargetLangAlphabet("hi"));
  // Custom tokens were enrolled for "hi" only, and sharing alphabet files must not carry them over
  // to "mr".
  EXPECT_EQ(decoder->custom_token_dictionary(), nullptr);
  // The reverse of "hi": with phonetic mappings enrolled, the phonetic transliterator takes the
  // place of the static one, so exactly one of the two is set.
  EXPECT_NE(decoder->phonetic_transliterator(), nullptr);
  EXPECT_EQ(decoder->static_transliterator(), nullptr);
  EXPECT_TRUE(log.entries().empty()) << log.AllText();

  // Each decoder answers every non-context segment.
  DecodeRequest request;
  DecodeRequest::SourceSegment segment;
  segment.current_text = "ka";
  segment.num_suggestions = 5;
  // push_back stores a copy, so the same variable can be changed and added again as the context
  // segment.
  request.source_segments.push_back(segment);
  segment.is_context = true;
  request.source_segments.push_back(segment);
  for (DecoderInterface* d : {hi.get(), mr.get()}) {
    DecodeResponse response;
    d->Decode(request, &response);
    // Two segments go in and one list comes out, since the context segment gets no list of its
    // own.
    ASSERT_EQ(response.candidate_lists.size(), 1u);
    // The index refers to the position in the request, which is how a caller matches lists to
    // segments when some are skipped.
    EXPECT_EQ(response.candidate_lists[0].segment_index, 0);
    // Only the upper limit from num_suggestions is checked, not which candidates appear.
    EXPECT_LE(response.candidate_lists[0].candidates.size(), 5u);
  }
}

// Every model kind from a file of its own, each giving the decode something
// that only it can give: the list shows which model answered where, so a
// model passed in the wrong place or not at all changes it.
TEST_F(DecoderFactoryTest, EveryModelAnswersFromItsOwnFile) {
  const struct {
    const char* model;
    std::string path;
  } kFiles[] = {
      {kSourceAlphabetModel, DecoderTestDataPath("ml_latin_alphabet.bin")},
      {kTargetAlphabetModel, DecoderTestDataPath("ml_target_alphabet.bin")},
      {kSegmentMappingsModel,
       DecoderTestDataPath("factory_segment_mappings.bin")},
      {kSoundexerModel, DecoderTestDataPath("ml_soundex.bin")},
      {kLookupDictionary, DecoderTestDataPath("factory_lookup.bin")},
      {kLoanWordsDictionary, DecoderTestDataPath("factory_loan_words.bin")},
      {kCustomTokenDictionary, dir_.File("custom.tokens")},
      {kUserDictionary, dir_.File("user.dict")},
  };
  // The last two paths do not exist yet; the registry creates those files when the models are
  // first fetched below.
  for (const auto& f : kFiles) {
    ASSERT_TRUE(registry_->EnrollData("hi", f.model, f.path)) << f.model;
  }
  std::string words;
  // The numbers are what make the ranking meaningful: तान with 40 stands above कान with 30, so कान
  // can lead the statistical candidates only if another model outweighs that. कनक is there to be
  // found as a completion of कन.
  ASSERT_TRUE(testing_support::BuildWordDictionaryImage(
      {{"तान", 40}, {"कान", 30}, {"कनक", 10}}, &words));
  ASSERT_TRUE(registry_->EnrollData("hi", kWordDictionary,
                                    WriteFile("words.bin", words)));
  // The user's own models start empty; teach them one entry each.
  CustomTokenDictionaryInterface* tokens =
      registry_->GetCustomTokenDictionary("hi");
  ASSERT_NE(tokens, nullptr);
  ASSERT_TRUE(tokens->Insert("Kan", "KAN"));
  UserDictionaryInterface* user = registry_->GetUserDictionary("hi");
  ASSERT_NE(user, nullptr);
  // Stored under lower-case "kan" while the segment is typed as "Kan". The expected list contains
  // कन, so the decode must bridge the difference in case; the custom token above is stored exactly
  // as typed.
  ASSERT_TRUE(user->Insert("kan", "कन", 1));

  LogCapture log;
  std::unique_ptr<DecoderInterface> decoder(factory_.CreateDecoder(
      "hi", Method(kDecodingMethodStatisticalMachineLearning)));
  ASSERT_NE(decoder, nullptr);
  EXPECT_TRUE(log.entries().empty()) << log.AllText();

  // Typed with a capital first letter, as a phone keyboard does.
  DecodeRequest request;
  DecodeRequest::SourceSegment segment;
  segment.current_text = "Kan";
  segment.num_suggestions = 10;
  // Up to two completions are allowed but one is expected, since कनक is the only dictionary word
  // that extends one of the candidates.
  segment.num_completions = 2;
  request.source_segments.push_back(segment);
  // This flag and the next ask for the two user-fed sources; the first two expected candidates
  // come from them.
  request.suggest_custom_token_candidates = true;
  request.enable_user_dictionary = true;
  DecodeResponse response;
  decoder->Decode(request, &response);
  ASSERT_EQ(response.candidate_lists.size(), 1u);
  std::vector<std::pair<std::string, int> > got;
  // Collects text, score and type for the failure message only. Scores are not compared, so a
  // change in them matters here only if it changes the order.
  std::string shown;
  for (const DecodeResponse::Candidate& c :
       response.candidate_lists[0].candidates) {
    got.emplace_back(c.text, c.type);
    shown += c.text + " " + std::to_string(c.score) + " " +
             std::to_string(c.type) + "\n";
  }
  const std::vector<std::pair<std::string, int> > expected = {
      {"KAN", kCandidateCustomToken},      // custom tokens, as typed
      {"कन", kCandidateUserDictionary},    // user dictionary
      {"कान्हा", kCandidateNormal},        // lookup dictionary
      // The statistical step: without the soundexer the likelier तान
      // would lead.
      {"कान", kCandidateNormal},
      {"केन", kCandidateNormal},           // loan words
      {"तान", kCandidateNormal},
      {"कनक", kCandidateAutoCompletion},  // word dictionary, after कन
  };
  // Checks texts, types, order and length at once, so a surplus candidate fails as surely as a
  // missing one.
  EXPECT_EQ(got, expected) << shown;
}

TEST_F(DecoderFactoryTest, OneMissingRequiredModelIsNamedAlone) {
  const std::string junk = WriteFile("junk.bin", "\xFF\xFF\xFF junk");
  ASSERT_TRUE(registry_->EnrollData("hi", kSourceAlphabetModel,
                                    TestDataPath("hi_alphabet.bin")));
  // Enrolment succeeds although the content cannot be loaded as an alphabet; the problem shows
  // only when a decoder is created.
  ASSERT_TRUE(registry_->EnrollData("hi", kTargetAlphabetModel, junk));
  ASSERT_TRUE(registry_->EnrollData("hi", kSegmentMappingsModel,
                                    TestDataPath("segment_mappings.bin")));
  {
    // The inner scope ends this capture before the second one starts, so the line logged here does
    // not count against the later check for an empty log.
    LogCapture log;
    EXPECT_EQ(factory_.CreateDecoder(
                  "hi", Method(kDecodingMethodStatisticalMachineLearning)),
              nullptr);
    ASSERT_EQ(log.entries().size(), 1u) << log.AllText();
    // The model name follows the colon directly and the line ends right after it, so the match
    // also proves that the two loadable models are not listed.
    EXPECT_TRUE(log.Contains("Some required models can not be loaded for hi : "
                             "t13n.model.target_alphabet\r\n"))
        << log.AllText();
  }
  // The registry retries the location on the next request.
  ASSERT_TRUE(WriteFileBytes(junk, ReadFileBytes(TestDataPath("hi_alphabet.bin"))));
  LogCapture log;
  // Nothing was enrolled again: new content at the same path is enough for the second attempt.
  std::unique_ptr<DecoderInterface> decoder(factory_.CreateDecoder(
      "hi", Method(kDecodingMethodStatisticalMachineLearning)));
  EXPECT_NE(decoder, nullptr);
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

TEST_F(DecoderFactoryTest, OptionalModelsThatFailAreRetriedByTheNextDecoder) {
  EnrollRequired("hi");
  const std::string soundex = WriteFile("soundex.bin", "\xFF\xFF\xFF junk");
  // The soundexer is optional, so its unusable file neither stops the first creation nor produces
  // a log line.
  ASSERT_TRUE(registry_->EnrollData("hi", kSoundexerModel, soundex));
  LogCapture log;
  std::unique_ptr<DecoderInterface> first(factory_.CreateDecoder(
      "hi", Method(kDecodingMethodStatisticalMachineLearning)));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(log.entries().empty()) << log.AllText();

  // Repairs the file in place. The first decoder stays alive, so the retry does not depend on its
  // being destroyed.
  ASSERT_TRUE(WriteFileBytes(soundex, ReadFileBytes(TestDataPath("soundex.bin"))));
  std::unique_ptr<DecoderInterface> second(factory_.CreateDecoder(
      "hi", Method(kDecodingMethodStatisticalMachineLearning)));
  ASSERT_NE(second, nullptr);
  // Loaded by the creation: junk written now no longer matters.
  ASSERT_TRUE(WriteFileBytes(soundex, "junk"));
  // The file holds junk again by now, so a non-null result can only be the model kept from the
  // second creation. Had that creation not loaded it, this call would have to read the junk.
  EXPECT_NE(registry_->GetSoundexer("hi"), nullptr);
}

// Former fault: the creator's model load and then its getter each mapped
// and parsed an optional model that failed, so such a model was read twice
// per creation. It is read once and stays absent for that decoder.
TEST_F(DecoderFactoryTest, OptionalModelsThatFailAreReadOncePerCreation) {
  EnrollRequired("hi");
  // Optional models whose files are present but unusable. Custom tokens and the user dictionary
  // are the two optional ones left out.
  const char* const kFailing[] = {kSoundexerModel, kLookupDictionary,
                                  kLoanWordsDictionary, kWordDictionary,
                                  kPhoneticMappings};
  std::vector<std::unique_ptr<OpenCounter> > counters;
  for (const char* model : kFailing) {
    const std::string path =
        WriteFile(std::string(model) + ".bin", "\xFF\xFF\xFF junk");
    ASSERT_TRUE(registry_->EnrollData("hi", model, path));
    // Placed after the write, because events are recorded only from the moment the watch exists;
    // the opens made while writing the file would otherwise be counted.
    counters.emplace_back(new OpenCounter(path));
    ASSERT_TRUE(counters.back()->ok()) << model;
  }
  std::unique_ptr<DecoderInterface> decoder(factory_.CreateDecoder(
      "hi", Method(kDecodingMethodStatisticalMachineLearning)));
  ASSERT_NE(decoder, nullptr);
  for (size_t i = 0; i < counters.size(); ++i) {
    // Exactly one: 0 would mean the creation never tried the model, and 2 that it read the file
    // again after the failure.
    EXPECT_EQ(counters[i]->Take(), 1) << kFailing[i];
  }
  const MLDecoder* ml = dynamic_cast<const MLDecoder*>(decoder.get());
  ASSERT_NE(ml, nullptr);
  EXPECT_EQ(ml->word_dictionary(), nullptr);
  // Phonetic mappings that fail to load count as absent, so the static transliterator is chosen
  // just as when none are enrolled.
  EXPECT_EQ(ml->phonetic_transliterator(), nullptr);
  EXPECT_NE(ml->static_transliterator(), nullptr);

  // The completion creator: both of its models are optional.
  const std::string alphabet = WriteFile("alphabet.bin", "\xFF junk");
  const std::string words = WriteFile("words.bin", "\xFF junk");
  ASSERT_TRUE(registry_->EnrollData("mr", kTargetAlphabetModel, alphabet));
  ASSERT_TRUE(registry_->EnrollData("mr", kWordDictionary, words));
  // As above, the counters start after the files are written and enrolled, so they see only the
  // creation below.
  OpenCounter alphabet_opens(alphabet);
  OpenCounter words_opens(words);
  ASSERT_TRUE(alphabet_opens.ok() && words_opens.ok());
  std::unique_ptr<DecoderInterface> completion(
      factory_.CreateDecoder("mr", Method(kDecodingMethodCompletion)));
  // An alphabet that cannot be loaded is fatal to the statistical decoder but not to this one,
  // which is created with both models null.
  ASSERT_NE(completion, nullptr);
  EXPECT_EQ(alphabet_opens.Take(), 1);
  EXPECT_EQ(words_opens.Take(), 1);
  const CompletionDecoder* c =
      dynamic_cast<const CompletionDecoder*>(completion.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->target_alphabet(), nullptr);
  EXPECT_EQ(c->word_dictionary(), nullptr);
}

TEST(DecoderFactoryOwnershipTest, TheFactoryOwnsTheRegistryAndItsDescriptors) {
  ScratchDir dir;
  const std::string path = dir.File("hi.bin");
  ASSERT_TRUE(
      WriteFileBytes(path, ReadFileBytes(TestDataPath("hi_alphabet.bin"))));
  // Opened by the test but given to the registry by the enrolment below, so the test must not
  // close it itself.
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Offset 0 with this length makes the enrolled range the whole file.
  const int length = static_cast<int>(ReadFileBytes(path).size());

  // Raw pointers, so that the test decides the order of destruction and can look at the descriptor
  // between the two deletes.
  DecoderFactory* factory = new DecoderFactory;
  DataManager* registry = factory->GetDataManager();
  EXPECT_EQ(factory->GetDataManager(), registry);  // one registry
  ASSERT_TRUE(registry->EnrollDataByFileDescriptor("hi", kTargetAlphabetModel,
                                                   fd, 0, length));
  DecoderInterface* decoder =
      factory->CreateDecoder("hi", Method(kDecodingMethodCompletion));
  ASSERT_NE(decoder, nullptr);
  // Ties the descriptor to the result: the alphabet can only have come through it, as no path was
  // enrolled.
  EXPECT_NE(dynamic_cast<CompletionDecoder*>(decoder)->target_alphabet(),
            nullptr);
  // Decoders go first; the factory then takes the registry and the enrolled
  // descriptor with it.
  delete decoder;
  // fcntl with F_GETFD fails with -1 on a closed descriptor. Any other result here means that
  // deleting the decoder left it open.
  EXPECT_NE(fcntl(fd, F_GETFD), -1);
  delete factory;
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
