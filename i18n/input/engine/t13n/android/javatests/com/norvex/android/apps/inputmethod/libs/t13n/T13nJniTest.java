// Drives the engine's shared library through its natives from a real Java
// VM: factory and decoder life cycle, enrolment by path and by descriptor,
// decoding with the completion decoder and the statistical decoder, and the
// null/zero/unknown inputs that must give null, 0 or false.
//
// Usage: java -cp <classes>:<test classes> \
//   -Dnorvex.library=<libnorvex_t13n.so> \
//   -Dnorvex.alphabet=<encoded alphabet file> \
//   [-Dnorvex.ml.models=<model name>=<path>;...] [-Dnorvex.ml.input=<text>] \
//   [-Dnorvex.ml.expect=<first candidate as hex code points joined by +>] \
//   com.norvex.android.apps.inputmethod.libs.t13n.T13nJniTest
// Exits with status 1 after reporting every failed check.

package com.norvex.android.apps.inputmethod.libs.t13n;

import com.norvex.android.apps.inputmethod.libs.t13n.DecodeRequest.Accuracy;
import com.norvex.android.apps.inputmethod.libs.t13n.DecodeRequest.SourceSegment;
import com.norvex.android.apps.inputmethod.libs.t13n.DecodeResponse.CandidateList;
import com.norvex.android.apps.inputmethod.libs.t13n.DecodeResponse.CandidateType;
import com.norvex.android.apps.inputmethod.libs.t13n.DecodeResponse.DecodeCandidate;
import com.norvex.android.apps.inputmethod.libs.t13n.DecoderFactory.DecodingMethod;
import java.io.File;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

public final class T13nJniTest {
  private static final String HINDI = "hi-t-m0-ime";
  private static int failures = 0;
  private static int checks = 0;

  private static void check(boolean condition, String what) {
    ++checks;
    if (!condition) {
      ++failures;
      System.err.println("FAILED: " + what);
    }
  }

  private static String describe(DecodeResponse response) {
    if (response == null) {
      return "null";
    }
    StringBuilder text = new StringBuilder();
    for (CandidateList list : response.candidateLists) {
      text.append("[").append(list.segmentIndex).append(":");
      for (DecodeCandidate candidate : list.candidates) {
        text.append(" ").append(candidate.text).append("/").append(candidate.score)
            .append("/").append(candidate.type.name());
      }
      text.append("]");
    }
    return text.toString();
  }

  private static DecodeRequest request(SourceSegment... segments) {
    return new DecodeRequest(segments);
  }

  private static SourceSegment segment(String text, boolean isContext, int n, int c) {
    return new SourceSegment(text, isContext, n, c);
  }

  /** Handles, releases and the methods that make no decoder. */
  private static void testFactoryLifeCycle() {
    DecoderFactory factory = new DecoderFactory();
    check(factory.mNativeDecoderFactory != 0, "factory handle is not 0");
    check(factory.nativeGetDataManager() != 0, "data manager handle is not 0");
    check(factory.nativeCreateDecoder(HINDI, DecodingMethod.DM_CANONICAL) == 0,
        "DM_CANONICAL makes no decoder");
    check(factory.nativeCreateDecoder(HINDI, DecodingMethod.DM_STATISTICAL_RULE_BASED) == 0,
        "DM_STATISTICAL_RULE_BASED makes no decoder");
    check(factory.nativeCreateDecoder(HINDI, null) == 0, "null method makes no decoder");
    check(factory.nativeCreateDecoder(HINDI, DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING)
        == 0, "statistical decoder needs its required models");
    long completion = factory.nativeCreateDecoder(HINDI, DecodingMethod.DM_COMPLETION);
    check(completion != 0, "DM_COMPLETION makes a decoder with nothing enrolled");
    long nullLanguage = factory.nativeCreateDecoder(null, DecodingMethod.DM_COMPLETION);
    check(nullLanguage != 0, "a null language is the empty key");
    factory.nativeReleaseDecoder(completion);
    factory.nativeReleaseDecoder(nullLanguage);
    factory.nativeReleaseDecoder(0);

    factory.release();
    check(factory.mNativeDecoderFactory == 0, "release writes 0");
    factory.release();
    check(factory.mNativeDecoderFactory == 0, "second release finds 0 and writes 0");
    check(factory.nativeGetDataManager() == 0, "no data manager without a factory");
    check(factory.nativeCreateDecoder(HINDI, DecodingMethod.DM_COMPLETION) == 0,
        "no decoder without a factory");
  }

