// The drawing surface of a paint. Its rules are the editor's layout rules:
//  - a rectangle covers left..right-1 and top..bottom-1 (right and bottom
//    edges excluded), and a line stops before its end point;
//  - Rectangle outlines with the selected pen and fills the inside with the
//    selected brush; with the null pen it fills one pixel less in width and
//    height, exactly the area a pen would have outlined;
//  - Fill sets pixels to black or white, or inverts them, without pen or brush;
//  - PixelRun sets a row of pixels, one per dot, black for a dot of 1 and
//    white for any other value;
//  - Bitmap draws a picture of one bit per pixel (rows of (width + 7) / 8
//    bytes, the leftmost pixel in the high bit): a set bit makes its pixel
//    black, a clear bit leaves the pixel as it is;
//  - FocusRect inverts a dotted frame, so drawing it twice removes it;
//  - Text draws CP932 bytes black on an opaque white cell, its top-left corner
//    at the given point, in the selected font;
//  - everything is clipped to ClipBox, the part of the picture this paint
//    may change.
// Coordinates are pixels, x to the right and y downwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr Rect Intersect(const Rect& o) const {
        return {left > o.left ? left : o.left, top > o.top ? top : o.top,
                right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr Rect Union(const Rect& o) const {
        if (IsEmpty()) {
            return o;
        }
        if (o.IsEmpty()) {
            return *this;
        }
        return {left < o.left ? left : o.left, top < o.top ? top : o.top,
                right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kGray{128, 128, 128};

// The stock pens (1 pixel wide) and brushes. The gray brush is kGray.
enum class Pen { Black, White, Null };
enum class Brush { Black, White, Gray, Null };

// Fills that set or invert pixels without a brush.
enum class RasterFill { Black, White, Invert };

// A font asked for by name. The name is UTF-8; a face that is not installed
// is replaced by its registered stand-in (see the Qt canvas).
struct FontSpec {
    std::string face;
    int pixelHeight = 0;  // character height in pixels; 0: the surface's default
    int weight = 400;     // 100 thin .. 400 normal .. 900 heavy
    constexpr bool operator==(const FontSpec&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Rect ClipBox() const = 0;

    // Each returns the selection it replaces, so a caller can put it back.
    virtual Pen SelectPen(Pen pen) = 0;
    virtual Brush SelectBrush(Brush brush) = 0;
    virtual FontSpec SelectFont(const FontSpec& font) = 0;

    virtual void Rectangle(const Rect& r) = 0;
    // A rectangle drawn as if `pen` and `brush` were selected, in one call;
    // the selection stays as it is.
    virtual void Rectangle(const Rect& r, Pen pen, Brush brush) = 0;
    virtual void Fill(const Rect& r, RasterFill fill) = 0;
    virtual void SetPixel(int x, int y, Color c) = 0;
    virtual void PixelRun(int x, int y, std::span<const std::uint8_t> dots) = 0;
    // Rows beyond what `bits` holds are not drawn.
    virtual void Bitmap(int left, int top, int width, int height,
                        std::span<const std::uint8_t> bits) = 0;
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    virtual void FocusRect(const Rect& r) = 0;
    virtual void Text(int x, int y, std::string_view cp932) = 0;
};

}  // namespace platform
