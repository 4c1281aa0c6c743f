#pragma once
// Controls made and freed by the test, and elements read from XML text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scavenger.h"
#include "ui/control.h"
#include "xml/xml.h"

namespace ControlTest {

class Controls : public ::testing::Test {
 protected:
  void TearDown() override { freeAll(); }

  void freeAll() {
    cScavenger::setNowFreeing(true);
    for (Engine::cView* root : m_roots) delete root;
    cScavenger::setNowFreeing(false);
    m_roots.clear();
  }

  // A root control (freed by the fixture).
  Engine::cControl* root() { return adopt(new Engine::cControl(nullptr)); }

  template <class T>
  T* adopt(T* view) {
    m_roots.push_back(view);
    return view;
  }

  static std::unique_ptr<Engine::cXML> element(const std::string& text) {
    auto xml = std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
    return xml;
  }

  static void load(Engine::cControl* control, const std::string& text) { control->load(element(text).get()); }

  std::vector<Engine::cView*> m_roots;
};

}  // namespace ControlTest
