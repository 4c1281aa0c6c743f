/*
 * Loads the list of worlds once, then on each world selection that world's document, whose
 * children are its missions; loadMission reads a mission's money, lives and rewards into the game
 * state, then rebuilds the background, play area, cell grid, build mask, paths and waves, handing
 * decorations, base and waves to a fresh mission manager. Positions from the file are in the play
 * area and are shifted by the play offset into background coordinates. Updates, wave starts and
 * wave queries go to the mission manager. Drawing paints the background, either as a copy with the
 * hidden grid's marks baked in or with the cells drawn on top, then the path samples.
 */
#include "game/world/world.h"

#include <algorithm>
#include <cmath>

#include "common/arrayrange.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "files/file_manager.h"
#include "game/world/battleevents.h"
#include "game/world/enemykind.h"
#include "game/world/missionmanager.h"
#include "game/world/path.h"
#include "game/world/wave.h"
#include "game/world/worldfile.h"
#include "game/world/worldlist.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "settings/settings.h"
#include "sound/soundmanager.h"
#include "system/datavalue.h"
#include "system/gfxanimation2.h"
#include "system/paintedpicture.h"
#include "xml/xml.h"

namespace {

const char* const kWorldsFile = "game/worlds.xml";
constexpr UInt kWhite = 0xFFFFFFFFu;
// The side margins beside the grid, shown as not buildable.
constexpr UInt kMarginColour = 0xFF96FF96u;
// Frames of the cell animation: a cell shown as buildable, as blocked, or marked faintly when the
// grid is hidden.
constexpr Int kCellBuildable = 0;
constexpr Int kCellBlocked = 1;
constexpr Int kCellBuildableHidden = 2;
// A mission's start: enough room for any sound design; a damaged number
// beyond it takes the bound (a life at least, so the mission can be played).
constexpr Int kMaxStartMoney = 1000000;
constexpr Int kMaxLives = 1000;
// The stars a win pays, as a shop price is bounded: their sums in the
// progress stay far from Int's limit.
constexpr Int kMaxReward = 1000000;
// Shared by every world, as it is file scope; setPaintedGrid switches it and draw reads it.
Bool g_painted_grid = true;

// Null without a resource manager; the documents it returns are released in the destructor or when
// another world is selected.
Engine::cXML* loadDocument(const String& name) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  return resources ? resources->getXML(name) : nullptr;
}

Vector2 readVector(const Engine::iXML& element, const wchar_t* name) {
  Vector2 value;
  fromString(value, element.getAttribute(name));
  return value;
}

// A mission without lives would start lost: no number, none at all or one
// below 1 gives 1.
Int readLives(const Engine::iXML& mission, const String& file) {
  // Stays 1 when the attribute is missing; any other value is clamped into 1 .. kMaxLives.
  Int lives = 1;
  if (mission.getAttribute(L"lives").empty())
    Engine::logMessage("(WW) File '%s': 'lives' is missing; the mission starts with 1.", file.c_str());
  else
    readInRange(mission, L"lives", lives, 1, kMaxLives, file.c_str(), eOutOfRange::kClamp);
  return lives;
}

// Without a settings instance the given default comes back unchanged.
Int readSetting(const char* key, Int value) {
  if (Engine::iSettings* settings = Engine::iSettings::instance()) settings->getInt("graphics", key, value);
  return value;
}

}  // namespace

// The screen settings are read before anything depends on them, and a mission manager exists from
// the start, so the delegating calls work before any mission is loaded.
cWorld::cWorld(iBattleEvents* events) : m_events(events) {
  m_setting_width = readSetting("width", 1024);
  m_setting_height = readSetting("height", 768);
  m_mission_manager = std::make_unique<cMissionManager>(m_events);
  readWorldList();
}

cWorld::~cWorld() {
  if (m_world_document) m_world_document->release();
  if (m_worlds_document) m_worlds_document->release();
}

