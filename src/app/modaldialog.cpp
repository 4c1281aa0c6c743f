/*
 * Holds the factory that createModalDialog calls, which is the layout dialog's unless another is
 * set.
 */
#include "app/modaldialog.h"

#include "app/layoutdialog.h"

namespace {

ModalDialogFactory g_factory = &makeLayoutDialog;

}  // namespace

void setModalDialogFactory(ModalDialogFactory factory) { g_factory = factory; }

ModalDialogFactory getModalDialogFactory() { return g_factory; }

// With the factory set to null, every request gives null.
std::unique_ptr<iModalDialog> createModalDialog(const char* file) { return g_factory ? g_factory(file) : nullptr; }
