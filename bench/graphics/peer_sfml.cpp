// SFML 2.5 as a game would use it: a render window with its default context
// (no depth, no stencil), one sf::VertexArray of quads and one texture per
// batch; one draw per quad when switching.
#include <GL/gl.h>

#include <SFML/Graphics.hpp>

#include "scene.h"

namespace Bench {

namespace {

// Owns an SFML window whose GL context readGlBackBuffer and finishGlFrame act on; build fills one
// vertex array, and draw issues either one draw for all quads or one per quad.
class cSfmlPeer : public iPeer {
 public:
  cSfmlPeer() : m_window(sf::VideoMode(kScreenWidth, kScreenHeight), "SFML", sf::Style::Titlebar | sf::Style::Close,
                         sf::ContextSettings(0, 0, 0)) {
    // ContextSettings(0, 0, 0) asks for no depth, stencil or antialiasing; vertical sync is off so
    // display() does not wait for the screen.
    m_window.setVerticalSyncEnabled(false);
    for (int t = 0; t < 2; ++t) {
      // sf::Texture takes bytes in R, G, B, A order.
      std::vector<sf::Uint8> rgba;
      // Each ARGB texel is split by shift and truncation: red from bits 16-23, green 8-15, blue
      // 0-7, alpha 24-31.
      for (const std::uint32_t argb : texels(t))
        rgba.insert(rgba.end(), {static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8),
                                 static_cast<sf::Uint8>(argb), static_cast<sf::Uint8>(argb >> 24)});
      m_textures[t].create(kQuadSize, kQuadSize);
      m_textures[t].update(rgba.data());
      // Smooth means linear filtering, matching the other peers.
      m_textures[t].setSmooth(true);
    }
  }

  bool ready() const override { return m_window.isOpen(); }

  void frame(const Scene& scene) override {
    draw(scene);
    finishGlFrame();
    m_window.display();
  }

  std::vector<std::uint32_t> frameReadBack(const Scene& scene) override {
    draw(scene);
    // Read before display() so the frame just drawn is captured.
    std::vector<std::uint32_t> pixels = readGlBackBuffer();
    m_window.display();
    return pixels;
  }

 private:
  void draw(const Scene& scene) {
    if (m_quads.getVertexCount() != static_cast<std::size_t>(scene.quads) * 4) build(scene.quads);
    m_window.clear(sf::Color::Black);
    if (!scene.switching) {
      m_window.draw(m_quads, sf::RenderStates(&m_textures[0]));
      return;
    }
    for (int q = 0; q < scene.quads; ++q)
      m_window.draw(&m_quads[static_cast<std::size_t>(q) * 4], 4, sf::Quads, sf::RenderStates(&m_textures[q % 2]));
  }

  void build(int quads) {
    // The whole array is replaced, sized for the new quad count.
    m_quads = sf::VertexArray(sf::Quads, static_cast<std::size_t>(quads) * 4);
    for (int q = 0; q < quads; ++q) {
      const float l = static_cast<float>(quadLeft(q)), t = static_cast<float>(quadTop(q));
      const float r = l + kQuadSize, b = t + kQuadSize, s = kQuadSize;
      sf::Vertex* v = &m_quads[static_cast<std::size_t>(q) * 4];
      // SFML quads take corners around the rim, top-left, top-right, bottom-right, bottom-left,
      // and texture coordinates in texels, 0 to 32, not 0 to 1.
      v[0] = sf::Vertex({l, t}, sf::Color::White, {0, 0});
      v[1] = sf::Vertex({r, t}, sf::Color::White, {s, 0});
      v[2] = sf::Vertex({r, b}, sf::Color::White, {s, s});
      v[3] = sf::Vertex({l, b}, sf::Color::White, {0, s});
    }
  }

  sf::RenderWindow m_window;
  sf::Texture m_textures[2];
  sf::VertexArray m_quads;
};

}  // namespace

std::unique_ptr<iPeer> makeSfmlPeer() { return std::make_unique<cSfmlPeer>(); }

}  // namespace Bench
