// The Java face of the engine's decoder factory: creates the native factory
// with its model registry, hands out the registry as a DataManagerImpl,
// creates and releases decoders. Decoders must be released before the
// factory. Not thread-safe: callers serialise every call into one factory,
// its registry and its decoders.

package com.norvex.android.apps.inputmethod.libs.t13n;

public class DecoderFactory {
  /** The decoding methods; they cross to the engine by name(). */
  public enum DecodingMethod {
    DM_CANONICAL,
    DM_STATISTICAL_MACHINE_LEARNING,
    DM_STATISTICAL_RULE_BASED,
    DM_COMPLETION,
  }

  /** Handle of the native factory; 0 once released. */
  long mNativeDecoderFactory;

  public DecoderFactory() {
    mNativeDecoderFactory = nativeGetDecoderFactory();
  }

  /** The factory's registry; valid as long as the factory is not released. */
  public DataManagerImpl getDataManager() {
    return new DataManagerImpl(nativeGetDataManager());
  }

  /** A new decoder, or null when the engine makes none. */
  public DecoderImpl createDecoder(String language, DecodingMethod method) {
    long handle = nativeCreateDecoder(language, method);
    return handle == 0 ? null : new DecoderImpl(handle);
  }

  /** Releases a decoder created by this factory; the decoder is unusable. */
  public void releaseDecoder(DecoderImpl decoder) {
    if (decoder == null) {
      return;
    }
    nativeReleaseDecoder(decoder.mNativeDecoder);
    decoder.mNativeDecoder = 0;
  }

  /** Releases the native factory with its registry and models. */
  public void release() {
    nativeReleaseDecoderFactory();
  }

  static native long nativeGetDecoderFactory();

  native void nativeReleaseDecoderFactory();

  native long nativeGetDataManager();

  native long nativeCreateDecoder(String language, DecodingMethod method);

  native void nativeReleaseDecoder(long decoder);
}
