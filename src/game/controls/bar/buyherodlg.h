#pragma once
// The dialog that sells another hero slot for stars. Shown, it says the
// price and the player's stars with the buy (left) and cancel (right)
// buttons when the stars cover the price, else the price alone with the
// centre button that closes it. Its texts' translations are filled by the
// safe number formatter: description with the price and the stars,
// insufficient with the price.
//
// Layout: a dialog (btnleft, btnright, statics) plus children description
// (text, id 100), insufficient (text, id 101) and btncenter (button, id 2,
// answering like btnright).
#include "common/gui/dialog.h"

class guiButton;
class guiText;

class cBuyHeroDlg : public cDialog {
 public:
  enum WidgetId : Int { kDescription = 100, kInsufficient = 101 };

  explicit cBuyHeroDlg(Engine::iXML* element);

  void setVisible(Bool visible) override;
  void setPrice(Int price) { m_price = price; }
  Int getPrice() const { return m_price; }

  guiText* getDescription() const { return m_description; }
  guiText* getInsufficient() const { return m_insufficient; }
  guiButton* getCentreButton() const { return m_centre; }

 private:
  Int m_price = 0;
  guiText* m_description = nullptr;
  guiText* m_insufficient = nullptr;
  guiButton* m_centre = nullptr;
  WString m_description_format;
  WString m_insufficient_format;
};
