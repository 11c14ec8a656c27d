// The Java face of the engine's decoder factory: creates the native factory
// with its model registry, hands out the registry as a DataManagerImpl,
// creates and releases decoders. Releasing the factory releases the
// decoders still held and makes every object it handed out unusable: no
// native object is reached through them again. Not thread-safe: callers
// serialise every call into one factory, its registry and its decoders.

package com.norvex.android.apps.inputmethod.libs.t13n;

import java.util.Collections;
import java.util.IdentityHashMap;
import java.util.Set;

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

  /**
   * The registry's one Java face, made on first use; release() clears its
   * handle, so that no enrolment reaches a deleted registry.
   */
  private DataManagerImpl mDataManager;

  /**
   * The decoders handed out and not yet released; release() releases them
   * before the factory whose models they borrow.
   */
  private final Set<DecoderImpl> mDecoders =
      Collections.newSetFromMap(new IdentityHashMap<DecoderImpl, Boolean>());

  public DecoderFactory() {
    mNativeDecoderFactory = nativeGetDecoderFactory();
  }

  /**
   * The factory's registry, the same object on every call; it enrols
   * nothing once the factory is released.
   */
  public DataManagerImpl getDataManager() {
    if (mDataManager == null) {
      mDataManager = new DataManagerImpl(nativeGetDataManager());
    }
    return mDataManager;
  }

  /** A new decoder, or null when the engine makes none. */
  public DecoderImpl createDecoder(String language, DecodingMethod method) {
    long handle = nativeCreateDecoder(language, method);
    if (handle == 0) {
      return null;
    }
    DecoderImpl decoder = new DecoderImpl(handle);
    mDecoders.add(decoder);
    return decoder;
  }

  /**
   * Releases a decoder created by this factory; the decoder then decodes
   * nothing. A decoder of another factory, or one released before, is left
   * alone.
   */
  public void releaseDecoder(DecoderImpl decoder) {
    if (decoder == null || !mDecoders.remove(decoder)) {
      return;
    }
    nativeReleaseDecoder(decoder.mNativeDecoder);
    decoder.mNativeDecoder = 0;
  }

  /**
   * Releases the decoders still held, then the native factory with its
   * registry and models. Every decoder and data manager handed out is
   * unusable afterwards (they answer null and false); releasing again does
   * nothing.
   */
  public void release() {
    for (DecoderImpl decoder : mDecoders) {
      nativeReleaseDecoder(decoder.mNativeDecoder);
      decoder.mNativeDecoder = 0;
    }
    mDecoders.clear();
    if (mDataManager != null) {
      mDataManager.mNativeDataManager = 0;
    }
    nativeReleaseDecoderFactory();
  }

  static native long nativeGetDecoderFactory();

  native void nativeReleaseDecoderFactory();

  native long nativeGetDataManager();

  native long nativeCreateDecoder(String language, DecodingMethod method);

  native void nativeReleaseDecoder(long decoder);
}
