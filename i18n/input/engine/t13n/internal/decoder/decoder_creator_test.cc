// Tests of the decoder creators' shared model loading (the split into
// required and optional models, the log line naming missing required ones)
// and of the completion creator, over models enrolled from the models' test
// data.

#include "i18n/input/engine/t13n/internal/decoder/decoder_creator.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/completion_decoder.h"
#include "i18n/input/engine/t13n/internal/decoder/completion_decoder_creator.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "testing/file_bytes.h"
#include "testing/log_capture.h"
#include "testing/model_testdata.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::LogCapture;
using testing_support::ScratchDir;
using testing_support::TestDataPath;
using testing_support::WriteFileBytes;
// Runs LoadModels over hand-made tables through a creator that builds nothing, then checks the
// completion creator from its model table to a decoded word. The fixture gives each test its own
// scratch directory and registry; a test enrols files under a language key, makes a creator over
// that registry and watches the log while models load. Results are judged by the return value, by
// the exact end of the log line and by traces in the registry or on disk.
typedef DecoderCreatorBase::ModelIdAndTag Row;

const char kLogPrefix[] =
    ":ERROR:./i18n/input/engine/t13n/internal/decoder/decoder_creator(59)] ";

// A stat that fails for whatever reason counts as a missing file.
bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Whether `text` is a log line from the creator with message `message`.
bool IsMissingModelsLine(const std::string& text, const std::string& message) {
  // Only the end of the text is compared, so whatever the logger writes before the prefix is
  // ignored, while the closing CR LF must be there.
  const std::string tail = kLogPrefix + message + "\r\n";
  // The length test has to come first: the subtraction below is unsigned and would wrap for a text
  // shorter than the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A creator that builds nothing, so that LoadModels can be run over any
// table.
class TableCreator : public DecoderCreatorBase {
 public:
  explicit TableCreator(DataManager* data_manager)
      : DecoderCreatorBase(data_manager) {}
  bool IsSupported(const DecoderOptions&) const override { return false; }
  DecoderInterface* CreateDecoder(const std::string&) override {
    return nullptr;
  }
  void GetModelIdList(std::vector<std::string>* model_ids) override {
    model_ids->clear();
  }
};

// Members are destroyed in reverse order, so the registry goes before the directory that holds the
// files enrolled in it.
class DecoderCreatorTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a directory
  // to write to.
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.File(name);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
    return path;
  }

  ScratchDir dir_;
  DataManager registry_;
};

