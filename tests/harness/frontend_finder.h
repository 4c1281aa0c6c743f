#pragma once
// Finders for the front end's screens: the main menu's buttons by their
// layout names ("btnplay", "btnexit", ...), the buttons of whichever of its
// dialogs is on top (the player creation, the player list and its rows as
// "row:<name>", the delete confirmation, the credits), and the options
// with their reset confirmation and full-screen message.
namespace Harness {

// Registers the finders once.
void addFrontEndFinders();

}  // namespace Harness
