// Tests of the statistical decoder's per-segment pipeline and its candidate
// sources. The statistical step is a fixed table (a decoder subclass), so
// the order of sources, the stops, the loan-word placement, the case step
// and the duplicate removal are checked against exact lists; the rule
// transliterators and dictionaries are real models built from the
// text-format files in testdata/.

#include "i18n/input/engine/t13n/internal/decoder/mlrb_decoder_base.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/decoder/user_cache_interface.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"
#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary_interface.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "testing/decoder_test_support.h"
#include "testing/model_testdata.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::FakeCustomTokens;
using testing_support::MapFileReadOnly;
using testing_support::ShowCandidates;
using testing_support::TextTable;
using testing_support::TestDataPath;

// Runs the per-segment pipeline on small fakes and compares the resulting lists as printed text.
// The fake dictionary and the table decoder count their calls, so a test can tell a pipeline that
// stopped early from one that went on and found nothing. The fixture loads the real models once,
// and every decoder borrows them. One large table covers the limits and the order of sources; the
// later tests cover forced phonetic results, the user cache, twiddlers, indices out of range and
// direct calls of the candidate sources. Whether a fake is keyed by typed or lower-cased text is
// part of what is checked.
typedef std::vector<DecodeResponse::Candidate> Candidates;

// Leaves raw_score at its default. The printed lists show text, score and type, so a test that
// cares about the raw score has to check it separately.
DecodeResponse::Candidate C(const std::string& text, float score,
                            int type = kCandidateNormal) {
  DecodeResponse::Candidate c;
  c.text = text;
  c.score = score;
  c.type = type;
  return c;
}

// Serves Search from one table and PrefixSearch from another, so entries and completions of the
// same text can differ. Both look up the whole text as an exact key; no prefix matching takes
// place, and a completion has to be listed under the very prefix a test types.
class FakeUserDictionary : public UserDictionaryInterface {
 public:
  FakeUserDictionary(const TextTable& entries, const TextTable& completions)
      : entries_(entries), completions_(completions) {}
  bool Initialize() override { return true; }
  int NumEntries() const override { return 0; }
  bool Search(const std::string& source,
              std::vector<UserDictionaryEntryProto>* entries) const override {
    // Counted before the lookup, so a search that finds nothing still shows up as a consultation.
    ++searches;
    return Fill(entries_, source, entries);
  }
  // This overload and the overrides below it up to Persist give fixed answers and change no state.
  // The candidate sources under test call just the two counted methods.
  bool Search(const std::string&, const std::string&,
              UserDictionaryEntryProto*) const override {
    return false;
  }
  bool PrefixSearch(
      const std::string& prefix,
      std::vector<UserDictionaryEntryProto>* entries) const override {
    ++prefix_searches;
    return Fill(completions_, prefix, entries);
  }
  bool Insert(const std::string&, const std::string&, unsigned) override {
    return false;
  }
  bool Update(const std::string&, const std::string&, unsigned) override {
    return false;
  }
  bool Increase(const std::string&, const std::string&, unsigned) override {
    return false;
  }
  bool Increment(const std::string&, const std::string&, unsigned) override {
    return false;
  }
  bool Remove(const std::string&) override { return false; }
  bool Remove(const std::string&, const std::string&) override {
    return false;
  }
  bool Dump(std::vector<UserDictionaryEntryProto>*) const override {
    return false;
  }
  bool Traverse(
      Callback1<const UserDictionaryEntryProto&>*) const override {
    return false;
  }
  unsigned long long GetTimestamp() const override { return 0; }  // NOLINT
  void SetTimestamp(unsigned long long) override {}               // NOLINT
  bool Clear() override { return true; }
  bool Persist(StoragePersisterInterface*) const override { return false; }

  // Mutable because the searches are const. A zero here proves that the pipeline stopped before
  // the dictionary, which an output list alone could not show.
  mutable int searches = 0;
  mutable int prefix_searches = 0;

 private:
  // Appends the targets in table order without emptying entries first. The result tells whether
  // entries holds anything at all, which equals "found" as long as the caller passes an empty
  // vector, as the decoder's source methods do.
  static bool Fill(const TextTable& table, const std::string& source,
                   std::vector<UserDictionaryEntryProto>* entries) {
    TextTable::const_iterator it = table.find(source);
    // An unknown source adds nothing, so an empty vector yields false and the caller skips its
    // merge.
    if (it == table.end()) return !entries->empty();
    for (const std::string& target : it->second) {
      UserDictionaryEntryProto entry;
      entry.set_source(source);
      entry.set_target(target);
      entries->push_back(entry);
    }
    return !entries->empty();
  }

