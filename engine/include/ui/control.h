#pragma once
// The engine's drawable interface element: a view that carries a visual
// state and is drawn as a textured quad cut from its picture, or as a mesh,
// centred on its position. Shown controls belong to the control draw set,
// ordered by depth. Setters store a changed value and mark the control
// dirty; the quads and the mesh record are rebuilt only when drawing asks.
#include <set>
#include <vector>

#include "core/types.h"
#include "graphics/graphics.h"
#include "graphics/mesh_draw.h"
#include "math/color.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "ui/control_state.h"
#include "ui/view.h"

namespace Engine {

class cControl;

// Orders by depth, equal depths by address.
struct ControlDepthLess {
  Bool operator()(const cControl* a, const cControl* b) const;
};

using ControlDrawSet = std::set<cControl*, ControlDepthLess>;
// The shown controls in drawing order (greater depths are drawn later).
ControlDrawSet& controlDrawSet();

// mask[x][y]: the pixel is solid. Width = columns, height = first column.
using AlphaMask = std::vector<std::vector<Bool>>;

class cControl : public cView, public cState {
 public:
  // Answers true when it is done and should be removed.
  using UpdateFunction = Bool (*)(cControl* control);

  explicit cControl(cView* parent);
  // Copies the properties and the state; the quads start over and a copy
  // of a shown control does not join the draw set.
  cControl(const cControl& other);
  cControl& operator=(const cControl&) = delete;
  ~cControl() override;

  Bool isControl() override { return true; }
  // Counts the animation blend down, then the view's update.
  void update() override;
  // The view's attributes, the control's, then the state's.
  void load(iXML* element) override;
  void onShow() override;
  void onHide() override;
  void onTransparencyChanged() override;

  virtual const Float& getAngle() { return m_angle; }
  virtual void setAngle(const Float& value);
  // Where the alpha lives: the alpha channel of the colour.
  virtual Float* getAlpha() { return m_alpha; }
  virtual void setAlpha(const Float& value);
  virtual const Vector2& getSize() { return m_size; }
  virtual void setSize(const Vector2& value);
  virtual const Float& getAnimTime() { return m_anim_time; }
  virtual void setAnimTime(const Float& value);
  virtual const Vector2& getTile() { return m_tile; }
  virtual void setTile(const Vector2& value);
  virtual const Bool& getInverceX() { return m_inverce_x; }
  virtual void setInverceX(const Bool& value);
  virtual const Bool& getInverceY() { return m_inverce_y; }
  virtual void setInverceY(const Bool& value);
  virtual const Bool& getDoubleAnimRender() { return m_double_anim_render; }
  virtual void setDoubleAnimRender(const Bool& value);
  virtual const Bool& getMultiSprites() { return m_multi_sprites; }
  virtual void setMultiSprites(const Bool& value);
  virtual const DXColor& getColor() { return m_color; }
  virtual void setColor(const DXColor& value);
  virtual const Vector3& getScale() { return m_scale; }
  virtual void setScale(const Vector3& value);
  // Radians.
  virtual const Float& getYaw() { return m_yaw; }
  virtual void setYaw(const Float& value);
  virtual const Float& getPitch() { return m_pitch; }
  virtual void setPitch(const Float& value);
  virtual const Bool& getLightingEnable() { return m_lighting_enable; }
  virtual void setLightingEnable(const Bool& value);
  virtual const Int& getLightTable() { return m_light_table; }
  virtual void setLightTable(const Int& value);
  virtual const DXColor& getAmbientColor() { return m_ambient_color; }
  virtual void setAmbientColor(const DXColor& value);
  virtual const DXColor& getSpecularColor() { return m_specular_color; }
  virtual void setSpecularColor(const DXColor& value);
  virtual const DXColor& getEmissiveColor() { return m_emissive_color; }
  virtual void setEmissiveColor(const DXColor& value);
  virtual const Float& getPower() { return m_power; }
  virtual void setPower(const Float& value);
  // The blend settings are stored without marking the control dirty.
  virtual const Bool& getIsAniblend() { return m_is_aniblend; }
  virtual void setIsAniblend(const Bool& value) { m_is_aniblend = value; }
  virtual const Float& getAnimBlendTimeLeft() { return m_anim_blend_time_left; }
  virtual void setAnimBlendTimeLeft(const Float& value) { m_anim_blend_time_left = value; }
  virtual const Float& getAnimBlendTime() { return m_anim_blend_time; }
  virtual void setAnimBlendTime(const Float& value) { m_anim_blend_time = value; }

