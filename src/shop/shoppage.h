#pragma once
// A page of the shop: shown by activate, drawn and updated every frame
// while the shop is open.
#include "core/types.h"

class cShopPage {
 public:
  cShopPage() = default;
  virtual ~cShopPage() = default;
  cShopPage(const cShopPage&) = delete;
  cShopPage& operator=(const cShopPage&) = delete;

  virtual void activate() = 0;
  virtual void draw() = 0;
  virtual Bool update(Float dt) = 0;
};