  TextTable entries_;
  TextTable completions_;
};

// Knows a single text, in lower case. A hit for the typed "Gorod" therefore shows that the
// pipeline lower-cased the text before asking the cache.
class FakeUserCache : public UserCacheInterface {
 public:
  std::string GetCachedText(const std::string& text) const override {
    return text == "gorod" ? "Гoрод-кэш" : "";
  }
};

// The pipeline with a fixed statistical step: the candidates listed for the
// typed text, in order. Counts its calls so that stops can be checked.
class TableDecoder : public MLRBDecoderBase {
 public:
  // word_dictionary comes last so that it can default to null; the base takes it in the middle of
  // its list. Without it the phonetic rows of the big table yield results that are inserted into
  // the statistical list, not forced ones.
  TableDecoder(bool case_sensitive, const LookupDictionary* lookup,
               const LookupDictionary* loan_words,
               const LangAlphabet* target_alphabet,
               const CustomTokenDictionaryInterface* custom_tokens,
               const PhoneticMappings* phonetic_mappings,
               UserCacheInterface* user_cache,
               UserDictionaryInterface* user_dictionary,
               const std::map<std::string, Candidates>& statistical,
               const WordDictionaryReader* word_dictionary = nullptr)
      : MLRBDecoderBase("xx-t-m0-ime", case_sensitive, lookup, loan_words,
                        target_alphabet, word_dictionary, custom_tokens,
                        phonetic_mappings, user_cache, user_dictionary),
        statistical_(statistical) {}

  // Indexes the segments without a check and so relies on the pipeline to refuse an index outside
  // the request before it calls this.
  void Transliterate(const DecodeRequest& request, int segment_index,
                     Candidates* candidates) const override {
    ++transliterations;
    // Checks the promise that the list is passed empty. The assignment below replaces the whole
    // list, so leftovers would otherwise vanish unnoticed.
    EXPECT_TRUE(candidates->empty());
    // Looks up the text as typed, not lower-cased. "MOSKVA" has no entry although "moskva" has
    // one, so the result for the former comes from the lookup dictionary alone.
    std::map<std::string, Candidates>::const_iterator it = statistical_.find(
        request.source_segments[segment_index].current_text);
    if (it != statistical_.end()) *candidates = it->second;
  }

  // Mutable because Transliterate is const. It adds up over all calls on one decoder, so a test
  // that decodes twice has to reset it or expect the sum.
  mutable int transliterations = 0;

 private:
  // A copy, so a test may pass a temporary table to the constructor.
  std::map<std::string, Candidates> statistical_;
};

// A twiddler that reverses the statistical list.
class ReversingTwiddler : public Twiddler {
 public:
  // The counter is borrowed and written in the destructor, so it must outlive the decoder that
  // owns this twiddler.
  explicit ReversingTwiddler(int* deletions) : deletions_(deletions) {}
  ~ReversingTwiddler() override { ++*deletions_; }
  void TwiddleCandidates(const DecodeRequest&, int,
                         Candidates* candidates) const override {
    // Moves the candidates but leaves their scores alone, so a reversed list has ascending scores.
    // That makes any later sorting by score visible.
    std::reverse(candidates->begin(), candidates->end());
  }

 private:
  int* deletions_;
};

// Sets the text, the number of suggestions n and the number of completions c; the other options
// keep their defaults. Assigning a new result to an existing request therefore also drops the
// flags set on it before.
DecodeRequest OneSegment(const std::string& text, int n, int c) {
  DecodeRequest request;
  DecodeRequest::SourceSegment segment;
  segment.current_text = text;
  segment.num_suggestions = n;
  segment.num_completions = c;
  request.source_segments.push_back(segment);
  return request;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The models shared by the tests, loaded once.
class PipelineTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. ASSERT_TRUE returns from this function on
  // failure, so the models after the failing one stay null.
  static void SetUpTestSuite() {
    alphabet_ = new LangAlphabet;
    ASSERT_TRUE(alphabet_->LoadFromMMap(
        MapFileReadOnly(TestDataPath("ru_alphabet.bin"))));
    lookup_ = new LookupDictionary;
    ASSERT_TRUE(
        lookup_->LoadFromMMap(MapFileReadOnly(TestDataPath("lookup.bin"))));
    loan_words_ = new LookupDictionary;
    ASSERT_TRUE(loan_words_->LoadFromMMap(
        MapFileReadOnly(TestDataPath("loan_words.bin"))));
    phonetic_ = new PhoneticMappings;
    ASSERT_TRUE(
        phonetic_->LoadFromMMap(MapFileReadOnly(TestDataPath("phonetic.bin"))));
  }
  // Pointers that a failed setup left null can be deleted without effect. The decoders only borrow
  // these models and live inside single tests, so none is left when this runs.
  static void TearDownTestSuite() {
    delete alphabet_;
    delete lookup_;
    delete loan_words_;
    delete phonetic_;
  }

  static LangAlphabet* alphabet_;
  static LookupDictionary* lookup_;
  static LookupDictionary* loan_words_;
  static PhoneticMappings* phonetic_;
};

