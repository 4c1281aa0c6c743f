#pragma once
// The base of every named, reference-counted resource the resource manager
// caches. The count does not decide the lifetime: release never deletes;
// only the resource manager deletes resources.
#include "core/types.h"

namespace Engine {

enum eResourceType {
  RT_TEXTURE = 0,
  RT_XML = 1,
  RT_FONT = 2,
  RT_VERTEX_SHADER = 3,
  RT_SOUND = 4,
  RT_MESH = 5,
  RT_ANIMATION = 6,
  RT_UNKNOWN = 8,  // a file extension that names no kind
};

class iResource {
 public:
  virtual ~iResource() = default;
  virtual eResourceType getType() const = 0;
  // Releases the device objects, keeping what is needed to make them again.
  virtual void unload() = 0;
  virtual void reload() = 0;
  // Takes one reference; returns the resource itself.
  virtual iResource* addRef() = 0;
  // Drops one reference; true when the count is 0 or below. Never deletes.
  virtual Bool release() = 0;
  virtual Bool isReferenced() const = 0;
  virtual const String& getName() const = 0;
};

class cResource : public iResource {
 public:
  // The count starts at 1: the creator holds the first reference.
  explicit cResource(const String& name);
  // Tells the resource manager, while it exists, to forget this resource.
  ~cResource() override;
  cResource(const cResource&) = delete;
  cResource& operator=(const cResource&) = delete;

  void unload() override {}
  void reload() override {}
  iResource* addRef() override;
  Bool release() override;
  Bool isReferenced() const override;
  const String& getName() const override;

  Int getRefCount() const { return m_ref_count; }

 protected:
  Int m_ref_count = 1;
  String m_name;
};

}  // namespace Engine
