/*
 * Adapts iRenderDevice to a Platform::Gfx::cDevice by forwarding each call and handing its result
 * back unchanged. Most methods pass their arguments straight through. createTexture supplies fixed
 * extra arguments, and the back-buffer size is read from the device's present parameters on each
 * call. The device pointer is not owned: nothing here releases it, and it must outlive this
 * object.
 */
#pragma once
// The render device of the running program: every call goes straight to the
// graphics service's device, which lives as long as the program.
#include "system/renderdevice.h"

class cPlatformDevice : public iRenderDevice {
 public:
  // The device must not be null, since every method dereferences it without a check.
  explicit cPlatformDevice(Platform::Gfx::cDevice* device) : m_device(device) {}

  Platform::Gfx::Result beginScene() override { return m_device->beginScene(); }
  Platform::Gfx::Result endScene() override { return m_device->endScene(); }
  Platform::Gfx::Result clear(UInt count, const Platform::Gfx::PixelRect* rects, UInt flags, UInt argb, Float z,
                              UInt stencil) override {
    return m_device->clear(count, rects, flags, argb, z, stencil);
  }
  Platform::Gfx::Result setRenderState(UInt state, UInt value) override {
    return m_device->setRenderState(state, value);
  }
  Platform::Gfx::Result setTextureStageState(UInt stage, UInt type, UInt value) override {
    return m_device->setTextureStageState(stage, type, value);
  }
  Platform::Gfx::Result setTexture(UInt stage, Platform::Gfx::cDeviceTexture* texture) override {
    return m_device->setTexture(stage, texture);
  }
  Platform::Gfx::Result setTransform(UInt state, const Platform::Gfx::Matrix* matrix) override {
    return m_device->setTransform(state, matrix);
  }
  Platform::Gfx::Result setVertexShader(UInt fvf) override { return m_device->setVertexShader(fvf); }
  Platform::Gfx::Result drawIndexedPrimitiveUP(UInt type, UInt min_index, UInt vertex_count, UInt count,
                                               const void* indices, UInt index_format, const void* vertices,
                                               UInt stride) override {
    return m_device->drawIndexedPrimitiveUP(type, min_index, vertex_count, count, indices, index_format, vertices,
                                            stride);
  }
  Platform::Gfx::Result createTexture(UInt width, UInt height, UInt format, UInt pool,
                                      Platform::Gfx::cDeviceTexture** out) override {
    // The interface's textures have a single level: level count 1 and usage 0 are filled in here.
    return m_device->createTexture(width, height, 1, 0, format, pool, out);
  }
  // Nothing is cached; each call reads the device's present parameters afresh.
  UInt getBackBufferWidth() const override { return m_device->getPresentParameters().backBufferWidth; }
  UInt getBackBufferHeight() const override { return m_device->getPresentParameters().backBufferHeight; }

 private:
  Platform::Gfx::cDevice* m_device;
};