  private static int openDescriptors() {
    String[] names = new File("/proc/self/fd").list();
    return names == null ? -1 : names.length;
  }

  /** Enrolment by path and by descriptor, and its refusals. */
  private static void testEnrolment(String alphabetPath) throws IOException {
    DataManagerImpl none = new DataManagerImpl(0);
    check(!none.enrollDataFile(HINDI, "t13n.model.target_alphabet", alphabetPath),
        "zero data manager handle enrols nothing");

    DecoderFactory factory = new DecoderFactory();
    DataManagerImpl data = factory.getDataManager();
    check(!data.enrollDataFile(HINDI, "t13n.model.no_such_model", alphabetPath),
        "unknown model name");
    check(!data.enrollDataFile(HINDI, null, alphabetPath), "null model name");
    check(!data.enrollDataFile(HINDI, "t13n.model.target_alphabet", null), "null path");
    check(!data.enrollDataFile(HINDI, "t13n.model.target_alphabet", ""), "empty path");
    check(data.enrollDataFile(HINDI, "t13n.model.target_alphabet", alphabetPath),
        "first enrolment by path");
    check(!data.enrollDataFile(HINDI, "t13n.model.target_alphabet", alphabetPath),
        "second enrolment of the same pair");

    int length = (int) new File(alphabetPath).length();
    try (FileInputStream stream = new FileInputStream(alphabetPath)) {
      FileDescriptor fd = stream.getFD();
      check(!none.enrollDataFd(HINDI, "t13n.model.source_alphabet", fd, 0, length),
          "zero data manager handle enrols no descriptor");
      check(!data.enrollDataFd(HINDI, "t13n.model.source_alphabet", null, 0, length),
          "null descriptor object");
      check(data.enrollDataFd("mr-t-m0-ime", "t13n.model.target_alphabet", fd, 0, length),
          "enrolment by descriptor");
      int open = openDescriptors();
      check(!data.enrollDataFd("mr-t-m0-ime", "t13n.model.target_alphabet", fd, 0, length),
          "second descriptor enrolment of the same pair");
      check(!data.enrollDataFd("mr-t-m0-ime", "t13n.model.no_such_model", fd, 0, length),
          "descriptor enrolment under an unknown model name");
      check(openDescriptors() == open, "a refused enrolment closes its duplicate");
      // The caller's descriptor stays open whatever the registry did.
      check(stream.read() >= 0, "caller's descriptor still open");
    }
    // The registry's duplicate outlives the caller's descriptor.
    long decoder = factory.nativeCreateDecoder("mr-t-m0-ime", DecodingMethod.DM_COMPLETION);
    check(decoder != 0, "completion decoder over a descriptor-enrolled alphabet");
    factory.nativeReleaseDecoder(decoder);
    factory.release();
  }

  /** The number of the open descriptor of this process that names `file`; -1 if none. */
  private static int descriptorOf(Path file) throws IOException {
    String[] names = new File("/proc/self/fd").list();
    if (names == null) {
      return -1;
    }
    Path target = file.toRealPath();
    for (String name : names) {
      try {
        if (Files.readSymbolicLink(Path.of("/proc/self/fd", name)).equals(target)) {
          return Integer.parseInt(name);
        }
      } catch (IOException | NumberFormatException e) {
        // A descriptor closed while listing, or not a link: not the file.
      }
    }
    return -1;
  }

  /**
   * A location that arrives as a path is never the registry's to close, even
   * when it reads "[FD]n.o.l": the host's own open stream behind descriptor
   * n keeps working after the factory is released.
   */
  private static void testPathNamedDescriptorStaysOpen() throws IOException {
    Path file = Files.createTempFile("t13n_host_stream", ".txt");
    FileOutputStream stream = new FileOutputStream(file.toFile());
    try {
      int fd = descriptorOf(file);
      check(fd >= 0, "the host's stream has a descriptor");
      DecoderFactory factory = new DecoderFactory();
      check(factory.getDataManager().enrollDataFile(
                HINDI, "t13n.model.user_dictionary", "[FD]" + fd + ".0.16"),
          "a path written as a descriptor range enrols");
      factory.release();
      boolean written = true;
      try {
        stream.write("after release\n".getBytes(StandardCharsets.UTF_8));
        stream.flush();
      } catch (IOException e) {
        written = false;
      }
      check(written && descriptorOf(file) == fd,
          "the host's stream works after the factory is released");
    } finally {
      try {
        stream.close();
      } catch (IOException e) {
        // Already reported: the descriptor was closed behind the stream.
      }
      Files.deleteIfExists(file);
    }
  }

