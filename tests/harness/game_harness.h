#pragma once
// The whole game, headless: the real engine with the application's
// callbacks on SDL's offscreen driver (real GL), in the test's private XDG
// folder, with a clock that moves only by the frame time the test chooses.
// Input goes the real way: SDL events into the message queue, the window
// procedure and the input service. Focus, pointer and keys come from the
// harness alone: a window system's own (x11) are dropped.
//
//   Harness::cGameHarness game;      // boots; nothing has run yet
//   game.frames(3);                  // start-up, splash loading, first draw
//   game.tap(*game.find("btnplay")); // click what the layout placed
//
// Screens and the modal dialog can be replaced through the options (fakes
// for the mode machine's tests); the replacements are undone at the end.
// Deleting the harness ends the game (as the quit message does) if the test
// did not, then deletes the engine.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/modaldialog.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "math/rect.h"
#include "math/vector2.h"

namespace Engine {
class iEngine;
}
union SDL_Event;

namespace Harness {

class cFrameClock;

class cGameHarness {
 public:
  struct Options {
    Bool sound = true;
    // Replaces the screen of a mode (null: the mode has no screen).
    std::vector<std::pair<Int, ScreenFactory>> screens;
    // Replaces the dialogs the application makes, when set.
    std::optional<ModalDialogFactory> dialogs;
    // Files laid into the writable folder before the start, where they win
    // over the data set's files of the same name.
    std::vector<std::pair<std::string, std::string>> files;
    // False keeps the writable folder of the run before (settings and
    // profiles), as a restart of the program finds it.
    Bool fresh_folders = true;
    // Texts without a string-table entry come back marked and are written
    // to "strdubp.xml" in the writable folder when the game ends.
    Bool dump_strings = false;
  };

  cGameHarness();
  explicit cGameHarness(const Options& options);
  ~cGameHarness();
  cGameHarness(const cGameHarness&) = delete;
  cGameHarness& operator=(const cGameHarness&) = delete;

  // Runs n frames: the queued messages first, then one engine tick. The
  // quit message ends the game as the program does: the shutdown callback,
  // then the engine is deleted (writing the settings). Returns false once
  // the game has ended.
  Bool frames(int n = 1);
  int frameCount() const { return m_frames; }
  // The time each frame advances the clock (1/60 s unless set).
  void setFrameTime(Float seconds);
  // The frames-per-second figure the game sees, whatever the machine does.
  void setFps(Float fps);

  Bool ended() const { return m_ended; }
  // What the shutdown callback returned.
  Bool shutdownResult() const { return m_shutdown_result; }
  // The code of the quit message that ended the game (none before).
  std::optional<Int> quitCode() const { return m_quit_code; }

  // The pointer (the left mouse button) at a screen position.
  void pointerDown(const Vector2& at);
  void pointerMove(const Vector2& to);
  void pointerUp(const Vector2& at);
  // Down and up in two frames, as a player's click.
  void tap(const Vector2& at);
  void tap(const Rect& on);
  // A click where a finder places the query; a test failure when none does.
  void tap(const std::string& query);
  // Characters as typed (UTF-8; a long text goes in several events, as an
  // input method sends it), and one key pressed and released, with SDL's
  // modifier bits held (KMOD_ALT for Alt+Enter).
  void type(const std::string& text);
  void key(Int sdl_keycode, UInt16 modifiers = 0);
  // The window's close button, and losing or regaining the activation.
  void requestClose();
  void setFocus(Bool focused);

  // Frames until the condition holds (it is asked before each frame); false
  // when it does not within `limit` frames or the game ends.
  Bool waitFor(const std::function<Bool()>& condition, int limit = 2000);
  // The splash tapped away until the main menu runs, and one frame more:
  // a new player then sees the creation dialog.
  Bool toMainMenu();
  // The name typed into the open creation dialog and its OK tapped.
  void createPlayer(const std::string& name);

  // Where the current screen placed a widget or sprite, by id ("#7") or by
  // name; nothing when no finder knows it. The widget and drawable code
  // registers finders as it comes.
  using Finder = std::function<std::optional<Rect>(const std::string& query)>;
  static void addFinder(Finder finder);
  std::optional<Rect> find(const std::string& query) const;
  std::optional<Rect> find(Int id) const { return find("#" + std::to_string(id)); }

  // The writable folder ($XDG_DATA_HOME/orvanta/), where settings and
  // profiles are written.
  std::string writablePath(const std::string& name = "") const;

 private:
  void push(const SDL_Event& event);
  void applyFps();
  void end();

  std::unique_ptr<cFrameClock> m_clock;
  std::unique_ptr<Engine::iEngine> m_engine;
  std::vector<std::pair<Int, ScreenFactory>> m_saved_screens;
  UInt m_window_id = 0;
  int m_frames = 0;
  Bool m_ended = false;
  Bool m_shutdown_result = false;
  std::optional<Int> m_quit_code;
  std::optional<Float> m_fps;
  Vector2 m_pointer;
};

}  // namespace Harness
