// Decode latency through the JVM: the workloads of the C++ decode benchmark
// (decode_latency_benchmark.cc beside the decoders), decoded by a Java loop
// over the host classes, so that the cost of the JNI bridge shows beside the
// C++ figures (BM_JniDecodeNumbers, cheap decodes of one candidate each,
// shows the bridge's own cost). Each decode builds its request and reads
// every candidate's text, as a keyboard does.
//
//   java -Dfile.encoding=UTF-8 -Dnorvex.library=<libnorvex_t13n.so>
//        -Dnorvex.models=<build>/data/hi -Dnorvex.words=data/hi/accuracy_words.tsv
//        ...T13nDecodeBenchmark [--benchmark_min_time=S] [--benchmark_filter=RE]
//        [--benchmark_repetitions=N] [--benchmark_out=FILE]
//        [--benchmark_out_format=json]
//
// It answers the Google Benchmark flags tools/bench.sh passes and writes its
// results in the same JSON form, each benchmark naming its C++ twin as
// yardstick ("yardstick=decode_latency_benchmark:<name>"). Other
// --benchmark_ flags are ignored. Each benchmark first decodes its workload
// once untimed (so the JIT has compiled the loop), then repeats it until
// min_time seconds have passed (0.5 by default; at least once). Exits 1 when
// the library or the models do not load.

package com.norvex.android.apps.inputmethod.libs.t13n;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.PrintStream;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.regex.Pattern;

public final class T13nDecodeBenchmark {
  private static final String LANGUAGE = "hi-t-m0-ime";
  private static final int SUGGESTIONS = 5;
  private static final int COMPLETIONS = 1;
  private static final int LONGEST_WORD = 20;
  private static final int WORDS_PER_LENGTH = 10;
  private static final String YARDSTICK_PROGRAM = "decode_latency_benchmark";

  private static String modelsDir;

  private T13nDecodeBenchmark() {}

  /** One result row, in the JSON form of Google Benchmark. */
  private static final class Result {
    String name;
    String runType = "iteration";
    String aggregateName;
    int repetitions;
    int repetitionIndex;
    long iterations;
    double realTimeMs;
    String label;
    String error;
    final List<String[]> counters = new ArrayList<>();
  }

  /** The sample word dictionary for 0 words, else the benchmark's own. */
  private static String wordDictionaryPath(int words) {
    if (words == 0) {
      return modelsDir + "/word_dictionary.bin";
    }
    return modelsDir + "/bench/word_dictionary_" + words + ".bin";
  }

  private static List<String> typedWords(String path) throws IOException {
    List<String> words = new ArrayList<>();
    try (BufferedReader in =
        new BufferedReader(
            new InputStreamReader(new FileInputStream(path), StandardCharsets.UTF_8))) {
      String line;
      while ((line = in.readLine()) != null) {
        if (line.isEmpty() || line.charAt(0) == '#') {
          continue;
        }
        int tab = line.indexOf('\t');
        words.add(tab < 0 ? line : line.substring(0, tab));
      }
    }
    return words;
  }

  /** Every prefix of every typed word, word by word. */
  private static List<String> typingWorkload(List<String> words) {
    List<String> out = new ArrayList<>();
    for (String word : words) {
      for (int n = 1; n <= word.length(); ++n) {
        out.add(word.substring(0, n));
      }
    }
    return out;
  }

  /**
   * For each length from 1 to 20 letters, up to ten distinct texts of that
   * length, in this order: the first letters of the typed words (length 1
   * only), the typed words, two neighbouring words joined, three joined.
   */
  private static List<String> wholeWordWorkload(List<String> words) {
    List<String> pool = new ArrayList<>();
    for (String w : words) {
      pool.add(w.substring(0, 1));
    }
    pool.addAll(words);
    for (int i = 0; i + 1 < words.size(); ++i) {
      pool.add(words.get(i) + words.get(i + 1));
    }
    for (int i = 0; i + 2 < words.size(); ++i) {
      pool.add(words.get(i) + words.get(i + 1) + words.get(i + 2));
    }
    List<String> out = new ArrayList<>();
    for (int length = 1; length <= LONGEST_WORD; ++length) {
      Set<String> seen = new LinkedHashSet<>();
      for (String text : pool) {
        if (seen.size() == WORDS_PER_LENGTH) {
          break;
        }
        if (text.length() == length && seen.add(text)) {
          out.add(text);
        }
      }
    }
    return out;
  }

