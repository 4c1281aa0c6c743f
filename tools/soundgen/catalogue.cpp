/*
 * Holds the table of every sound the tool can make and turns one row into finished file bytes.
 * catalogue() builds the table once, as a function-local static, so the references and pointers
 * that findSound and main take into it stay valid for the whole run. findSound scans the rows in
 * order by exact name. renderSound runs the row's recipe at the rate stored in its format, levels
 * the samples to the row's kind through levelled, then encodes them with that same format, so
 * synthesis, levelling and file all agree on one rate.
 */
#include "catalogue.h"

#include "recipes.h"

namespace SoundGen {

namespace {

// kEffect and kEffect8 differ only in their last value, 16 against 8; the 8-bit format is used by
// just three rows (click, count_tick, select). kMusic holds the same values as kEffect and is used
// only by music/menu.wav.
constexpr PcmFormat kEffect{1, 22050, 16};
constexpr PcmFormat kEffect8{1, 22050, 8};
constexpr PcmFormat kMusic{1, 22050, 16};

// Aliases used by the table rows; the music kind is named kMusicKind because kMusic already names
// a format.
constexpr SoundKind kShot = SoundKind::Shot;
constexpr SoundKind kExplosion = SoundKind::Explosion;
constexpr SoundKind kEngine = SoundKind::Engine;
constexpr SoundKind kInterface = SoundKind::Interface;
constexpr SoundKind kMusicKind = SoundKind::Music;

}  // namespace

const std::vector<SoundRecipe>& catalogue() {
  // The rows are kept in name order, so --list prints and --all writes in this order. Each name
  // carries its folder and the .wav suffix, and main passes it straight to the output writer as a
  // path below the data folder. Each row needs a format, a recipe function and a kind; there are
  // 50 rows.
  static const std::vector<SoundRecipe> sounds = {
      {"music/menu.wav", kMusic, musicMenu, kMusicKind},
      {"sounds/air_siren.wav", kEffect, airSiren, kInterface},
      {"sounds/bolt_fire.wav", kEffect, boltFire, kShot},
      {"sounds/bomb_blast.wav", kEffect, bombBlast, kExplosion},
      {"sounds/boss_horn.wav", kEffect, bossHorn, kInterface},
      {"sounds/build_tower.wav", kEffect, buildTower, kInterface},
      {"sounds/click.wav", kEffect8, click, kInterface},
      {"sounds/cog_pop_1.wav", kEffect, cogPop1, kExplosion},
      {"sounds/cog_pop_2.wav", kEffect, cogPop2, kExplosion},
      {"sounds/cog_pop_3.wav", kEffect, cogPop3, kExplosion},
      {"sounds/cog_scatter.wav", kEffect, cogScatter, kExplosion},
      {"sounds/count_done.wav", kEffect, countDone, kInterface},
      {"sounds/count_tick.wav", kEffect8, countTick, kInterface},
      {"sounds/dart_fire.wav", kEffect, dartFire, kShot},
      {"sounds/defeat.wav", kEffect, defeat, kInterface},
      {"sounds/ember_fire.wav", kEffect, emberFire, kShot},
      {"sounds/explode_air.wav", kEffect, explodeAir, kExplosion},
      {"sounds/explode_ground_1.wav", kEffect, explodeGround1, kExplosion},
      {"sounds/explode_ground_2.wav", kEffect, explodeGround2, kExplosion},
      {"sounds/explode_tower.wav", kEffect, explodeTower, kExplosion},
      {"sounds/flak_fire.wav", kEffect, flakFire, kShot},
      {"sounds/frost_fire.wav", kEffect, frostFire, kShot},
      {"sounds/harpoon_fire.wav", kEffect, harpoonFire, kShot},
      {"sounds/longshot_fire.wav", kEffect, longshotFire, kShot},
      {"sounds/loop_bastion.wav", kEffect, loopBastion, kEngine},
      {"sounds/loop_crawler.wav", kEffect, loopCrawler, kEngine},
      {"sounds/loop_hauler.wav", kEffect, loopHauler, kEngine},
      {"sounds/loop_march.wav", kEffect, loopMarch, kEngine},
      {"sounds/loop_propeller.wav", kEffect, loopPropeller, kEngine},
      {"sounds/loop_skitter.wav", kEffect, loopSkitter, kEngine},
      {"sounds/lost_life.wav", kEffect, lostLife, kInterface},
      {"sounds/metal_clang.wav", kEffect, metalClang, kExplosion},
      {"sounds/mortar_blast.wav", kEffect, mortarBlast, kExplosion},
      {"sounds/quake_blast.wav", kEffect, quakeBlast, kExplosion},
      {"sounds/ready_to_upgrade.wav", kEffect, readyToUpgrade, kInterface},
      {"sounds/repair_tower.wav", kEffect, repairTower, kInterface},
      {"sounds/rust_blast.wav", kEffect, rustBlast, kExplosion},
      {"sounds/select.wav", kEffect8, select, kInterface},
      {"sounds/sell_tower.wav", kEffect, sellTower, kInterface},
      {"sounds/shell_fire.wav", kEffect, shellFire, kShot},
      {"sounds/shell_heavy_fire.wav", kEffect, shellHeavyFire, kShot},
      {"sounds/shop_star.wav", kEffect, shopStar, kInterface},
      {"sounds/shop_unlock.wav", kEffect, shopUnlock, kInterface},
      {"sounds/storm_fire.wav", kEffect, stormFire, kShot},
      {"sounds/tank_fire.wav", kEffect, tankFire, kShot},
      {"sounds/tank_fire_2.wav", kEffect, tankFire2, kShot},
      {"sounds/upgrade_tower.wav", kEffect, upgradeTower, kInterface},
      {"sounds/victory.wav", kEffect, victory, kInterface},
      {"sounds/world_intro_0.wav", kEffect, worldIntroVale, kInterface},
      {"sounds/world_intro_1.wav", kEffect, worldIntroPass, kInterface},
  };
  return sounds;
}

const SoundRecipe* findSound(const std::string& name) {
  for (const SoundRecipe& recipe : catalogue()) {
    // Compares a std::string with the row's C string by content. The first match wins, so a
    // duplicated name would hide any later row. A name must match in full, folder and suffix
    // included: "sounds/click.wav" is found, "click" is not.
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

std::string renderSound(const SoundRecipe& recipe) {
  // The recipe synthesises at the format's own rate, and levelled measures its 50 ms window at
  // that rate too. For a 22050 Hz row that window is 1102 samples.
  const std::uint32_t rate = recipe.format.rate;
  return encodeWave(levelled(recipe.make(rate), rate, recipe.kind), recipe.format);
}

}  // namespace SoundGen
