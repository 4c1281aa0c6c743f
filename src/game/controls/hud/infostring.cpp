/*
 * Shows a text as a dot-matrix scroller. The constructor reads the dot sprite and a font whose
 * mask holds one byte per dot. show formats the text and turns each character found in the font's
 * symbols into a cSymbol. update advances the wave phase and moves the text through flying in,
 * holding and flying out. draw lays the columns out left to right, lets each symbol draw its
 * column, and clears m_active once no column is left on screen.
 */
#include "game/controls/hud/infostring.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "files/file_manager.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "game/infostring.xml";
constexpr Float kTwoPi = 6.2831855f;
constexpr Float kSpeed = 900.0f;
constexpr Float kHoldTime = 1.0f;
constexpr Float kPhaseSpeed = 10.0f;
constexpr Float kColumnPhase = 0.2f;
constexpr std::size_t kMessageBytes = 1024;
// The mask byte of a lit dot; every other value is dark.
constexpr unsigned char kLit = 0;

}  // namespace

cInfoString::cInfoString() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFile) : nullptr;
  if (!document) return;
  Engine::iXML* element = nullptr;
  if (document->getChild("dot", element)) {
    m_dot = std::make_unique<gfxSprite>(element);
    fromString(m_dots_delta, element->getAttribute(L"dots_delta"));
    fromString(m_amplitude, element->getAttribute(L"amplitude"));
  }
  if (document->getChild("font", element)) readFont(element);
  document->release();
}

cInfoString::~cInfoString() = default;

void cInfoString::readFont(Engine::iXML* font) {
  fromString(m_width, font->getAttribute(L"width"));
  fromString(m_height, font->getAttribute(L"height"));
  m_symbols = wideToUtf8(font->getAttribute(L"symbols"));
  // Counted in long long so a large width, height and symbol count cannot overflow before the size
  // check; negative sizes count as 0.
  const long long bytes =
      static_cast<long long>(std::max(m_width, 0)) * std::max(m_height, 0) * static_cast<long long>(m_symbols.size());
  if (m_width <= 0 || m_height <= 0 || bytes > kMaxMaskBytes) {
    Engine::logMessage("(EE) '%s': a font of %d x %d dots and %d symbols has no mask.", kFile, m_width, m_height,
                       static_cast<Int>(m_symbols.size()));
    m_width = m_height = 0;
    return;
  }
  m_row_length = static_cast<Int>(m_symbols.size()) * m_width;
  // Bytes the file does not supply stay 1, which is dark.
  m_mask.assign(static_cast<std::size_t>(bytes), 1);
  String file;
  fromString(file, font->getAttribute(L"file"));
  readMask(file);
}

void cInfoString::readMask(const String& file) {
  Engine::iFileManager* files = Engine::iFileManager::instance();
  std::unique_ptr<Engine::iFile> input(files && !file.empty() ? files->openFile(file) : nullptr);
  if (!input) return;
  const Int size = static_cast<Int>(m_mask.size());
  const LongLong available = input->getSize();
  if (available != size) Engine::logMessage("Font mask '%s' size should be %d", file.c_str(), size);
  // A short file fills only the mask's start, and a long one is read only up to the mask's size. A
  // 600-byte mask with a 500-byte file reads 500 bytes and leaves the rest dark.
  const Int wanted = static_cast<Int>(std::clamp<LongLong>(available, 0, size));
  if (wanted > 0) input->read(m_mask.data(), wanted);
}

void cInfoString::show(const char* format, ...) {
  m_active = true;
  m_stage = kFlyingIn;
  m_x = static_cast<Float>(g_screen_width);
  m_y = (static_cast<Float>(g_screen_height) - static_cast<Float>(m_height) * m_dots_delta) / 2.0f;
  m_phase = 0.0f;
  m_characters.clear();
  char message[kMessageBytes];
  va_list arguments;
  va_start(arguments, format);
  // A message longer than the buffer is cut to 1023 bytes.
  std::vsnprintf(message, sizeof(message), format, arguments);
  va_end(arguments);
  for (const char* c = message; *c; ++c) {
    const std::size_t index = m_symbols.find(*c);
    if (index == String::npos || m_width <= 0) continue;
    // The symbol gets the character's first column in a mask row, which is index times width: the
    // third symbol of a 5-dot font starts at column 10.
    m_characters.emplace_back(this, static_cast<Int>(index) * m_width);
  }
}

void cInfoString::showNumber(Int number) { show("%.2d", number); }

void cInfoString::update(Float dt) {
  if (!m_active) return;
  m_phase += kPhaseSpeed * dt;
  while (m_phase > kTwoPi) m_phase -= kTwoPi;
  switch (m_stage) {
    case kFlyingIn: {
      m_x -= kSpeed * dt;
      // This is where the text sits centred: 3 characters 5 dots wide at 4 units apart span 60, so
      // on an 800-wide screen it stops at 370.
      const Float centred = (static_cast<Float>(g_screen_width) -
                             m_dots_delta * static_cast<Float>(m_width) * static_cast<Float>(m_characters.size())) /
                            2.0f;
      if (m_x <= centred) {
        m_x = centred;
        m_stage = kHolding;
        m_hold_time = kHoldTime;
      }
      break;
    }
    case kHolding:
      m_hold_time -= dt;
      if (m_hold_time <= 0.0f) m_stage = kFlyingOut;
      break;
    default:
      m_x -= kSpeed * dt;
      break;
  }
}

void cInfoString::draw() {
  if (!m_active) return;
  // Cleared here and set again by any column still right of the screen's left edge, so the message
  // ends by itself once it has flown out.
  m_active = false;
  Float x = m_x;
  Float phase = m_phase;
  for (const cSymbol& symbol : m_characters) {
    for (Int column = 0; column < m_width; ++column) {
      if (x + m_dots_delta > 0.0f) {
        m_active = true;
        symbol.drawColumn(column, x, m_y + std::sin(phase) * m_amplitude);
        // The rest of a character right of the screen is not drawn yet.
        if (x > static_cast<Float>(g_screen_width) + m_dots_delta) break;
      }
      x += m_dots_delta;
      phase += kColumnPhase;
      if (phase > kTwoPi) phase -= kTwoPi;
    }
  }
}

Bool cInfoString::isLit(Int index) const {
  // An index outside the mask reads as dark.
  return index >= 0 && index < static_cast<Int>(m_mask.size()) && m_mask[static_cast<std::size_t>(index)] == kLit;
}

void cInfoString::drawDot(Float x, Float y) const {
  if (m_dot) m_dot->drawAt(x, y);
}
