// Names of the device's result codes.
#include "platform/gfx/helpers.h"

namespace Platform::Gfx {

// Each code maps to a string literal, so the returned pointer stays valid for the program's whole
// run and the caller must never free it.
const char* getErrorName(Result r) {
  switch (r) {
    case Err::Ok: return "D3D_OK";
    case Err::DeviceLost: return "D3DERR_DEVICELOST";
    case Err::DeviceNotReset: return "D3DERR_DEVICENOTRESET";
    case Err::OutOfVideoMemory: return "D3DERR_OUTOFVIDEOMEMORY";
    case Err::InvalidCall: return "D3DERR_INVALIDCALL";
    case Err::OutOfMemory: return "E_OUTOFMEMORY";
    case Err::NotAvailable: return "D3DERR_NOTAVAILABLE";
    case Err::WasStillDrawing: return "D3DERR_WASSTILLDRAWING";
    case Err::Fail: return "E_FAIL";
    case Err::InputLost: return "DIERR_INPUTLOST";
    case Err::NotAcquired: return "DIERR_NOTACQUIRED";
    // Codes not listed above are told apart by sign alone: a non-negative one reads as success, a
    // negative one as unknown.
    default: return r >= 0 ? "S_OK" : "Unknown error";
  }
}

}  // namespace Platform::Gfx