TEST_F(DecoderCreatorTest, LoadModelsLoadsOptionalModelsOnlyWhenAllRequiredLoad) {
  // A user dictionary shows whether it was requested: its missing file is
  // created on the first request.
  const std::string user = dir_.File("user.dict");
  const std::string junk = WriteFile("junk.bin", "\xFF\xFF\xFF junk");
  ASSERT_TRUE(registry_.EnrollData("hi", kTargetAlphabetModel,
                                   TestDataPath("hi_alphabet.bin")));
  // Enrolling succeeds although the content is junk; the failure only shows when the model is
  // loaded.
  ASSERT_TRUE(registry_.EnrollData("hi", kSourceAlphabetModel, junk));
  ASSERT_TRUE(registry_.EnrollData("hi", kUserDictionary, user));
  ASSERT_TRUE(registry_.EnrollData("hi", kSoundexerModel, junk));
  // Required and optional rows are mixed on purpose, to show that LoadModels sorts them itself. Of
  // the three required models one is good, one is junk and one, the segment mappings, is not
  // enrolled yet, so both ways of failing are covered.
  const Row kTable[] = {
      {kTargetAlphabetModel, true}, {kUserDictionary, false},
      {kSourceAlphabetModel, true}, {kSegmentMappingsModel, true},
      {kSoundexerModel, false},
  };
  TableCreator creator(&registry_);
  {
    LogCapture log;
    EXPECT_FALSE(creator.LoadModels("hi", kTable, 5));
    // Two models fail but one line is expected, since the names are joined into a single message.
    // ASSERT guards the indexing of entries below.
    ASSERT_EQ(log.entries().size(), 1u) << log.AllText();
    EXPECT_EQ(log.entries()[0].priority, 6);
    EXPECT_EQ(log.entries()[0].tag, "native");
    // The failed names in byte order, whatever the table's order.
    EXPECT_TRUE(IsMissingModelsLine(
        log.entries()[0].text,
        "Some required models can not be loaded for hi : "
        "t13n.model.segment_mappings, t13n.model.source_alphabet"))
        << log.AllText();
  }
  // The dictionary's row stands before both failing ones in the table, so its missing file shows
  // that no optional model was requested.
  EXPECT_FALSE(FileExists(user));

  // Once the required models load, the optional ones are requested and their
  // failures (the soundexer) are ignored.
  ASSERT_TRUE(WriteFileBytes(junk, testing_support::ReadFileBytes(
                                       TestDataPath("hi_alphabet.bin"))));
  // The source alphabet needs no new enrolment: its file was overwritten in place and the next
  // load reads the same path again. The soundexer shares that file, and alphabet bytes are still
  // no soundexer, so it goes on failing.
  ASSERT_TRUE(registry_.EnrollData("hi", kSegmentMappingsModel,
                                   TestDataPath("segment_mappings.bin")));
  {
    LogCapture log;
    // The same creator and table now succeed, so an earlier failed load does not stick to the
    // language key.
    EXPECT_TRUE(creator.LoadModels("hi", kTable, 5));
    EXPECT_TRUE(log.entries().empty()) << log.AllText();
  }
  EXPECT_TRUE(FileExists(user));
  EXPECT_EQ(registry_.GetSoundexer("hi"), nullptr);

  // No rows, or only optional ones that fail: true without a line.
  LogCapture log;
  // With a count of 0 both sets stay empty and the rows are never read.
  EXPECT_TRUE(creator.LoadModels("hi", kTable, 0));
  const Row kOptional[] = {{kWordDictionary, false}, {kLookupDictionary, false}};
  // Nothing is enrolled under "ta", so both models fail, which is allowed because neither is
  // required.
  EXPECT_TRUE(creator.LoadModels("ta", kOptional, 2));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

TEST_F(DecoderCreatorTest, LoadModelsLogsTheLanguageKeyAsGiven) {
  const Row kTable[] = {{kWordDictionary, true}};
  TableCreator creator(&registry_);
  // The key goes into the message unchanged. An empty key leaves two spaces before the colon, one
  // from "for " and one from " : ", and "%s" must come out as typed, not be taken as a format
  // directive.
  const struct {
    std::string name;
    std::string message;
  } kCases[] = {
      {"hi-t-m0-ime",
       "Some required models can not be loaded for hi-t-m0-ime : "
       "t13n.model.word_dictionary"},
      {"", "Some required models can not be loaded for  : "
           "t13n.model.word_dictionary"},
      {"a b%s", "Some required models can not be loaded for a b%s : "
                "t13n.model.word_dictionary"},
  };
  for (const auto& c : kCases) {
    // A new capture for each case keeps the expected count at one line.
    LogCapture log;
    EXPECT_FALSE(creator.LoadModels(c.name, kTable, 1)) << c.name;
    ASSERT_EQ(log.entries().size(), 1u) << c.name;
    EXPECT_TRUE(IsMissingModelsLine(log.entries()[0].text, c.message))
        << log.AllText();
  }
}

TEST(DecoderCreatorBaseTest, ModelIdListFromTable) {
  const Row kTable[] = {
      {kSoundexerModel, false},
      {kTargetAlphabetModel, true},
      {kLookupDictionary, false},
  };
  // The old entry shows that the list is replaced, not appended to; the second call, with no rows,
  // must likewise empty a filled list.
  std::vector<std::string> ids = {"stale"};
  DecoderCreatorBase::GetModelIdListFromModelIdAndTags(kTable, 3, &ids);
  EXPECT_EQ(ids, std::vector<std::string>({kSoundexerModel,
                                           kTargetAlphabetModel,
                                           kLookupDictionary}));
  DecoderCreatorBase::GetModelIdListFromModelIdAndTags(kTable, 0, &ids);
  EXPECT_TRUE(ids.empty());
}

TEST_F(DecoderCreatorTest, CompletionCreatorSupportsOnlyCompletion) {
  CompletionDecoderCreator creator(&registry_);
  const struct {
    int method;
    bool supported;
  } kCases[] = {
      {kDecodingMethodCanonical, false},
      {kDecodingMethodStatisticalMachineLearning, false},
      {kDecodingMethodStatisticalRuleBased, false},
      {kDecodingMethodCompletion, true},
      {4, false},
      {-1, false},
  };
  for (const auto& c : kCases) {
    // Fresh options each time, so that only the decoding method differs between cases.
    DecoderOptions options;
    options.decoding_method = c.method;
    EXPECT_EQ(creator.IsSupported(options), c.supported) << c.method;
  }

  std::vector<std::string> ids = {"stale"};
  creator.GetModelIdList(&ids);
  EXPECT_EQ(ids,
            std::vector<std::string>({kTargetAlphabetModel, kWordDictionary}));
  EXPECT_STREQ(CompletionDecoderCreator::kModelIdTags[0].model_id,
               kTargetAlphabetModel);
  // Both rows being optional is what lets CreateDecoder succeed in the next test with no models at
  // all.
  EXPECT_FALSE(CompletionDecoderCreator::kModelIdTags[0].required);
  EXPECT_STREQ(CompletionDecoderCreator::kModelIdTags[1].model_id,
               kWordDictionary);
  EXPECT_FALSE(CompletionDecoderCreator::kModelIdTags[1].required);
}

TEST_F(DecoderCreatorTest, CompletionDecoderWithAndWithoutModels) {
  const std::string junk = WriteFile("junk.bin", "\xFF\xFF\xFF junk");
  ASSERT_TRUE(registry_.EnrollData("hi", kTargetAlphabetModel,
                                   TestDataPath("hi_alphabet.bin")));
  ASSERT_TRUE(registry_.EnrollData("hi", kWordDictionary, junk));
  CompletionDecoderCreator creator(&registry_);
  LogCapture log;

  // Nothing enrolled: a decoder all the same, over no models.
  std::unique_ptr<DecoderInterface> bare(creator.CreateDecoder("ta"));
  // The decoders are locals of the test and the registry is a fixture member, so they are deleted
  // before the registry whose models they borrow.
  ASSERT_NE(bare, nullptr);
  // The cast checks the concrete type and gives access to the model accessors; the pointer is
  // borrowed from bare, and later from hi.
  const CompletionDecoder* completion =
      dynamic_cast<const CompletionDecoder*>(bare.get());
  ASSERT_NE(completion, nullptr);
  EXPECT_EQ(completion->name(), "ta");
  EXPECT_EQ(completion->target_alphabet(), nullptr);
  EXPECT_EQ(completion->word_dictionary(), nullptr);
  EXPECT_EQ(completion->custom_token_dictionary(), nullptr);

  // The registry's alphabet; the word dictionary that does not load is left
  // out.
  std::unique_ptr<DecoderInterface> hi(creator.CreateDecoder("hi"));
  ASSERT_NE(hi, nullptr);
  completion = dynamic_cast<const CompletionDecoder*>(hi.get());
  ASSERT_NE(completion, nullptr);
  EXPECT_EQ(completion->name(), "hi");
  ASSERT_NE(completion->target_alphabet(), nullptr);
  // Comparing pointers shows that the decoder uses the registry's own alphabet and not a copy.
  EXPECT_EQ(completion->target_alphabet(), registry_.GetTargetLangAlphabet("hi"));
  EXPECT_EQ(completion->word_dictionary(), nullptr);
  // The capture has been open since before the first decoder, so this covers both: missing or
  // broken optional models are not reported.
  EXPECT_TRUE(log.entries().empty()) << log.AllText();

  // It decodes: the typed text comes back first.
  DecodeRequest request;
  DecodeRequest::SourceSegment segment;
  segment.current_text = "kamal";
  segment.num_suggestions = 3;
  segment.num_completions = 2;
  request.source_segments.push_back(segment);
  DecodeResponse response;
  hi->Decode(request, &response);
  // One source segment went in, so one candidate list comes out. These two checks are fatal
  // because the last line indexes both vectors.
  ASSERT_EQ(response.candidate_lists.size(), 1u);
  ASSERT_FALSE(response.candidate_lists[0].candidates.empty());
  EXPECT_EQ(response.candidate_lists[0].candidates[0].text, "kamal");
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
