#pragma once
// One run of the art tool over the recipe folder (data/art/*.xml, in name
// order). A recipe file holds, in any order:
//   <def name="..">shapes</def>                      reusable drawing (<use def=".."/>)
//   <sheet file="gfx/ui.png" width=".." height="..">  sprites packed into one PNG:
//     <sprite name="ui.x" w=".." h=".." [hotspot="x y"]>shapes | <frame>shapes</frame>...</sprite>
//     <variant name="ui.y" of="ui.x" [offset="dx dy"] [tint="aarrggbb"] [grey="1"] [hotspot]/>
//   <picture file="gfx/bg.png" name="bg" w=".." h=".." [frames] [hotspot]>shapes | frames</picture>
//   <atlas file="particles/shapes.pba" width=".." height="..">
//     <shape name="dot" w=".." h="..">shapes | frames</shape></atlas>
// <each> templates and {= } expressions are expanded first (templates.h).
#include <string>

namespace ArtGen {

struct ArtRun {
  std::string recipes;   // folder of *.xml recipes
  std::string font_dir;  // where text shapes find their font files
  std::string out;       // stage folder
  std::string sprites;   // sprite list to write
  std::string manifest;  // list of the staged files
};

// False with a message naming the recipe file and line on the first error.
bool runArt(const ArtRun& run, std::string& error);

}  // namespace ArtGen
