/*
 * Generates an indented, game-style XML document of at least a requested size. cNumbers is a
 * seeded pseudo-random generator whose values fill in counts, coordinates, costs and word choices,
 * and cText appends indented lines to the caller's string. makeGameDocument writes the prolog, the
 * root and one towers block. It then repeats rounds of worlds, screens and a string table until
 * the output reaches the target, so the result overshoots by up to one round plus the closing root
 * tag. The fixed seed makes each run produce the same sequence of values.
 */
#include "game_document.h"

#include <cstdint>
#include <string>

namespace Bench {

namespace {

class cText {
 public:
  // Keeps a reference, so the string must outlive this object.
  explicit cText(std::string& out) : m_out(out) {}

  void line(int depth, const std::string& text) {
    // Two spaces per depth level: depth 3 indents by six.
    m_out.append(static_cast<std::size_t>(depth) * 2, ' ');
    m_out += text;
    m_out += '\n';
  }

 private:
  std::string& m_out;
};

class cNumbers {
 public:
  std::uint32_t next(std::uint32_t below) {
    // Linear congruential step; unsigned arithmetic wraps modulo 2^32.
    m_state = m_state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which have the shortest period in this kind of generator, then reduces
    // into [0, below); below must be nonzero.
    return (m_state >> 8) % below;
  }
  std::string integer(std::uint32_t below) { return std::to_string(next(below)); }
  // The fraction is 0 to 99 without zero padding: 7 and 5 give "7.5".
  std::string decimal(std::uint32_t below) { return std::to_string(next(below)) + "." + std::to_string(next(100)); }

 private:
  std::uint32_t m_state = 12345;
};

const char* const kEnemies[] = {"goblin", "orc", "wolf_rider", "troll", "bat", "shaman", "golem", "wyvern", "ogre"};
const char* const kTowers[] = {"arrow", "cannon", "frost", "fire", "lightning", "poison"};
const char* const kWidgets[] = {"btnplay", "btnoptions", "caption", "logo", "slider", "checkbox", "panel", "icon"};
const char* const kWords[] = {"Build", "towers", "near", "the", "river", "bend", "to", "stop", "the", "first",
                              "wave", "before", "it", "reaches", "old", "bridge", "gold", "and", "stone", "runs"};

std::string sentence(cNumbers& numbers, int words) {
  std::string text;
  for (int i = 0; i < words; ++i) {
    if (i) text += ' ';
    // kWords has 20 entries, matching the bound of 20.
    text += kWords[numbers.next(20)];
  }
  return text;
}

void world(cText& t, cNumbers& n, int index) {
  t.line(2, "<world id=\"" + std::to_string(index) + "\" name=\"" + sentence(n, 2) + "\" music=\"music/world" +
                std::to_string(index % 3) + ".ogg\" weather=\"" + n.integer(3) + "\">");
  // Each world holds 8 missions, each with 2 paths of 12 points and 10 waves of 3 groups.
  for (int m = 0; m < 8; ++m) {
    t.line(3, "<mission id=\"m" + std::to_string(index) + "_" + std::to_string(m) + "\" map=\"maps/w" +
                  std::to_string(index) + "m" + std::to_string(m) + ".png\" gold=\"" + n.integer(900) +
                  "\" lives=\"20\" hint=\"" + sentence(n, 7) + "\">");
    for (int p = 0; p < 2; ++p) {
      t.line(4, "<path id=\"" + std::to_string(p) + "\">");
      for (int k = 0; k < 12; ++k)
        t.line(5, "<point x=\"" + n.integer(1024) + "\" y=\"" + n.integer(768) + "\"/>");
      t.line(4, "</path>");
    }
    for (int w = 0; w < 10; ++w) {
      t.line(4, "<wave delay=\"" + n.decimal(20) + "\" bonus=\"" + n.integer(60) + "\">");
      for (int g = 0; g < 3; ++g)
        t.line(5, "<group enemy=\"" + std::string(kEnemies[n.next(9)]) + "\" count=\"" + n.integer(30) +
                      "\" interval=\"" + n.decimal(3) + "\" path=\"" + n.integer(2) + "\" hp_scale=\"" +
                      n.decimal(3) + "\"/>");
      t.line(4, "</wave>");
    }
    t.line(3, "</mission>");
  }
  t.line(2, "</world>");
}

void towers(cText& t, cNumbers& n) {
  t.line(1, "<towers>");
  // Written once per document, before any round.
  for (const char* name : kTowers) {
    t.line(2, std::string("<tower name=\"") + name + "\" cost=\"" + n.integer(200) + "\" sprite=\"towers." + name +
                  "\" sound=\"sounds/" + name + "_shot.wav\">");
    for (int level = 0; level < 4; ++level)
      t.line(3, "<level damage=\"" + n.integer(90) + "\" range=\"" + n.integer(300) + "\" rate=\"" +
                    n.decimal(3) + "\" upgrade=\"" + n.integer(400) + "\" splash=\"" + n.decimal(80) + "\"/>");
    t.line(3, "<description>" + sentence(n, 12) + "</description>");
    t.line(2, "</tower>");
  }
  t.line(1, "</towers>");
}

void screen(cText& t, cNumbers& n, int index) {
  t.line(2, "<screen name=\"screen" + std::to_string(index) + "\" background=\"gfx/back" +
                std::to_string(index % 7) + ".png\">");
  for (int w = 0; w < 14; ++w) {
    // The element name is the drawn widget tag, so the closing tag below reuses it.
    const std::string tag = kWidgets[n.next(8)];
    t.line(3, "<" + tag + " sprite=\"ui." + tag + "_" + n.integer(9) + "\" anchor=\"" + n.integer(9) +
                  "\" position=\"" + n.integer(1024) + " " + n.integer(768) + "\" visible=\"1\">");
    t.line(4, "<caption face=\"label\" string=\"menu." + tag + "\" position=\"0 -10\" color=\"ff" +
                  std::to_string(100000 + n.next(800000)) + "\"/>");
    t.line(4, "<sounds click=\"sounds/click.wav\" over=\"sounds/over.wav\"/>");
    t.line(3, "</" + tag + ">");
  }
  t.line(2, "</screen>");
}

void strings(cText& t, cNumbers& n, int count) {
  t.line(1, "<strings>");
  for (int s = 0; s < count; ++s)
    t.line(2, "<s><text>key." + std::to_string(s) + "</text><translation>" + sentence(n, 6) +
                  "</translation></s>");
  t.line(1, "</strings>");
}

}  // namespace

std::string makeGameDocument(std::size_t target_bytes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  cText t(out);
  cNumbers n;
  t.line(0, "<game version=\"3\">");
  towers(t, n);
  // Size is checked only between rounds; a target at or below what is already written yields no
  // rounds.
  for (int round = 0; out.size() < target_bytes; ++round) {
    t.line(1, "<worlds part=\"" + std::to_string(round) + "\">");
    // World and screen indexes continue across rounds, so ids stay unique.
    for (int w = 0; w < 3; ++w) world(t, n, round * 3 + w);
    t.line(1, "</worlds>");
    t.line(1, "<screens part=\"" + std::to_string(round) + "\">");
    for (int s = 0; s < 6; ++s) screen(t, n, round * 6 + s);
    t.line(1, "</screens>");
    strings(t, n, 120);
  }
  t.line(0, "</game>");
  return out;
}

}  // namespace Bench
