#pragma once
// Controls made and freed by the test, and elements read from XML text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scavenger.h"
#include "ui/control.h"
#include "xml/xml.h"

namespace ControlTest {

inline std::unique_ptr<Engine::cXML> element(const std::string& text) {
  return std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
}

inline void load(Engine::cControl* control, const std::string& text) { control->load(element(text).get()); }

// Root views deleted together (with the scavenger's freeing flag raised).
class ControlOwner {
 public:
  ~ControlOwner() { freeAll(); }

  void freeAll() {
    cScavenger::setNowFreeing(true);
    for (Engine::cView* root : m_roots) delete root;
    cScavenger::setNowFreeing(false);
    m_roots.clear();
  }

  Engine::cControl* root() { return adopt(new Engine::cControl(nullptr)); }

  template <class T>
  T* adopt(T* view) {
    m_roots.push_back(view);
    return view;
  }

 private:
  std::vector<Engine::cView*> m_roots;
};

class Controls : public ::testing::Test {
 protected:
  void TearDown() override { freeAll(); }
  void freeAll() { m_owner.freeAll(); }
  Engine::cControl* root() { return m_owner.root(); }
  template <class T>
  T* adopt(T* view) {
    return m_owner.adopt(view);
  }

  ControlOwner m_owner;
};

}  // namespace ControlTest
