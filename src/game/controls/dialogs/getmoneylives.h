#pragma once
// The offer of lives and money for stars, opened from the statistics panel
// when money or lives run low: three offers of lives and three of money,
// each paying its stars for its amount; an offer the stars do not cover
// changes nothing. The counters of lives, money and stars follow each
// purchase. Its close button (left) reports the end; the owner hides it.
// Showing it only sets the flag and sets the counters to the progress's
// values at once.
//
// Element dialog_get_money_lives of "game/statistic.xml": a dialog layout
// with lives_count, money_count and stars_count (counting texts) and the
// buttons btn_lives_0..2 and btn_money_0..2 with from (stars paid) and to
// (the amount; caption 0 shows from, caption 1 to). A missing offer is left
// out; one with a number that is not 0 to 1,000,000 stars for 0 to 1,000
// lives or 0 to 1,000,000 coins is logged and left out.
#include <map>
#include <utility>

#include "common/gui/dialog.h"

class cGetMoneyLives : public cDialog {
 public:
  enum Widget : Int {
    kLivesCount = 100,
    kFirstLivesOffer = 101,
    kMoneyCount = 104,
    kFirstMoneyOffer = 105,
    kStarsCount = 108,
  };
  static constexpr Int kOffersPerKind = 3;

  explicit cGetMoneyLives(Engine::iXML* element);

  void setVisible(Bool visible) override;
  // True when the close button was clicked.
  Bool update(Float dt) override;

  // Stars paid and amount received of an offer button; false when the id
  // has no offer.
  Bool getOffer(Int id, Int& from, Int& to) const;

 private:
  void addOffer(Engine::iXML* element, Int id, const char* name);
  void buy(Int id, Int from, Int to);
  void count(Int widget, Int value, Bool immediate);

  std::map<Int, std::pair<Int, Int>> m_offers;
};
