#pragma once
// One tutorial step: a one-time guide with its own trigger, display and
// completion, created by the tutorial manager (tutorialmanager.h) for its
// type (the TutorialStep values of common/tutorialmanager.h). The manager
// updates it every frame and draws it after the current screen; once it
// reports finished, its type is done for the profile.
//
// A step refers to the battlefield's objects only within one update: towers
// are remembered by id and the battlefield is asked for again each frame.
#include "core/types.h"

class cTutorial {
 public:
  enum State : Int { kStarted = 0, kShowing = 1, kFinished = 2 };

  explicit cTutorial(Int type) : m_type(type) {}
  virtual ~cTutorial() = default;
  cTutorial(const cTutorial&) = delete;
  cTutorial& operator=(const cTutorial&) = delete;

  virtual void draw() {}
  virtual void update(Float dt) { (void)dt; }
  virtual Bool isFinished() const { return m_state == kFinished; }

  Int getType() const { return m_type; }
  Int getState() const { return m_state; }

 protected:
  Int m_type;
  Int m_state = kStarted;
};