  /** Request reading and response building, through the completion decoder. */
  private static void testDecodeMarshalling() {
    DecoderFactory factory = new DecoderFactory();
    DecoderImpl decoder = factory.createDecoder(HINDI, DecodingMethod.DM_COMPLETION);
    check(decoder != null, "completion decoder");

    DecodeResponse response = decoder.decode(request(segment("namaste", false, 3, 1)));
    check(response != null && response.candidateLists.length == 1
            && response.candidateLists[0].segmentIndex == 0
            && response.candidateLists[0].candidates.length == 1
            && response.candidateLists[0].candidates[0].text.equals("namaste")
            && response.candidateLists[0].candidates[0].score == 1.0f
            && response.candidateLists[0].candidates[0].type.name().equals("CANDIDATE_NORMAL")
            && response.candidateLists[0].candidates[0].type.ordinal() == 0,
        "typed text comes back: " + describe(response));

    String devanagari = "\u0928\u092e\u0938\u094d\u0924\u0947 \ud83d\ude00";
    response = decoder.decode(request(segment(devanagari, false, 1, 0)));
    check(response != null && response.candidateLists.length == 1
            && response.candidateLists[0].candidates[0].text.equals(devanagari),
        "non-ASCII text crosses both ways: " + describe(response));

    response = decoder.decode(request());
    check(response != null && response.candidateLists.length == 0, "no segments, no lists");
    response = decoder.decode(request(segment("a", true, 3, 0)));
    check(response != null && response.candidateLists.length == 0, "context only, no lists");

    response = decoder.decode(request(segment("ctx", true, 3, 0), segment("b", false, 3, 0),
        segment("c", false, 2, 0)));
    check(response != null && response.candidateLists.length == 2
            && response.candidateLists[0].segmentIndex == 1
            && response.candidateLists[1].segmentIndex == 2,
        "context segment shifts the indices: " + describe(response));
    if (response != null && response.candidateLists.length == 2) {
      CandidateType first = response.candidateLists[0].candidates[0].type;
      CandidateType second = response.candidateLists[1].candidates[0].type;
      check(first != second && first.name().equals(second.name())
              && first.ordinal() == second.ordinal(),
          "each candidate gets its own CandidateType object");
      check(first != CandidateType.CANDIDATE_NORMAL, "no Java enum constant is reused");
    }

    response = decoder.decode(request(segment("x", false, 0, 0)));
    check(response != null && response.candidateLists.length == 1
            && response.candidateLists[0].candidates.length == 0,
        "N = 0 gives an empty list");

    // Every missing piece of the request gives null.
    DecodeRequest bad = request(segment("a", false, 1, 0));
    bad.requestedAccuracy = null;
    check(decoder.decode(bad) == null, "null accuracy");
    bad = request(segment("a", false, 1, 0));
    bad.canonicalSchemeId = null;
    check(decoder.decode(bad) == null, "null canonical scheme id");
    bad = request();
    bad.sourceSegments = null;
    check(decoder.decode(bad) == null, "null segment array");
    check(decoder.decode(request(segment("a", false, 1, 0), null)) == null, "null segment");
    check(decoder.decode(request(segment(null, false, 1, 0))) == null, "null segment text");
    check(decoder.decode(null) == null, "null request");

    for (Accuracy accuracy : Accuracy.values()) {
      DecodeRequest good = request(segment("a", false, 1, 0));
      good.requestedAccuracy = accuracy;
      good.suggestCustomTokenCandidates = true;
      good.enableUserDictionary = true;
      check(decoder.decode(good) != null, "accuracy " + accuracy.name());
    }

    DecoderImpl zero = new DecoderImpl(0);
    check(zero.decode(request(segment("a", false, 1, 0))) == null, "zero decoder handle");

    factory.releaseDecoder(decoder);
    check(decoder.mNativeDecoder == 0, "host clears the released handle");
    check(decoder.decode(request(segment("a", false, 1, 0))) == null,
        "released decoder decodes nothing");
    factory.release();
  }

