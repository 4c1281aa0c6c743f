#pragma once
// The application's modal dialog made from a layout file (the exit
// confirmation): shown at once, it reports the id of the button clicked.
#include <memory>

#include "app/modaldialog.h"
#include "common/gui/dialog.h"

class cLayoutDialog : public iModalDialog {
 public:
  explicit cLayoutDialog(const char* file);

  void draw() override { m_dialog.draw(); }
  Int update(Float dt) override { return m_dialog.update(dt) ? m_dialog.getResult() : 0; }
  void replaceText(const WString& key, const WString& replacement) override;

  // A layout without a button to click could never be answered.
  Bool canAnswer() const;
  cDialog& dialog() { return m_dialog; }

 private:
  cDialog m_dialog;
};

// The factory the application uses: null when the file gives no dialog
// that can be answered.
std::unique_ptr<iModalDialog> makeLayoutDialog(const char* file);