  // Moves the children by the same amount.
  virtual void setPosition(const Vector2& position);
  virtual const ULong& getRenderType() { return m_render_type; }
  // Not a drawing input of the quads: does not mark the control dirty.
  virtual void setRenderType(const ULong& value) { m_render_type = value; }
  virtual UInt getFrame();
  virtual void setFrame(const UInt& frame);
  // Moves the children by the same amount and keeps the draw set ordered.
  virtual void setDeep(const Float& deep);
  // Inside the rotated rectangle, edges included.
  virtual Bool containsPoint(const Vector2& point);
  // Called when a non-looping animation has run past its end.
  virtual void hookA() {}
  virtual void hookB() {}
  virtual void hookC(Int) {}
  virtual void getMeshRenderInfo(MeshDrawItem& item);
  // Rebuilds the quads or the mesh record when the control is dirty.
  virtual void refresh();
  // Fills one quad for one frame with the weight applied to its alpha.
  virtual void render(QuadDesc& quad, UInt frame, Float weight);
  virtual void renderSprites(std::vector<QuadDesc>& sprites, UInt frame, Float weight);

  // The control's versions of the state's resource setters.
  void setMesh(iMesh* mesh) override;
  void setAnimation(cAnimation* animation) override;

  const Vector2& getPosition() const { return m_position; }
  const Float& getDeep() const { return m_deep; }
  Bool isDirty() const { return m_dirty; }
  void markDirty(Bool refresh_now);
  Float wrapTime(Float time);
  UInt wrapFrame(UInt frame);

  const QuadDesc& getSprite();
  std::vector<QuadDesc>& getSprites();
  const QuadDesc& getNextSprite() const { return m_next_quad; }
  MeshDrawItem& getMeshItem();

  // Appends a callback; a null one is ignored.
  void addUpdateFunction(UpdateFunction function);
  // Calls each in order and removes those that answer true.
  void runUpdateFunctions();

 private:
  template <class T>
  void change(T& field, const T& value);
  // N, C and R of at least 1, so timing and placement never divide by zero.
  UInt frameCount() const { return m_anim_frames_count ? m_anim_frames_count : 1; }
  UInt columnCount() const { return m_anim_columns ? m_anim_columns : 1; }
  UInt rowCount() const { return m_anim_rows ? m_anim_rows : 1; }
  Bool hasLength() const { return m_anim_length > 0.0f; }
  // Corners before rotation and the texture rectangle (u, v, du, dv) of a
  // frame of the explicit list or of the grid.
  void placeExplicitFrame(UInt frame, Vector2 corners[4], Float uv[4]) const;
  void placeGridFrame(UInt frame, Vector2 corners[4], Float uv[4]) const;
  Vector2 pictureSize() const;

  // The colour comes before the pointer into it.
  DXColor m_color = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
  Float m_angle = 0.0f;
  Float* m_alpha = &m_color.a;
  Vector2 m_position;
  Vector2 m_size = Vector2(1.0f, 1.0f);
  Vector2 m_tile;
  ULong m_render_type = 0;
  QuadDesc m_quad;
  std::vector<QuadDesc> m_sprites;
  QuadDesc m_next_quad;
  MeshDrawItem m_mesh_item;
  Float m_anim_time = 0.0f;
  std::vector<UpdateFunction> m_update_functions;
  Bool m_inverce_x = false;
  Bool m_inverce_y = false;
  Bool m_double_anim_render = false;
  Bool m_multi_sprites = false;
  Bool m_dirty = true;
  Bool m_lighting_enable = false;
  Vector3 m_scale = Vector3(1.0f, 1.0f, 1.0f);
  Float m_yaw = 0.0f;
  Float m_pitch = 0.0f;
  Int m_light_table = 0;
  DXColor m_ambient_color = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
  DXColor m_specular_color = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
  DXColor m_emissive_color = DXColor(1.0f, 1.0f, 1.0f, 1.0f);
  Float m_power = 0.0f;
  Float m_anim_blend_time_left = 0.0f;
  Float m_anim_blend_time = 0.15f;
  Bool m_is_aniblend = false;
  Float m_deep = 0.0f;
};

// A pixel test between two unrotated controls through their alpha masks.
// Without masks the answer is true; with only one the answer is false.
Bool controlsOverlap(cControl* a, cControl* b, const AlphaMask* mask_a, const AlphaMask* mask_b);

}  // namespace Engine