// The cell scale fits one frame of the cell animation to one grid cell: cell_size 32 over a frame
// 64 wide gives 0.5. Without a cell element or with cell_size at 0 or below, buildGrid and every
// grid drawing do nothing.
void cWorld::readWorldList() {
  m_worlds_document = loadDocument(kWorldsFile);
  if (!m_worlds_document) return;
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, m_worlds_document->getAttribute(L"game_over_color"));
  m_game_over_colour = colour.toARGB();

  Engine::iXML* worlds = nullptr;
  m_world_count = listedWorlds(*m_worlds_document, worlds);

  Engine::iXML* cell = nullptr;
  if (m_worlds_document->getChild("cell", cell)) {
    m_cell = std::make_unique<gfxAnimation2>(cell);
    fromString(m_cell_size, cell->getAttribute(L"cell_size"));
    if (m_cell->getWidth() > 0) m_cell_scale = static_cast<Float>(m_cell_size) / static_cast<Float>(m_cell->getWidth());
  }
  if (m_cell_size <= 0)
    Engine::logMessage("(EE) '%s': cell_size %d is not above 0; missions get no grid.", kWorldsFile, m_cell_size);

  Engine::iXML* point = nullptr;
  if (m_worlds_document->getChild("point", point)) m_point = std::make_unique<gfxSprite>(point);
}

// Asking again for the loaded world does nothing. Otherwise the per-world state is cleared before
// the lookup, so a failed lookup leaves no stale world behind. If the world file fails to load,
// the result is still true and getMissionCount gives 0.
Bool cWorld::selectWorld(Int index) {
  if (index == m_current_world && m_world_document) return true;
  if (m_world_document) m_world_document->release();
  m_world_document = nullptr;
  m_world_file.clear();
  m_world_sound.clear();
  m_missions_to_open_next_world = -1;
  m_current_world = index;
  Engine::iXML* worlds = nullptr;
  Engine::iXML* world = nullptr;
  if (index < 0 || index >= m_world_count || !m_worlds_document->getChild("worlds", worlds) ||
      !worlds->getChildAt(static_cast<UInt>(index), world, nullptr)) {
    Engine::logMessage("World index %d not found.", index);
    return false;
  }
  fromString(m_world_file, world->getAttribute(L"path"));
  m_world_document = loadWorldFile(m_world_file);
  if (m_world_document) {
    fromString(m_missions_to_open_next_world, m_world_document->getAttribute(L"missions_to_open_next_world"));
    fromString(m_world_sound, m_world_document->getAttribute(L"sound"));
  }
  Engine::iXML* title = nullptr;
  if (world->getChild("title", title))
    m_title = title->getAttribute(L"string");
  else
    Engine::logMessage("(WW) World title not set.");
  return true;
}

// Each child of the world document is one mission.
Int cWorld::getMissionCount() const {
  return m_world_document ? static_cast<Int>(m_world_document->getChildCount()) : 0;
}

// A new manager drops the old waves, objects and base; the grid, paths and both background
// textures go too.
void cWorld::clearMission() {
  m_mission_manager = std::make_unique<cMissionManager>(m_events);
  m_extra_places.clear();
  m_paths.clear();
  m_background.reset();
  m_hinted_background.reset();
  m_buildable.clear();
  m_columns = m_rows = 0;
  m_play_width = m_play_height = 0;
  m_play_offset = Vector2();
  m_grid_origin = Vector2();
  m_box_explosion = Vector2();
}

