// The bare batched GL program: an SDL window with the engine's window
// attributes (colour only, double-buffered), client arrays, every quad two
// indexed triangles, one draw per batch (per quad when switching).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "scene.h"

namespace Bench {

namespace {

// One interleaved record per quad corner. The three client-array pointers in draw read it with
// stride sizeof(Vertex), so the field order and types here must match those calls.
struct Vertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};

class cBareGlPeer : public iPeer {
 public:
  // Each failed setup step returns early and leaves m_context null, so ready() reports false. Swap
  // interval 0 keeps swaps from waiting for vertical sync, and the flipped glOrtho puts the origin
  // at the top-left with y growing downward, in pixels.
  cBareGlPeer() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("bare GL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                kScreenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!m_window) return;
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) return;
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, kScreenWidth, kScreenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kScreenWidth, kScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Two textures of kQuadSize by kQuadSize texels, filled from texels(t). The switching scene
    // alternates between them.
    glGenTextures(2, m_textures);
    for (int t = 0; t < 2; ++t) {
      const std::vector<std::uint32_t> pixels = texels(t);
      glBindTexture(GL_TEXTURE_2D, m_textures[t]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kQuadSize, kQuadSize, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The three client arrays stay enabled for the context's whole life, so draw only has to point
    // them at the vertex data.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  }

  // The textures are deleted only while the context still exists, before it is destroyed.
  ~cBareGlPeer() override {
    if (m_context) {
      glDeleteTextures(2, m_textures);
      SDL_GL_DeleteContext(m_context);
    }
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool ready() const override { return m_context != nullptr; }

  void frame(const Scene& scene) override {
    draw(scene);
    finishGlFrame();
    SDL_GL_SwapWindow(m_window);
  }

  // The pixels are read between drawing and the swap, so they hold this frame's image.
  std::vector<std::uint32_t> frameReadBack(const Scene& scene) override {
    draw(scene);
    std::vector<std::uint32_t> pixels = readGlBackBuffer();
    SDL_GL_SwapWindow(m_window);
    return pixels;
  }

 private:
  void draw(const Scene& scene) {
    // Geometry is rebuilt only when the quad count changes. The pointers are set again on every
    // draw because build may move the vectors' storage.
    if (m_vertices.size() != static_cast<std::size_t>(scene.quads) * 4) build(scene.quads);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &m_vertices[0].x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &m_vertices[0].color);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &m_vertices[0].u);
    // Without switching, one bind and one draw cover every quad. With switching, each quad gets
    // its own bind and draw, so 100 quads make 100 draws, alternating between texture 0 and
    // texture 1.
    if (!scene.switching) {
      glBindTexture(GL_TEXTURE_2D, m_textures[0]);
      glDrawElements(GL_TRIANGLES, scene.quads * 6, GL_UNSIGNED_SHORT, m_indices.data());
      return;
    }
    for (int q = 0; q < scene.quads; ++q) {
      glBindTexture(GL_TEXTURE_2D, m_textures[q % 2]);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, &m_indices[static_cast<std::size_t>(q) * 6]);
    }
  }

  // Indices are 16-bit and each quad takes four vertices, so this layout holds at most 16384
  // quads.
  void build(int quads) {
    m_vertices.resize(static_cast<std::size_t>(quads) * 4);
    m_indices.resize(static_cast<std::size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q) {
      const float l = static_cast<float>(quadLeft(q)), t = static_cast<float>(quadTop(q));
      const float r = l + kQuadSize, b = t + kQuadSize;
      Vertex* v = &m_vertices[static_cast<std::size_t>(q) * 4];
      // Corners run top-left, top-right, bottom-left, bottom-right. Opaque white colour lets the
      // texture show unchanged.
      v[0] = {l, t, 0, 0xFFFFFFFFu, 0, 0};
      v[1] = {r, t, 0, 0xFFFFFFFFu, 1, 0};
      v[2] = {l, b, 0, 0xFFFFFFFFu, 0, 1};
      v[3] = {r, b, 0, 0xFFFFFFFFu, 1, 1};
      // Each quad yields two triangles sharing an edge. Quad 2 gives k=8, so its triangles are
      // (8,9,10) and (9,10,11).
      const std::uint16_t k = static_cast<std::uint16_t>(q * 4);
      const std::uint16_t six[6] = {k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + 2),
                                    static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + 2),
                                    static_cast<std::uint16_t>(k + 3)};
      std::copy(six, six + 6, &m_indices[static_cast<std::size_t>(q) * 6]);
    }
  }

  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  GLuint m_textures[2] = {0, 0};
  std::vector<Vertex> m_vertices;
  std::vector<std::uint16_t> m_indices;
};

}  // namespace

// A peer is returned even if its setup failed, so callers check ready().
std::unique_ptr<iPeer> makeBareGlPeer() { return std::make_unique<cBareGlPeer>(); }

}  // namespace Bench
