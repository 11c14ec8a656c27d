// Tests of the JNI utilities inside a real Java VM: string conversions in
// both directions, id tables, class references and linked-in data files.

#include "i18n/input/engine/t13n/android/jni_util.h"

#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/android/jni_test_vm.h"

// A data file linked into the test binary the way `ld -b binary` names it.
asm(".pushsection .rodata\n"
    ".globl _binary_jni_util_test_blob_start\n"
    ".globl _binary_jni_util_test_blob_end\n"
    "_binary_jni_util_test_blob_start:\n"
    ".ascii \"linked\\000data\"\n"
    "_binary_jni_util_test_blob_end:\n"
    ".popsection\n");

namespace i18n_input {
namespace engine {
namespace android {
namespace {

// Every test body runs with the String class reference taken and inside its own local frame, so
// the local references that the helpers leave to their caller are dropped together when the frame
// is popped.
class JniUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = TestJniEnv();
    ASSERT_NE(env_, nullptr);
    ASSERT_TRUE(InitCommonLib(env_));
    ASSERT_EQ(env_->PushLocalFrame(64), 0);
  }
  void TearDown() override {
    // A test may end with a Java exception still pending, for instance after a failed assertion;
    // clearing it here keeps it from staying on the thread.
    env_->ExceptionClear();
    env_->PopLocalFrame(nullptr);
    ReleaseCommonLib(env_);
  }

  // The UTF-16 units of a Java string.
  std::u16string Units(jstring text) {
    // The length counts UTF-16 units, not code points or bytes: U+1F600 followed by x gives 3. For
    // an empty string, units[0] is the terminator and the region call copies nothing.
    std::u16string units(env_->GetStringLength(text), u'\0');
    env_->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                          reinterpret_cast<jchar*>(&units[0]));
    return units;
  }