// The order matters: money, lives and rewards are read first; clearMission replaces the manager;
// the background sets the play area the grid is built on; the mask needs the grid's size; the
// hidden grid paints only the cells the mask leaves buildable. Waves are added last, to the new
// manager. The world's sound plays only with its first mission.
Bool cWorld::loadMission(Int index) {
  if (index < 0 || index >= getMissionCount()) return false;
  Engine::iXML* mission = nullptr;
  if (!m_world_document->getChildAt(static_cast<UInt>(index), mission, nullptr)) return false;
  if (index == 0 && !m_world_sound.empty())
    if (Engine::cSoundManager* sounds = Engine::cSoundManager::instance()) sounds->playByName(m_world_sound);

  Int money = 0;
  // Out-of-range starting money is clamped into 0 .. kMaxStartMoney rather than rejected.
  readInRange(*mission, L"money_start", money, 0, kMaxStartMoney, m_world_file.c_str(), eOutOfRange::kClamp);
  m_lives_start = readLives(*mission, m_world_file);
  if (g_game_state) {
    g_game_state->setMoney(money);
    g_game_state->m_lives = m_lives_start;
    g_game_state->setInt("mission_lives_start", m_lives_start);
  }
  m_rewards = readRewards(*mission, m_world_file.c_str());

  clearMission();
  Engine::iXML* background = nullptr;
  if (mission->getChild("background", background)) {
    loadBackground(*background);
    readExtraPlaces(*background);
    m_box_explosion = readVector(*background, L"box_exploding_pos") + m_play_offset;
    buildGrid();
    String mask;
    fromString(mask, background->getAttribute(L"mask"));
    if (!mask.empty()) readMask(mask);
    readPaths(*background);
    m_mission_manager->load(background, m_play_offset);
    paintHiddenGrid();
  }
  readWaves(*mission);
  return true;
}

// With the settings at 1024 by 768 the play area keeps that size, centred in the background: a
// 1280 by 960 background gives an offset of (128, 96). Any other setting makes the whole
// background the play area, with offset 0.
void cWorld::loadBackground(Engine::iXML& background) {
  m_background = std::make_unique<gfxSprite>(&background, "background");
  const Int width = getBackgroundWidth();
  const Int height = getBackgroundHeight();
  m_play_width = m_setting_width == 1024 ? 1024 : width;
  m_play_height = m_setting_height == 768 ? 768 : height;
  m_play_offset = Vector2((static_cast<Float>(width) - static_cast<Float>(m_play_width)) * 0.5f,
                          (static_cast<Float>(height) - static_cast<Float>(m_play_height)) * 0.5f);
}

// Places where a tower may stand outside the grid. When none are listed, the single place given by
// tower_place_on_box is used.
void cWorld::readExtraPlaces(Engine::iXML& background) {
  Engine::iXML* places = nullptr;
  if (background.getChild("extra_tower_places", places)) {
    const UInt count = places->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* place = nullptr;
      if (places->getChildAt(i, place, nullptr))
        m_extra_places.push_back(readVector(*place, L"position") + m_play_offset);
    }
  }
  if (!m_extra_places.empty()) return;
  Engine::logMessage("(WW) Obsolete attribute, see task #10948 for details!");
  m_extra_places.push_back(readVector(background, L"tower_place_on_box") + m_play_offset);
}

// The grid covers the play area with whole cells, centred on it, so it may overhang. Play width
// 1024 with cells of 40 gives 26 columns (1040 wide) and an origin x of (1024 - 1040) / 2 = -8
// plus the offset. Every cell starts buildable.
void cWorld::buildGrid() {
  if (m_cell_size <= 0) return;
  const Float cell = static_cast<Float>(m_cell_size);
  m_columns = static_cast<Int>(std::ceil(static_cast<Float>(m_play_width) / cell));
  m_rows = static_cast<Int>(std::ceil(static_cast<Float>(m_play_height) / cell));
  m_grid_origin.x = static_cast<Float>((m_play_width - m_columns * m_cell_size) / 2) + m_play_offset.x;
  m_grid_origin.y = static_cast<Float>((m_play_height - m_rows * m_cell_size) / 2) + m_play_offset.y;
  m_buildable.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), true);
}

