/*
 * Writes the load profiler's counters to the log. First come time and count for file opens, reads
 * (with bytes), XML parsing and resource lookups. Then come the times of the named load stages.
 * Last come the sizes of the resource manager's tables and of the view registries.
 */
#include "core/registries.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "resource/resourcemanager.h"

namespace Engine {

namespace {

// The overloads widen 32- and 64-bit counters to unsigned long for %lu. The assertion stops a
// build where unsigned long is narrower than 64 bits, since that would cut the byte total.
unsigned long asLong(UInt value) { return value; }
static_assert(sizeof(unsigned long) == sizeof(std::uint64_t), "the bytes read print whole");
unsigned long asLong(std::uint64_t value) { return value; }
int asInt(std::size_t value) { return static_cast<int>(value); }

}  // namespace

// Here rather than beside the counters: it reads the resource manager and
// the view registries, which the log area does not link.
void LoadProfiler::report() {
  logMessage("Profiler info:");
  logMessage("Open - T: %lu ms C: %lu", asLong(m_open_ms), asLong(m_open_count));
  logMessage("Read - T: %lu ms C: %lu S: %lu", asLong(m_read_ms), asLong(m_read_count), asLong(m_read_bytes));
  logMessage("XML - T: %lu ms C: %lu", asLong(m_xml_ms), asLong(m_xml_count));
  logMessage("getResource - T: %lu ms C: %lu", asLong(m_texture_ms), asLong(m_texture_count));
  logMessage("new FileManager - T: %lu ms", asLong(m_file_manager_ms));
  logMessage("load MainMenu - T: %lu ms", asLong(m_main_menu_ms));
  logMessage("load Map - T: %lu ms", asLong(m_map_ms));
  logMessage("load GameLevel - T: %lu ms", asLong(m_game_level_ms));
  // Without a resource manager there is nothing cached.
  const auto* resources = dynamic_cast<const cResourceManager*>(iResourceManager::instance());
  // Each count reads 0 when no resource manager exists or it is not a cResourceManager.
  logMessage("Resource - r: %d, rn: %d, gr: %d", asInt(resources ? resources->getNameCount() : 0),
             asInt(resources ? resources->getReverseCount() : 0),
             asInt(resources ? resources->getDeviceResourceCount() : 0));
  logMessage("UI - e: %d, ae: %d, d: %d, ad: %d, t: %d", asInt(activeList().m_live.size()),
             asInt(alwaysList().m_live.size()), asInt(activeList().m_pending_remove.size()),
             asInt(alwaysList().m_pending_remove.size()), asInt(fadeSet().size()));
  // The figure printed is 64 times the number of live active views, not a value taken from sizeof.
  logMessage("Sizeof views: %lu", static_cast<unsigned long>(64 * activeList().m_live.size()));
}

}  // namespace Engine
