#pragma once
// Values and records of our Direct3D-8-like device layer (see device.h).
//
// The numbering is our own, except where the engine's and the game's data
// store the numbers themselves: blend factors (gfxQuad keeps 5 and 6) and the
// flexible vertex formats (0x142, 0x12, 0x102, 0x112, 0x111C) keep the values
// those data use.
#include "core/types.h"

namespace Platform::Gfx {

// Result of every device call: 0 or above is success, below 0 a failure.
using Result = Int;

namespace Err {
enum : Int {
  Ok = 0,
  DeviceLost = -1,
  DeviceNotReset = -2,
  OutOfVideoMemory = -3,
  InvalidCall = -4,
  OutOfMemory = -5,
  NotAvailable = -6,
  WasStillDrawing = -7,
  Fail = -8,
  // The input devices' failures, reported through the same error names.
  InputLost = static_cast<Int>(0x8007001Eu),
  NotAcquired = static_cast<Int>(0x8007000Cu),
};
}  // namespace Err

inline Bool failed(Result r) { return r < 0; }
inline Bool succeeded(Result r) { return r >= 0; }

namespace Format {
enum : UInt {
  Unknown = 0,
  A8R8G8B8,
  X8R8G8B8,
  R5G6B5,
  A4R4G4B4,
  A1R5G5B5,
  X1R5G5B5,
  Index16,
  Index32,
  D24S8,
  D15S1,
  D16,
};
}  // namespace Format

namespace Pool {
enum : UInt { Default = 0, Managed, SystemMem };
}  // namespace Pool

namespace Usage {
enum : UInt { None = 0, WriteOnly = 0x1, Dynamic = 0x2, DepthStencil = 0x4, RenderTarget = 0x8 };
}  // namespace Usage

namespace Lock {
enum : UInt { None = 0, ReadOnly = 0x1, Discard = 0x2, NoOverwrite = 0x4, NoSysLock = 0x8 };
}  // namespace Lock

namespace ClearFlag {
enum : UInt { Target = 0x1, ZBuffer = 0x2, Stencil = 0x4 };
}  // namespace ClearFlag

// Flexible vertex format bits.
namespace Fvf {
enum : UInt {
  PositionMask = 0x00E,
  Xyz = 0x002,
  XyzRhw = 0x004,
  XyzB1 = 0x006,
  XyzB2 = 0x008,
  XyzB3 = 0x00A,
  XyzB4 = 0x00C,
  XyzB5 = 0x00E,
  Normal = 0x010,
  PSize = 0x020,
  Diffuse = 0x040,
  Specular = 0x080,
  TexCountMask = 0xF00,
  TexCountShift = 8,
  Tex0 = 0x000,
  Tex1 = 0x100,
  Tex2 = 0x200,
  Tex3 = 0x300,
  Tex4 = 0x400,
  LastBetaUByte4 = 0x1000,
  // The sprite vertex: position, ARGB colour, one texture coordinate (24 bytes).
  Sprite = Xyz | Diffuse | Tex1,
};
}  // namespace Fvf

namespace PrimitiveType {
enum : UInt { PointList = 1, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };
}  // namespace PrimitiveType

namespace RenderState {
enum : UInt {
  ZEnable = 0,
  FillMode,
  ZWriteEnable,
  AlphaTestEnable,
  SrcBlend,
  DestBlend,
  CullMode,
  ZFunc,
  AlphaRef,
  AlphaFunc,
  DitherEnable,
  AlphaBlendEnable,
  StencilEnable,
  StencilFail,
  StencilZFail,
  StencilPass,
  StencilFunc,
  StencilRef,
  StencilMask,
  StencilWriteMask,
  TextureFactor,
  Lighting,
  Ambient,
  ColorVertex,
  NormalizeNormals,
  VertexBlend,
  IndexedVertexBlendEnable,
  BlendOp,
  ColorWriteEnable,
  Count
};
}  // namespace RenderState

namespace Blend {
enum : UInt {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
};
}  // namespace Blend

namespace BlendOp {
enum : UInt { Add = 1, Subtract, RevSubtract, Min, Max };
}  // namespace BlendOp

namespace Cmp {
enum : UInt { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
}  // namespace Cmp

namespace StencilOp {
enum : UInt { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };
}  // namespace StencilOp

namespace Cull {
enum : UInt { None = 1, Cw, Ccw };
}  // namespace Cull

namespace Fill {
enum : UInt { Point = 1, Wireframe, Solid };
}  // namespace Fill

namespace VertexBlendMode {
enum : UInt { Disable = 0, Weights1 = 1, Weights2 = 2, Weights3 = 3, Tweening = 255 };
}  // namespace VertexBlendMode

namespace TextureStageState {
enum : UInt {
  ColorOp = 0,
  ColorArg1,
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  TexCoordIndex,
  AddressU,
  AddressV,
  MagFilter,
  MinFilter,
  MipFilter,
  MaxAnisotropy,
  Count
};
}  // namespace TextureStageState

namespace TextureOp {
enum : UInt {
  Disable = 1,
  SelectArg1,
  SelectArg2,
  Modulate,
  Modulate2x,
  Modulate4x,
  Add,
  AddSigned,
  AddSigned2x,
  Subtract,
  BlendDiffuseAlpha,
  BlendTextureAlpha,
  BlendFactorAlpha,
  BlendCurrentAlpha,
};
}  // namespace TextureOp

// Texture stage arguments; the modifiers are or-ed onto the source.
namespace TextureArg {
enum : UInt {
  SelectMask = 0x0F,
  Diffuse = 0x00,
  Current = 0x01,
  Texture = 0x02,
  TFactor = 0x03,
  Specular = 0x04,
  Complement = 0x10,
  AlphaReplicate = 0x20,
};
}  // namespace TextureArg

namespace TexFilter {
enum : UInt { None = 0, Point, Linear, Anisotropic };
}  // namespace TexFilter

namespace TexAddress {
enum : UInt { Wrap = 1, Mirror, Clamp, Border };
}  // namespace TexAddress

namespace TransformState {
enum : UInt { View = 2, Projection = 3, World = 256 };
}  // namespace TransformState

// WORLDMATRIX(n) of the indexed vertex blending: World + n, n in 0..255.
inline UInt worldMatrix(UInt n) { return TransformState::World + n; }

namespace LightType {
enum : UInt { Point = 1, Spot, Directional };
}  // namespace LightType

namespace SwapEffect {
enum : UInt { Discard = 1, Flip, Copy };
}  // namespace SwapEffect

namespace PresentInterval {
enum : UInt { Default = 0, One = 1, Immediate = 0x80000000u };
}  // namespace PresentInterval

// A 4x4 matrix for row vectors: points are (x, y, z, 1) times the matrix,
// translation in the last row. Stored row after row.
struct Matrix {
  Float m[4][4] = {};
};

Matrix* matrixIdentity(Matrix* out);
// out = a x b (row vectors: first a, then b); out may be a or b.
Matrix* matrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);
Matrix* matrixTranspose(Matrix* out, const Matrix* m);
// Left-handed off-centre orthographic projection onto depth 0..1 (in place
// of the Direct3D extension library's helper of the same meaning).
Matrix* matrixOrthoOffCenterLH(Matrix* out, Float left, Float right, Float bottom, Float top, Float near_plane,
                               Float far_plane);

struct ColorValue {
  Float r = 0.0f;
  Float g = 0.0f;
  Float b = 0.0f;
  Float a = 0.0f;
};

struct Vec3 {
  Float x = 0.0f;
  Float y = 0.0f;
  Float z = 0.0f;
};

struct Material {
  ColorValue diffuse;
  ColorValue ambient;
  ColorValue specular;
  ColorValue emissive;
  Float power = 0.0f;
};

struct Light {
  UInt type = LightType::Point;
  ColorValue diffuse;
  ColorValue specular;
  ColorValue ambient;
  Vec3 position;
  // The direction the light travels, in world space.
  Vec3 direction;
  Float range = 0.0f;
  Float falloff = 0.0f;
  Float attenuation0 = 0.0f;
  Float attenuation1 = 0.0f;
  Float attenuation2 = 0.0f;
  // Inner and outer cone angles of a spot light, radians.
  Float theta = 0.0f;
  Float phi = 0.0f;
};

struct DisplayMode {
  UInt width = 0;
  UInt height = 0;
  UInt refreshRate = 0;
  UInt format = Format::Unknown;
};

struct PresentParameters {
  UInt backBufferWidth = 0;
  UInt backBufferHeight = 0;
  UInt backBufferFormat = Format::Unknown;
  UInt backBufferCount = 0;
  UInt multiSampleType = 0;
  UInt swapEffect = 0;
  void* deviceWindow = nullptr;
  Bool windowed = false;
  Bool enableAutoDepthStencil = false;
  UInt autoDepthStencilFormat = Format::Unknown;
  UInt flags = 0;
  UInt fullScreenRefreshRate = 0;
  UInt presentationInterval = PresentInterval::Default;
};

// A rectangle in back-buffer pixels, right and bottom exclusive.
struct PixelRect {
  Int left = 0;
  Int top = 0;
  Int right = 0;
  Int bottom = 0;
};

struct SurfaceDesc {
  UInt format = Format::Unknown;
  UInt pool = Pool::Default;
  UInt usage = 0;
  UInt width = 0;
  UInt height = 0;
  UInt size = 0;
};

struct BufferDesc {
  UInt format = Format::Unknown;
  UInt pool = Pool::Default;
  UInt usage = 0;
  UInt size = 0;
  UInt fvf = 0;
};

struct LockedRect {
  Int pitch = 0;
  void* bits = nullptr;
};

// Stream 0 declaration tokens of a vertex shader: where each input register
// reads from the sprite vertex.
namespace VertexDecl {
enum : UInt { End = 0xFFFFFFFFu, Stream0 = 0x10000000u, Float3 = 0x2, Float2 = 0x1, Color = 0x4 };
inline UInt reg(UInt reg, UInt type) { return 0x20000000u | (type << 16) | reg; }
}  // namespace VertexDecl

}  // namespace Platform::Gfx
