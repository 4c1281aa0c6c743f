/*
 * Builds the hero-slot buy dialog's two texts and centre button. Each time the dialog is shown it
 * refills the texts and shows one of two layouts by comparing the player's stars with the price.
 */
#include "game/controls/bar/buyherodlg.h"

#include "common/gamestate.h"
#include "system/gui/guibutton.h"
#include "system/gui/guitext.h"
#include "system/textformat.h"

cBuyHeroDlg::cBuyHeroDlg(Engine::iXML* element) : cDialog(element) {
  m_description = new guiText(kDescription, element, "description");
  // The loaded text is kept as a format, so every showing formats the numbers afresh instead of
  // formatting text that is already filled.
  m_description_format = m_description->getText();
  addWidget(m_description);
  m_insufficient = new guiText(kInsufficient, element, "insufficient");
  m_insufficient_format = m_insufficient->getText();
  addWidget(m_insufficient);
  m_centre = new guiButton(kDialogRightButton, element, "btncenter");
  addWidget(m_centre);
}

void cBuyHeroDlg::setVisible(Bool visible) {
  cDialog::setVisible(visible);
  if (!visible || !m_manager) return;
  // Without a game state the stars count as 0, so any positive price shows the insufficient
  // layout.
  const Int stars = g_game_state ? g_game_state->m_stars : 0;
  const Bool affordable = stars >= m_price;
  if (affordable) {
    m_description->setText(formatNumbers(m_description_format, {m_price, stars}));
  } else {
    m_insufficient->setText(formatNumbers(m_insufficient_format, {m_price}));
  }
  // Buy and cancel show only when the price is affordable. The insufficient text and the centre
  // button show in exactly the opposite case.
  m_manager->setVisible(m_description, affordable);
  m_manager->setVisible(kDialogLeftButton, affordable);
  m_manager->setVisible(m_manager->findById(kDialogRightButton), affordable);
  m_manager->setVisible(m_insufficient, !affordable);
  m_manager->setVisible(m_centre, !affordable);
}
