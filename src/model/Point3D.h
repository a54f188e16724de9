#pragma once

// A point of the model space, in model units.
struct Point3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const Point3D&, const Point3D&) = default;
    Point3D operator+(const Point3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
};