// The mask holds one byte per cell, row after row, in the order isCellBuildable indexes; any
// non-zero byte means buildable. A file of the wrong size, or one that cannot be read in full,
// leaves every cell buildable.
void cWorld::readMask(const String& name) {
  Engine::iFileManager* files = Engine::iFileManager::instance();
  if (!files || m_buildable.empty()) return;
  std::unique_ptr<Engine::iFile> file(files->openFile(name));
  if (!file) return;
  const std::size_t expected = m_buildable.size();
  const LongLong size = file->getSize();
  if (size < 0 || static_cast<std::uint64_t>(size) != expected) {
    Engine::logMessage("(WW) Mask '%s' has %lld bytes, not %d; every cell stays buildable.", name.c_str(),
                       static_cast<long long>(size), static_cast<Int>(expected));
    return;
  }
  std::vector<unsigned char> bytes(expected);
  if (file->read(bytes.data(), static_cast<Int>(expected)) != static_cast<Int>(expected)) {
    Engine::logMessage("(WW) Mask '%s' could not be read; every cell stays buildable.", name.c_str());
    return;
  }
  for (std::size_t i = 0; i < expected; ++i) m_buildable[i] = bytes[i] != 0;
}

// Each child of pathes is one path with its id and its base points. A child that cannot be fetched
// ends the reading.
void cWorld::readPaths(Engine::iXML& background) {
  Engine::iXML* pathes = nullptr;
  if (!background.getChild("pathes", pathes)) return;
  const UInt count = pathes->getChildCount();
  for (UInt i = 0; i < count; ++i) {
    Engine::iXML* element = nullptr;
    if (!pathes->getChildAt(i, element, nullptr)) break;
    const UInt points = element->getChildCount();
    auto path = std::make_unique<cPath>(static_cast<Int>(points));
    Int id = -1;
    fromString(id, element->getAttribute(L"id"));
    path->setId(id);
    for (UInt j = 0; j < points; ++j) {
      Engine::iXML* point = nullptr;
      if (element->getChildAt(j, point, nullptr)) path->addPoint(readVector(*point, L"point"));
    }
    // Sampled from the file's points, as the world file was weighed.
    path->prepare();
    path->translate(m_play_offset);
    m_paths.push_back(std::move(path));
  }
}

// Each wave is reset right after parsing so that its kind flags exist before startWave asks
// hasNextWaveKind.
void cWorld::readWaves(Engine::iXML& mission) {
  Engine::iXML* waves = nullptr;
  if (!mission.getChild("waves", waves)) return;
  const UInt count = waves->getChildCount();
  for (UInt i = 0; i < count; ++i) {
    Engine::iXML* element = nullptr;
    if (!waves->getChildAt(i, element, nullptr)) break;
    auto wave = std::make_unique<cWave>();
    wave->parse(*element, m_world_file);
    wave->reset(m_events);
    m_mission_manager->addWave(std::move(wave));
  }
}

// Three values from money_finish, each read to the range 0 .. kMaxReward.
cArray<Int, 3> cWorld::readRewards(const Engine::iXML& mission, const char* file) {
  cArray<Int, 3> rewards;
  readInRange(mission, L"money_finish", rewards, 0, kMaxReward, file);
  return rewards;
}

Bool cWorld::update(Float dt) { return m_mission_manager->update(dt); }

// A negative index starts wave 0. The aircraft sound plays when the wave after the one just
// started sends aircraft.
void cWorld::startWave(Int wave) {
  m_mission_manager->startWave(static_cast<UInt>(std::max(wave, 0)));
  if (m_mission_manager->hasNextWaveKind(kKindAircraft))
    if (cGameSoundManager* sounds = cGameSoundManager::instance()) sounds->play("wave_start_aircraft");
}

Int cWorld::getWaveCount() const { return m_mission_manager->getWaveCount(); }

Int cWorld::getCurrentWave() const { return m_mission_manager->getCurrentWave(); }

Bool cWorld::hasNextWaveKind(Int kind) const { return m_mission_manager->hasNextWaveKind(kind); }

// Linear search; with duplicate ids the first path wins. A missing id is logged and gives null.
cPath* cWorld::findPath(Int id) const {
  for (const auto& path : m_paths)
    if (path->getId() == id) return path.get();
  Engine::logMessage("(EE) Path id %d not found.", id);
  return nullptr;
}

