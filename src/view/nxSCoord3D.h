#pragma once

#include "model/Point3D.h"

#include <QPoint>
#include <optional>

// The projection camera: rotates the model by two angles, scales the model box
// onto the image, zooms and shifts, and projects in parallel (isometric) or in
// perspective onto whole image pixels.
class nxSCoord3D {
public:
    nxSCoord3D(int width, int height);

    void SetOrigin(const Point3D& origin) { m_origin = origin; }
    void SetBounds(const Point3D& minCorner, const Point3D& maxCorner);
    void SetViewSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void SetAngles(double theta, double phi) {
        m_theta = theta;
        m_phi = phi;
    }
    void SetObserver(int eyeDistance, int focalLength) {
        m_eyeDistance = eyeDistance;
        m_focalLength = focalLength;
    }
    bool Perspective() const { return m_perspective; }
    void SetPerspective(bool on) { m_perspective = on; }

    // The image point of a model point, or nothing when the point cannot be
    // projected: a depth divisor of zero or below, or a result beyond any
    // picture (|x| or |y| above 10^9).
    std::optional<QPoint> Project(const Point3D& p) const;

    Point3D Origin() const { return m_origin; }
    Point3D MinCorner() const { return m_min; }
    Point3D MaxCorner() const { return m_max; }
    Point3D Scale() const { return m_scale; }
    double Theta() const { return m_theta; }
    double Phi() const { return m_phi; }
    double EyeDistance() const { return m_eyeDistance; }
    double FocalLength() const { return m_focalLength; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    Point3D m_origin;
    Point3D m_min;
    Point3D m_max;
    Point3D m_scale;
    double m_theta = 1.395;
    double m_phi = 0.96;
    double m_eyeDistance = 0;
    double m_focalLength = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_perspective = false;
};
