// A decoder of one language and decoding method, created and released by
// DecoderFactory; once released (by itself or with its factory) its handle
// is 0 and it decodes nothing.

package com.norvex.android.apps.inputmethod.libs.t13n;

public class DecoderImpl {
  /** Handle of the native decoder; 0 once released. */
  long mNativeDecoder;

  DecoderImpl(long nativeDecoder) {
    mNativeDecoder = nativeDecoder;
  }

  /** The candidates for the request's segments, or null on a bad request. */
  public DecodeResponse decode(DecodeRequest request) {
    return nativeDecode(request);
  }

  native DecodeResponse nativeDecode(DecodeRequest request);
}
