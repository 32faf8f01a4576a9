// Bitmaps and masks a test creates, released when the test is done with them.
#pragma once

#include "gfx/bitmap.h"

class OwnedBitmap {
   public:
    explicit OwnedBitmap(Bitmap* bitmap) : bitmap_(bitmap) {}
    OwnedBitmap(OwnedBitmap&& other) noexcept : bitmap_(other.bitmap_) { other.bitmap_ = nullptr; }
    OwnedBitmap(const OwnedBitmap&) = delete;
    OwnedBitmap& operator=(const OwnedBitmap&) = delete;
    ~OwnedBitmap() {
        if (bitmap_ != nullptr) free_bitmap(bitmap_);
    }
    operator Bitmap*() const { return bitmap_; }
    Bitmap* operator->() const { return bitmap_; }

   private:
    Bitmap* bitmap_;
};

class OwnedMono {
   public:
    explicit OwnedMono(MonoBitmap* mono) : mono_(mono) {}
    OwnedMono(OwnedMono&& other) noexcept : mono_(other.mono_) { other.mono_ = nullptr; }
    OwnedMono(const OwnedMono&) = delete;
    OwnedMono& operator=(const OwnedMono&) = delete;
    ~OwnedMono() {
        if (mono_ != nullptr) free_mono_bitmap(mono_);
    }
    operator MonoBitmap*() const { return mono_; }
    MonoBitmap* operator->() const { return mono_; }

   private:
    MonoBitmap* mono_;
};
