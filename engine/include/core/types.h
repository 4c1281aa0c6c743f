#pragma once
// The engine's scalar and string type names, used by every subsystem.
//
// WString holds UTF-16 code units (one unit per wchar_t element, never a
// UTF-32 code point), because the data formats count UTF-16 units. Long and
// ULong are 32-bit as the file formats expect, whatever the platform's long.
#include <cstdint>
#include <string>

using Int = std::int32_t;
using UInt = std::uint32_t;
using Float = float;
using Double = double;
using Long = std::int32_t;
using ULong = std::uint32_t;
using LongLong = std::int64_t;
using Bool = bool;
using UInt16 = std::uint16_t;
using String = std::string;
using WString = std::wstring;
