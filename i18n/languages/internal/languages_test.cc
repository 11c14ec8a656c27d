// Tests of the languages table and its look-ups.

#include "i18n/languages/internal/languages.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace i18n {
namespace languages {
namespace {

// Runs first in this binary (definition order), so the maps are built here.
TEST(LanguagesTest, BuildingTheMapsLogsNothing) {
  testing_support::LogCapture capture;
  Language lang;
  EXPECT_TRUE(LanguageFromCode("en", &lang));
  EXPECT_TRUE(LanguageFromName("english", &lang));
  EXPECT_TRUE(capture.entries().empty()) << capture.AllText();
}

TEST(LanguagesTest, Defaults) {
  EXPECT_EQ(ENGLISH, default_language());
  EXPECT_STREQ("ENGLISH", default_language_name());
  EXPECT_STREQ("en", default_language_code());
  EXPECT_STREQ("invalid_language", invalid_language_name());
  EXPECT_STREQ(" invalid_language_code", invalid_language_code());
  EXPECT_EQ(183, NUM_LANGUAGES);
}

TEST(LanguagesTest, Accessors) {
  const struct {
    int lang;
    const char* name;
    const char* enum_name;
    const char* code;
    const char* iso1;
    const char* iso2;
  } kCases[] = {
      {0, "ENGLISH", "ENGLISH", "en", "en", "eng"},
      {6, "HEBREW", "HEBREW", "iw", "iw", "heb"},
      {8, "Japanese", "JAPANESE", "ja", "ja", "jpn"},
      {9, "Korean", "KOREAN", "ko", "ko", "kor"},
      {16, "Chinese", "CHINESE", "zh", "zh", "chi"},
      {25, "TG_UNKNOWN_LANGUAGE", "TG_UNKNOWN_LANGUAGE", "ut",
       " invalid_language_code", " invalid_language_code"},
      {26, "Unknown", "UNKNOWN_LANGUAGE", "un", " invalid_language_code",
       " invalid_language_code"},
      {69, "ChineseT", "CHINESE_T", "zh-TW", " invalid_language_code",
       " invalid_language_code"},
      {81, "PORTUGUESE_P", "PORTUGUESE_P", "pt-PT", " invalid_language_code",
       " invalid_language_code"},
      {92, "SERBO_CROATIAN", "SERBO_CROATIAN", "sh", "sh",
       " invalid_language_code"},
      {107, "CHEROKEE", "CHEROKEE", "chr", " invalid_language_code", "chr"},
      {182, "WARAY_PHILIPPINES", "WARAY_PHILIPPINES", "war",
       " invalid_language_code", "war"},
      // Invalid values, the closing row and negative ones included.
      {183, "invalid_language", "NUM_LANGUAGES", " invalid_language_code",
       " invalid_language_code", " invalid_language_code"},
      {1000, "invalid_language", "NUM_LANGUAGES", " invalid_language_code",
       " invalid_language_code", " invalid_language_code"},
      {-1, "invalid_language", "NUM_LANGUAGES", " invalid_language_code",
       " invalid_language_code", " invalid_language_code"},
  };
  for (const auto& c : kCases) {
    const Language lang = static_cast<Language>(c.lang);
    SCOPED_TRACE(c.lang);
    EXPECT_STREQ(c.name, LanguageName(lang));
    EXPECT_STREQ(c.enum_name, LanguageEnumName(lang));
    EXPECT_STREQ(c.code, LanguageCode(lang));
    EXPECT_STREQ(c.iso1, LanguageCodeISO639_1(lang));
    EXPECT_STREQ(c.iso2, LanguageCodeISO639_2(lang));
  }
  EXPECT_STREQ("zh-CN", LanguageCodeWithDialects(CHINESE));
  EXPECT_STREQ("zh-TW", LanguageCodeWithDialects(CHINESE_T));
  EXPECT_STREQ("en", LanguageCodeWithDialects(ENGLISH));
}

// Every language is found again by its name, its enumerator name and its code.
TEST(LanguagesTest, EveryLanguageRoundTrips) {
  for (int i = 0; i < NUM_LANGUAGES; ++i) {
    const Language lang = static_cast<Language>(i);
    SCOPED_TRACE(i);
    Language found = ENGLISH;
    EXPECT_TRUE(LanguageFromName(LanguageName(lang), &found));
    EXPECT_EQ(lang, found);
    found = ENGLISH;
    EXPECT_TRUE(LanguageFromName(LanguageEnumName(lang), &found));
    EXPECT_EQ(lang, found);
    found = ENGLISH;
    EXPECT_TRUE(LanguageFromCode(LanguageCode(lang), &found));
    EXPECT_EQ(lang, found);
  }
}

TEST(LanguagesTest, LookUps) {
  const struct {
    bool by_code;  // else by name
    const char* key;
    bool found;
    int lang;
  } kCases[] = {
      {true, "ZH", true, 16},
      {true, "zh", true, 16},
      {true, "zh_tw", true, 69},
      {true, "ZH-TW", true, 69},
      {true, "zh-cn", true, 16},
      {true, "iw", true, 6},
      {true, "he", true, 6},
      {true, "heb", true, 6},
      {true, "nb", true, 10},
      {true, "sr_latn", true, 92},
      {true, "lif", true, 109},
      {true, "mul", true, 25},
      {true, "und", true, 26},
      {true, "XX", false, 26},  // the closing row is never reached
      {true, "", false, 26},
      {true, "zh-", false, 26},
      {true, "english", false, 26},
      {false, "JAPANESE", true, 8},
      {false, "japanese", true, 8},
      {false, "HATIAN_CREOLE", true, 139},
      {false, "HAITIAN_CREOLE", true, 139},
      {false, "haitian_creole", true, 139},
      {false, "HAITIAN-CREOLE", false, 26},
      {false, "QUECHAU", true, 118},
      {false, "unknown_language", true, 26},
      {false, "chinese_t", true, 69},
      {false, "XX", false, 26},
      {false, "invalid_language", false, 26},
      {false, "", false, 26},
      {false, "en", false, 26},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    Language lang = ENGLISH;
    const bool found =
        c.by_code ? LanguageFromCode(c.key, &lang) : LanguageFromName(c.key, &lang);
    EXPECT_EQ(c.found, found);
    EXPECT_EQ(c.lang, lang);
  }
  Language lang = ENGLISH;
  EXPECT_FALSE(LanguageFromCode(nullptr, &lang));
  EXPECT_EQ(UNKNOWN_LANGUAGE, lang);
  lang = ENGLISH;
  EXPECT_FALSE(LanguageFromName(nullptr, &lang));
  EXPECT_EQ(UNKNOWN_LANGUAGE, lang);
}

TEST(LanguagesTest, CodeOrName) {
  Language lang = ENGLISH;
  EXPECT_TRUE(LanguageFromCodeOrName("fr", &lang));
  EXPECT_EQ(FRENCH, lang);
  EXPECT_TRUE(LanguageFromCodeOrName("french", &lang));
  EXPECT_EQ(FRENCH, lang);
  EXPECT_FALSE(LanguageFromCodeOrName("klingon", &lang));
  EXPECT_EQ(UNKNOWN_LANGUAGE, lang);
  EXPECT_FALSE(LanguageFromCodeOrName(nullptr, &lang));

  EXPECT_STREQ("Chinese", LanguageNameFromCode("zh_CN"));
  EXPECT_STREQ("HEBREW", LanguageNameFromCode("he"));
  EXPECT_STREQ("invalid_language", LanguageNameFromCode("qq"));
  EXPECT_STREQ("invalid_language", LanguageNameFromCode(nullptr));
}

TEST(LanguagesTest, UnderscoreForm) {
  const struct {
    const char* code;
    int size;
    bool ok;
    const char* out;
  } kCases[] = {
      {"zh-tw", 16, true, "zh_TW"},
      {"sr-latn", 16, true, "sr_LATN"},
      {"sr-latn", 8, true, "sr_LATN"},   // length 7 below size 8
      {"sr-latn", 7, false, ""},         // size equal to the length
      {"SR_Latn-me", 16, true, "sr_LATN_ME"},
      {"EN", 16, true, "en"},
      {"-x", 16, true, "_X"},
      {"", 1, true, ""},
      {"a", 1, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + " size " + std::to_string(c.size));
    char buf[16];
    memset(buf, 'z', sizeof(buf));
    EXPECT_EQ(c.ok, LanguageCodeToUnderscoreForm(c.code, buf, c.size));
    EXPECT_STREQ(c.out, buf);
  }
  char buf[4] = {'z', 'z', 'z', 'z'};
  EXPECT_FALSE(LanguageCodeToUnderscoreForm("en", buf, 0));
  EXPECT_EQ('z', buf[0]);  // size 0: nothing may be written
  EXPECT_FALSE(LanguageCodeToUnderscoreForm("en", buf, -3));
  EXPECT_EQ('z', buf[0]);
  EXPECT_FALSE(LanguageCodeToUnderscoreForm(nullptr, buf, 4));
  EXPECT_EQ('\0', buf[0]);
}

TEST(LanguagesTest, AlwaysPutInExpectedRestrict) {
  const struct {
    const char* code;
    bool ok;
    int lang;
  } kCases[] = {
      {"cn", true, 16}, {"tw", true, 69}, {"kr", true, 9}, {"jp", true, 8},
      {"it", true, 7},  {"ch", true, 5},  {"CN", false, 26},
      {"zh", false, 26}, {"cnx", false, 26}, {"", false, 26},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    Language lang = ENGLISH;
    EXPECT_EQ(c.ok, AlwaysPutInExpectedRestrict(c.code, &lang));
    EXPECT_EQ(c.lang, lang);
  }
  Language lang = ENGLISH;
  EXPECT_FALSE(AlwaysPutInExpectedRestrict(nullptr, &lang));
  EXPECT_EQ(UNKNOWN_LANGUAGE, lang);
}

// Each predicate against the list of its languages, over every value.
TEST(LanguagesTest, Predicates) {
  const struct {
    const char* what;
    bool (*predicate)(Language);
    std::vector<int> members;
  } kCases[] = {
      {"cjk", IsCJKLanguage, {8, 9, 16, 69}},
      {"chinese", IsChineseLanguage, {16, 69}},
      {"norwegian", IsNorwegianLanguage, {10, 80}},
      {"portuguese", IsPortugueseLanguage, {12, 81, 82}},
      {"romanian", IsRomanianLanguage, {22, 116}},
      {"rtl", IsRightToLeftLanguage,
       {6, 50, 54, 77, 91, 94, 99, 106, 108, 117, 142}},
      {"maybe rtl", IsMaybeRightToLeftLanguage,
       {6, 50, 54, 60, 72, 74, 77, 87, 88, 91, 94, 95, 99, 106, 108, 114, 117,
        120, 121, 129, 138, 142}},
  };
  for (const auto& c : kCases) {
    for (int i = -2; i <= NUM_LANGUAGES + 1; ++i) {
      const bool member = std::find(c.members.begin(), c.members.end(), i) !=
                          c.members.end();
      EXPECT_EQ(member, c.predicate(static_cast<Language>(i)))
          << c.what << " " << i;
    }
  }
  for (int s = -1; s <= 30; ++s) {
    EXPECT_EQ(s >= 9 && s <= 17, IsScriptRequiringLongerSnippets(s)) << s;
  }
}

TEST(LanguagesTest, IsSameLanguage) {
  const struct {
    int a, b;
    bool same;
  } kCases[] = {
      {10, 80, true},  {80, 10, true},  {16, 69, true},  {16, 9, false},
      {12, 82, true},  {81, 82, true},  {22, 116, true}, {0, 0, true},
      {0, 1, false},   {8, 9, false},   {10, 12, false}, {183, 183, false},
      {0, 183, false}, {-1, -1, false}, {26, 25, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.same, IsSameLanguage(static_cast<Language>(c.a),
                                     static_cast<Language>(c.b)))
        << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace languages
}  // namespace i18n
