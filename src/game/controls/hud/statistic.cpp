/*
 * Builds the battle's money, lives and wave widgets from XML into one guiManager, keeping raw
 * pointers to the money, lives and wave widgets for direct use. Each update copies the game
 * state's money and lives into the counting texts and marks them when low. A press on either
 * button opens the money-and-lives dialog. While the dialog is visible, update only runs the
 * dialog and hides it when its update returns true.
 */
#include "game/controls/hud/statistic.h"

#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "game/combat/enemymanager.h"
#include "game/controls/dialogs/getmoneylives.h"
#include "game/controls/hud/waveinfo.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "game/statistic.xml";
const WString kPlus = L"+";
// The money threshold as a mission's start money is bounded; the lives one
// is a share of the starting lives.
constexpr Int kMaxMoneyThreshold = 1000000;

// The glow and a trailing "+" go together; update calls this every frame, so both go away once the
// value is no longer low.
void mark(cAnimatedText* text, Bool low) {
  text->setGlow(low);
  text->setStringAfter(low ? kPlus : WString());
}

}  // namespace

cStatistic::cStatistic() : m_widgets(std::make_unique<guiManager>()) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFile) : nullptr;
  if (document && document->getChildCount() > 0) {
    readInRange(*document, L"money_threshold", m_money_threshold, 0, kMaxMoneyThreshold, kFile);
    readInRange(*document, L"lives_threshold_percent", m_lives_threshold, 0.0f, 1.0f, kFile);
    m_money = new cAnimatedText(kMoney, document, "money");
    m_widgets->add(m_money);
    m_widgets->add(new guiButton(kMoneyButton, document, "btnmoney"));
    m_lives = new cAnimatedText(kLives, document, "lives");
    m_widgets->add(m_lives);
    m_widgets->add(new guiButton(kLivesButton, document, "btnlives"));
    m_wave = new cWaveInfo(kWave, document, "wave");
    m_widgets->add(m_wave);
    Engine::iXML* dialog = nullptr;
    if (document->getChild("dialog_get_money_lives", dialog)) m_dialog = std::make_unique<cGetMoneyLives>(dialog);
  }
  if (document) document->release();
  reset();
}

cStatistic::~cStatistic() = default;

void cStatistic::reset() {
  if (!m_money || !m_lives || !g_game_state) return;
  // Counts jump to their final values before the marks are cleared.
  finishCounts();
  m_money->setStringAfter(WString());
  m_lives->setStringAfter(WString());
}

void cStatistic::finishCounts() {
  if (!m_money || !m_lives || !g_game_state) return;
  m_money->setValue(g_game_state->m_money, true);
  m_lives->setValue(g_game_state->m_lives, true);
}

void cStatistic::setWave(Int current, Int total) {
  if (m_wave) m_wave->setWave(current, total);
  m_lives_start = g_game_state ? g_game_state->getInt("mission_lives_start", 0) : 0;
}

void cStatistic::update(Float dt) {
  if (m_money && m_lives && g_game_state) {
    const Int money = g_game_state->m_money;
    m_money->setValue(money, false);
    mark(m_money, money <= m_money_threshold);
    const Int lives = g_game_state->m_lives;
    m_lives->setValue(lives, false);
    // Without starting lives there is no share to fall below.
    const Bool few =
        m_lives_start > 0 && m_lives_threshold >= static_cast<Float>(lives) / static_cast<Float>(m_lives_start);
    // The share is lives over starting lives: a threshold of 0.25 with 20 lives at the start marks
    // the lives at 5 or fewer.
    mark(m_lives, few);
  }
  const Int id = m_widgets->update(dt);
  if (isDialogVisible()) {
    if (m_dialog->update(dt)) m_dialog->setVisible(false);
    return;
  }
  // Only a press on the money or lives button opens the offer, and only when the dialog was
  // loaded.
  if ((id != kMoneyButton && id != kLivesButton) || !m_dialog) return;
  if (g_tool_tip) g_tool_tip->clear();
  m_dialog->setVisible(true);
  // Engine sounds are stopped while the offer holds the battle.
  if (cEnemyManager* enemies = cEnemyManager::instance()) enemies->stopEngineSounds();
}

void cStatistic::draw() {
  m_widgets->draw();
  if (m_dialog) m_dialog->draw();
}

Bool cStatistic::isDialogVisible() const { return m_dialog && m_dialog->isVisible(); }
