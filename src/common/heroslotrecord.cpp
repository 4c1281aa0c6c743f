#include "common/heroslotrecord.h"

#include <locale>
#include <sstream>

Int HeroSlotRecord::getDigit(UInt pos) const {
  if (pos >= m_path.size()) return -1;
  const char digit = m_path[pos];
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

String HeroSlotRecord::toText() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << m_type << ' ' << m_experience << ' ' << m_depth << ' ' << m_sublevel << ' ' << m_path;
  return out.str();
}

HeroSlotRecord HeroSlotRecord::fromText(const String& text) {
  HeroSlotRecord record;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  // Each number is followed by one separator character, whatever it is. A
  // number that does not read ends the reading; the rest keeps its default.
  auto next = [&in](auto& field) {
    auto value = field;
    if (!(in >> value)) return false;
    field = value;
    in.get();
    return true;
  };
  if (next(record.m_type) && next(record.m_experience) && next(record.m_depth) && next(record.m_sublevel))
    in >> record.m_path;
  return record;
}

Bool HeroSlotRecord::operator==(const HeroSlotRecord& other) const {
  return m_type == other.m_type && m_experience == other.m_experience && m_depth == other.m_depth &&
         m_sublevel == other.m_sublevel && m_path == other.m_path;
}
