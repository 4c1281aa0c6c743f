#pragma once
// Process-wide loading counters (times in milliseconds and counts). The
// bytes read in a run pass 4 GiB without wrapping.
#include <cstdint>

#include "core/types.h"

namespace Engine {

struct LoadProfiler {
  static inline UInt m_file_manager_ms = 0;
  static inline UInt m_open_ms = 0;
  static inline UInt m_open_count = 0;
  static inline UInt m_read_ms = 0;
  static inline UInt m_read_count = 0;
  static inline std::uint64_t m_read_bytes = 0;
  static inline UInt m_xml_ms = 0;
  static inline UInt m_xml_count = 0;
  static inline UInt m_texture_ms = 0;
  static inline UInt m_texture_count = 0;
  // Decoders run over a picture's image data (the direct PNG path's
  // inflate, libpng's rows, libmng's display): a file found broken by one
  // is not decoded again by another.
  static inline UInt m_image_decode_count = 0;
  static inline UInt m_main_menu_ms = 0;
  static inline UInt m_map_ms = 0;
  static inline UInt m_game_level_ms = 0;

  static void reset();
  // Logs the counters, the resource manager's map sizes and the view
  // registries' sizes, one logMessage line each.
  static void report();
};

}  // namespace Engine
