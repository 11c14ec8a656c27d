// The three enum name tables of the bridge against the two other places
// that name the same values: the engine's own names (decoder_options.h) and
// the constants of the Java host's enums, read from the host classes inside
// a Java VM. A row added, dropped or reordered in any of the three breaks
// the crossing by name.

#include "i18n/input/engine/t13n/android/jni_bindings.h"

#include <jni.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/android/jni_test_vm.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

namespace i18n_input {
namespace engine {
namespace android {
namespace {

// The names of the constants of the Java enum `class_name`, in ordinal
// order; empty when the class cannot be read.
std::vector<std::string> JavaEnumNames(JNIEnv* env, const char* class_name) {
  std::vector<std::string> names;
  if (env->PushLocalFrame(16) != 0) return names;
  jclass clazz = env->FindClass(class_name);
  const std::string signature = std::string("()[L") + class_name + ";";
  jmethodID values =
      clazz == nullptr
          ? nullptr
          : env->GetStaticMethodID(clazz, "values", signature.c_str());
  jclass enum_class = env->FindClass("java/lang/Enum");
  jmethodID name = env->GetMethodID(enum_class, "name", "()Ljava/lang/String;");
  jobjectArray constants =
      values == nullptr ? nullptr
                        : static_cast<jobjectArray>(
                              env->CallStaticObjectMethod(clazz, values));
  if (!env->ExceptionCheck() && constants != nullptr) {
    for (jsize i = 0; i < env->GetArrayLength(constants); ++i) {
      jobject constant = env->GetObjectArrayElement(constants, i);
      jstring text =
          static_cast<jstring>(env->CallObjectMethod(constant, name));
      if (env->ExceptionCheck() || text == nullptr) break;
      const char* chars = env->GetStringUTFChars(text, nullptr);
      names.push_back(chars);
      env->ReleaseStringUTFChars(text, chars);
      env->DeleteLocalRef(text);
      env->DeleteLocalRef(constant);
    }
  }
  env->ExceptionClear();
  env->PopLocalFrame(nullptr);
  return names;
}

TEST(JniBindingsTest, EnumTablesAgreeWithTheEngineAndTheJavaHost) {
  JNIEnv* env = TestJniEnv();
  ASSERT_NE(env, nullptr);
  struct Table {
    const char* what;
    const EnumNameEntry* rows;
    int count;
    int engine_count;
    const char* (*engine_name)(int);
    const char* java_class;
  };
  const Table kTables[] = {
      {"decoding method", kDecodingMethodNames, 4, t13n::kNumDecodingMethods,
       &t13n::DecodingMethodName, kDecodingMethodClassName},
      {"accuracy", kAccuracyNames, 3, t13n::kNumAccuracies,
       &t13n::AccuracyName, kAccuracyClassName},
      {"candidate type", kCandidateTypeNames, 6, t13n::kNumCandidateTypes,
       &t13n::CandidateTypeName, kCandidateTypeClassName},
  };
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.what);
    EXPECT_EQ(table.count, table.engine_count);
    const std::vector<std::string> java = JavaEnumNames(env, table.java_class);
    EXPECT_EQ(java.size(), static_cast<size_t>(table.count));
    for (int i = 0; i < table.count; ++i) {
      const EnumNameEntry& row = table.rows[i];
      EXPECT_EQ(row.value, i) << row.name;
      const char* engine = table.engine_name(row.value);
      EXPECT_STREQ(engine == nullptr ? "(none)" : engine, row.name);
      if (static_cast<size_t>(i) < java.size()) {
        EXPECT_EQ(java[static_cast<size_t>(i)], row.name) << "ordinal " << i;
      }
      EXPECT_EQ(FindEnumByName(table.rows, table.count, row.name), &row);
      EXPECT_EQ(FindEnumByValue(table.rows, table.count, row.value), &row);
    }
  }
}

}  // namespace
}  // namespace android
}  // namespace engine
}  // namespace i18n_input
