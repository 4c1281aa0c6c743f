#pragma once
// Icons of the enemy kinds of the next wave, read from the world. Draws
// nothing until its icons stand.
class cWorld;

class cNextAttack {
 public:
  explicit cNextAttack(const cWorld* world) : m_world(world) {}
  virtual ~cNextAttack() = default;

  void draw() {}

 private:
  const cWorld* m_world;
};