  /** The numbers 0 to 99 as typed. */
  private static List<String> numberWorkload() {
    List<String> out = new ArrayList<>();
    for (int i = 0; i < 100; ++i) {
      out.add(Integer.toString(i));
    }
    return out;
  }

  private static void enrolSampleModels(DataManagerImpl data, int words) {
    data.enrollDataFile(LANGUAGE, "t13n.model.source_alphabet", modelsDir + "/source_alphabet.bin");
    data.enrollDataFile(LANGUAGE, "t13n.model.target_alphabet", modelsDir + "/target_alphabet.bin");
    data.enrollDataFile(
        LANGUAGE, "t13n.model.segment_mappings", modelsDir + "/segment_mappings.bin");
    data.enrollDataFile(LANGUAGE, "t13n.model.soundexer", modelsDir + "/soundexer.bin");
    data.enrollDataFile(
        LANGUAGE, "t13n.model.lookup_dictionary", modelsDir + "/lookup_dictionary.bin");
    data.enrollDataFile(LANGUAGE, "t13n.model.word_dictionary", wordDictionaryPath(words));
  }

  /** Nearest-rank percentile of sorted samples. */
  private static double percentile(double[] sorted, int count, double p) {
    if (count == 0) {
      return 0.0;
    }
    int rank = (int) Math.ceil(p * count);
    if (rank < 1) {
      rank = 1;
    }
    return sorted[rank - 1];
  }

  /** Decodes the workload once; adds each decode's time in µs to samples. */
  private static long decodeAll(
      DecoderImpl decoder, List<String> workload, double[] samples, int[] filled) {
    long candidates = 0;
    for (String text : workload) {
      long start = System.nanoTime();
      DecodeResponse response =
          decoder.decode(
              new DecodeRequest(
                  new DecodeRequest.SourceSegment(text, false, SUGGESTIONS, COMPLETIONS)));
      int length = 0;
      if (response != null && response.candidateLists.length > 0) {
        for (DecodeResponse.DecodeCandidate c : response.candidateLists[0].candidates) {
          length += c.text.length();
        }
        candidates += response.candidateLists[0].candidates.length;
      }
      long end = System.nanoTime();
      if (samples != null) {
        samples[filled[0]++] = (end - start) / 1000.0;
      }
      if (length < 0) {
        throw new AssertionError();
      }
    }
    return candidates;
  }