// Static data members need a definition outside the class. The null start value is what the
// teardown relies on when the setup ends early.
LangAlphabet* PipelineTest::alphabet_ = nullptr;
LookupDictionary* PipelineTest::lookup_ = nullptr;
LookupDictionary* PipelineTest::loan_words_ = nullptr;
PhoneticMappings* PipelineTest::phonetic_ = nullptr;

// This text and the next stand on either side of the 40 code point limit. They take 80 and 82
// bytes, well under the 160 bytes that 40 wide code points fill, so the second is refused for its
// count and not for its bytes.
const std::string k40 = Repeat("ж", 40);
const std::string k41 = Repeat("ж", 41);
// 40 code points of 4 bytes each: the longest text that is decoded.
const std::string k40Wide = Repeat("\xF0\x9F\x98\x80", 40);
// One lead byte and 160 continuation bytes: one code point by count, but
// longer than any text of 40 code points.
const std::string kStrayBytes = "\xF0" + Repeat("\x80", 160);

// Keyed by the text as typed, hence the separate entries for "Gorod" and "GOROD". The two texts
// that are too long have tokens as well: if the length check did not come first, those tokens
// would appear in the output instead of nothing.
TextTable CustomTokenTable() {
  return TextTable{{"ct", {"т1", "т2"}},
                   {"Gorod", {"мск"}},
                   {"GOROD", {"мск"}},
                   {"dup", {"х", "х"}},
                   {k40, {"сорок"}},
                   {k41, {"сорок один"}},
                   {k40Wide, {"широкий"}},
                   {kStrayBytes, {"мусор"}}};
}

// Keys are in lower case, so "Order" finds its entry only after lowering. "six" has one target
// more than the five suggestions its row allows. The loan-word keys put a and b in front of the
// statistical list, which makes the loan word start its search at position 2.
TextTable UserEntryTable() {
  return TextTable{{"six", {"у1", "у2", "у3", "у4", "у5", "у6"}},
                   {"loanlow", {"a", "b"}},
                   {"loanhigh", {"a", "b"}},
                   {"loanearly", {"a", "b"}},
                   {"loanlate", {"a", "b"}},
                   {"loantie", {"a", "b"}},
                   {"order", {"словарь"}}};
}

// Listed under the full typed text, because the fake matches prefixes as exact keys. The "order"
// rows use it with C = 2 and with C = 0, where it must stay out of the list.
TextTable UserCompletionTable() {
  return TextTable{{"order", {"словарик"}}};
}

// Keyed by typed text. "Order" and "Loanempty" are left out on purpose of their rows: the
// statistical step is called but adds nothing, so whatever appears comes from the dictionaries.
// "Gorod" lists both "город" and "Город", which become equal once the first letter is raised; the
// row with letter case then keeps the first, at 0.9, and drops the one at 0.8.
std::map<std::string, Candidates> StatisticalTable() {
  // Behind a and b these sit at positions 2 and 3. In the loanhigh and loantie rows z lands at 2
  // and shows x's 0.8; in loanlow it lands at 3 and shows y's 0.5.
  const Candidates xy = {C("x", 0.8f), C("y", 0.5f)};
  return std::map<std::string, Candidates>{
      {"loanlow", xy},
      {"loanhigh", xy},
      {"loanearly", xy},
      {"loanlate", xy},
      {"loantie", xy},
      {"loanempty", {}},
      {"order", {C("стат", 0.9f)}},
      {"repeat", {C("стат", 0.9f)}},
      {"moskva", {C("стат", 0.9f)}},
      {"Gorod", {C("город", 0.9f), C("Город", 0.8f), C("гор", 0.6f)}},
      {"GOROD", {C("город", 0.9f), C("гор", 0.6f)}},
      {"GoRod", {C("город", 0.9f)}},
      {"gorod", {C("город", 0.9f)}},
      {"Cut", {C("\xD0", 0.9f), C("", 0.8f), C("\xD1\x8F", 0.7f)}},
      {"dup", {C("х", 0.9f)}},
      {"1-2", {C("q", 0.7f)}},
      {"mosk", {C("z", 0.9f)}},
      {"kox", {C("a", 0.9f), C("b", 0.5f)}},
      {"ko", {C("a", 0.9f), C("b", 0.5f)}},
      {"elka", {C("z", 0.9f), C("w", 0.8f)}},
  };
}

