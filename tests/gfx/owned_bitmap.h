// Bitmaps and masks a test creates, released when the test is done with them.
#pragma once

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

// Holds what create_bitmap or create_mono_bitmap made and frees it with the
// matching release; moving hands it on.
template <typename Picture, void (*release)(Picture*)>
class Owned {
   public:
    explicit Owned(Picture* picture) : picture_(picture) {}
    Owned(Owned&& other) noexcept : picture_(other.picture_) { other.picture_ = nullptr; }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (picture_ != nullptr) release(picture_);
    }
    operator Picture*() const { return picture_; }
    Picture* operator->() const { return picture_; }

   private:
    Picture* picture_;
};

using OwnedBitmap = Owned<Bitmap, free_bitmap>;
using OwnedMono = Owned<MonoBitmap, free_mono_bitmap>;

}  // namespace brimsett
