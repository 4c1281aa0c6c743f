#pragma once
// The synthesis recipes of the sound catalogue, by group. Each makes the
// samples of one sound at the given rate.
#include <cstdint>
#include <vector>

#include "synth.h"

namespace SoundGen {

using Samples = std::vector<float>;

// Equal temperament from A4 = 440 Hz; n counts semitones from A4.
float tone(int n);
// Fades the edges (3 ms); the catalogue levels the sound by its kind.
Samples finish(cMixer& mix);

// Interface: clicks, picks, fanfares, shop.
Samples click(std::uint32_t rate);
Samples select(std::uint32_t rate);
Samples worldIntroVale(std::uint32_t rate);
Samples worldIntroPass(std::uint32_t rate);
Samples shopStar(std::uint32_t rate);
Samples shopUnlock(std::uint32_t rate);
Samples countTick(std::uint32_t rate);
Samples countDone(std::uint32_t rate);

// Towers and the Beacon.
Samples buildTower(std::uint32_t rate);
Samples upgradeTower(std::uint32_t rate);
Samples sellTower(std::uint32_t rate);
Samples repairTower(std::uint32_t rate);
Samples explodeTower(std::uint32_t rate);
Samples readyToUpgrade(std::uint32_t rate);
Samples lostLife(std::uint32_t rate);
Samples victory(std::uint32_t rate);
Samples defeat(std::uint32_t rate);
Samples bossHorn(std::uint32_t rate);
Samples airSiren(std::uint32_t rate);

// Shots and blasts.
Samples boltFire(std::uint32_t rate);
Samples longshotFire(std::uint32_t rate);
Samples mortarBlast(std::uint32_t rate);
Samples quakeBlast(std::uint32_t rate);
Samples rustBlast(std::uint32_t rate);
Samples frostFire(std::uint32_t rate);
Samples emberFire(std::uint32_t rate);
Samples harpoonFire(std::uint32_t rate);
Samples flakFire(std::uint32_t rate);
Samples stormFire(std::uint32_t rate);
Samples shellFire(std::uint32_t rate);
Samples shellHeavyFire(std::uint32_t rate);
Samples dartFire(std::uint32_t rate);
Samples bombBlast(std::uint32_t rate);
Samples tankFire(std::uint32_t rate);
Samples tankFire2(std::uint32_t rate);

// Enemies falling apart.
Samples cogPop1(std::uint32_t rate);
Samples cogPop2(std::uint32_t rate);
Samples cogPop3(std::uint32_t rate);
Samples cogScatter(std::uint32_t rate);
Samples explodeGround1(std::uint32_t rate);
Samples explodeGround2(std::uint32_t rate);
Samples metalClang(std::uint32_t rate);
Samples explodeAir(std::uint32_t rate);

// Seamless engine and march loops: one or two seconds, every oscillator a
// whole number of periods long, filters run around the loop.
Samples loopMarch(std::uint32_t rate);
Samples loopSkitter(std::uint32_t rate);
Samples loopHauler(std::uint32_t rate);
Samples loopCrawler(std::uint32_t rate);
Samples loopBastion(std::uint32_t rate);
Samples loopPropeller(std::uint32_t rate);

// Music.
Samples musicMenu(std::uint32_t rate);

}  // namespace SoundGen
