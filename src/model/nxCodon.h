#pragma once

#include "model/Point3D.h"

#include <QString>
#include <array>

// One vertex of the codon hypercube: its codon name, its place in model space
// and six links to its one-bit neighbours. The links do not own their targets.
class nxCodon {
public:
    nxCodon() = default;

    QString SetName(const QString& name) {
        m_name = name;
        return m_name;
    }
    const QString& name() const { return m_name; }

    Point3D SetPosition(const Point3D& p) {
        m_position = p;
        return m_position;
    }
    Point3D GetPosition() const { return m_position; }

    // Slots 0..5; callers pass a valid slot.
    nxCodon* GetNeighbour(int slot) const { return m_links[static_cast<size_t>(slot)]; }
    nxCodon* SetNeighbour(int slot, nxCodon* codon) {
        m_links[static_cast<size_t>(slot)] = codon;
        return codon;
    }

private:
    QString m_name = QStringLiteral("AAA");
    Point3D m_position;
    std::array<nxCodon*, 6> m_links{};
};
