#pragma once
// The application's one modal dialog, which takes the whole update while
// it exists: its update reports the id of the button clicked this frame
// (0 none, 1 the left button, 2 the right one).
#include <memory>

#include "core/types.h"

class iModalDialog {
 public:
  virtual ~iModalDialog() = default;
  virtual void draw() = 0;
  virtual Int update(Float dt) = 0;
  // Every text of the dialog that shows the string `key` shows `replacement`
  // (a dialog without texts has none to replace).
  virtual void replaceText(const WString& /*key*/, const WString& /*replacement*/) {}
};

// Makes the dialog laid out in a file; null when no dialog can be made, in
// which case the exit confirmation ends the program at once.
using ModalDialogFactory = std::unique_ptr<iModalDialog> (*)(const char* file);
void setModalDialogFactory(ModalDialogFactory factory);
ModalDialogFactory getModalDialogFactory();
std::unique_ptr<iModalDialog> createModalDialog(const char* file);
