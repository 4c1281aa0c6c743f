// C7, C8: the four tower types in the same order everywhere, one entry per
// upgrade-tree node in every file that lists nodes, and values the towers
// can live with, read through the game's own tree nodes.
#include <cmath>
#include <functional>
#include <memory>

#include "checks.h"
#include "common/node.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace DataCheck {

namespace {

// The position of each tag is the type's index. The hierarchy's children must carry these tags in
// this order. Later passes pair the shop pages and the game-side children with a type by position
// only.
const std::vector<std::string> kTypes = {"tower_a", "tower_b", "tower_c", "tower_d"};
// This one path is read twice: through data.xml for the name checks, and through Engine::cXML so
// that cNode reads the values the way the game does.
const std::string kHierarchy = "game/towers_hierarchy.xml";

// tower_name names the node's art in game/towers.xml and must be unique across all trees.
// icon_name names the shop's level button and the perk, and must be unique within one tree.
struct NodeInfo {
  std::string tower_name;
  std::string icon_name;
};

// The nodes of one type's tree in pre-order (root, child 0's subtree,
// child 1's subtree), as the shop numbers them.
void collectNodes(const cElement& node, std::vector<NodeInfo>& out) {
  // The parent is pushed before its children are visited, so index 0 of a tree is always its root.
  out.push_back({node.get("tower_name"), node.get("icon_name")});
  for (const cElement* child : node.children("node")) collectNodes(*child, out);
}

// A missing list is reported with an empty element path. Otherwise every child is counted,
// whatever its tag.
void checkCount(cFindings& f, const std::string& file, const cElement* list, const std::string& what,
                std::size_t count) {
  if (!list) {
    f.error("C7", file, "", "has no " + what);
    return;
  }
  if (list->children().size() != count)
    f.error("C7", file, list->path(),
            "holds " + std::to_string(list->children().size()) + " children, " + std::to_string(count) +
                " expected (one per tower type)");
}

// trees[type] is matched with kTypes[type] and with the shop page at the same position.
void checkNodeLists(const cDataSet& data, cFindings& f, const std::vector<std::vector<NodeInfo>>& trees) {
  // In game/towers.xml, each type's list is found by its tag. Each of its nodes needs a child
  // tagged with its tower_name.
  if (const cElement* art = data.xml("game/towers.xml")) {
    const cElement* towers = art->child("towers");
    for (std::size_t type = 0; type < trees.size(); ++type) {
      const cElement* list = towers ? towers->child(kTypes[type]) : nullptr;
      if (!list) {
        f.error("C7", "game/towers.xml", "towers", kTypes[type] + " is missing");
        continue;
      }
      for (const NodeInfo& node : trees[type])
        if (!list->child(node.tower_name))
          f.error("C7", "game/towers.xml", list->path(), "has no art for the node \"" + node.tower_name + "\"");
      // Tower names are unique, so once every node has been found, an equal count means the list
      // holds no extra children.
      std::size_t expected = trees[type].size();
      if (list->children().size() != expected)
        f.error("C7", "game/towers.xml", list->path(), "holds nodes the tree does not have");
    }
  }
  // The tower bar needs exactly one slot and one tip per tower type.
  if (const cElement* bar = data.xml("game/towers_bar.xml")) {
    checkCount(f, "game/towers_bar.xml", bar->child("slots"), "slots", kTypes.size());
    checkCount(f, "game/towers_bar.xml", bar->child("tips"), "tips", kTypes.size());
  }
  if (const cElement* shop = data.xml("shop/shop.xml")) {
    // The pages are looked up under page_towers first, then as a direct child of the shop root.
    const cElement* pages = shop->at("page_towers/pages");
    if (!pages) pages = shop->child("pages");
    checkCount(f, "shop/shop.xml", pages, "pages", kTypes.size());
    // Pages are taken by position, not by tag. The bound on both counts keeps a short page list
    // from being indexed past its end.
    for (std::size_t type = 0; pages && type < trees.size() && type < pages->children().size(); ++type) {
      const cElement* list = pages->children()[type]->child("towers");
      if (!list) {
        f.error("C7", "shop/shop.xml", pages->children()[type]->path(), "has no towers");
        continue;
      }
      for (const NodeInfo& node : trees[type])
        if (!list->child(node.icon_name))
          f.error("C7", "shop/shop.xml", list->path(), "has no level button \"" + node.icon_name + "\"");
      if (list->children().size() != trees[type].size())
        f.error("C7", "shop/shop.xml", list->path(), "holds buttons the tree does not have");
    }
  }
  // Every icon_name of every tree must name exactly one perk. count's operator[] inserts 0 for a
  // name never seen, so a missing perk is reported as listed 0 times.
  if (const cElement* perks = data.xml("common/perks.xml")) {
    std::map<std::string, int> count;
    if (const cElement* list = perks->child("perks"))
      for (const auto& perk : list->children()) ++count[perk->get("name")];
    for (const auto& tree : trees)
      for (const NodeInfo& node : tree)
        if (count[node.icon_name] != 1)
          f.error("C7", "common/perks.xml", "perks",
                  "\"" + node.icon_name + "\" is listed " + std::to_string(count[node.icon_name]) +
                      " times, once expected");
  }
}

// The per-level values through the game's own nodes: every value within
// the range the game reads it to, a price, shop price, attack speed, attack
// radius and health at every level (the game takes a stand-in for one left
// out, so a node holds none of 0), experience rising within a node and from
// its parent.
void checkValues(cFindings& f, const cNode& node, const std::string& path) {
  // This one error covers every defect that cNode itself detects. The message points to the game's
  // log for the key involved.
  if (node.hasDamagedValues())
    f.error("C8", kHierarchy, path,
            "holds a value out of its range or no number, leaves out a level of a price, shop price, attack "
            "speed, attack radius or health, or hit coefficients that, with those it inherits, hit no enemy type "
            "(the game's log names the key)");
  // Checks sublevels 0 to 2. The cast is there because getPreviousExperience takes a signed index.
  for (UInt s = 0; s < 3; ++s) {
    const std::string where = path + " sublevel " + std::to_string(s);
    if (node.getExperience(s) <= node.getPreviousExperience(static_cast<Int>(s)))
      f.error("C8", kHierarchy, where, "experience must rise above the level before");
  }
  // A node has at most two children here, and an absent one comes back as null. The path grows by
  // each child's tower name, so an error names the whole branch.
  for (UInt k = 0; k < 2; ++k)
    if (const cNode* child = node.getChild(k)) checkValues(f, *child, path + "/" + child->getTowerName());
}

// The derived prices of the design's golden rows.
void checkGolden(cFindings& f, const cNode& bolt, Float hero_coefficient) {
  // Every mismatch is reported under tower_a, the only tree checked against golden rows.
  auto expect = [&](const std::string& what, Int got, Int want) {
    if (got != want)
      f.error("C8", kHierarchy, "tower_a",
              what + " is " + std::to_string(got) + ", " + std::to_string(want) + " expected");
  };
  // Each sell value is 0.6 of the cumulative price (36/60, 60/100, 96/160), and each repair cost
  // is 0.5 of it (30/60, 50/100, 80/160). The rows hold only while the hierarchy's prices and
  // coefficients produce these numbers.
  const Int cumulative[3] = {60, 100, 160}, sell[3] = {36, 60, 96}, repair[3] = {30, 50, 80};
  for (UInt s = 0; s < 3; ++s) {
    expect("the Bolt Tower's cumulative price " + std::to_string(s), bolt.getCumulativePrice(s), cumulative[s]);
    expect("the Bolt Tower's sell value " + std::to_string(s), bolt.getSellValue(s), sell[s]);
    expect("the Bolt Tower's repair cost " + std::to_string(s), bolt.getRepairValue(s), repair[s]);
  }
  // The hero price rounds up. For example, a level 0 price of 60 with a coefficient of 1.5 gives
  // exactly 90.
  expect("the Bolt Tower's hero price", static_cast<Int>(std::ceil(bolt.getPrice(0) * hero_coefficient)), 90);
  if (const cNode* repeater = bolt.getChild(0)) {
    // The Twin Repeater's sell values are again 0.6 of its cumulative prices: 168/280, 210/350 and
    // 264/440.
    const Int rc[3] = {280, 350, 440}, rs[3] = {168, 210, 264};
    for (UInt s = 0; s < 3; ++s) {
      expect("the Twin Repeater's cumulative price " + std::to_string(s), repeater->getCumulativePrice(s), rc[s]);
      expect("the Twin Repeater's sell value " + std::to_string(s), repeater->getSellValue(s), rs[s]);
    }
  }
}

}  // namespace

