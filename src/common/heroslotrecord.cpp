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
  HeroSlotRecord read;
  // Each value is followed by one separator character, whatever it is.
  if (!(in >> read.m_type)) return record;
  record.m_type = read.m_type;
  in.get();
  if (!(in >> read.m_experience)) return record;
  record.m_experience = read.m_experience;
  in.get();
  if (!(in >> read.m_depth)) return record;
  record.m_depth = read.m_depth;
  in.get();
  if (!(in >> read.m_sublevel)) return record;
  record.m_sublevel = read.m_sublevel;
  in.get();
  in >> record.m_path;
  return record;
}

Bool HeroSlotRecord::operator==(const HeroSlotRecord& other) const {
  return m_type == other.m_type && m_experience == other.m_experience && m_depth == other.m_depth &&
         m_sublevel == other.m_sublevel && m_path == other.m_path;
}
