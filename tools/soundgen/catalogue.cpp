#include "catalogue.h"

#include "recipes.h"

namespace SoundGen {

namespace {

constexpr PcmFormat kEffect{1, 22050, 16};
constexpr PcmFormat kEffect8{1, 22050, 8};
constexpr PcmFormat kMusic{1, 22050, 16};

}  // namespace

const std::vector<SoundRecipe>& catalogue() {
  static const std::vector<SoundRecipe> sounds = {
      {"music/menu.wav", kMusic, musicMenu},
      {"sounds/air_siren.wav", kEffect, airSiren},
      {"sounds/bolt_fire.wav", kEffect, boltFire},
      {"sounds/bomb_blast.wav", kEffect, bombBlast},
      {"sounds/boss_horn.wav", kEffect, bossHorn},
      {"sounds/build_tower.wav", kEffect, buildTower},
      {"sounds/click.wav", kEffect8, click},
      {"sounds/cog_pop_1.wav", kEffect, cogPop1},
      {"sounds/cog_pop_2.wav", kEffect, cogPop2},
      {"sounds/cog_pop_3.wav", kEffect, cogPop3},
      {"sounds/cog_scatter.wav", kEffect, cogScatter},
      {"sounds/count_done.wav", kEffect, countDone},
      {"sounds/count_tick.wav", kEffect8, countTick},
      {"sounds/dart_fire.wav", kEffect, dartFire},
      {"sounds/defeat.wav", kEffect, defeat},
      {"sounds/ember_fire.wav", kEffect, emberFire},
      {"sounds/explode_air.wav", kEffect, explodeAir},
      {"sounds/explode_ground_1.wav", kEffect, explodeGround1},
      {"sounds/explode_ground_2.wav", kEffect, explodeGround2},
      {"sounds/explode_tower.wav", kEffect, explodeTower},
      {"sounds/flak_fire.wav", kEffect, flakFire},
      {"sounds/frost_fire.wav", kEffect, frostFire},
      {"sounds/harpoon_fire.wav", kEffect, harpoonFire},
      {"sounds/longshot_fire.wav", kEffect, longshotFire},
      {"sounds/loop_bastion.wav", kEffect, loopBastion},
      {"sounds/loop_crawler.wav", kEffect, loopCrawler},
      {"sounds/loop_hauler.wav", kEffect, loopHauler},
      {"sounds/loop_march.wav", kEffect, loopMarch},
      {"sounds/loop_propeller.wav", kEffect, loopPropeller},
      {"sounds/loop_skitter.wav", kEffect, loopSkitter},
      {"sounds/lost_life.wav", kEffect, lostLife},
      {"sounds/metal_clang.wav", kEffect, metalClang},
      {"sounds/mortar_blast.wav", kEffect, mortarBlast},
      {"sounds/quake_blast.wav", kEffect, quakeBlast},
      {"sounds/ready_to_upgrade.wav", kEffect, readyToUpgrade},
      {"sounds/repair_tower.wav", kEffect, repairTower},
      {"sounds/rust_blast.wav", kEffect, rustBlast},
      {"sounds/select.wav", kEffect8, select},
      {"sounds/sell_tower.wav", kEffect, sellTower},
      {"sounds/shell_fire.wav", kEffect, shellFire},
      {"sounds/shell_heavy_fire.wav", kEffect, shellHeavyFire},
      {"sounds/shop_star.wav", kEffect, shopStar},
      {"sounds/shop_unlock.wav", kEffect, shopUnlock},
      {"sounds/storm_fire.wav", kEffect, stormFire},
      {"sounds/tank_fire.wav", kEffect, tankFire},
      {"sounds/tank_fire_2.wav", kEffect, tankFire2},
      {"sounds/upgrade_tower.wav", kEffect, upgradeTower},
      {"sounds/victory.wav", kEffect, victory},
      {"sounds/world_intro_0.wav", kEffect, worldIntroVale},
      {"sounds/world_intro_1.wav", kEffect, worldIntroPass},
  };
  return sounds;
}

const SoundRecipe* findSound(const std::string& name) {
  for (const SoundRecipe& recipe : catalogue()) {
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

std::string renderSound(const SoundRecipe& recipe) {
  return encodeWave(recipe.make(recipe.format.rate), recipe.format);
}

}  // namespace SoundGen