// Works in two passes. The first collects the node names from the checker's own element tree and
// compares them with the other files. The second reparses the hierarchy with the game's reader, so
// that cNode can check the values.
void checkTowers(const cDataSet& data, cFindings& f) {
  const cElement* hierarchy = data.xml(kHierarchy);
  const cElement* towers = hierarchy ? hierarchy->child("towers") : nullptr;
  // A missing hierarchy file is skipped silently. A hierarchy file present without towers is an
  // error.
  if (!towers) {
    if (hierarchy) f.error("C7", kHierarchy, "", "has no towers");
    return;
  }
  std::vector<std::vector<NodeInfo>> trees;
  for (std::size_t i = 0; i < towers->children().size(); ++i) {
    const cElement& type = *towers->children()[i];
    // A wrong or extra type is reported and skipped, so trees holds only the types found in their
    // place.
    if (i >= kTypes.size() || type.tag() != kTypes[i]) {
      f.error("C7", kHierarchy, type.path(), "the types must be tower_a .. tower_d, in this order");
      continue;
    }
    trees.emplace_back();
    collectNodes(type, trees.back());
  }
  if (trees.size() != kTypes.size()) f.error("C7", kHierarchy, "towers", "needs the four types tower_a .. tower_d");
  // Tower names must be unique over all trees. Icon names are checked per tree, so two trees may
  // share one.
  std::set<std::string> names;
  for (const auto& tree : trees) {
    std::set<std::string> icons;
    for (const NodeInfo& node : tree) {
      if (!names.insert(node.tower_name).second)
        f.error("C7", kHierarchy, "towers", "the tower_name \"" + node.tower_name + "\" is used twice");
      if (!icons.insert(node.icon_name).second)
        f.error("C7", kHierarchy, "towers", "the icon_name \"" + node.icon_name + "\" is used twice in one tree");
    }
  }
  checkNodeLists(data, f, trees);

  Engine::cXML document(kHierarchy);
  Engine::iXML* list = nullptr;
  if (!document.getChild("towers", list) || !list) return;
  // These are the values before parsing. A hero coefficient of 1 would make the hero price equal
  // the level 0 price.
  Float sell = 0.0f, repair = 0.0f, hero = 1.0f;
  fromString(sell, list->getAttribute(L"sell_coefficient"));
  fromString(repair, list->getAttribute(L"repair_coefficient"));
  fromString(hero, list->getAttribute(L"hero_tower_price_coefficient"));
  // Types are taken by position here. At most four are read, even if the hierarchy lists more.
  for (UInt i = 0; i < list->getChildCount() && i < kTypes.size(); ++i) {
    Engine::iXML* type = nullptr;
    if (!list->getChildAt(i, type, nullptr) || !type) continue;
    const cNode root(type, nullptr, 0, sell, repair);
    checkValues(f, root, kTypes[i] + "/" + root.getTowerName());
    // Only the first type's root, the Bolt Tower, has golden rows.
    if (i == 0) checkGolden(f, root, hero);
  }
}

}  // namespace DataCheck