// One run of the pipeline: the typed text, the request options, the models the decoder gets, and
// the outcome.
struct PipelineCase {
  const char* name;
  std::string text;
  // Number of suggestions. Zero ends the run at the first check, and a negative value removes the
  // bound, so all three lookup pairs of "moskva" and the statistical candidate remain.
  int n;
  int c;
  bool custom_tokens;    // suggest_custom_token_candidates
  bool user_dictionary;  // enable_user_dictionary
  bool case_sensitive;
  bool alphabet;  // the test alphabet: canonicalisation, static transliterator
  bool phonetic;  // phonetic mappings instead of the static transliterator
  // One line for each candidate: text, score, type. In these rows type 2 marks custom tokens, 4
  // user dictionary entries and 5 its completions; lookup, statistical, rule and loan-word results
  // print 0.
  std::string expected;
  // Separates a stop from a statistical step that ran without adding anything. "MOSKVA" and
  // "moskva" with N = 2 both show lookup results only, but the first expects a call and the second
  // does not.
  bool statistical_called;
};

// The "order" row shows how scores move. The user dictionary gives словарь 1, and the statistical
// стат follows at 0.9 without changing it. Merging the completion словарик at 1 then raises both
// by 1, to 2 and 1.9. With C = 0 that merge does not happen, and the scores stay 1 and 0.9.
TEST_F(PipelineTest, TableOfCases) {
  // The "dup" rows differ in the case flag alone. The statistical х repeats a text already in the
  // list and is skipped in both; the two equal custom tokens both survive without letter case, and
  // one of them goes with it.
  const PipelineCase cases[] = {
      // The length limit comes before everything, custom tokens included.
      {"41 code points", k41, 5, 0, true, false, false, false, false, "",
       false},
      {"40 code points", k40, 1, 0, true, false, false, false, false,
       "сорок 1 2\n", false},
      {"40 code points of 4 bytes", k40Wide, 1, 0, true, false, false, false,
       false, "широкий 1 2\n", false},
      // Former fault: counting only lead bytes let any number of stray
      // continuation bytes through to the transliterators.
      {"161 bytes", kStrayBytes, 1, 0, true, false, false, false, false, "",
       false},
      // N = 0 stops at the first check; a negative N never stops or cuts.
      {"N is 0", "moskva", 0, 0, true, true, false, false, false, "", false},
      {"negative N takes every lookup pair", "moskva", -1, 0, false, false,
       false, false, false, "москва 3 0\nмасква 2 0\nмосгва 1 0\nстат 0.9 0\n",
       true},
      // Stops after the trusted sources.
      {"custom tokens fill N", "ct", 2, 0, true, true, false, false, false,
       "т1 1 2\nт2 1 2\n", false},
      {"user dictionary cut to N", "six", 5, 0, false, true, false, false,
       false, "у1 1 4\nу2 1 4\nу3 1 4\nу4 1 4\nу5 1 4\n", false},
      {"lookup cut to N", "moskva", 2, 0, false, false, false, false, false,
       "москва 3 0\nмасква 2 0\n", false},
      {"lookup then statistical", "moskva", 5, 0, false, false, false, false,
       false, "москва 3 0\nмасква 2 0\nмосгва 1 0\nстат 0.9 0\n", true},
      // At most N pairs are taken, before merging: two equal targets among
      // them leave the list short, so the pipeline goes on.
      {"lookup takes N pairs", "repeat", 2, 0, false, false, false, false,
       false, "да 3 0\nстат 0.9 0\n", true},
      // The dictionaries see the lower-cased text; the case step re-cases
      // what they give.
      {"lookup sees the lower-cased text", "MOSKVA", 5, 0, false, false, true,
       false, false, "МОСКВА 3 0\nМАСКВА 2 0\nМОСГВА 1 0\n", true},
      {"user dictionary and completions see the lower-cased text", "Order",
       5, 2, false, true, false, false, false, "словарь 2 4\nсловарик 1 5\n",
       true},
      {"loan words see the lower-cased text", "Loanempty", 5, 0, false,
       false, false, false, false, "z 0.4 0\n", true},
      // Order: user dictionary, statistical, user-dictionary completions.
      {"order of sources", "order", 5, 2, false, true, false, false, false,
       "словарь 2 4\nстат 1.9 0\nсловарик 1 5\n", true},
      {"no completions without C", "order", 5, 0, false, true, false, false,
       false, "словарь 1 4\nстат 0.9 0\n", true},
      // Loan words: K = 2 (after the user dictionary), list [a b x y].
      {"loan word after x", "loanlow", 5, 0, false, true, false, false, false,
       "a 1 4\nb 1 4\nx 0.8 0\nz 0.5 0\ny 0.5 0\n", true},
      {"loan word before x", "loanhigh", 5, 0, false, true, false, false,
       false, "a 1 4\nb 1 4\nz 0.8 0\nx 0.8 0\ny 0.5 0\n", true},
      {"loan word tying x goes before it", "loantie", 5, 0, false, true,
       false, false, false, "a 1 4\nb 1 4\nz 0.8 0\nx 0.8 0\ny 0.5 0\n",
       true},
      {"loan word equal to b is dropped", "loanearly", 5, 0, false, true,
       false, false, false, "a 1 4\nb 1 4\nx 0.8 0\ny 0.5 0\n", true},
      {"loan word equal to y replaces it", "loanlate", 5, 0, false, true,
       false, false, false, "a 1 4\nb 1 4\ny 0.8 0\nx 0.8 0\n", true},
      {"loan word into an empty list", "loanempty", 5, 0, false, false, false,
       false, false, "z 0.4 0\n", true},
      {"loan word canonicalised", "elka", 5, 0, false, false, false, true,
       false, "z 0.9 0\nелка 0.8 0\nw 0.8 0\n", true},
      {"loan word cut by N", "loanlow", 4, 0, false, true, false, false, false,
       "a 1 4\nb 1 4\nx 0.8 0\nz 0.5 0\n", true},
      // Static transliteration: forced for a number, unforced otherwise.
      {"forced static number fills N", "1-2", 1, 0, false, false, false, true,
       false, "١-٢ 1 0\n", false},
      // K is the size before the forced static result: the loan word lands
      // right after that result, taking the score of the candidate there.
      {"forced static number, then a loan word", "1-2", 5, 0, false, false,
       false, true, false, "١-٢ 1 0\nz 0.7 0\nq 0.7 0\n", true},
      {"unforced static after statistical", "mosk", 5, 0, false, false, false,
       true, false, "z 0.9 0\nмоск 0.5 0\n", true},
      // Phonetic: a partial result (false) still reaches the statistical
      // list, taking the score of the candidate it displaces.
      {"partial phonetic inserted", "kox", 5, 0, false, false, false, true,
       true, "a 0.9 0\nкоx 0.5 0\nb 0.5 0\n", true},
      {"phonetic inserted", "ko", 5, 0, false, false, false, true, true,
       "ко 1 0\na 0.9 0\nb 0.5 0\n", true},
      // Case: only for case-sensitive targets, never for custom tokens.
      {"first upper", "Gorod", 5, 0, true, false, true, false, false,
       "мск 1 2\nГород 0.9 0\nГор 0.6 0\n", true},
      {"first upper, no case", "Gorod", 5, 0, true, false, false, false,
       false, "мск 1 2\nгород 0.9 0\nГород 0.8 0\nгор 0.6 0\n", true},
      {"all upper", "GOROD", 5, 0, true, false, true, false, false,
       "мск 1 2\nГОРОД 0.9 0\nГОР 0.6 0\n", true},
      {"mixed case unchanged", "GoRod", 5, 0, false, false, true, false,
       false, "город 0.9 0\n", true},
      // A first character cut short by the end of the text is read no
      // further (UniLib repairs the lone byte into a space); an empty text
      // stays empty.
      {"first upper, short texts", "Cut", 5, 0, false, false, true, false,
       false, "  0.9 0\n 0.8 0\n\xD0\xAF 0.7 0\n", true},
      {"lower case unchanged", "gorod", 5, 0, false, false, true, false,
       false, "город 0.9 0\n", true},
      // Duplicates: removed only with letter case.
      {"equal custom tokens, no case", "dup", 5, 0, true, false, false, false,
       false, "х 1 2\nх 1 2\n", true},
      {"equal custom tokens, case", "dup", 5, 0, true, false, true, false,
       false, "х 1 2\n", true},
  };
  for (const PipelineCase& c : cases) {
    // Fakes and decoder are built anew for each row, so the counters start at zero. The decoder
    // borrows the fakes, which is why they are declared first and destroyed last.
    FakeCustomTokens custom_tokens(CustomTokenTable());
    FakeUserDictionary user_dictionary(UserEntryTable(),
                                       UserCompletionTable());
    // The user cache is null throughout this table; separate tests below cover it. With both flags
    // set the alphabet is still passed next to the phonetic mappings, but then no static
    // transliterator is built from it.
    TableDecoder decoder(c.case_sensitive, lookup_, loan_words_,
                         c.alphabet ? alphabet_ : nullptr, &custom_tokens,
                         c.phonetic ? phonetic_ : nullptr, nullptr,
                         &user_dictionary, StatisticalTable());
    DecodeRequest request = OneSegment(c.text, c.n, c.c);
    request.suggest_custom_token_candidates = c.custom_tokens;
    request.enable_user_dictionary = c.user_dictionary;
    // A leftover with a score above any expected one: if the list were not emptied first, even on
    // the early return for a text that is too long, it would show up in the comparison.
    Candidates candidates = {C("stale", 9.0f)};
    decoder.DecodeOneSegment(request, 0, &candidates);
    EXPECT_EQ(c.expected, ShowCandidates(candidates)) << c.name;
    EXPECT_EQ(c.statistical_called, decoder.transliterations > 0) << c.name;
  }
}

