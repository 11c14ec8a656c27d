// Library loads against Java hosts that lack what the bridge binds to: each
// case runs a child Java VM whose class path holds the host's classes with
// one class left out or replaced (compiled here from a variant source), and
// expects the load to fail because JNI_OnLoad returned -1. A last case
// replaces the two request-side enums by variants with extra constants, so
// that names outside the bridge's tables reach the natives.
//
// Usage: java -cp <classes>:<test classes> -Dnorvex.library=<lib> \
//   -Dnorvex.classes=<classes dir> -Dnorvex.work=<scratch dir> \
//   com.norvex.android.apps.inputmethod.libs.t13n.T13nJniLoadTest

package com.norvex.android.apps.inputmethod.libs.t13n;

import java.io.File;
import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

public final class T13nJniLoadTest {
  private static final String PACKAGE_PATH = "com/norvex/android/apps/inputmethod/libs/t13n";
  private static final String PACKAGE = "com.norvex.android.apps.inputmethod.libs.t13n";
  private static int failures = 0;

  private static void check(boolean condition, String what) {
    if (!condition) {
      ++failures;
      System.err.println("FAILED: " + what);
    }
  }

  /**
   * Child mode "load": loads the library and prints how it went. After a
   * failed load the host carries on, as a host that catches the error may:
   * the natives registered before the failure must be unbound again (the
   * library is unmapped), so calling them raises UnsatisfiedLinkError.
   */
  static void childLoad(String library) {
    try {
      System.load(library);
      System.out.println("LOADED");
      return;
    } catch (LinkageError e) {
      // A failed look-up leaves its exception pending for the loader, which
      // throws it in place of the -1 result.
      System.out.println("LOAD FAILED: " + e.getClass().getSimpleName() + ": " + e.getMessage());
    }
    System.out.flush();
    int unbound = 0;
    try {
      DecoderFactory.nativeGetDecoderFactory();
    } catch (UnsatisfiedLinkError e) {
      ++unbound;
    }
    try {
      new DecoderImpl(0).nativeDecode(null);
    } catch (UnsatisfiedLinkError e) {
      ++unbound;
    }
    System.out.println(unbound == 2 ? "NATIVES UNBOUND" : "NATIVES STILL BOUND");
  }

  /** Child mode "names": unknown enum names give 0 and null. */
  static void childNames(String library) throws Exception {
    System.load(library);
    DecoderFactory factory = new DecoderFactory();
    boolean ok = true;
    for (String name : new String[] {"DM_UNKNOWN", "dm_completion", "DM_COMPLETION_"}) {
      @SuppressWarnings("unchecked")
      DecoderFactory.DecodingMethod method =
          Enum.valueOf(DecoderFactory.DecodingMethod.class, name);
      if (factory.nativeCreateDecoder("hi-t-m0-ime", method) != 0) {
        System.out.println("decoder made for method " + name);
        ok = false;
      }
    }
    DecoderImpl decoder =
        factory.createDecoder("hi-t-m0-ime", DecoderFactory.DecodingMethod.DM_COMPLETION);
    for (String name : new String[] {"ACCURACY_BOGUS", "accuracy_low"}) {
      DecodeRequest request =
          new DecodeRequest(new DecodeRequest.SourceSegment("a", false, 1, 0));
      request.requestedAccuracy = Enum.valueOf(DecodeRequest.Accuracy.class, name);
      if (decoder.decode(request) != null) {
        System.out.println("response for accuracy " + name);
        ok = false;
      }
    }
    DecodeRequest good = new DecodeRequest(new DecodeRequest.SourceSegment("a", false, 1, 0));
    good.requestedAccuracy = DecodeRequest.Accuracy.ACCURACY_LOW;
    if (decoder.decode(good) == null) {
      System.out.println("no response for ACCURACY_LOW");
      ok = false;
    }
    factory.releaseDecoder(decoder);
    factory.release();
    System.out.println(ok ? "NAMES OK" : "NAMES FAILED");
  }

  /**
   * Whether -Xcheck:jni reported misuse in a child's output: a warning or
   * fatal error in a native method, or a native frame that holds more local
   * references than its capacity.
   */
  private static boolean jniMisuse(String output) {
    return output.contains("WARNING in native method") || output.contains("FATAL ERROR")
        || output.contains("WARNING: JNI local refs:");
  }

  private static Path copyClasses(Path from, Path to) throws IOException {
    try (Stream<Path> files = Files.walk(from)) {
      for (Path file : (Iterable<Path>) files::iterator) {
        Path target = to.resolve(from.relativize(file).toString());
        if (Files.isDirectory(file)) {
          Files.createDirectories(target);
        } else {
          Files.copy(file, target, StandardCopyOption.REPLACE_EXISTING);
        }
      }
    }
    return to;
  }

  private static void deleteTree(Path root) throws IOException {
    if (!Files.exists(root)) {
      return;
    }
    try (Stream<Path> files = Files.walk(root)) {
      for (Path file : (Iterable<Path>) files.sorted(Comparator.reverseOrder())::iterator) {
        Files.delete(file);
      }
    }
  }

  /** Compiles `source` (class `name` of the package) into `classes`. */
  private static void compileVariant(Path classes, Path sources, String name, String source)
      throws IOException {
    Path file = sources.resolve(PACKAGE_PATH).resolve(name + ".java");
    Files.createDirectories(file.getParent());
    Files.write(file, source.getBytes(StandardCharsets.UTF_8));
    JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
    int status = compiler.run(null, null, null, "-cp", classes.toString(), "-d",
        classes.toString(), file.toString());
    check(status == 0, "variant " + name + " compiles");
  }

