// Puts a working image into the state a test starts from, where the commands that would get it
// there are beside the point: a sound or an image loaded, an image ready or changed.
#pragma once

#include "ImageDocument.h"

namespace oktu {

class DocumentTestAccess {
  public:
    static void SetSoundLoaded(ImageDocument& d, bool loaded) { d.SetSoundLoaded(loaded); }
    static void SetImageLoaded(ImageDocument& d, bool loaded) { d.SetImageLoaded(loaded); }
    static void SetImageReady(ImageDocument& d, bool ready) { d.SetImageReady(ready); }
    // Changed: as by an import. Not changed: as by a save of what the fields show now.
    static void SetModified(ImageDocument& d, bool modified) { d.SetModified(modified); }
};

} // namespace oktu