TEST_F(PipelineTest, StopsConsultNothingFurther) {
  FakeCustomTokens custom_tokens(CustomTokenTable());
  FakeUserDictionary user_dictionary(UserEntryTable(), UserCompletionTable());
  TableDecoder decoder(false, lookup_, loan_words_, nullptr, &custom_tokens,
                       nullptr, nullptr, &user_dictionary,
                       StatisticalTable());
  // Two custom tokens meet N = 2, so the first stop applies. C = 1 also asks for a completion,
  // which shows that the stop skips the completions as well.
  DecodeRequest request = OneSegment("ct", 2, 1);
  request.suggest_custom_token_candidates = true;
  request.enable_user_dictionary = true;
  Candidates candidates;
  decoder.DecodeOneSegment(request, 0, &candidates);
  EXPECT_EQ(2u, candidates.size());
  EXPECT_EQ(1, custom_tokens.gets);
  EXPECT_EQ(0, user_dictionary.searches);
  EXPECT_EQ(0, user_dictionary.prefix_searches);

  // N = 0: not even the custom tokens fill anything; nothing is looked up
  // after them.
  request = OneSegment("order", 0, 0);
  // The new request has lost the flags set above. Without setting this one again, the zero
  // searches would only prove that the dictionary was switched off.
  request.enable_user_dictionary = true;
  decoder.DecodeOneSegment(request, 0, &candidates);
  EXPECT_TRUE(candidates.empty());
  EXPECT_EQ(0, user_dictionary.searches);
  // The counter covers both runs, so neither of them reached the statistical step.
  EXPECT_EQ(0, decoder.transliterations);
}

