#pragma once
// A plain dialog laid out from "help/help.xml", with no behaviour of its
// own. Nothing in the game shows one, and the file is not shipped.
#include "common/gui/dialog.h"

class cHelp : public cDialog {
 public:
  static constexpr const char* kFileName = "help/help.xml";

  cHelp() : cDialog(kFileName) {}
};
