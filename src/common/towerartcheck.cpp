/*
 * Checks every tower node of the hierarchy against the art file once. checkTowerArt loads the art
 * and bullets documents, then cArtCheck walks each type's tree and checks each distinct tower
 * name. checkNode stops at the first problem of a node (missing art, too many guns or no guns) and
 * otherwise checks each gun's bullet and turn speed in checkGun. Every finding is only logged and
 * nothing is changed. Both documents are released when checkTowerArt returns, after the walk that
 * reads them.
 */
#include "common/towerartcheck.h"

#include <limits>
#include <set>
#include <string>
#include <utility>

#include "common/node.h"
#include "common/towerart.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace {

const char* const kArtFile = "game/towers.xml";
const char* const kBulletsFile = "game/bullets.xml";

// The document, when the file exists; released with the check.
class cDocument {
 public:
  // Only an existing file is asked of the resource manager, so a missing one is never requested
  // and stays null.
  explicit cDocument(const char* file) {
    Engine::iFileManager* files = Engine::iFileManager::instance();
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    if (files && resources && files->fileExists(file)) m_xml = resources->getXML(file);
  }
  ~cDocument() {
    if (m_xml) m_xml->release();
  }
  cDocument(const cDocument&) = delete;
  cDocument& operator=(const cDocument&) = delete;
  const Engine::cXML* get() const { return m_xml; }

 private:
  Engine::cXML* m_xml = nullptr;
};

class cArtCheck {
 public:
  cArtCheck(const Engine::iXML& art, const Engine::iXML* bullets, const char* hierarchy_file)
      : m_art(art), m_bullets(bullets), m_hierarchy_file(hierarchy_file) {}

  // The node and its subtree; a name met twice under a type is checked once.
  void checkTree(UInt type, const cNode* node) {
    if (!node) return;
    // Keyed by type and name, so the same tower name under two types is checked for each type. The
    // subtrees are walked even for a name already seen.
    if (m_seen.insert({type, node->getTowerName()}).second) checkNode(type, node->getTowerName());
    checkTree(type, node->getChild(0));
    checkTree(type, node->getChild(1));
  }

 private:
  void checkNode(UInt type, const String& name) const {
    const Engine::iXML* art = findTowerArtAsWritten(&m_art, type, name);
    if (!art) {
      Engine::logMessage(
          "(WW) File '%s': 'tower_name' = '%s' has no art under '%s' in '%s': such a tower stands unseen and never "
          "fires.",
          m_hierarchy_file, name.c_str(), towerTypeTag(type), kArtFile);
      return;
    }
    // Built only once the art is found, as the label of every later message for this tower.
    const String tower = "tower '" + name + "' under '" + towerTypeTag(type) + "'";
    // Over the bound, the art is what findTowerArt refuses, so its guns are not checked further.
    if (towerGunCount(*art) > kMaxTowerGuns) {
      Engine::logMessage("(EE) File '%s': %s is refused as damaged: it has %u guns, above the bound of %u.", kArtFile,
                         tower.c_str(), towerGunCount(*art), kMaxTowerGuns);
      return;
    }
    Engine::iXML* guns = nullptr;
    if (!art->getChild("guns", guns) || !guns || guns->getChildCount() == 0) {
      Engine::logMessage("(WW) File '%s': %s has no guns: it never fires.", kArtFile, tower.c_str());
      return;
    }
    for (UInt i = 0; i < guns->getChildCount(); ++i) {
      Engine::iXML* gun = nullptr;
      if (guns->getChildAt(i, gun, nullptr) && gun) checkGun(*gun, tower + ", gun " + std::to_string(i + 1));
    }
  }

  // The bullet is looked up by its name's first word, as the gun fires it.
  void checkGun(const Engine::iXML& gun, const String& owner) const {
    String bullet;
    fromString(bullet, gun.getAttribute(L"bullet_name"));
    Engine::iXML* definition = nullptr;
    // Without the bullets document nothing is looked up; an empty name counts as naming no bullet.
    if (m_bullets && (bullet.empty() || !m_bullets->getChild(bullet, definition) || !definition))
      Engine::logMessage("(WW) File '%s': %s: 'bullet_name' = '%s' names no bullet in '%s': no shot of it hurts.",
                         kArtFile, owner.c_str(), wideToUtf8(gun.getAttribute(L"bullet_name")).c_str(), kBulletsFile);
    // A turn of 0 degrees a second never aims the gun (one below 0 is the
    // gun's own to report).
    const WString turn = gun.getAttribute(L"rotation_speed");
    // NaN for a missing attribute, so only a written value of 0 compares equal: "0" is logged, an
    // empty attribute is not.
    Double speed = std::numeric_limits<Double>::quiet_NaN();
    if (!turn.empty()) fromString(speed, turn);
    if (speed == 0.0)
      Engine::logMessage("(WW) File '%s': %s: 'rotation_speed' = '%s' never turns the gun: it never fires.", kArtFile,
                         owner.c_str(), wideToUtf8(turn).c_str());
  }

  const Engine::iXML& m_art;
  const Engine::iXML* m_bullets;
  const char* m_hierarchy_file;
  std::set<std::pair<UInt, String>> m_seen;
};

}  // namespace

void checkTowerArt(const std::vector<std::unique_ptr<cNode>>& roots, const char* hierarchy_file) {
  const cDocument art(kArtFile);
  // A missing or empty art file returns without a message.
  if (!art.get() || art.get()->getChildCount() == 0) return;
  Engine::iXML* towers = nullptr;
  if (!art.get()->getChild("towers", towers) || !towers) {
    Engine::logMessage("(WW) File '%s' holds no 'towers': no tower has art or guns, so none is seen or fires.",
                       kArtFile);
    return;
  }
  const cDocument bullets(kBulletsFile);
  cArtCheck check(*art.get(), bullets.get(), hierarchy_file);
  // The type is the root's position in roots, the same index the hierarchy gives its types.
  for (UInt type = 0; type < roots.size(); ++type) check.checkTree(type, roots[type].get());
}
