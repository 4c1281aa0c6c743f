/*
 * Builds the stars-for-lives-and-money dialog: each offer button found in the layout stores its
 * price and amount under its id, and update spends stars on the offer whose button was clicked.
 * Counters are set at once on show and animate after a purchase. Only the close button ends the
 * dialog; a purchase keeps it open for more.
 */
#include "game/controls/dialogs/getmoneylives.h"

#include <algorithm>
#include <climits>
#include <string>

#include "common/gamestate.h"
#include "system/datavalue.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guibutton.h"
#include "xml/xml.h"

namespace {

WString number(Int value) {
  const std::string digits = std::to_string(value);
  return WString(digits.begin(), digits.end());
}

// A sum that stops at the largest Int instead of wrapping.
Int saturated(Int a, Int b) { return static_cast<Int>(std::clamp<LongLong>(static_cast<LongLong>(a) + b, 0, INT_MAX)); }

// The largest sound price in stars and amounts: as many lives as a mission
// may start with, coins as a mission's start money.
constexpr Int kMaxStars = 1000000;
constexpr Int kMaxLives = 1000;
constexpr Int kMaxCoins = 1000000;

// An absent number is 0; one out of [0, high] (or no number) is logged and
// leaves the offer out.
Bool readAmount(const Engine::iXML& offer, const wchar_t* key, Int high, Int& value) {
  // True when the number is within range, or when the attribute is absent and value keeps the 0 it
  // was given.
  return readInRange(offer, key, value, 0, high, offer.getFileName().c_str()) || offer.getAttribute(key).empty();
}

}  // namespace

cGetMoneyLives::cGetMoneyLives(Engine::iXML* element) : cDialog(element) {
  addWidget(new cAnimatedText(kLivesCount, element, "lives_count"));
  for (Int i = 0; i < kOffersPerKind; ++i)
    addOffer(element, kFirstLivesOffer + i, ("btn_lives_" + std::to_string(i)).c_str());
  addWidget(new cAnimatedText(kMoneyCount, element, "money_count"));
  for (Int i = 0; i < kOffersPerKind; ++i)
    addOffer(element, kFirstMoneyOffer + i, ("btn_money_" + std::to_string(i)).c_str());
  addWidget(new cAnimatedText(kStarsCount, element, "stars_count"));
}

void cGetMoneyLives::addOffer(Engine::iXML* element, Int id, const char* name) {
  Engine::iXML* offer = nullptr;
  // A missing offer element adds no button and no entry in m_offers.
  if (!element || !element->getChild(name, offer) || !offer) return;
  Int from = 0, to = 0;
  // The stars are read before the condition, so both attributes are always checked and logged,
  // even when the amount fails too.
  const Bool sound_price = readAmount(*offer, L"from", kMaxStars, from);
  if (!readAmount(*offer, L"to", id >= kFirstMoneyOffer ? kMaxCoins : kMaxLives, to) || !sound_price) return;
  auto* button = new guiButton(id, offer);
  button->setCaption(number(from), 0);
  button->setCaption(number(to), 1);
  addWidget(button);
  // Keyed by button id, so getOffer can map a clicked id straight to its price and amount.
  m_offers[id] = {from, to};
}

Bool cGetMoneyLives::getOffer(Int id, Int& from, Int& to) const {
  const auto found = m_offers.find(id);
  if (found == m_offers.end()) return false;
  from = found->second.first;
  to = found->second.second;
  return true;
}

void cGetMoneyLives::count(Int widget, Int value, Bool immediate) {
  if (auto* counter = dynamic_cast<cAnimatedText*>(findWidget(widget))) counter->setValue(value, immediate);
}

void cGetMoneyLives::setVisible(Bool visible) {
  m_visible = visible;
  if (!visible || !g_game_state) return;
  count(kLivesCount, g_game_state->m_lives, true);
  count(kMoneyCount, g_game_state->m_money, true);
  count(kStarsCount, g_game_state->m_stars, true);
}

void cGetMoneyLives::buy(Int id, Int from, Int to) {
  // The caller has checked g_game_state.
  cGameState& state = *g_game_state;
  // With 50 stars and an offer for 100, nothing changes and no counter moves.
  if (state.m_stars < from) return;
  state.setStars(state.m_stars - from);
  // After a purchase the counters animate, unlike the immediate set on show.
  count(kStarsCount, state.m_stars, false);
  if (id >= kFirstMoneyOffer) {
    state.addMoney(to);
    count(kMoneyCount, state.m_money, false);
  } else {
    // Lives are summed in a wider type and clamped, so a large amount stops at INT_MAX instead of
    // wrapping.
    state.m_lives = saturated(state.m_lives, to);
    count(kLivesCount, state.m_lives, false);
  }
}

Bool cGetMoneyLives::update(Float dt) {
  if (!cDialog::update(dt)) return false;
  Int from = 0, to = 0;
  if (g_game_state && getOffer(m_result, from, to)) buy(m_result, from, to);
  // Offer clicks return false so the dialog stays open; only the close button ends it.
  return m_result == kDialogLeftButton;
}