// A point counts as near when it lies inside the cell-sized square centred on a place: with cells
// of 40, within 20 in both x and y. The first such place is reported. With cell_size 0 no point is
// near.
Bool cWorld::nearExtraPlace(const Vector2& point, Vector2* place) const {
  const Float half = static_cast<Float>(m_cell_size) * 0.5f;
  for (const Vector2& p : m_extra_places) {
    if (std::fabs(point.x - p.x) < half && std::fabs(point.y - p.y) < half) {
      if (place) *place = p;
      return true;
    }
  }
  return false;
}

// Truncation, not floor: with origin -8 and cells of 40, x = 100 gives 108 / 40 = 2.7, so column
// 2. The result is not checked against the grid's bounds.
Bool cWorld::cellOf(const Vector2& point, Int& column, Int& row) const {
  if (m_cell_size <= 0) return false;
  const Float cell = static_cast<Float>(m_cell_size);
  column = static_cast<Int>((point.x - m_grid_origin.x) / cell);
  row = static_cast<Int>((point.y - m_grid_origin.y) / cell);
  return true;
}

// An extra place wins over the grid. Otherwise the point moves to its cell's centre: column 2 with
// origin -8 and cells of 40 gives -8 + 80 + 20 = 92. The half cell is an integer half.
void cWorld::snapToPlace(Vector2& point) const {
  if (nearExtraPlace(point, &point)) return;
  Int column = 0;
  Int row = 0;
  if (!cellOf(point, column, row)) return;
  const Float half = static_cast<Float>(m_cell_size / 2);
  point.x = m_grid_origin.x + static_cast<Float>(column * m_cell_size) + half;
  point.y = m_grid_origin.y + static_cast<Float>(row * m_cell_size) + half;
}

// An extra place is buildable whatever the mask says. Points outside the background, or before the
// grid origin, are not.
Bool cWorld::isBuildable(const Vector2& point) const {
  if (nearExtraPlace(point, nullptr)) return true;
  if (point.x < 0.0f || point.x >= static_cast<Float>(getBackgroundWidth()) || point.y < 0.0f ||
      point.y >= static_cast<Float>(getBackgroundHeight()))
    return false;
  Int column = 0;
  Int row = 0;
  if (!cellOf(point, column, row)) return false;
  // Truncation sends points just left of or above the origin to cell 0.
  if (point.x < m_grid_origin.x || point.y < m_grid_origin.y) return false;
  return isCellBuildable(column, row);
}

// Out-of-grid cells are not buildable. The flags are stored row-major, as the mask file lays them
// out.
Bool cWorld::isCellBuildable(Int column, Int row) const {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return false;
  return m_buildable[static_cast<std::size_t>(column + row * m_columns)];
}

// The base is told the share of lives left: 5 of 20 gives 0.25. With no lives left it is not hit;
// the explosion effect is spawned at box_exploding_pos instead.
void cWorld::onLifeLost() {
  const Int lives = g_game_state ? g_game_state->m_lives : 0;
  if (lives > 0) {
    const Float level = m_lives_start > 0 ? static_cast<Float>(lives) / static_cast<Float>(m_lives_start) : 1.0f;
    m_mission_manager->hitBase(level);
    return;
  }
  if (m_events) m_events->spawnEffect("box_exploding", m_box_explosion);
}

// The background, the placed objects and the base all take the same colour; white undoes the tint.
void cWorld::setGameOverTint(Bool on) {
  const UInt colour = on ? m_game_over_colour : kWhite;
  if (m_background) m_background->setColor(colour);
  m_mission_manager->setTint(colour);
}

Int cWorld::getBackgroundWidth() const { return m_background ? m_background->getWidth() : 0; }

Int cWorld::getBackgroundHeight() const { return m_background ? m_background->getHeight() : 0; }

// Changes the shared cell animation's frame; the caller sets its colour.
void cWorld::drawCell(Int frame, Float x, Float y) {
  m_cell->setFrame(frame);
  m_cell->drawTransformed(x, y, 0.0f, m_cell_scale, 0.0f);
}