TEST_F(PipelineTest, ForcedPhoneticComesRightAfterTheUsersCandidates) {
  std::string image;
  // The score of "ко" is what forces the phonetic result: doubled, 250 becomes the 500 expected
  // below. The image is declared before the reader and so outlives it.
  ASSERT_TRUE(testing_support::BuildWordDictionaryImage(
      {{"ко", 250}, {"кот", 60}}, &image));
  WordDictionaryReader words;
  ASSERT_TRUE(words.LoadFromArray(
      reinterpret_cast<const unsigned char*>(image.data()),
      static_cast<unsigned>(image.size())));
  FakeCustomTokens custom_tokens(TextTable{{"kO", {"т"}}});
  // The custom token and the statistical list are both keyed by the typed "kO". That list repeats
  // "ко" so the test can see the copy being skipped. Lookup, loan words, user cache and user
  // dictionary are null and add nothing.
  TableDecoder decoder(false, nullptr, nullptr, alphabet_, &custom_tokens,
                       phonetic_, nullptr, nullptr,
                       {{"kO", {C("a", 0.9f), C("ко", 0.8f)}}}, &words);
  DecodeRequest request = OneSegment("kO", 5, 0);
  request.suggest_custom_token_candidates = true;
  Candidates candidates;
  decoder.DecodeOneSegment(request, 0, &candidates);
  // Forced (a dictionary word of score 250, doubled): merged before the
  // statistical list, lifting the custom token; its statistical copy is a
  // repeat and is skipped.
  EXPECT_EQ("т 501 2\nко 500 0\na 0.9 0\n", ShowCandidates(candidates));

  // A forced result that fills the list stops the pipeline.
  request = OneSegment("kO", 1, 0);
  // The first run has already counted one call, so the counter goes back to zero before the check
  // that this run makes none. The new request does not ask for custom tokens again, which leaves
  // the single place to "ко".
  decoder.transliterations = 0;
  decoder.DecodeOneSegment(request, 0, &candidates);
  EXPECT_EQ("ко 500 0\n", ShowCandidates(candidates));
  EXPECT_EQ(0, decoder.transliterations);
}

