#pragma once
// A one-line text input fed by the engine's character events while its
// dialog is shown (activate to deactivate), with a blinking cursor sprite
// at the end of the text and an optional set of allowed characters. The
// profile dialog takes the player's name with it.
//
// A character is taken only when a player's name may hold it (printable,
// in the basic plane: logic/player_name.h), the font has it, the filter
// (when set) holds it, the text still fits the font's box width, and the
// text still fits a player's name, so whatever is typed saves and reloads
// whole. Backspace (8) removes the last character; line breaks are ignored.
//
// The typed text is kept as typed: the font shows it (where "/n" would
// break the line), but getTypedText never holds a translation, a prefix, a
// suffix or a line break the font made.
//
// Attributes: those of guiText, filter (the whole attribute: a space in it
// allows spaces), child cursor (a sprite, with flash: the blink
// half-period, 0.5 s).
#include <memory>

#include "system/countdown.h"
#include "system/gfxsprite.h"
#include "system/gui/guitext.h"

class guiEditBox : public guiText {
 public:
  // The first child of the tag; without one the box has no font and takes
  // nothing.
  guiEditBox(Int id, Engine::iXML* parent, const String& tag);
  // A destroyed box never receives characters.
  ~guiEditBox() override;

  void draw() override;
  void update(Float dt) override;
  void activate() override;
  void deactivate() override;
  void setOrigin(const Vector2& origin) override;
  void setPosition(const Vector2& position) override;
  // The typed text becomes this text.
  void setText(const WString& text) override;
  // What was typed (or set), as it was.
  const WString& getTypedText() const { return m_typed; }

  // One UTF-16 unit as the engine delivers it.
  void onCharacter(UInt16 character);
  Bool isCursorShown() const { return m_cursor_sign > 0.0f; }
  gfxSprite* getCursor() const { return m_cursor.get(); }

 private:
  static void characterHandler(UInt16 character, void* instance);
  Bool accepts(UInt16 character, const WString& text) const;
  void placeCursor();

  WString m_typed;
  WString m_filter;
  cCountDown m_blink{0.5f};
  Float m_cursor_sign = 1.0f;
  std::unique_ptr<gfxSprite> m_cursor;
  UInt m_align = kAlignCentre;
  Bool m_listening = false;
};