void cWorld::setPaintedGrid(Bool on) { g_painted_grid = on; }

// Bakes the hidden-grid mark of each buildable cell into a copy of the background. If any paint
// fails, painting stops and no hinted texture is made, so draw keeps drawing the marks itself each
// frame.
void cWorld::paintHiddenGrid() {
  if (!m_background || !m_cell || m_cell_size <= 0) return;
  gfxPaintedPicture picture(*m_background);
  if (picture.isEmpty()) return;
  const Float cell = static_cast<Float>(m_cell_size);
  m_cell->setFrame(kCellBuildableHidden);
  for (Int row = 0; row < m_rows; ++row)
    for (Int column = 0; column < m_columns; ++column)
      if (isCellBuildable(column, row) &&
          !picture.paint(*m_cell, m_grid_origin.x + static_cast<Float>(column) * cell,
                         m_grid_origin.y + static_cast<Float>(row) * cell, m_cell_scale))
        return;
  m_hinted_background = picture.makeTexture();
}

// With the grid visible, every cell is drawn buildable or blocked, and the side margins as
// blocked. With it hidden, only buildable cells get the faint frame, and only when the baked copy
// cannot be used.
void cWorld::draw() {
  if (!m_background) return;
  // The hidden grid's marks are in the painted copy; a tint would colour
  // them with the background, which the marks drawn apart are not.
  const Bool hinted = g_painted_grid && m_hinted_background && !m_grid_visible && m_background->getColor() == kWhite;
  m_background->useTexture(hinted ? m_hinted_background.get() : nullptr);
  m_background->draw();
  m_background->useTexture(nullptr);
  if (m_cell && m_cell_size > 0 && !hinted) {
    const Float cell = static_cast<Float>(m_cell_size);
    if (m_grid_visible) {
      // Enough blocked cells to reach the background's edge: origin x 120 with cells of 40 gives 3
      // on each side.
      const Int margin = static_cast<Int>(std::ceil(m_grid_origin.x / cell));
      m_cell->setColor(kMarginColour);
      for (Int row = 0; row < m_rows; ++row) {
        const Float y = m_grid_origin.y + static_cast<Float>(row) * cell;
        for (Int j = 0; j < margin; ++j) {
          drawCell(kCellBlocked, m_grid_origin.x - static_cast<Float>(j + 1) * cell, y);
          drawCell(kCellBlocked, m_grid_origin.x + static_cast<Float>(m_columns + j) * cell, y);
        }
      }
      m_cell->setColor(kWhite);
    }
    for (Int row = 0; row < m_rows; ++row) {
      for (Int column = 0; column < m_columns; ++column) {
        const Bool buildable = isCellBuildable(column, row);
        if (!m_grid_visible && !buildable) continue;
        const Int frame = m_grid_visible ? (buildable ? kCellBuildable : kCellBlocked) : kCellBuildableHidden;
        drawCell(frame, m_grid_origin.x + static_cast<Float>(column) * cell,
                 m_grid_origin.y + static_cast<Float>(row) * cell);
      }
    }
  }
  // Every sample gets a point sprite. A whole index has a blend share of 0, so each point is
  // exactly its sample.
  if (!m_point) return;
  for (const auto& path : m_paths) {
    for (Int j = 0; j < path->getSampleCount(); ++j) {
      Vector2 at;
      if (path->pointAt(static_cast<Float>(j), at)) m_point->drawAt(at.x, at.y);
    }
  }
}

// The mission manager draws the base, then the objects; the extra places are marked only while the
// grid is visible, each centred on its place.
void cWorld::drawPlaces() {
  if (!m_background) return;
  m_mission_manager->draw();
  if (!m_grid_visible || !m_cell) return;
  const Float half = static_cast<Float>(m_cell_size / 2);
  m_cell->setFrame(kCellBuildable);
  for (const Vector2& place : m_extra_places)
    m_cell->drawTransformed(place.x - half, place.y - half, 0.0f, m_cell_scale, 0.0f);
}
