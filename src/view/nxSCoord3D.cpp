/*
 * Maps model points to image pixels: scale to the view, rotate by the two angles, divide by depth,
 * shift to the origin. The settings are kept between calls, and Project only reads them.
 */
#include "view/nxSCoord3D.h"

#include <cmath>

nxSCoord3D::nxSCoord3D(int width, int height) : m_width(width), m_height(height) {
    m_origin = {double(width / 2), double(height / 2), double(width / 2)};
    SetBounds({-50, -50, -50}, {50, 50, 50});
    m_theta = 1.395;
    m_phi = 0.96;
    m_eyeDistance = 2.0 * width;
    m_focalLength = width;
    m_perspective = false;
}

// The scales use the view size of this moment, so a new view size needs SetBounds called again. A
// box without extent on an axis gets scale 1 instead of a division by zero.
void nxSCoord3D::SetBounds(const Point3D& minCorner, const Point3D& maxCorner) {
    m_min = minCorner;
    m_max = maxCorner;
    auto scale = [](double size, double lo, double hi) {
        const double d = std::fabs(hi - lo);
        return d == 0.0 ? 1.0 : size / d;
    };
    m_scale = {scale(m_width, m_min.x, m_max.x), scale(m_width, m_min.y, m_max.y),
               scale(m_height, m_min.z, m_max.z)};
}

std::optional<QPoint> nxSCoord3D::Project(const Point3D& p) const {
    const double x = m_scale.x * p.x;
    const double y = m_scale.y * p.y;
    const double z = m_scale.z * p.z;
    const double st = std::sin(m_theta), ct = std::cos(m_theta);
    const double sp = std::sin(m_phi), cp = std::cos(m_phi);
    const double X = st * x + ct * y;
    const double Y = ct * cp * x - st * cp * y + sp * z;
    // In parallel projection the divisor is constant, so focal length over eye distance is the
    // zoom: 0.5 after construction.
    const double Z = m_perspective ? ct * sp * x - st * sp * y - cp * z + m_eyeDistance
                                   : m_eyeDistance;
    if (!(Z > 0.0))
        return std::nullopt;
    const double ix = std::trunc(m_focalLength * X / Z + m_origin.x);
    const double iy = std::trunc(m_origin.y - m_focalLength * Y / Z);
    constexpr double limit = 1e9;
    // Tested before the conversion to int, which could not hold larger values; written so that NaN
    // fails too.
    if (!(std::fabs(ix) <= limit) || !(std::fabs(iy) <= limit))
        return std::nullopt;
    return QPoint(int(ix), int(iy));
}