  /**
   * Releasing the factory makes every object it handed out harmless: the
   * decoders (released with it) decode nothing and the data manager enrols
   * nothing, instead of reaching freed native objects.
   */
  private static void testReleaseClearsHandedOutObjects(String alphabetPath) {
    DecoderFactory factory = new DecoderFactory();
    DataManagerImpl data = factory.getDataManager();
    check(factory.getDataManager() == data, "one data manager per factory");
    check(data.enrollDataFile(HINDI, "t13n.model.target_alphabet", alphabetPath),
        "enrolment before the release");
    DecoderImpl held = factory.createDecoder(HINDI, DecodingMethod.DM_COMPLETION);
    DecoderImpl released = factory.createDecoder(HINDI, DecodingMethod.DM_COMPLETION);
    check(held != null && released != null, "two completion decoders");
    if (held == null || released == null) {
      factory.release();
      return;
    }
    factory.releaseDecoder(released);
    check(held.decode(request(segment("a", false, 1, 0))) != null, "decode before the release");

    factory.release();
    check(held.mNativeDecoder == 0 && data.mNativeDataManager == 0,
        "release clears the handles it handed out");
    check(held.decode(request(segment("a", false, 1, 0))) == null,
        "a decoder of a released factory decodes nothing");
    check(!data.enrollDataFile("mr-t-m0-ime", "t13n.model.target_alphabet", alphabetPath),
        "the data manager of a released factory enrols nothing");
    check(!factory.getDataManager().enrollDataFile(
              "mr-t-m0-ime", "t13n.model.target_alphabet", alphabetPath),
        "nor does one asked for after the release");
    factory.releaseDecoder(held);
    factory.releaseDecoder(released);
    factory.release();
    check(factory.mNativeDecoderFactory == 0 && factory.createDecoder(HINDI,
        DecodingMethod.DM_COMPLETION) == null, "releasing twice is harmless");

    // A decoder handed to a factory that did not make it is left alone.
    DecoderFactory first = new DecoderFactory();
    DecoderFactory second = new DecoderFactory();
    DecoderImpl decoder = first.createDecoder(HINDI, DecodingMethod.DM_COMPLETION);
    second.releaseDecoder(decoder);
    check(decoder != null && decoder.mNativeDecoder != 0
            && decoder.decode(request(segment("a", false, 1, 0))) != null,
        "another factory does not release the decoder");
    second.release();
    first.release();
    check(decoder == null || decoder.mNativeDecoder == 0, "its own factory does");
  }

  /** The models named by norvex.ml.models: model name to path, in order. */
  private static String[][] mlModels() {
    String models = System.getProperty("norvex.ml.models");
    if (models == null || models.isEmpty()) {
      return null;
    }
    String[] entries = models.split(";");
    String[][] pairs = new String[entries.length][];
    for (int i = 0; i < entries.length; ++i) {
      int eq = entries[i].indexOf('=');
      pairs[i] = eq > 0
          ? new String[] {entries[i].substring(0, eq), entries[i].substring(eq + 1)}
          : new String[] {entries[i], ""};
    }
    return pairs;
  }

  /** A factory with the models enrolled for Hindi; null if one is refused. */
  private static DecoderFactory mlFactory(String[][] models) {
    DecoderFactory factory = new DecoderFactory();
    DataManagerImpl data = factory.getDataManager();
    for (String[] model : models) {
      if (!data.enrollDataFile(HINDI, model[0], model[1])) {
        factory.release();
        return null;
      }
    }
    return factory;
  }

  /** Every answer of `decoder` for the inputs, as text. */
  private static String[] decodeAll(DecoderImpl decoder, String[] inputs) {
    String[] answers = new String[inputs.length];
    for (int i = 0; i < inputs.length; ++i) {
      answers[i] = describe(decoder.decode(request(segment(inputs[i], false, 12, 0))));
    }
    return answers;
  }