  private static String runChild(String mode, Path classPath, String testClasses,
      String library) throws IOException, InterruptedException {
    String java = System.getProperty("java.home") + File.separator + "bin" + File.separator
        + "java";
    List<String> command = new ArrayList<>();
    command.add(java);
    command.add("-Xcheck:jni");
    command.add("-Dfile.encoding=UTF-8");
    command.add("-cp");
    command.add(classPath + File.pathSeparator + testClasses);
    command.add(PACKAGE + ".T13nJniLoadTest");
    command.add(mode);
    command.add(library);
    Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
    String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    process.waitFor();
    return output;
  }

  private static void expectLoadFailure(String what, Path classes, String testClasses,
      String library, String error) throws Exception {
    String output = runChild("load", classes, testClasses, library);
    check(output.contains("LOAD FAILED: " + error),
        what + ": JNI_OnLoad fails with " + error + "; child said: " + output.trim());
    check(!jniMisuse(output), what + ": no JNI misuse; child said: " + output);
    check(output.contains("NATIVES UNBOUND"),
        what + ": natives unbound after the failed load; child said: " + output.trim());
  }

  public static void main(String[] args) throws Exception {
    if (args.length == 2 && args[0].equals("load")) {
      childLoad(args[1]);
      return;
    }
    if (args.length == 2 && args[0].equals("names")) {
      childNames(args[1]);
      return;
    }
    String library = System.getProperty("norvex.library");
    Path classes = Path.of(System.getProperty("norvex.classes"));
    Path work = Path.of(System.getProperty("norvex.work"));
    String testClasses = Path.of(T13nJniLoadTest.class.getProtectionDomain().getCodeSource()
        .getLocation().toURI()).toString();
    deleteTree(work);

    // The complete host loads.
    String output = runChild("load", classes, testClasses, library);
    check(output.contains("LOADED"), "complete host loads; child said: " + output.trim());

    // No DataManagerImpl: the natives of the first two classes register, then -1.
    Path noDataManager = copyClasses(classes, work.resolve("no_data_manager"));
    Files.delete(noDataManager.resolve(PACKAGE_PATH).resolve("DataManagerImpl.class"));
    expectLoadFailure("no DataManagerImpl", noDataManager, testClasses, library,
        "NoClassDefFoundError: " + PACKAGE_PATH + "/DataManagerImpl");

    // No CandidateList class: the references taken before are dropped, then -1.
    Path noCandidateList = copyClasses(classes, work.resolve("no_candidate_list"));
    Files.delete(noCandidateList.resolve(PACKAGE_PATH).resolve("DecodeResponse$CandidateList.class"));
    expectLoadFailure("no CandidateList", noCandidateList, testClasses, library,
        "NoClassDefFoundError: " + PACKAGE_PATH + "/DecodeResponse$CandidateList");

    // A DecodeCandidate without its (String, float, CandidateType) constructor.
    Path noConstructor = copyClasses(classes, work.resolve("no_constructor"));
    compileVariant(noConstructor, work.resolve("no_constructor_src"), "DecodeResponse",
        "package " + PACKAGE + ";\n"
        + "public class DecodeResponse {\n"
        + "  public enum CandidateType { CANDIDATE_NORMAL }\n"
        + "  public static class DecodeCandidate {\n"
        + "    public DecodeCandidate(String text, double score, CandidateType type) {}\n"
        + "  }\n"
        + "  public static class CandidateList {\n"
        + "    public CandidateList(DecodeCandidate[] candidates, int segmentIndex) {}\n"
        + "  }\n"
        + "  public DecodeResponse(CandidateList[] lists) {}\n"
        + "}\n");
    expectLoadFailure("DecodeCandidate without its constructor", noConstructor, testClasses,
        library, "NoSuchMethodError: <init>");

    // Enum constants whose names the bridge's tables do not hold.
    Path extraNames = copyClasses(classes, work.resolve("extra_names"));
    Path variantSources = work.resolve("extra_names_src");
    Path variantClasses = work.resolve("extra_names_variant");
    Files.createDirectories(variantClasses);
    compileVariant(variantClasses, variantSources, "DecoderFactory",
        "package " + PACKAGE + ";\n"
        + "public class DecoderFactory {\n"
        + "  public enum DecodingMethod { DM_CANONICAL, DM_STATISTICAL_MACHINE_LEARNING,\n"
        + "    DM_STATISTICAL_RULE_BASED, DM_COMPLETION, DM_UNKNOWN, dm_completion,\n"
        + "    DM_COMPLETION_ }\n"
        + "}\n");
    compileVariant(variantClasses, variantSources, "DecodeRequest",
        "package " + PACKAGE + ";\n"
        + "public class DecodeRequest {\n"
        + "  public enum Accuracy { ACCURACY_DEFAULT, ACCURACY_LOW, ACCURACY_HIGH,\n"
        + "    ACCURACY_BOGUS, accuracy_low }\n"
        + "}\n");
    for (String name : new String[] {"DecoderFactory$DecodingMethod", "DecodeRequest$Accuracy"}) {
      Files.copy(variantClasses.resolve(PACKAGE_PATH).resolve(name + ".class"),
          extraNames.resolve(PACKAGE_PATH).resolve(name + ".class"),
          StandardCopyOption.REPLACE_EXISTING);
    }
    output = runChild("names", extraNames, testClasses, library);
    check(output.contains("NAMES OK"), "unknown enum names; child said: " + output.trim());
    check(!jniMisuse(output), "unknown enum names: no JNI misuse; child said: " + output);

    deleteTree(work);
    System.out.println(failures == 0 ? "all load checks passed" : failures + " failed");
    if (failures != 0) {
      System.exit(1);
    }
  }
}