TEST_F(PipelineTest, UserCacheThatFillsTheListStopsThePipeline) {
  FakeUserCache user_cache;
  // The dictionary has an entry for the same text, and the statistical table has one too. Only the
  // stop after the cache keeps them out of the list.
  FakeUserDictionary user_dictionary(TextTable{{"gorod", {"словарь"}}},
                                     TextTable{});
  TableDecoder decoder(false, lookup_, loan_words_, nullptr, nullptr, nullptr,
                       &user_cache, &user_dictionary, StatisticalTable());
  DecodeRequest request = OneSegment("gorod", 1, 0);
  request.enable_user_cache = true;
  request.enable_user_dictionary = true;
  Candidates candidates;
  decoder.DecodeOneSegment(request, 0, &candidates);
  EXPECT_EQ("Гoрод-кэш 1 3\n", ShowCandidates(candidates));
  EXPECT_EQ(0, user_dictionary.searches);
  EXPECT_EQ(0, decoder.transliterations);
}

TEST_F(PipelineTest, UserCacheComesAfterCustomTokens) {
  FakeCustomTokens custom_tokens(TextTable{{"Gorod", {"г"}}});
  FakeUserCache user_cache;
  TableDecoder decoder(false, nullptr, nullptr, nullptr, &custom_tokens,
                       nullptr, &user_cache, nullptr, {});
  // N = 2 leaves room for the cached text after the custom token. The typed capital matches the
  // custom token's key, while the cache is asked for the lower-cased text.
  DecodeRequest request = OneSegment("Gorod", 2, 0);
  request.suggest_custom_token_candidates = true;
  request.enable_user_cache = true;
  Candidates candidates;
  decoder.DecodeOneSegment(request, 0, &candidates);
  // Merging the cached text at 1 raises the token from 1 to 2, which keeps the earlier source in
  // front.
  EXPECT_EQ("г 2 2\nГoрод-кэш 1 3\n", ShowCandidates(candidates));
  // Checked on its own because the printed list leaves the raw score out.
  EXPECT_EQ(1.0f, candidates[1].raw_score);

  // With the option off, a cache that would have an answer is not used. No merge follows the
  // custom token, so its score stays at 1.
  request.enable_user_cache = false;
  decoder.DecodeOneSegment(request, 0, &candidates);
  EXPECT_EQ("г 1 2\n", ShowCandidates(candidates));
}

TEST_F(PipelineTest, TwiddlersSeeTheStatisticalListAndAreOwned) {
  int deletions = 0;
  {
    // The inner block ends the decoder's life before the deletions are counted.
    TableDecoder decoder(false, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, StatisticalTable());
    // If null were stored, the decoding below would call through it.
    decoder.RegisterTwiddler(nullptr);
    decoder.RegisterTwiddler(new ReversingTwiddler(&deletions));
    Candidates candidates;
    decoder.DecodeOneSegment(OneSegment("kox", 5, 0), 0, &candidates);
    // The order is the reverse of the table's, with each score still on its own candidate, so
    // nothing sorts the list again after the twiddlers.
    EXPECT_EQ("b 0.5 0\na 0.9 0\n", ShowCandidates(candidates));
  }
  // Exactly one deletion shows that the decoder frees the twiddler, and frees it once.
  EXPECT_EQ(1, deletions);
}

TEST_F(PipelineTest, OneRuleTransliteratorAtMost) {
  // Gets both an alphabet and phonetic mappings, the one combination where the constructor has to
  // choose. The next two decoders cover the alphabet alone and neither model.
  TableDecoder with_phonetic(false, nullptr, nullptr, alphabet_, nullptr,
                             phonetic_, nullptr, nullptr, {});
  EXPECT_NE(nullptr, with_phonetic.phonetic_transliterator());
  EXPECT_EQ(nullptr, with_phonetic.static_transliterator());
  TableDecoder with_static(false, nullptr, nullptr, alphabet_, nullptr,
                           nullptr, nullptr, nullptr, {});
  EXPECT_EQ(nullptr, with_static.phonetic_transliterator());
  EXPECT_NE(nullptr, with_static.static_transliterator());
  TableDecoder with_neither(false, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, {});
  EXPECT_EQ(nullptr, with_neither.phonetic_transliterator());
  EXPECT_EQ(nullptr, with_neither.static_transliterator());
}

