/*
 * Builds the won-mission dialog and runs the statistics count across frames. setResult resets
 * everything, starts the score counters and shows the award of the grade. Each update then steps
 * through four phases by m_phase and m_phase_started: a phase's first step shows its label and
 * counter, plays a sound, animates the counter from zero and adds a particle burst. The phase ends
 * when its counter finishes, or at once while the pointer is held. Main menu and mission selection
 * act only after the fourth phase.
 */
#include "game/controls/dialogs/nextmission.h"

#include "common/appservices.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/gamesoundmanager.h"
#include "resource/resourcemanager.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

namespace {

const char* const kCountEffect = "next_mission_count_effect";
const char* const kFinalEffect = "next_mission_final_effect";
// Both tables are indexed by phase, in the same order as phaseValue.
const char* const kLabels[cNextMission::kPhaseCount] = {"killed", "builded", "spended", "saved"};
const char* const kCounters[cNextMission::kPhaseCount] = {"killed_count", "builded_count", "spended_count",
                                                          "saved_count"};
constexpr Int kGradeBronze = 2;

void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::instance()) sounds->play(name);
}

// Phase 2 uses label 116 and counter 117.
Int labelOf(Int phase) { return cNextMission::kFirstStatistic + 2 * phase; }
Int counterOf(Int phase) { return labelOf(phase) + 1; }

}  // namespace

cNextMission::cNextMission() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/next_mission.xml") : nullptr;
  if (document) {
    loadLayout(document);
    addWidget(new guiButton(kMainMenu, document, "btnmainmenu"));
    addWidget(new guiButton(kMissionSelection, document, "btnmissionselector"));
    Engine::iXML* element = nullptr;
    // The share buttons are added only when the layout has them.
    if (document->getChild("btnfacebook", element)) addWidget(new guiButton(kFacebook, element));
    if (document->getChild("btntwitter", element)) addWidget(new guiButton(kTwitter, element));
    addWidget(new guiImage(kAwardBronze, document, "award_bronse"));
    addWidget(new guiImage(kAwardSilver, document, "award_silver"));
    addWidget(new guiImage(kAwardGold, document, "award_gold"));
    addWidget(new cAnimatedText(kMissionNumber, document, "mission_number"));
    addWidget(new cAnimatedText(kScoreMission, document, "score_mission"));
    addWidget(new cAnimatedText(kScoreWorld, document, "score_world"));
    addWidget(new cAnimatedText(kStarsMission, document, "stars_mission"));
    if (document->getChild("statistic", element)) {
      for (Int phase = 0; phase < kPhaseCount; ++phase) {
        addWidget(new guiText(labelOf(phase), element, kLabels[phase]));
        addWidget(new cAnimatedText(counterOf(phase), element, kCounters[phase]));
      }
    }
    document->release();
  }
  // The reset also runs without a layout, so the phase state and the effects always start clean.
  resetStatistics();
}

cNextMission::~cNextMission() = default;

void cNextMission::setMainMenuAction(Callback action, void* user) { m_main_menu = {action, user}; }

void cNextMission::setMissionSelectionAction(Callback action, void* user) { m_mission_selection = {action, user}; }

void cNextMission::count(Int widget, Int value, Bool immediate) {
  if (auto* counter = dynamic_cast<cAnimatedText*>(findWidget(widget))) counter->setValue(value, immediate);
}

void cNextMission::resetStatistics() {
  m_phase = 0;
  m_phase_started = false;
  for (Int phase = 0; phase < kPhaseCount; ++phase) {
    if (guiManager* widgets = getManager()) {
      widgets->setVisible(labelOf(phase), false);
      widgets->setVisible(counterOf(phase), false);
    }
    // Each counter is set to zero at once, so a second result does not count on from the first.
    count(counterOf(phase), 0, true);
  }
  count(kScoreMission, 0, true);
  count(kScoreWorld, 0, true);
  count(kStarsMission, 0, true);
  // The bursts of the previous showing are dropped.
  m_effects.clear();
}

void cNextMission::setResult(Int grade, const MissionResult& result) {
  resetStatistics();
  m_record = result;
  // The mission number is set at once, while the scores and the stars animate up from the zero
  // left by the reset.
  count(kMissionNumber, result.m_mission_number, true);
  count(kScoreMission, result.m_score, false);
  count(kScoreWorld, result.m_world_score, false);
  count(kStarsMission, result.m_stars_gained, false);
  if (guiManager* widgets = getManager()) {
    // Each award shows only when its offset from bronze matches the grade minus 2: grade 3 shows
    // silver (107) and hides the others. Any grade outside 2 to 4 hides all three.
    for (Int award = kAwardBronze; award <= kAwardGold; ++award)
      widgets->setVisible(award, grade == kGradeBronze + award - kAwardBronze);
  }
}

Int cNextMission::phaseValue(Int phase) const {
  switch (phase) {
    case 0:
      return m_record.m_kills;
    case 1:
      return m_record.m_towers_built;
    case 2:
      return m_record.m_money_spent;
    default:
      return m_record.m_money_left;
  }
}

// Only the first call of a phase sets it up; later calls just poll the counter.
Bool cNextMission::countPhase(Bool held) {
  auto* counter = dynamic_cast<cAnimatedText*>(findWidget(counterOf(m_phase)));
  if (!m_phase_started) {
    m_phase_started = true;
    if (guiManager* widgets = getManager()) {
      widgets->setVisible(labelOf(m_phase), true);
      widgets->setVisible(counterOf(m_phase), true);
    }
    playSound(kCountEffect);
    if (counter) {
      // The counter is reset to 0 first, so the animation always runs up from zero to the phase's
      // value.
      counter->setValue(0, true);
      counter->setValue(phaseValue(m_phase), false);
      Vector2 at;
      counter->getScreenPosition(at);
      if (cExplodingManager* effects = cExplodingManager::instance())
        if (std::unique_ptr<cEmitter> effect = effects->createEmitter(kCountEffect, &at))
          m_effects.push_back(std::move(effect));
    }
  }
  // A missing counter ends the phase at once, so the counting never stalls on a layout without it.
  return held || !counter || counter->isFinished();
}

void cNextMission::draw() {
  cDialog::draw();
  if (!m_visible) return;
  // Bursts are drawn only while the dialog shows, over its widgets.
  for (const auto& effect : m_effects) effect->draw(-1);
}

Bool cNextMission::update(Float dt) {
  // While hidden, the counting does not advance.
  if (!m_visible) return cDialog::update(dt);
  const Bool held = isPointerDown(0);
  // Without a held pointer, at most one phase ends per update. While held, each remaining phase
  // starts and ends in the same update, so the remaining counters all animate together.
  while (m_phase < kPhaseCount && countPhase(held)) {
    // The final sound plays as the last phase ends.
    if (m_phase == kPhaseCount - 1) playSound(kFinalEffect);
    ++m_phase;
    m_phase_started = false;
    if (!held) break;
  }
  if (!cDialog::update(dt)) return false;
  const Int id = m_result;
  // Before the counting is done, main menu and mission selection get no action and do not hide the
  // dialog.
  const Bool done = m_phase >= kPhaseCount;
  const Action* action = nullptr;
  if (done && id == kMainMenu) action = &m_main_menu;
  if (done && id == kMissionSelection) action = &m_mission_selection;
  if (action && action->function) action->function(action->user);
  // The share buttons never close it, nor do the ways on before the counts
  // are done (the dialog would stay hidden with nothing to answer).
  const Bool closes =
      id == kDialogLeftButton || id == kDialogRightButton || (done && (id == kMainMenu || id == kMissionSelection));
  if (closes) setVisible(false);
  return true;
}
