#pragma once
// One bitmap-font text as a widget: label, counter, button caption, dialog
// text. setText puts the fixed prefix and suffix around the text, each
// translated on its own; the widget's own anchor replaces the font's while
// it draws.
//
// Attributes: every font key (the font is the element itself), anchor,
// string_before, string_after. Until the first setText the font shows its
// own "string" key, without prefix and suffix. A text built from a missing
// child has no font and draws nothing.
#include <memory>

#include "system/gfxfont.h"
#include "system/gui/guiobject.h"

class guiText : public guiObject {
 public:
  guiText(Int id, Engine::iXML* element);
  // The first child of the tag; without one the text has no font.
  guiText(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  void setColor(UInt argb) override;
  void setPosition(const Vector2& position) override;
  // At a screen point (origin not added).
  virtual void drawAt(const Vector2& point);
  virtual void setText(const WString& text);
  // The shown text, prefix and suffix included.
  virtual const WString& getText() const;
  // The string the text shows: the layout's "string", then the last text
  // set (before the prefix, the suffix and the translation).
  const WString& getKey() const { return m_key; }
  virtual void setStringBefore(const WString& text) { m_string_before = text; }
  virtual void setStringAfter(const WString& text) { m_string_after = text; }
  virtual Vector2 getPosition() const;

  // The font's box: its width is the wrap width and the edit box's limit.
  void setTextBox(const Vector2& size);
  Vector2 getTextBox() const;
  gfxFont* getFont() const { return m_font.get(); }

 protected:
  void load(Engine::iXML* element);

  std::unique_ptr<gfxFont> m_font;
  WString m_key;
  WString m_string_before;
  WString m_string_after;
  UInt m_anchor = kAnchorTopLeft;
};
