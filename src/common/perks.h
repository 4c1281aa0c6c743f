#pragma once
// The game-wide table of perks from "common/perks.xml". A perk is the set of
// icons of one upgrade branch, named by the icon_name of its hierarchy node:
// the game icon (the tower panel's upgrade buttons), the shop icon and three
// rank icons (0 battlefield, 1 shop level button, 2 shop tower page) whose
// frame is the tower's sublevel. Its three numbers are offered but drive no
// rule of the game.
//
// File: child perks; each child of it (any tag) is one perk with attributes
// name (one word), chanse, value, price and the strip children icon_game,
// icon_shop, icon_rank, icon_rank_medium, icon_rank_big. The first perk of
// a name wins; a later one is logged and skipped.
//
// The icons are shared: a caller sets position and frame, draws, and never
// deletes them. The application creates the table when the splash is left.
#include <map>
#include <memory>

#include "core/types.h"

class gfxAnimation2;

class cPerks {
 public:
  // A missing file or perks element leaves the table empty.
  cPerks();
  virtual ~cPerks();
  cPerks(const cPerks&) = delete;
  cPerks& operator=(const cPerks&) = delete;

  // Null (or 0) for a name no perk has.
  gfxAnimation2* getGameIcon(const char* name) const;
  gfxAnimation2* getShopIcon(const char* name) const;
  // 0 icon_rank, 1 icon_rank_medium, 2 icon_rank_big; null past 2.
  gfxAnimation2* getRankIcon(const char* name, UInt index) const;
  UInt getChance(const char* name) const;
  UInt getValue(const char* name) const;
  UInt getPrice(const char* name) const;

  UInt getCount() const { return static_cast<UInt>(m_perks.size()); }

 private:
  struct Perk {
    std::unique_ptr<gfxAnimation2> game;
    std::unique_ptr<gfxAnimation2> shop;
    std::unique_ptr<gfxAnimation2> rank[3];
    UInt chance = 0;
    UInt value = 0;
    UInt price = 0;
  };

  const Perk* find(const char* name) const;

  std::map<String, Perk> m_perks;
};

// The game-wide perks; the application creates and deletes them.
extern cPerks* g_perks;
