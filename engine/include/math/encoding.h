#pragma once
// Text helpers shared by the engine's readers and writers: length-prefixed
// strings from memory, XML entities, and UTF-8 <-> UTF-16 without length
// limits. A WString holds UTF-16 code units.
#include <cstddef>

#include "core/types.h"

// A 32-bit little-endian count, then that many bytes (String) or UTF-16
// little-endian units (WString). The caller guarantees the data holds them.
// Return the bytes consumed.
UInt readString(const void* data, String& out);
UInt readWString(const void* data, WString& out);

// Replaces every occurrence of a non-empty pattern; inserted text is never
// searched again.
void replaceAll(String& text, const String& pattern, const String& replacement);
void replaceAll(WString& text, const WString& pattern, const WString& replacement);

// The five XML entities: & ' > < ".
String xmlEscape(const String& text);
WString xmlEscape(const WString& text);
// The text with every part XML cannot hold replaced by U+FFFD: a broken
// UTF-8 sequence (each byte of it), a surrogate without its partner, and the
// non-characters U+FFFE and U+FFFF. Control characters are left to the
// escaping below.
String xmlCharacters(const String& text);
WString xmlCharacters(const WString& text);
// xmlEscape of xmlCharacters, made safe for any value written into an
// attribute or a text: tab, LF and CR become "&#9;", "&#10;" and "&#13;" (a
// parser would turn them into spaces) and every other character below 0x20,
// which XML cannot hold, becomes U+FFFD (UTF-8 in a String). The result
// always reads back.
String xmlEscapeAttribute(const String& text);
WString xmlEscapeAttribute(const WString& text);
// One pass, the exact inverse of xmlEscape: "&amp;lt;" gives "&lt;".
// Numeric character references stay as they are.
String xmlUnescape(const String& text);
WString xmlUnescape(const WString& text);

// Skips a leading byte-order mark, drops a truncated final sequence and a
// leading U+FEFF; a four-byte sequence becomes a surrogate pair.
WString utf8ToUtf16(const char* data, std::size_t size);
// Each unit by itself becomes one to three bytes; zero units are dropped.
String utf16ToUtf8(const wchar_t* data, std::size_t count);
void utf8ToUtf16String(const String& text, WString& out);
void utf16ToUtf8String(const WString& text, String& out);

// "MM:SS" from whole seconds (truncated toward zero); minutes may grow past 99.
WString formatMinutesSeconds(Float seconds);

namespace Engine {

// Writes the wide text as UTF-8 into a buffer of `buffer_size` bytes, always
// zero-terminated and never cutting a character. Returns the bytes written
// without the terminator.
Int formatWideToNarrow(char* buffer, const wchar_t* text, Int buffer_size);

}  // namespace Engine
