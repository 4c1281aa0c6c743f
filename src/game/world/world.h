#pragma once
// The geography of the battlefield: the list of worlds ("game/worlds.xml"),
// the selected world's file with its missions, and for the loaded mission
// the background picture, the building grid with its buildable cells (from
// the mission's mask), the extra tower places, the enemies' paths, the
// waves (through the mission manager), the base's explosion point, the
// starting money and lives and the stars a win pays.
//
// Mission files give positions in the play area: 1024 x 768 when the
// window setting is that size, otherwise the whole background, centred in
// the background. They are stored in world units with the play offset
// added.
//
// A cell size of 0 or less is a data error: no grid and nothing buildable.
#include <memory>
#include <vector>

#include "common/array.h"
#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
class cXML;
class cTexture;
}  // namespace Engine
class gfxAnimation2;
class gfxSprite;
class cMissionManager;
class cPath;
class iBattleEvents;

class cWorld {
 public:
  // Reads "game/worlds.xml"; `events` (not owned, may be null) is handed to
  // every mission's waves.
  explicit cWorld(iBattleEvents* events = nullptr);
  virtual ~cWorld();
  cWorld(const cWorld&) = delete;
  cWorld& operator=(const cWorld&) = delete;

  // Selects a world and loads its file; false for an index outside the list.
  Bool selectWorld(Int index);
  // Loads a mission of the selected world (also a restart); false, nothing
  // changed, for an index outside its missions.
  Bool loadMission(Int index);
  Int getMissionCount() const;
  Int getWorldCount() const { return m_world_count; }
  Int getCurrentWorld() const { return m_current_world; }
  const WString& getTitle() const { return m_title; }
  // From this mission index on, starting a mission unlocks the next world;
  // -1 for never.
  Int getMissionsToOpenNextWorld() const { return m_missions_to_open_next_world; }

  // The current wave's step; true when the wave is done.
  Bool update(Float dt);
  // Starts a wave; "wave_start_aircraft" when the wave after it has aircraft.
  void startWave(Int wave);
  Int getWaveCount() const;
  Int getCurrentWave() const;
  Bool hasNextWaveKind(Int kind) const;
  // Stars for grade 4, 3, 2 at index 0, 1, 2 (modulo 3).
  Int getMissionReward(Int index) const { return m_rewards.at(static_cast<UInt>(index)); }
  // A mission element's rewards, read and ranged as the battle reads them
  // (the world strip totals them too); damaged values are logged with the file.
  static cArray<Int, 3> readRewards(const Engine::iXML& mission, const char* file);
  Int getLivesAtStart() const { return m_lives_start; }

  // The first path with the id; null (and a log line) when none has it.
  cPath* findPath(Int id) const;
  const std::vector<std::unique_ptr<cPath>>& getPaths() const { return m_paths; }
  // The selected world's file, as "game/worlds.xml" names it.
  const String& getWorldFile() const { return m_world_file; }
  // To an extra place within half a cell, else to the centre of its cell.
  void snapToPlace(Vector2& point) const;
  // On an extra place, or on a buildable cell of the grid inside the
  // background. Whether a tower stands there is not asked.
  Bool isBuildable(const Vector2& point) const;
  const std::vector<Vector2>& getExtraPlaces() const { return m_extra_places; }
  const Vector2& getBoxExplosionPoint() const { return m_box_explosion; }

  // An enemy reached the end of its path (the lives are already counted
  // down): the base is hit, or it explodes at 0 lives.
  void onLifeLost();
  void setGameOverTint(Bool on);
  void setGridVisible(Bool visible) { m_grid_visible = visible; }
  Bool isGridVisible() const { return m_grid_visible; }

  Int getBackgroundWidth() const;
  Int getBackgroundHeight() const;
  Int getPlayWidth() const { return m_play_width; }
  Int getPlayHeight() const { return m_play_height; }
  const Vector2& getPlayOffset() const { return m_play_offset; }
  Int getColumns() const { return m_columns; }
  Int getRows() const { return m_rows; }
  Int getCellSize() const { return m_cell_size; }
  const Vector2& getGridOrigin() const { return m_grid_origin; }
  // The flag of a cell; false outside the grid.
  Bool isCellBuildable(Int column, Int row) const;
  cMissionManager* getMissionManager() const { return m_mission_manager.get(); }
  gfxSprite* getBackground() const { return m_background.get(); }

  // Background, grid cells and (when configured) the path samples.
  void draw();
  // False draws the hidden grid's marks cell by cell instead of the painted
  // background (see cGame::setFillSavings); true unless set.
  static void setPaintedGrid(Bool on);
  // Mission objects and base, then the extra places while the grid shows.
  void drawPlaces();

 private:
  void readWorldList();
  void clearMission();
  void loadBackground(Engine::iXML& background);
  void readExtraPlaces(Engine::iXML& background);
  void buildGrid();
  // Paints the hidden grid's marks into a copy of the background.
  void paintHiddenGrid();
  void readMask(const String& name);
  void readPaths(Engine::iXML& background);
  void readWaves(Engine::iXML& mission);
  void drawCell(Int frame, Float x, Float y);
  Bool nearExtraPlace(const Vector2& point, Vector2* place) const;
  Bool cellOf(const Vector2& point, Int& column, Int& row) const;

  iBattleEvents* m_events;
  Int m_current_world = -1;
  Int m_world_count = 0;
  Engine::cXML* m_worlds_document = nullptr;
  Engine::cXML* m_world_document = nullptr;
  String m_world_file;
  String m_world_sound;
  Bool m_grid_visible = false;
  UInt m_game_over_colour = 0xFFFFFFFFu;
  Int m_columns = 0;
  Int m_rows = 0;
  Int m_cell_size = 0;
  Float m_cell_scale = 1.0f;
  Int m_lives_start = 0;
  Int m_missions_to_open_next_world = -1;
  cArray<Int, 3> m_rewards;
  std::unique_ptr<gfxSprite> m_background;
  // The background with the faint marks of the buildable cells painted in,
  // drawn instead of both while the grid is hidden and nothing tints it.
  std::unique_ptr<Engine::cTexture> m_hinted_background;
  std::unique_ptr<cMissionManager> m_mission_manager;
  std::vector<Vector2> m_extra_places;
  Vector2 m_box_explosion;
  std::unique_ptr<gfxSprite> m_point;
  std::unique_ptr<gfxAnimation2> m_cell;
  Vector2 m_grid_origin;
  std::vector<Bool> m_buildable;
  std::vector<std::unique_ptr<cPath>> m_paths;
  WString m_title;
  // The window size of the settings, read once, which decides the play area.
  Int m_setting_width = 1024;
  Int m_setting_height = 768;
  Int m_play_width = 0;
  Int m_play_height = 0;
  Vector2 m_play_offset;
};