  private static Result decodeBenchmark(
      String name, String twin, int words, List<String> workload, double minTime) {
    Result r = new Result();
    r.name = name;
    r.label = "yardstick=" + YARDSTICK_PROGRAM + ":" + twin;
    DecoderFactory factory = new DecoderFactory();
    try {
      enrolSampleModels(factory.getDataManager(), words);
      DecoderImpl decoder =
          factory.createDecoder(LANGUAGE, DecoderFactory.DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
      if (decoder == null) {
        r.error = "CreateDecoder failed over the sample models";
        return r;
      }
      if (minTime > 0) {
        decodeAll(decoder, workload, null, null);
      }
      List<double[]> passes = new ArrayList<>();
      long candidates = 0;
      long begin = System.nanoTime();
      long elapsed;
      do {
        double[] samples = new double[workload.size()];
        candidates += decodeAll(decoder, workload, samples, new int[1]);
        passes.add(samples);
        elapsed = System.nanoTime() - begin;
      } while (elapsed < minTime * 1e9);
      int count = passes.size() * workload.size();
      double[] all = new double[count];
      for (int i = 0; i < passes.size(); ++i) {
        System.arraycopy(passes.get(i), 0, all, i * workload.size(), workload.size());
      }
      Arrays.sort(all);
      r.iterations = passes.size();
      r.realTimeMs = elapsed / 1e6 / passes.size();
      counter(r, "p50_us", percentile(all, count, 0.50));
      counter(r, "p99_us", percentile(all, count, 0.99));
      counter(r, "max_us", all[count - 1]);
      counter(r, "decodes", workload.size());
      counter(r, "candidates", (double) candidates / count);
      counter(r, "items_per_second", count / (elapsed / 1e9));
    } finally {
      factory.release();
    }
    return r;
  }

  /** A new factory, enrolment of the sample models and createDecoder. */
  private static Result createBenchmark(String name, String twin, int words, double minTime) {
    Result r = new Result();
    r.name = name;
    r.label = "yardstick=" + YARDSTICK_PROGRAM + ":" + twin;
    long timed = 0;
    long passes = 0;
    long begin = System.nanoTime();
    do {
      long start = System.nanoTime();
      DecoderFactory factory = new DecoderFactory();
      enrolSampleModels(factory.getDataManager(), words);
      DecoderImpl decoder =
          factory.createDecoder(LANGUAGE, DecoderFactory.DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
      timed += System.nanoTime() - start;
      factory.release();
      ++passes;
      if (decoder == null) {
        r.error = "CreateDecoder failed over the sample models";
        return r;
      }
    } while (System.nanoTime() - begin < minTime * 1e9);
    r.iterations = passes;
    r.realTimeMs = timed / 1e6 / passes;
    return r;
  }

  private static void counter(Result r, String name, double value) {
    r.counters.add(new String[] {name, String.format(Locale.ROOT, "%.6g", value)});
  }

  private static String quote(String s) {
    StringBuilder b = new StringBuilder("\"");
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      if (c == '"' || c == '\\') {
        b.append('\\').append(c);
      } else if (c < 0x20) {
        b.append(String.format(Locale.ROOT, "\\u%04x", (int) c));
      } else {
        b.append(c);
      }
    }
    return b.append('"').toString();
  }

  private static void writeJson(List<Result> results, String path) throws IOException {
    StringBuilder b = new StringBuilder();
    b.append("{\n  \"context\": {\"executable\": \"T13nDecodeBenchmark\"},\n  \"benchmarks\": [");
    for (int i = 0; i < results.size(); ++i) {
      Result r = results.get(i);
      b.append(i == 0 ? "\n" : ",\n").append("    {");
      b.append("\"name\": ").append(quote(r.aggregateName == null ? r.name : r.name + "_" + r.aggregateName));
      b.append(", \"run_name\": ").append(quote(r.name));
      b.append(", \"run_type\": ").append(quote(r.runType));
      if (r.aggregateName != null) {
        b.append(", \"aggregate_name\": ").append(quote(r.aggregateName));
      }
      b.append(", \"repetitions\": ").append(r.repetitions);
      b.append(", \"repetition_index\": ").append(r.repetitionIndex);
      b.append(", \"threads\": 1, \"iterations\": ").append(r.iterations);
      if (r.error != null) {
        b.append(", \"error_occurred\": true, \"error_message\": ").append(quote(r.error));
      }
      String time = String.format(Locale.ROOT, "%.6g", r.realTimeMs);
      b.append(", \"real_time\": ").append(time).append(", \"cpu_time\": ").append(time);
      b.append(", \"time_unit\": \"ms\"");
      for (String[] c : r.counters) {
        b.append(", ").append(quote(c[0])).append(": ").append(c[1]);
      }
      if (r.label != null) {
        b.append(", \"label\": ").append(quote(r.label));
      }
      b.append("}");
    }
    b.append("\n  ]\n}\n");
    try (Writer out = new OutputStreamWriter(new FileOutputStream(path), StandardCharsets.UTF_8)) {
      out.write(b.toString());
    }
  }

  /** The median of each benchmark's repetitions, as an aggregate row. */
  private static Result median(List<Result> runs) {
    Result m = new Result();
    Result first = runs.get(0);
    m.name = first.name;
    m.runType = "aggregate";
    m.aggregateName = "median";
    m.repetitions = runs.size();
    m.label = first.label;
    m.iterations = runs.size();
    m.realTimeMs = medianOf(runs, -1);
    for (int k = 0; k < first.counters.size(); ++k) {
      m.counters.add(
          new String[] {
            first.counters.get(k)[0], String.format(Locale.ROOT, "%.6g", medianOf(runs, k))
          });
    }
    return m;
  }

  private static double medianOf(List<Result> runs, int counter) {
    double[] v = new double[runs.size()];
    for (int i = 0; i < v.length; ++i) {
      Result r = runs.get(i);
      v[i] = counter < 0 ? r.realTimeMs : Double.parseDouble(r.counters.get(counter)[1]);
    }
    Arrays.sort(v);
    int n = v.length;
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  public static void main(String[] args) throws IOException {
    double minTime = 0.5;
    Pattern filter = null;
    int repetitions = 1;
    String outPath = null;
    for (String arg : args) {
      if (arg.startsWith("--benchmark_min_time=")) {
        String v = arg.substring("--benchmark_min_time=".length());
        minTime = Double.parseDouble(v.endsWith("s") ? v.substring(0, v.length() - 1) : v);
      } else if (arg.startsWith("--benchmark_filter=")) {
        filter = Pattern.compile(arg.substring("--benchmark_filter=".length()));
      } else if (arg.startsWith("--benchmark_repetitions=")) {
        repetitions = Math.max(1, Integer.parseInt(arg.substring("--benchmark_repetitions=".length())));
      } else if (arg.startsWith("--benchmark_out=")) {
        outPath = arg.substring("--benchmark_out=".length());
      } else if (!arg.startsWith("--benchmark_")) {
        System.err.println("T13nDecodeBenchmark: unknown argument " + arg);
        System.exit(2);
      }
    }
    String library = System.getProperty("norvex.library");
    modelsDir = System.getProperty("norvex.models");
    String wordsPath = System.getProperty("norvex.words");
    if (library == null || modelsDir == null || wordsPath == null) {
      System.err.println("T13nDecodeBenchmark: set norvex.library, norvex.models and norvex.words");
      System.exit(2);
    }
    try {
      System.load(new File(library).getAbsolutePath());
    } catch (UnsatisfiedLinkError e) {
      System.err.println("T13nDecodeBenchmark: cannot load " + library + ": " + e.getMessage());
      System.exit(1);
    }
    List<String> words = typedWords(wordsPath);
    List<String> typing = typingWorkload(words);
    List<String> whole = wholeWordWorkload(words);
    List<String> numbers = numberWorkload();

    String[] sizes = {"1000", "10000", "50000", "sample"};
    List<String> names = new ArrayList<>();
    for (String size : sizes) {
      names.add("BM_JniDecodeTyping/" + size);
    }
    for (String size : sizes) {
      names.add("BM_JniDecodeWholeWords/" + size);
    }
    names.add("BM_JniDecodeNumbers/1000");
    names.add("BM_JniEnrolAndCreateDecoder/sample");

    PrintStream console = System.out;
    List<Result> results = new ArrayList<>();
    boolean failed = false;
    for (String name : names) {
      if (filter != null && !filter.matcher(name).find()) {
        continue;
      }
      String size = name.substring(name.indexOf('/') + 1);
      int dictionary = size.equals("sample") ? 0 : Integer.parseInt(size);
      String twin = "BM_" + name.substring("BM_Jni".length());
      List<Result> runs = new ArrayList<>();
      for (int rep = 0; rep < repetitions; ++rep) {
        Result r;
        if (name.startsWith("BM_JniEnrolAndCreateDecoder")) {
          r = createBenchmark(name, twin, dictionary, minTime);
        } else {
          r =
              decodeBenchmark(
                  name,
                  twin,
                  dictionary,
                  name.startsWith("BM_JniDecodeTyping")
                      ? typing
                      : name.startsWith("BM_JniDecodeNumbers") ? numbers : whole,
                  minTime);
        }
        r.repetitions = repetitions;
        r.repetitionIndex = rep;
        runs.add(r);
        StringBuilder line =
            new StringBuilder(String.format(Locale.ROOT, "%-40s %12.4g ms", name, r.realTimeMs));
        if (r.error != null) {
          line.append("  ERROR: ").append(r.error);
          failed = true;
        }
        for (String[] c : r.counters) {
          line.append(' ').append(c[0]).append('=').append(c[1]);
        }
        console.println(line);
        if (r.error != null) {
          break;
        }
      }
      results.addAll(runs);
      if (repetitions > 1 && runs.size() == repetitions) {
        results.add(median(runs));
      }
    }
    if (outPath != null) {
      writeJson(results, outPath);
    }
    System.exit(failed ? 1 : 0);
  }
}
