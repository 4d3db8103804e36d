// Outline builders of the straight block arrows (one, two, three and four
// heads, notched and striped), the home plate, the chevron and the regular
// pentagon. Every coordinate is a fraction of the 1440 space.
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

// Draws each arrow from two or three fractions, as a rule the place p where the head begins and
// the shaft's edge q. BuildOutline switches on the type, gets the fractions from the adjust values
// and lists the corner points in order round the shape. Binary values are mostly read without
// being stored, whereas XML values get defaults and limits written into adjust and are then scaled
// by the aspect factors. Most cases finish in Emit, which scales to 1440 and closes the job with
// OutlineTail; Striped adds two further subpaths and does those last steps itself.
constexpr double kBinary = 1.0 / 21600;

// The stripe lists are filled by Striped alone and stay empty for the other types. The destructor
// releases the lists in the reverse order of their setup.
class BlockArrowShape : public PageShape {
 public:
  explicit BlockArrowShape(int32_t id) {
    type = id;
    outline.Init();
    stripe1.Init();
    stripe2.Init();
  }
  ~BlockArrowShape() override {
    stripe2.Destroy();
    stripe1.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline, stripe1, stripe2;

 private:
  // Binary fraction of adjust value n or its default (not stored).
  double Bin(int32_t n, double fallback) const { return adjustSet[n - 1] ? adjust[n - 1] * kBinary : fallback; }
  int32_t& A(int32_t n) { return adjust[n - 1]; }
  // Leaves adjustSet unchanged, so an unset value is given its default again on each build.
  void Default(int32_t n, int32_t v) {
    if (!adjustSet[n - 1]) adjust[n - 1] = v;
  }
  // Stores the limit (truncated) when the value is beyond it.
  void Limit(int32_t n, double limit) {
    // Compares as double, so a limit larger than an int32_t can be tested without overflow. A
    // limit of 133333.3 stores 133333.
    if (double(adjust[n - 1]) > limit) adjust[n - 1] = ShapeCoord(limit);
  }
  // The single-headed arrows' XML head length, limited to 100000 / k.
  double XmlHead(double k) {
    // k is the aspect factor along the arrow. The limit makes the result reach 1 at most, where
    // the head takes up the whole length: for k = 0.5 it is 200000, and the default 50000 gives
    // 0.25.
    Default(1, 50000);
    Default(2, 50000);
    Limit(2, 100000.0 / k);
    return A(2) * 1e-5 * k;
  }
  // Reads value 1 as it stands, so its default must be stored beforehand, by XmlHead or by
  // Default. A value of 50000 gives an edge at 0.25, and thus a shaft half as wide as the shape.
  double XmlShaft() { return (1 - A(1) * 1e-5) * 0.5; }
  // The binary default of chevron and the notched arrow, stored.
  void StoredMmDefault(int32_t n, int32_t mm) {
    // Unlike Bin, this keeps the default in adjust, where later reads find it. 19 and 6 come to
    // fractions of about 0.748 and 0.236 of 21600.
    if (!adjustSet[n - 1]) adjust[n - 1] = ShapeCoord(double(MulDivRoundF(mm, 14400, 254)) * 15);
  }
  void Emit(const double* xy, int32_t n);
  void Striped();
};

// xy holds n pairs of fractions. If the list can't be resized the points are skipped, and
// OutlineTail is still called.
void BlockArrowShape::Emit(const double* xy, int32_t n) {
  if (PointListResize(&outline, n))
    for (int32_t i = 0; i < n; ++i) PutPoint(&outline, i, xy[2 * i] * 1440.0, xy[2 * i + 1] * 1440.0);
  OutlineTail(&outline);
}

void BlockArrowShape::Striped() {
  double p, q;
  if (!fromXml) {
    p = adjustSet[0] ? AdjustValue(1, true, 0) : 0.76;
    q = adjustSet[1] ? AdjustValue(2, true, 0) : 0.24;
  } else {
    Default(1, 50000);
    Default(2, 50000);
    q = 0.5 - A(1) * 5e-6;
    const double kx = AspectX(this);
    const int64_t m = width < height ? width : height;
    // The guard avoids a division by zero on an empty shape, and the 64-bit product avoids
    // overflow. On a square with kx = 1 the limit of 84375 leaves p at 0.15625, or x = 225, just
    // to the right of the body's edge at 223.2, so the head can't run into the stripes.
    if (m > 0) {
      const int64_t limit = int64_t(84375) * width / m;
      if (adjust[1] > limit) adjust[1] = ShapeClamp(limit);
    }
    p = 1 - A(2) * 1e-5 * kx;
  }
  const double top = q * 1440, bottom = 1440 - q * 1440;
  // The body starts at a fixed 223.2, and the stripes cover 0 to 43.2 and 86.4 to 172.8. The
  // adjust values move the head and the shaft's edges but not these gaps.
  const double body[14] = {223.2, top, p * 1440, top, p * 1440, 0, 1440, 720, p * 1440, 1440,
                           p * 1440, bottom, 223.2, bottom};
  SetPoints(&outline, body, 7);
  const double s1[8] = {0, top, 0.03 * 1440, top, 0.03 * 1440, bottom, 0, bottom};
  const double s2[8] = {0.06 * 1440, top, 0.12 * 1440, top, 0.12 * 1440, bottom, 0.06 * 1440, bottom};
  SetPoints(&stripe1, s1, 4);
  SetPoints(&stripe2, s2, 4);
  // The body is the main outline, and the stripes join it as subpaths before Rotate and Flip, so
  // that all three parts turn together.
  MapOutline(&outline);
  AddSubpath(&stripe1, kSubpathPart);
  AddSubpath(&stripe2, kSubpathPart);
  Rotate();
  Flip(1);
  Flip(0);
}

void BlockArrowShape::BuildOutline() {
  const double kx = AspectX(this), ky = AspectY(this);
  switch (type) {
    case 13: {
      double p, q;
      if (!fromXml) {
        p = Bin(1, 0.75);
        q = Bin(2, 0.25);
      } else {
        // XmlHead has to run before XmlShaft, because it stores the default of value 1 that
        // XmlShaft reads. With both at 50000 and kx = 0.5, p is 0.75 and q is 0.25.
        p = 1 - XmlHead(kx);
        q = XmlShaft();
      }
      const double v[14] = {0, q, p, q, p, 0, 1, 0.5, p, 1, p, 1 - q, 0, 1 - q};
      Emit(v, 7);
      return;
    }
    case 66: {
      double p, q;
      if (!fromXml) {
        p = Bin(1, 0.25);
        q = Bin(2, 0.25);
      } else {
        // The head is at the low end here, so its length is the coordinate itself and isn't taken
        // from 1.
        p = XmlHead(kx);
        q = XmlShaft();
      }
      const double v[14] = {0, 0.5, p, 0, p, q, 1, q, 1, 1 - q, p, 1 - q, p, 1};
      Emit(v, 7);
      return;
    }
    case 67: {
      double p, q;
      if (!fromXml) {
        p = Bin(1, 0.75);
        q = Bin(2, 0.25);
      } else {
        // The vertical arrows scale the head length by ky; the shaft's edge is a share of the
        // width and needs no factor.
        p = 1 - XmlHead(ky);
        q = XmlShaft();
      }
      const double v[14] = {q, 0, 1 - q, 0, 1 - q, p, 1, p, 0.5, 1, 0, p, q, p};
      Emit(v, 7);
      return;
    }
    case 68: {
      double p, q;
      if (!fromXml) {
        p = Bin(1, 0.25);
        q = Bin(2, 0.25);
      } else {
        p = XmlHead(ky);
        q = XmlShaft();
      }
      const double v[14] = {0.5, 0, 1, p, 1 - q, p, 1 - q, 1, q, 1, q, p, 0, p};
      Emit(v, 7);
      return;
    }
    case 94: {
      double p, q;
      if (!fromXml) {
        StoredMmDefault(1, 19);
        StoredMmDefault(2, 6);
        p = A(1) * kBinary;
        q = A(2) * kBinary;
      } else {
        Default(1, 50000);
        Default(2, 50000);
        q = 0.5 - A(1) * 5e-6;
        const double m = width < height ? width : height;
        // Lets the head grow to the full width, measured in short sides; with an empty shape the
        // limit is left out to avoid dividing by zero.
        if (m > 0) Limit(2, width * 100000.0 / m);
        p = 1 - A(2) * 1e-5 * kx;
      }
      // The notch gets the same slope as the head. The tangent undoes the arctangent, so the depth
      // is (0.5 - q) * 1440 * 2 * (1 - p): for p = 0.75 and q = 0.25 it is 180.
      const double n = (0.5 - q) * 1440 * MathTan(MathAtan(2 * (1 - p)));
      const double v[16] = {0, q, p, q, p, 0, 1, 0.5, p, 1, p, 1 - q, 0, 1 - q, n / 1440.0, 0.5};
      if (PointListResize(&outline, 8)) {
        // The first seven points are fractions and are scaled here, while the notch point is
        // already in 1440 units.
        for (int32_t i = 0; i < 7; ++i) PutPoint(&outline, i, v[2 * i] * 1440.0, v[2 * i + 1] * 1440.0);
        PutPoint(&outline, 7, n, 720);
      }
      OutlineTail(&outline);
      return;
    }
    case 93: Striped(); return;
    case 15: {
      double p;
      if (!fromXml) {
        p = Bin(1, 0.75);
      } else {
        Default(1, 50000);
        double d = A(1) * 1e-5 * kx;
        // Caps the local length and not the stored value; at 1 the flat part vanishes and the
        // shape becomes a triangle.
        if (d > 1.0) d = 1.0;
        p = 1 - d;
      }
      const double v[10] = {0, 0, p, 0, 1, 0.5, p, 1, 0, 1};
      Emit(v, 5);
      return;
    }
    case 55: {
      double p;
      if (!fromXml) {
        StoredMmDefault(1, 19);
        p = A(1) * kBinary;
      } else {
        Default(1, 50000);
        p = 1 - A(1) * 1e-5 * kx;
      }
      // The last point cuts into the back by 1 - p, as deep as the tip stands out, so the two
      // slanted edges run parallel.
      const double v[12] = {0, 0, p, 0, 1, 0.5, p, 1, 0, 1, 1 - p, 0.5};
      Emit(v, 6);
      return;
    }
    case 69: {
      double p, q;
      if (!fromXml) {
        p = Bin(1, 0.2);
        q = Bin(2, 0.25);
      } else {
        Default(1, 50000);
        Default(2, 50000);
        q = XmlShaft();
        p = A(2) * 1e-5 * kx;
        // At 0.5 the bases of the two heads meet in the middle; a larger p would make them cross.
        if (p > 0.5) p = 0.5;
      }
      const double v[20] = {p, 0, p, q, 1 - p, q, 1 - p, 0, 1, 0.5, 1 - p, 1, 1 - p, 1 - q, p, 1 - q, p, 1, 0, 0.5};
      Emit(v, 10);
      return;
    }
    case 70: {
      double p, q;
      if (!fromXml) {
        // The values change places compared with type 69: in both cases binary value 1 is the
        // measure across x and value 2 the one along y.
        q = Bin(1, 0.25);
        p = Bin(2, 0.2);
      } else {
        Default(1, 50000);
        Default(2, 50000);
        q = XmlShaft();
        p = A(2) * 1e-5 * ky;
        if (p > 0.5) p = 0.5;
      }
      const double v[20] = {0.5, 0, 1, p, 1 - q, p, 1 - q, 1 - p, 1, 1 - p, 0.5, 1, 0, 1 - p, q, 1 - p, q, p, 0, p};
      Emit(v, 10);
      return;
    }
    case 76:
    case 182: {
      double a1 = 0, a2 = 0, a3 = 0;
      if (fromXml) {
        const int32_t fallback = type == 76 ? 22500 : 25000;
        Default(1, fallback);
        Default(2, fallback);
        Default(3, fallback);
        // The order counts, since both other limits use the capped A(2). With A(2) = 30000, A(1)
        // may reach 60000 and A(3) 20000, so that two heads and the width between them fit into
        // 100000.
        Limit(2, 50000);
        Limit(1, 2.0 * A(2));
        Limit(3, double(ShapeCoord((100000 - 2 * double(A(2))) * 0.5)));
        // Half the shaft width, as the shaft is laid out on both sides of the centre line.
        a1 = A(1) * 5e-6;
        a2 = A(2) * 1e-5;
        a3 = A(3) * 1e-5;
      }
      if (type == 76) {
        double hx, hy, ex, ey, bx, by;
        if (!fromXml) {
          hx = hy = Bin(1, 0.3);
          ex = ey = Bin(2, 0.4);
          bx = by = Bin(3, 0.2);
        } else {
          // h is the edge of a head, e the edge of a shaft and b the base of a head. The defaults
          // of 22500 with kx = 1 give hx = 0.275, ex = 0.3875 and bx = 0.225.
          hx = 0.5 - a2 * kx;
          hy = 0.5 - a2 * ky;
          ex = 0.5 - a1 * kx;
          ey = 0.5 - a1 * ky;
          bx = a3 * kx;
          by = a3 * ky;
        }
        const double v[48] = {0.5,     0,      1 - hx, by,     1 - ex, by,     1 - ex, ey,     1 - bx, ey,
                              1 - bx,  hy,     1,      0.5,    1 - bx, 1 - hy, 1 - bx, 1 - ey, 1 - ex, 1 - ey,
                              1 - ex,  1 - by, 1 - hx, 1 - by, 0.5,    1,      hx,     1 - by, ex,     1 - by,
                              ex,      1 - ey, bx,     1 - ey, bx,     1 - hy, 0,      0.5,    bx,     hy,
                              bx,      ey,     ex,     ey,     ex,     by,     hx,     by};
        Emit(v, 24);
        return;
      }
      double x1, x2, x3, y1, y2, y3, y4, y5;
      if (!fromXml) {
        Limit(2, 10800);
        Limit(3, 10800);
        // Heights are stretched by 10/7 against widths. The defaults give x2 = 0.3 but y2 = 0.429,
        // and the centre line of the side heads lies at y4 = 0.714.
        const double k = 10.0 / 7.0;
        a1 = Bin(1, 0.3);
        a2 = Bin(2, 0.4);
        a3 = Bin(3, 0.2);
        x2 = a1;
        x3 = a2;
        x1 = a3 / k;
        y1 = a3;
        y2 = a1 * k;
        y3 = a2 * k;
        y4 = (a1 * k + 1) * 0.5;
        y5 = (a1 * k + 1) - a2 * k;
      } else {
        x2 = 0.5 - a2 * kx;
        x3 = 0.5 - a1 * kx;
        x1 = a3 * kx;
        y1 = a3 * ky;
        y2 = 1 - 2 * a2 * ky;
        y3 = (1 - a2 * ky) - a1 * ky;
        y4 = (y2 + 1) * 0.5;
        // Mirrors y3 about y4, the centre of the side heads. With all values at 25000 and ky = 1,
        // y3 is 0.625, y4 is 0.75 and y5 is 0.875.
        y5 = (y2 + 1) - y3;
      }
      const double x4 = 1 - x3, x5 = 1 - x2, x6 = 1 - x1;
      const double v[34] = {0.5, 0,  x5, y1, x4, y1, x4, y3, x6, y3, x6, y2, 1,  y4, x6, 1,  x6,
                            y5,  x1, y5, x1, 1,  0,  y4, x1, y2, x1, y3, x3, y3, x3, y1, x2, y1};
      Emit(v, 17);
      return;
    }
    case 56: {
      // Takes no adjust values. The points are already in 1440 units and so go to SetPoints,
      // because Emit would scale them again.
      const double v[10] = {720, 0, 1440, 523.152, 1206.144, 1440, 233.856, 1440, 0, 523.152};
      SetPoints(&outline, v, 5);
      OutlineTail(&outline);
      return;
    }
    default: BoxOutline(); return;
  }
}

}  // namespace

// The caller owns the new object; other types give nullptr. A type listed here also needs a case
// in BuildOutline, or it falls to BoxOutline.
PageShape* NewBlockArrowShape(int32_t type) {
  switch (type) {
    case 13: case 15: case 55: case 56: case 66: case 67: case 68: case 69: case 70: case 76: case 93: case 94:
    case 182:
      return new BlockArrowShape(type);
    default: return nullptr;
  }
}
