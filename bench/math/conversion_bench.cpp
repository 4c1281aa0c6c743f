// Throughput of the conversions every data reader goes through.
#include <benchmark/benchmark.h>

#include <string>

#include "math/convert.h"
#include "math/encoding.h"

namespace {

// Each chunk is 38 UTF-16 units and 42 UTF-8 bytes: é and ü take two bytes each and € takes three,
// so the conversions meet their one-, two- and three-byte cases.
const WString kMixed = L"Caf\u00e9 \u20ac tower defence \u00fcber alles 12345 ";

// Builds the input once, before any timing. Zero times gives an empty string, and 256 times gives
// 9728 units.
WString repeated(const WString& chunk, std::size_t times) {
  WString out;
  for (std::size_t i = 0; i < times; ++i) out += chunk;
  return out;
}

// The two leading spaces and the minus sign are part of each parse. The same value is reused every
// iteration, and DoNotOptimize keeps fromString's result so the call is not dropped.
void BM_FromString_Int(benchmark::State& state) {
  const WString text = L"  -1234567";
  Int value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(fromString(value, text));
  state.SetItemsProcessed(state.iterations());
}

void BM_FromString_Float(benchmark::State& state) {
  const WString text = L"-1234.5678e-2";
  Float value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(fromString(value, text));
  state.SetItemsProcessed(state.iterations());
}

// Four comma-separated numbers, some with fractions and some whole, are parsed into one Rect per
// iteration.
void BM_FromString_Rect(benchmark::State& state) {
  const WString text = L"12.5,40,300.25,480";
  Rect value;
  for (auto _ : state) benchmark::DoNotOptimize(fromString(value, text));
  state.SetItemsProcessed(state.iterations());
}

// A hexadecimal text with its 0x prefix is parsed into a DXColor per iteration.
void BM_FromString_Color(benchmark::State& state) {
  const WString text = L"0x80ff7f10";
  DXColor value;
  for (auto _ : state) benchmark::DoNotOptimize(fromString(value, text));
  state.SetItemsProcessed(state.iterations());
}

void BM_Utf16ToUtf8(benchmark::State& state) {
  const WString text = repeated(kMixed, 256);
  for (auto _ : state) benchmark::DoNotOptimize(utf16ToUtf8(text.data(), text.size()));
  // Each UTF-16 unit is counted as 2 bytes, whatever the size of wchar_t, so each iteration
  // reports 9728 × 2 = 19456 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}

// The peer: a plain conversion loop (no surrogate pairs, no zero units)
// into a buffer sized once.
std::string plainUtf16ToUtf8(const wchar_t* data, std::size_t count) {
  // No unit below 0x10000 needs more than 3 bytes, so count × 3 always fits. For example, 38 units
  // reserve 114 bytes and use 42.
  std::string out(count * 3, '\0');
  char* p = &out[0];
  for (std::size_t i = 0; i < count; ++i) {
    // The mask keeps only the low 16 bits, so a wider wchar_t is read as a single UTF-16 unit.
    const unsigned u = static_cast<unsigned>(data[i]) & 0xFFFF;
    // The branches split at 0x80 and 0x800. For example, € (0x20AC) gives 0xE2, 0x82 and 0xAC.
    if (u < 0x80) {
      *p++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *p++ = static_cast<char>(0xC0 | u >> 6);
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | u >> 12);
      *p++ = static_cast<char>(0x80 | (u >> 6 & 0x3F));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  // Trims the buffer to the bytes actually written, so the returned string has no trailing zeros.
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

// The input and byte count match BM_Utf16ToUtf8's, so main's speed ratio compares equal work.
void BM_Utf16ToUtf8PlainLoop(benchmark::State& state) {
  const WString text = repeated(kMixed, 256);
  for (auto _ : state) benchmark::DoNotOptimize(plainUtf16ToUtf8(text.data(), text.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}

void BM_Utf8ToUtf16(benchmark::State& state) {
  const WString wide = repeated(kMixed, 256);
  const String text = utf16ToUtf8(wide.data(), wide.size());
  for (auto _ : state) benchmark::DoNotOptimize(utf8ToUtf16(text.data(), text.size()));
  // Bytes are counted on the UTF-8 side, 10752 per iteration, so this rate does not match the
  // reverse direction's 19456.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// A short ASCII path makes this time mostly the per-call cost.
void BM_WideToUtf8_Short(benchmark::State& state) {
  const WString text = L"sounds/tower_fire_01.wav";
  for (auto _ : state) benchmark::DoNotOptimize(wideToUtf8(text));
  state.SetItemsProcessed(state.iterations());
}

void BM_Utf8ToWide_Short(benchmark::State& state) {
  const String text = "sounds/tower_fire_01.wav";
  for (auto _ : state) benchmark::DoNotOptimize(utf8ToWide(text));
  state.SetItemsProcessed(state.iterations());
}

void BM_XmlEscape(benchmark::State& state) {
  // The text holds all five XML special characters and ends with 200 plain bytes. Only the input's
  // bytes are counted, not those of the escaped intermediate.
  const String text = wideToUtf8(L"Tom & Jerry's <best> \"towers\" ") + String(200, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(xmlUnescape(xmlEscape(text)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

}  // namespace

// These names are looked up by main's speed ratios.
BENCHMARK(BM_FromString_Int);
BENCHMARK(BM_FromString_Float);
BENCHMARK(BM_FromString_Rect);
BENCHMARK(BM_FromString_Color);
BENCHMARK(BM_Utf16ToUtf8);
BENCHMARK(BM_Utf16ToUtf8PlainLoop);
BENCHMARK(BM_Utf8ToUtf16);
BENCHMARK(BM_WideToUtf8_Short);
BENCHMARK(BM_Utf8ToWide_Short);
BENCHMARK(BM_XmlEscape);
