#pragma once
// The towers of the hierarchy against their art in "game/towers.xml", once
// when the tree is read: a tower the player could buy and that would stand
// unseen or never fire is logged with the file and the node, rather than
// found silent in a battle. The towers keep the art they have, but for one
// listing more guns than a tower may: that art is refused as damaged.
#include <memory>
#include <vector>

class cNode;

// Each node's art: a "towers" element, the node's element under its type,
// guns there, each with a bullet of "game/bullets.xml" and a turn above 0.
// A missing or empty art file is the towers manager's to report; without
// "game/bullets.xml" no bullet is looked up.
void checkTowerArt(const std::vector<std::unique_ptr<cNode>>& roots, const char* hierarchy_file);