  JNIEnv* env_ = nullptr;
};

TEST_F(JniUtilTest, StringsCrossAsUtf8BytesBothWays) {
  struct Case {
    std::string bytes;
    std::u16string units;
  };
  // Rows with zero bytes need explicit lengths, because a plain literal would end at the first
  // zero. Those rows and the supplementary one tell standard UTF-8 from JNI's modified form, which
  // writes zero as C0 80 and U+1F600 as two three-byte surrogates.
  const Case kCases[] = {
      {"", u""},
      {"namaste", u"namaste"},
      {"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
       u"\u0928\u092E\u0938\u094D\u0924\u0947"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {std::string("\0", 1), std::u16string(u"\0", 1)},
      {"\xF0\x9F\x98\x80x", u"\U0001F600x"},  // a supplementary code point
  };
  for (const Case& c : kCases) {
    jstring text = JStringFromString(env_, c.bytes);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Units(text), c.units) << testing::PrintToString(c.bytes);
    // The old content shows that the output is replaced, not appended to; the empty row would
    // catch a conversion that returns early and leaves it.
    std::string back = "stale";
    StringFromJString(env_, text, &back);
    EXPECT_EQ(back, c.bytes);
    EXPECT_FALSE(env_->ExceptionCheck());
  }
}

TEST_F(JniUtilTest, NullJavaStringLeavesOutputUnchanged) {
  std::string out = "kept";
  StringFromJString(env_, nullptr, &out);
  EXPECT_EQ(out, "kept");
}

// With an exception pending (say from converting an earlier argument) no
// conversion calls into Java: the output stays, the exception stays.
TEST_F(JniUtilTest, ConversionsWithExceptionPendingCallNoJava) {
  // Made before the throw, since no Java string can be created once the exception is pending.
  jstring text = JStringFromString(env_, "x");
  ASSERT_NE(text, nullptr);
  jclass error_class = env_->FindClass("java/lang/IllegalStateException");
  ASSERT_NE(error_class, nullptr);
  ASSERT_EQ(env_->ThrowNew(error_class, "pending"), 0);
  std::string out = "kept";
  StringFromJString(env_, text, &out);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(JStringFromString(env_, "y"), nullptr);
  EXPECT_TRUE(env_->ExceptionCheck());
  env_->ExceptionClear();
  // The same string now converts, so the refusal above came from the pending exception and not
  // from the text.
  StringFromJString(env_, text, &out);
  EXPECT_EQ(out, "x");
}

TEST_F(JniUtilTest, ConversionsWithoutCommonLibFailQuietly) {
  jstring text = JStringFromString(env_, "x");
  ASSERT_NE(text, nullptr);
  ReleaseCommonLib(env_);
  std::string out = "kept";
  StringFromJString(env_, text, &out);
  EXPECT_EQ(out, "x");  // the ids stay, only the class reference goes
  EXPECT_EQ(JStringFromString(env_, "y"), nullptr);
  // Takes the reference again, so that the release in TearDown has one to drop.
  ASSERT_TRUE(InitCommonLib(env_));
}

TEST_F(JniUtilTest, FindFieldsStopsAtFirstMissingMember) {
  jfieldID found = nullptr;
  // A marker that is only compared, never used as an id: it tells an untouched output from one
  // that was overwritten with null.
  jfieldID missing = reinterpret_cast<jfieldID>(1);
  jfieldID after = nullptr;
  // The third row repeats the valid first one, so a null in its output can only mean that the
  // search stopped at the second row.
  const FieldStub rows[] = {
      {"java/io/FileDescriptor", "fd", "I", &found},
      {"java/io/FileDescriptor", "noSuchField", "I", &missing},
      {"java/io/FileDescriptor", "fd", "I", &after},
  };
  EXPECT_FALSE(FindFields(env_, rows, 3));
  // The failed look-up leaves an exception pending, which must go before the further look-ups
  // below call into JNI.
  env_->ExceptionClear();
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(missing, reinterpret_cast<jfieldID>(1));
  EXPECT_EQ(after, nullptr);

  EXPECT_TRUE(FindFields(env_, rows, 1));
  EXPECT_TRUE(FindFields(env_, rows, 0));
  EXPECT_TRUE(FindFields(env_, rows, -1));

  // A field of the wrong type is missing too.
  const FieldStub wrong_type[] = {
      {"java/io/FileDescriptor", "fd", "J", &after}};
  EXPECT_FALSE(FindFields(env_, wrong_type, 1));
  env_->ExceptionClear();
}

TEST_F(JniUtilTest, FindMethodsFailsForMissingClassOrMethod) {
  jmethodID id = nullptr;
  const MethodStub missing_class[] = {
      {"no/such/Class", "toString", "()Ljava/lang/String;", &id}};
  EXPECT_FALSE(FindMethods(env_, missing_class, 1));
  env_->ExceptionClear();
  const MethodStub missing_method[] = {
      {"java/lang/String", "noSuchMethod", "()V", &id}};
  EXPECT_FALSE(FindMethods(env_, missing_method, 1));
  env_->ExceptionClear();
  // Both tables write to the same id, so this one check covers the missing class and the missing
  // method.
  EXPECT_EQ(id, nullptr);
  EXPECT_TRUE(FindMethods(env_, kStringMethodStubs, 2));
}

TEST_F(JniUtilTest, GetJClassGivesGlobalReferenceOrNull) {
  jclass string_class = GetJClass(env_, "java/lang/String");
  ASSERT_NE(string_class, nullptr);
  // A local reference would also be non-null and work until the frame is popped, so the kind has
  // to be checked explicitly.
  EXPECT_EQ(env_->GetObjectRefType(string_class), JNIGlobalRefType);
  // Popping the local frame does not free global references.
  env_->DeleteGlobalRef(string_class);
  EXPECT_EQ(GetJClass(env_, "no/such/Class"), nullptr);
  env_->ExceptionClear();
}

TEST_F(JniUtilTest, GetNativeObjectPointerReadsTheLongField) {
  // java.lang.Long keeps its value in the long field "value".
  jclass long_class = env_->FindClass("java/lang/Long");
  ASSERT_NE(long_class, nullptr);
  jfieldID value = env_->GetFieldID(long_class, "value", "J");
  jmethodID value_of =
      env_->GetStaticMethodID(long_class, "valueOf", "(J)Ljava/lang/Long;");
  ASSERT_NE(value, nullptr);
  ASSERT_NE(value_of, nullptr);
  // The last value needs more than 32 bits: cut to its low half it would read back as 0x12345678.
  for (jlong v : {jlong{0}, jlong{-1}, jlong{0x7FFFFFFF12345678}}) {
    jobject boxed = env_->CallStaticObjectMethod(long_class, value_of, v);
    ASSERT_FALSE(env_->ExceptionCheck());
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(GetNativeObjectPointer(env_, boxed, value), v);
  }
}

TEST(LoadBuiltInDataFileTest, FindsLinkedFileAndLeavesSizeForMissingOne) {
  unsigned size = 12345;
  EXPECT_EQ(LoadBuiltInDataFile("no_such_file", &size), nullptr);
  EXPECT_EQ(size, 12345u);

  const unsigned char* data =
      LoadBuiltInDataFile("jni_util_test_blob", &size);
  ASSERT_NE(data, nullptr);
  // The size is 6 + 1 + 4 = 11 bytes. Building the string from pointer and size keeps the inner
  // zero, where a C-string read would stop after 6.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size),
            std::string("linked\0data", 11));
  EXPECT_EQ(LoadBuiltInDataFile("jni_util_test_blob", nullptr), data);
}

}  // namespace
}  // namespace android
}  // namespace engine
}  // namespace i18n_input
