/*
 * Keeps the one registered factory; creating a manager calls it, or yields null while none is
 * registered.
 */
#include "common/tutorialmanager.h"

namespace {

TutorialManagerFactory g_factory = nullptr;

}  // namespace

void setTutorialManagerFactory(TutorialManagerFactory factory) { g_factory = factory; }

std::unique_ptr<iTutorialManager> createTutorialManager() { return g_factory ? g_factory() : nullptr; }
