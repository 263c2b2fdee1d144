#pragma once

#include <cmath>

// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct FlxMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void identity() { *this = FlxMatrix{}; }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) {
        a *= sx;
        b *= sy;
        c *= sx;
        d *= sy;
        tx *= sx;
        ty *= sy;
    }
    // Rotation by `radians`, clockwise on screen (y grows downwards).
    void rotate(double radians) { rotate(std::cos(radians), std::sin(radians)); }
    // The same with the rotation's cosine and sine worked out already.
    void rotate(double cs, double sn) {
        double a1 = a * cs - b * sn, b1 = a * sn + b * cs;
        double c1 = c * cs - d * sn, d1 = c * sn + d * cs;
        double tx1 = tx * cs - ty * sn, ty1 = tx * sn + ty * cs;
        a = a1;
        b = b1;
        c = c1;
        d = d1;
        tx = tx1;
        ty = ty1;
    }
    // this = this followed by m.
    void concat(const FlxMatrix& m) {
        FlxMatrix r;
        r.a = a * m.a + b * m.c;
        r.b = a * m.b + b * m.d;
        r.c = c * m.a + d * m.c;
        r.d = c * m.b + d * m.d;
        r.tx = tx * m.a + ty * m.c + m.tx;
        r.ty = tx * m.b + ty * m.d + m.ty;
        *this = r;
    }
    double transformX(double x, double y) const { return a * x + c * y + tx; }
    double transformY(double x, double y) const { return b * x + d * y + ty; }
};