TEST_F(PipelineTest, SegmentIndexOutsideTheRequestGivesNothing) {
  TableDecoder decoder(false, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, StatisticalTable());
  Candidates candidates = {C("stale", 1.0f)};
  // Index 1 is one past the only segment. "ko" has statistical candidates in the table, so an
  // empty list can only come from the refused index.
  decoder.DecodeOneSegment(OneSegment("ko", 5, 0), 1, &candidates);
  EXPECT_TRUE(candidates.empty());
  decoder.DecodeOneSegment(OneSegment("ko", 5, 0), -1, &candidates);
  EXPECT_TRUE(candidates.empty());
}

// A starting list, the phonetic candidate to put into it, and the printed list afterwards.
struct InsertCase {
  const char* name;
  Candidates list;
  DecodeResponse::Candidate phonetic;
  std::string expected;
};

// In the first row the score 6 gives limit 3. p at 1 beats none of 6, 4 and 3, is put in at
// position 3 in front of d and takes d's score of 2. With a first score of 4.9 the limit is 1, so
// the same p lands in front of b and takes 4.
TEST_F(PipelineTest, InsertPhoneticCandidate) {
  const InsertCase cases[] = {
      {"limit 3 when the first score is 5 or more",
       {C("a", 6), C("b", 4), C("c", 3), C("d", 2)},
       C("p", 1),
       "a 6 0\nb 4 0\nc 3 0\np 2 0\nd 2 0\n"},
      {"limit 3 from a first score of exactly 5",
       {C("a", 5), C("b", 4), C("c", 3), C("d", 2)},
       C("p", 1),
       "a 5 0\nb 4 0\nc 3 0\np 2 0\nd 2 0\n"},
      {"limit 1 below 5",
       {C("a", 4.9f), C("b", 4), C("c", 3), C("d", 2)},
       C("p", 1),
       "a 4.9 0\np 4 0\nb 4 0\nc 3 0\nd 2 0\n"},
      {"limit 1",
       {C("a", 0.9f), C("b", 0.5f), C("c", 0.2f)},
       C("p", 0.7f),
       "a 0.9 0\np 0.7 0\nb 0.5 0\nc 0.2 0\n"},
      {"outscores the first",
       {C("a", 0.9f), C("b", 0.5f)},
       C("p", 0.95f),
       "p 0.95 0\na 0.9 0\nb 0.5 0\n"},
      {"equal text ahead: unchanged",
       {C("a", 0.9f), C("b", 0.5f)},
       C("a", 0.1f),
       "a 0.9 0\nb 0.5 0\n"},
      {"equal text behind: erased",
       {C("a", 0.9f), C("b", 0.5f), C("c", 0.2f)},
       C("c", 0.7f),
       "a 0.9 0\nc 0.7 0\nb 0.5 0\n"},
      {"empty list", {}, C("p", 0.3f), "p 0.3 0\n"},
      {"limit reached only at the end: appended",
       {C("a", 6)},
       C("p", 1),
       "a 6 0\np 1 0\n"},
  };
  // One decoder serves all rows, because the insertion works on its arguments alone and keeps
  // nothing between calls.
  TableDecoder decoder(false, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, {});
  for (const InsertCase& c : cases) {
    // The row is const and the method edits the list in place, so it works on a copy.
    Candidates list = c.list;
    decoder.InsertPhoneticCandidateToT13nCandidates(c.phonetic, &list);
    EXPECT_EQ(c.expected, ShowCandidates(list)) << c.name;
  }
}

TEST_F(PipelineTest, UserDictionarySourcesKeepTheirOrder) {
  FakeUserDictionary user_dictionary(
      TextTable{{"two", {"второй", "первый"}}},
      TextTable{{"tw", {"твист"}}});
  TableDecoder decoder(false, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, &user_dictionary, {});
  Candidates candidates;
  // Calls the sources directly, without the length check, stops and lower-casing of the pipeline.
  // Both entries enter at 1 in the dictionary's order, which is not alphabetical.
  decoder.AppendUserDictionaryCandidates("two", &candidates);
  decoder.AppendUserDictionaryCompletions("tw", &candidates);
  // A text without entries must skip the merge altogether; the scores in front stay at 2, 2 and 1.
  decoder.AppendUserDictionaryCandidates("none", &candidates);
  EXPECT_EQ("второй 2 4\nпервый 2 4\nтвист 1 5\n", ShowCandidates(candidates));
  for (const DecodeResponse::Candidate& c : candidates) {
    // The two entries were raised from 1 to 2 by the completion, yet their raw scores are still 0:
    // a merge raises the score alone.
    EXPECT_EQ(0.0f, c.raw_score);
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
