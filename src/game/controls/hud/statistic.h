#pragma once
// The battle's panel of money, lives and the wave counter. When the money
// falls to its threshold, or the lives to their share of the mission's
// starting lives, that number glows with a "+" behind it; its button then
// opens the offer of money and lives for stars (cGetMoneyLives), during
// which the battle stands still.
//
// "game/statistic.xml": money_threshold (0 to 1,000,000 coins),
// lives_threshold_percent (a fraction, 0 to 1; out of range either keeps
// 0); money and lives (counting texts, ids 1 and 3), btnmoney and
// btnlives (buttons, ids 2 and 4), wave (the counter, id 5); optional
// dialog_get_money_lives. Without the file the panel shows nothing and
// never holds the battle; without the dialog the buttons do nothing.
#include <memory>

#include "core/types.h"

class guiManager;
class cAnimatedText;
class cGetMoneyLives;
class cWaveInfo;

class cStatistic {
 public:
  enum Widget : Int { kMoney = 1, kMoneyButton = 2, kLives = 3, kLivesButton = 4, kWave = 5 };

  cStatistic();
  virtual ~cStatistic();
  cStatistic(const cStatistic&) = delete;
  cStatistic& operator=(const cStatistic&) = delete;

  // Money and lives show the progress's values at once, without a "+".
  void reset();
  // The wave shown (counted from 1) of the mission's count; the lives at
  // start are taken again from the progress.
  void setWave(Int current, Int total);
  // With the frame's unscaled time.
  void update(Float dt);
  // Money and lives jump to the progress's values, keeping their marks: a
  // battle that ended shows what its result dialog will say.
  void finishCounts();
  // Screen space: the panel, then the offer.
  void draw();
  Bool isDialogVisible() const;

  Int getLivesAtStart() const { return m_lives_start; }
  cAnimatedText* getMoneyText() const { return m_money; }
  cAnimatedText* getLivesText() const { return m_lives; }
  cWaveInfo* getWaveInfo() const { return m_wave; }
  cGetMoneyLives* getDialog() const { return m_dialog.get(); }
  guiManager& getWidgets() const { return *m_widgets; }

 private:
  cAnimatedText* m_money = nullptr;
  Int m_money_threshold = 0;
  cAnimatedText* m_lives = nullptr;
  Float m_lives_threshold = 0.0f;
  Int m_lives_start = 0;
  cWaveInfo* m_wave = nullptr;
  std::unique_ptr<guiManager> m_widgets;
  std::unique_ptr<cGetMoneyLives> m_dialog;
};