  /**
   * Several threads, each with its own factory and statistical decoder,
   * decode the same inputs over and over; every answer must equal the one
   * a single thread gets.
   */
  private static void testThreads() throws InterruptedException {
    String[][] models = mlModels();
    if (models == null) {
      System.out.println("threads: no models named, skipped");
      return;
    }
    final String[] inputs = {"kan", "ka", "kaa", "khan", "gaz", "xa", "taz", "kz"};
    DecoderFactory factory = mlFactory(models);
    check(factory != null, "models enrol");
    if (factory == null) {
      return;
    }
    DecoderImpl decoder =
        factory.createDecoder(HINDI, DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
    check(decoder != null, "statistical decoder");
    if (decoder == null) {
      factory.release();
      return;
    }
    final String[] expected = decodeAll(decoder, inputs);
    factory.release();
    int lists = 0;
    for (String answer : expected) {
      lists += answer.startsWith("[0: ") ? 1 : 0;
    }
    check(lists == inputs.length, "single-threaded answers have candidates");

    final int threadCount = 6;
    final int rounds = 40;
    final String[] mismatch = new String[threadCount];
    Thread[] threads = new Thread[threadCount];
    for (int t = 0; t < threadCount; ++t) {
      final int index = t;
      threads[t] = new Thread(() -> {
        DecoderFactory own = mlFactory(models);
        if (own == null) {
          mismatch[index] = "models refused";
          return;
        }
        DecoderImpl ownDecoder =
            own.createDecoder(HINDI, DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
        for (int round = 0; round < rounds && mismatch[index] == null; ++round) {
          String[] answers = ownDecoder == null ? new String[0] : decodeAll(ownDecoder, inputs);
          for (int i = 0; i < inputs.length && mismatch[index] == null; ++i) {
            if (i >= answers.length || !answers[i].equals(expected[i])) {
              mismatch[index] = "round " + round + ", " + inputs[i] + ": "
                  + (i < answers.length ? answers[i] : "no decoder") + " instead of "
                  + expected[i];
            }
          }
        }
        own.release();
      });
    }
    for (Thread thread : threads) {
      thread.start();
    }
    for (Thread thread : threads) {
      thread.join();
    }
    for (int t = 0; t < threadCount; ++t) {
      check(mismatch[t] == null, "thread " + t + " answers as one thread does: " + mismatch[t]);
    }
  }

  /** Whether `list` holds exactly the (text, type name) pairs, in order. */
  private static boolean sameCandidates(CandidateList list, String[][] expected) {
    if (list.candidates.length != expected.length) {
      return false;
    }
    for (int i = 0; i < expected.length; ++i) {
      DecodeCandidate candidate = list.candidates[i];
      if (!candidate.text.equals(expected[i][0])
          || !candidate.type.name().equals(expected[i][1])
          || candidate.type.ordinal() != CandidateType.valueOf(expected[i][1]).ordinal()) {
        return false;
      }
    }
    return true;
  }

  /**
   * A statistical decoder with every model kind it reads enrolled (the
   * models named by norvex.every.models): alphabets, segment mappings,
   * soundexer, word dictionary, lookup, loan words, user dictionary and
   * custom tokens. The two user files are enrolled as scratch copies, since
   * the engine may write to them.
   */
  private static void testEveryModelKind() throws IOException {
    String models = System.getProperty("norvex.every.models");
    if (models == null || models.isEmpty()) {
      System.out.println("every model kind: no models named, skipped");
      return;
    }
    Path scratch = Files.createTempDirectory("t13n_every_model");
    DecoderFactory factory = new DecoderFactory();
    DataManagerImpl data = factory.getDataManager();
    for (String entry : models.split(";")) {
      int eq = entry.indexOf('=');
      String name = eq > 0 ? entry.substring(0, eq) : entry;
      String path = eq > 0 ? entry.substring(eq + 1) : "";
      if (name.equals("t13n.model.user_dictionary")
          || name.equals("t13n.model.custom_token_dictionary")) {
        Path copy = scratch.resolve(Path.of(path).getFileName());
        Files.copy(Path.of(path), copy);
        path = copy.toString();
      }
      check(data.enrollDataFile(HINDI, name, path), "enrol " + entry);
    }
    DecoderImpl decoder =
        factory.createDecoder(HINDI, DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
    check(decoder != null, "statistical decoder over every model kind");
    if (decoder != null) {
      DecodeRequest request = request(segment("kan", false, 12, 3), segment("kamal", false, 5, 0));
      request.suggestCustomTokenCandidates = true;
      request.enableUserDictionary = true;
      DecodeResponse response = decoder.decode(request);
      // In pipeline order: the custom token, the user's pair, the lookup
      // pair, the statistical result (its word known to the word
      // dictionary), the loan word right after it, then the user's
      // completion and the word dictionary's completion of "कण".
      String[][] first = {
          {"\u0915\u093e\u0928\u094d\u0939\u093e", "CANDIDATE_CUSTOMTOKEN"},
          {"\u0915\u0923", "CANDIDATE_USERDICTIONARY"},
          {"\u0915\u0928\u094d\u0928", "CANDIDATE_NORMAL"},
          {"\u0915\u093e\u0928", "CANDIDATE_NORMAL"},
          {"\u0915\u0947\u0928", "CANDIDATE_NORMAL"},
          {"\u0915\u0928\u0915", "CANDIDATE_USERDICTIONARY_COMPLETION"},
          {"\u0915\u0923\u093f\u0915\u093e", "CANDIDATE_AUTOCOMPLETION"},
      };
      // "kamal" has no segment mappings: the lookup dictionary alone.
      String[][] second = {{"\u0915\u092e\u0932", "CANDIDATE_NORMAL"}};
      check(response != null && response.candidateLists.length == 2
              && response.candidateLists[0].segmentIndex == 0
              && response.candidateLists[1].segmentIndex == 1
              && sameCandidates(response.candidateLists[0], first)
              && sameCandidates(response.candidateLists[1], second),
          "every model kind contributes its candidates: " + describe(response));
      factory.releaseDecoder(decoder);
    }
    factory.release();
    try (java.util.stream.Stream<Path> files = Files.list(scratch)) {
      for (Path file : (Iterable<Path>) files::iterator) {
        Files.delete(file);
      }
    }
    Files.delete(scratch);
  }

  /** A statistical decoder over the models named by norvex.ml.models. */
  private static void testStatisticalDecoding() {
    String models = System.getProperty("norvex.ml.models");
    String input = System.getProperty("norvex.ml.input", "namaste");
    // The expected first candidate as hexadecimal code points joined by
    // '+', so that the command line stays ASCII.
    String expect = null;
    String expectCodePoints = System.getProperty("norvex.ml.expect");
    if (expectCodePoints != null && !expectCodePoints.isEmpty()) {
      StringBuilder text = new StringBuilder();
      for (String codePoint : expectCodePoints.split("\\+")) {
        text.appendCodePoint(Integer.parseInt(codePoint, 16));
      }
      expect = text.toString();
    }
    if (models == null || models.isEmpty()) {
      System.out.println("statistical decoding: no models named, skipped");
      return;
    }
    DecoderFactory factory = new DecoderFactory();
    DataManagerImpl data = factory.getDataManager();
    for (String entry : models.split(";")) {
      int eq = entry.indexOf('=');
      check(eq > 0 && data.enrollDataFile(HINDI, entry.substring(0, eq), entry.substring(eq + 1)),
          "enrol " + entry);
    }
    DecoderImpl decoder =
        factory.createDecoder(HINDI, DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
    check(decoder != null, "statistical decoder");
    if (decoder != null) {
      DecodeResponse response = decoder.decode(request(segment(input, false, 5, 0)));
      System.out.println(input + " -> " + describe(response));
      check(response != null && response.candidateLists.length == 1
              && response.candidateLists[0].candidates.length > 0,
          "statistical candidates for " + input);
      if (expect != null && response != null && response.candidateLists.length == 1
          && response.candidateLists[0].candidates.length > 0) {
        check(response.candidateLists[0].candidates[0].text.equals(expect),
            "first candidate is " + expect);
      }
      factory.releaseDecoder(decoder);
    }
    factory.release();
  }

  public static void main(String[] args) throws Exception {
    // Strings cross the bridge in the default charset: the JVM must be
    // started with it pinned to UTF-8 (-Dfile.encoding=UTF-8), whatever the
    // locale.
    check(Charset.defaultCharset().equals(StandardCharsets.UTF_8),
        "default charset is UTF-8, not " + Charset.defaultCharset());
    System.load(System.getProperty("norvex.library"));
    testFactoryLifeCycle();
    testEnrolment(System.getProperty("norvex.alphabet"));
    testReleaseClearsHandedOutObjects(System.getProperty("norvex.alphabet"));
    testPathNamedDescriptorStaysOpen();
    testDecodeMarshalling();
    testStatisticalDecoding();
    testEveryModelKind();
    testThreads();
    System.out.println(checks + " checks, " + failures + " failed");
    if (failures != 0) {
      System.exit(1);
    }
  }
}
