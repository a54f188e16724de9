/*
 * Draws the 64-vertex codon model, its labels and the highlights around a codon onto a
 * ModelSurface. The constructors project the vertices once into m_points, and drawing and hit
 * testing read that array, so a renderer shows the camera and positions as they were when it was
 * built. A vertex with no projection stays an empty optional, and its lines and labels are left
 * out. drawPlainModel clears the surface, so it has to come before HighlightCodon and
 * drawMouseOverEdges. Label texts are built on demand and kept, so options and frequencies should
 * not change while a renderer is in use.
 */
#include "view/SceneRenderer.h"

#include "model/NumberFormat.h"
#include "model/PointMutation.h"
#include "model/PropertyTable.h"
#include "view/TAntialiasedLine.h"
#include "view/UsageRamp.h"
#include "view/nxSCoord3D.h"

SceneStyle SceneStyle::defaults() {
    SceneStyle s;
    s.ColorCubos = rgbFromTColor(16744576);
    s.ColorEjes = rgbFromTColor(16744576);
    s.ColorRaton = rgbFromTColor(5329407);
    s.ColorVecinos1Bit = rgbFromTColor(264925);
    s.ColorVecinos2Bit = rgbFromTColor(7892942);
    // Bluish green and orange: apart from the other colours and from each
    // other for every kind of colour vision.
    s.ColorTransiciones = makeRgb(0, 158, 115);
    s.ColorTransversiones = makeRgb(230, 159, 0);
    const QString arial = QStringLiteral("Arial");
    s.FontEjes = makeModelFont(arial, 13, true, false, rgbFromTColor(7453610));
    s.FontNodos = makeModelFont(arial, 16, true, false, rgbFromTColor(8239562));
    s.FontVecinos1Bit = makeModelFont(arial, 16, true, false, rgbFromTColor(8239562));
    s.FontVecinos2Bit = makeModelFont(arial, 16, true, false, rgbFromTColor(10010811));
    return s;
}

// m_surface refers to the object m_ownSurface owns, so m_ownSurface has to be declared first in
// the class: members are initialised in order of declaration, whatever the order written here.
SceneRenderer::SceneRenderer(Canvas& canvas, const CodonArray& codons, const PropertyTable& table,
                             const nxSCoord3D& camera, TAntialiasedLine& lineDrawer,
                             const SceneStyle& style, const SceneOptions& options,
                             const LabelFrequencies* frequencies)
    : m_ownSurface(std::make_unique<CanvasSurface>(canvas, lineDrawer)), m_surface(*m_ownSurface),
      m_codons(codons), m_table(table), m_camera(camera), m_style(style), m_options(options),
      m_frequencies(frequencies) {
    projectAll();
}

SceneRenderer::SceneRenderer(ModelSurface& surface, const CodonArray& codons,
                             const PropertyTable& table, const nxSCoord3D& camera,
                             const SceneStyle& style, const SceneOptions& options,
                             const LabelFrequencies* frequencies)
    : m_surface(surface), m_codons(codons), m_table(table), m_camera(camera), m_style(style),
      m_options(options), m_frequencies(frequencies) {
    projectAll();
}

void SceneRenderer::projectAll() {
    // Vertex positions and the camera stay put during one pass.
    for (int v = 0; v < 64; ++v) m_points[size_t(v)] = m_camera.Project(m_codons[size_t(v)].GetPosition());
}

std::optional<QPoint> SceneRenderer::project(int vertex) const { return m_points[size_t(vertex)]; }

// The two halves of a shared line call this with the same two ends, so they meet on one pixel.
// Division truncates: -3 / 2 is -1.
std::optional<QPoint> SceneRenderer::midpoint(const std::optional<QPoint>& a, const std::optional<QPoint>& b) {
    if (!a || !b)
        return std::nullopt;
    // Halves toward zero, where an edge's value stands.
    return QPoint((a->x() + b->x()) / 2, (a->y() + b->y()) / 2);
}

void SceneRenderer::line(const std::optional<QPoint>& a, const std::optional<QPoint>& b) {
    // An end that cannot be projected draws nothing.
    if (!a || !b)
        return;
    m_surface.MoveTo(a->x(), a->y());
    m_surface.LineTo(b->x(), b->y());
}

// Paints back to front: the fill erases what was there, then come lines, marks and, last, labels
// so that text stays on top. With labelsEveryNode() false the labels are left to HighlightCodon.
void SceneRenderer::drawPlainModel() {
    m_surface.setBrushStyle(ModelSurface::BrushStyle::Solid);
    m_surface.fillAll();
    if (m_options.showLines) {
        drawCubeOutlines();
        drawLinesBetweenCubes();
    }
    drawChangeMarks();
    if (m_options.view == ViewMode::Usage)
        drawUsageMarks();
    if (m_options.labelsEveryNode())
        for (int v = 0; v < 64; ++v)
            if (m_points[size_t(v)])
                DrawNodeLabel(m_style.FontNodos, *m_points[size_t(v)], v);
}

void SceneRenderer::drawCubeOutlines() {
    m_surface.setPenColor(m_style.ColorCubos);
    m_surface.setPenWidth(1);
    for (int c = 0; c < 8; ++c) {
        // Points 0-3 corners 0-3, 4 = 0, 5-8 corners 4-7, 9 = 5.
        std::array<std::optional<QPoint>, 10> block;
        for (int k = 0; k < 4; ++k) block[size_t(k)] = m_points[size_t(8 * c + k)];
        block[4] = block[0];
        for (int k = 0; k < 4; ++k) block[size_t(5 + k)] = m_points[size_t(8 * c + 4 + k)];
        block[9] = block[5];
        // Nine lines go round corners 0-3, across to corner 4 and round corners 4-7.
        for (int k = 0; k < 9; ++k) line(block[size_t(k)], block[size_t(k + 1)]);
        line(block[9], block[0]);
        // The three edges the path missed: corners 1-5, 2-6 and 3-7, which sit five places apart
        // in block.
        for (int k = 1; k <= 3; ++k) line(block[size_t(k)], block[size_t(k + 5)]);
    }
}

// Draws up to 112 lines: cubes 0, 1, 6 and 7 use slots 3 to 5 of their eight corners (96), cubes 3
// and 4 slot 3 alone (16). indexOf turns the neighbour pointer into an index into m_points, so
// neighbours must be codons of this array.
void SceneRenderer::drawLinesBetweenCubes() {
    m_surface.setPenColor(m_style.ColorEjes);
    m_surface.setPenWidth(1);
    for (int cube : {0, 1, 6, 7})
        for (int corner = 0; corner < 8; ++corner) {
            const int v = 8 * cube + corner;
            for (int slot = 3; slot <= 5; ++slot)
                line(m_points[size_t(v)],
                     m_points[size_t(Hypercube::indexOf(m_codons,
                                                        m_codons[size_t(v)].GetNeighbour(slot)))]);
        }
    for (int cube : {3, 4})
        for (int corner = 0; corner < 8; ++corner) {
            const int v = 8 * cube + corner;
            line(m_points[size_t(v)],
                 m_points[size_t(Hypercube::indexOf(m_codons, m_codons[size_t(v)].GetNeighbour(3)))]);
        }
}

void SceneRenderer::drawChangeMarks() {
    if (m_options.changed.none())
        return;
    // A small filled diamond on the vertex, drawn as lines so that every
    // surface draws it alike.
    constexpr int R = 4;
    m_surface.setPenColor(ChangeColor);
    m_surface.setPenWidth(1);
    for (int v = 0; v < 64; ++v) {
        const std::optional<QPoint>& P = m_points[size_t(v)];
        if (!m_options.changed[size_t(v)] || !P)
            continue;
        // The rows are 1, 3, 5, 7, 9, 7, 5, 3 and 1 pixels wide. The first and last have no
        // length, so a surface's LineTo has to paint one pixel for such a line.
        for (int dy = -R; dy <= R; ++dy) {
            const int half = R - std::abs(dy);
            line(QPoint(P->x() - half, P->y() + dy), QPoint(P->x() + half, P->y() + dy));
        }
    }
}

void SceneRenderer::drawUsageMarks() {
    for (int v = 0; v < 64; ++v)
        if (const std::optional<QPoint>& P = m_points[size_t(v)])
            UsageRamp::drawMark(m_surface, *P, m_options.usage[size_t(v)]);
}

QString SceneRenderer::propertyText(int vertex) const {
    if (m_options.nodeTexts)
        return (*m_options.nodeTexts)[size_t(vertex)];
    return m_table.LookupProperty(m_codons[size_t(vertex)], m_options.nodeProperty);
}

// An unset optional means not built yet, so a label that is an empty string is still built just
// once.
QString SceneRenderer::nodeLabel(int vertex) const {
    // The table, the options and the counts stay put during one pass, and
    // lit nodes are labelled again for every codon that lights them.
    std::optional<QString>& cached = m_labels[size_t(vertex)];
    if (!cached)
        cached = buildNodeLabel(vertex);
    return *cached;
}

// Joins up to three parts with two spaces: the property (a blank when nodeProperty is -1 and no
// texts are given), an extra property and the frequency. moreInfo 1 adds property 0, other
// non-zero values property 1. Alignment kind 1 looks the frequency up by property 0, kind 2 by the
// first character of property 1; other kinds add none.
QString SceneRenderer::buildNodeLabel(int vertex) const {
    const nxCodon& codon = m_codons[size_t(vertex)];
    const QString gap = QStringLiteral("  ");
    QString label = m_options.nodeProperty == -1 && !m_options.nodeTexts ? QStringLiteral(" ")
                                                                          : propertyText(vertex);
    if (m_options.moreInfo != 0)
        label += gap + m_table.LookupProperty(codon, m_options.moreInfo == 1 ? 0 : 1);
    if (m_options.showFrequency && m_frequencies) {
        const int kind = m_frequencies->alignmentKind();
        if (kind == 1 || kind == 2) {
            float f = 0;
            if (kind == 1) {
                f = m_frequencies->CodonFrequency(m_table.LookupProperty(codon, 0));
            } else {
                const QString amino = m_table.LookupProperty(codon, 1);
                // front() on an empty string is undefined, so a null character is passed instead.
                f = m_frequencies->AminoFrequency(amino.isEmpty() ? QChar() : amino.front());
            }
            label += gap + NumberFormat::number(f, 4, 2);
        }
    }
    return label;
}

// The point is the top-left corner of the text. A changed codon keeps the given font and swaps
// just its colour, on a copy. The brush is Clear during the text so that lines behind it show
// through.
void SceneRenderer::DrawNodeLabel(const ModelFont& font, QPoint at, int vertex) {
    if (m_options.changed[size_t(vertex)]) {
        ModelFont changed = font;
        changed.color = ChangeColor;
        m_surface.setFont(changed);
    } else {
        m_surface.setFont(font);
    }
    m_surface.setBrushStyle(ModelSurface::BrushStyle::Clear);
    m_surface.TextOut(at.x(), at.y(), nodeLabel(vertex));
    m_surface.setBrushStyle(ModelSurface::BrushStyle::Solid);
}

// Writes nothing when edgeDisplay is a single space or an end has no projection. The text starts
// at the middle of the whole edge, also when the line was drawn in two halves, so callers pass the
// full ends.
void SceneRenderer::edgeValue(int vertex, int slot, const std::optional<QPoint>& a,
                              const std::optional<QPoint>& b) {
    if (m_options.edgeDisplay == QLatin1String(" ") || !a || !b)
        return;
    const nxCodon& from = m_codons[size_t(vertex)];
    const QString text = m_table.EdgeValue(from, slot, m_options.edgeDisplay);
    ModelFont font = m_style.FontEjes;
    // With the single-base neighbours shown, an edge's value takes the colour
    // of its kind of change.
    if (m_options.mutations && from.GetNeighbour(slot))
        switch (PointMutation::between(from.name(), from.GetNeighbour(slot)->name())) {
        case PointMutation::Kind::Transition:
            font.color = m_style.ColorTransiciones;
            break;
        case PointMutation::Kind::Transversion:
            font.color = m_style.ColorTransversiones;
            break;
        case PointMutation::Kind::None:
            break;
        }
    m_surface.setFont(font);
    m_surface.setBrushStyle(ModelSurface::BrushStyle::Clear);
    m_surface.TextOut((a->x() + b->x()) / 2, (a->y() + b->y()) / 2, text);
    m_surface.setBrushStyle(ModelSurface::BrushStyle::Solid);
}

// Looks the codon up in upper case, so "aug" and "AUG" are treated alike, and draws nothing for an
// unknown one. Lines come first and node labels after them, so those labels lie on top.
void SceneRenderer::HighlightCodon(QStringView codon, Rgb oneBitColor, Rgb twoBitColor) {
    const QString upper = codon.toString().toUpper();
    const int v = Hypercube::findVertex(m_codons, upper);
    if (v < 0)
        return;
    const nxCodon& c = m_codons[size_t(v)];
    auto idx = [this](const nxCodon* n) { return Hypercube::indexOf(m_codons, n); };
    const std::optional<QPoint> P = m_points[size_t(v)];
    m_surface.setPenWidth(1);
    // With both switches on, every one-bit neighbour is a single-base one too
    // and the two share a line: the others' lines go first (one may run on
    // through a one-bit neighbour's node), then each shared line in two
    // halves, the one at the codon in the one-bit colour, the far one (with
    // the value) in the colour of the change, so both show.
    const bool shared = m_options.oneBit && m_options.mutations;
    if (shared)
        drawMutations(v, P, MutationLines::OthersWhole);
    if (m_options.oneBit) {
        m_surface.setPenColor(oneBitColor);
        for (int j = 0; j < 6; ++j) {
            const std::optional<QPoint> Q = m_points[size_t(idx(c.GetNeighbour(j)))];
            m_surface.setPenColor(oneBitColor);
            if (shared) {
                // Near half only: drawMutations adds the far half and the edge's value later, with
                // SharedFarHalves.
                line(P, midpoint(P, Q));
            } else {
                line(P, Q);
                edgeValue(v, j, P, Q);
            }
        }
    }
    // The way back to the codon itself is skipped: its point equals P.
    auto isBack = [&](int s) { return s == v || (P && m_points[size_t(s)] == P); };
    if (m_options.twoBit) {
        // Walks up to 36 two-step paths. A vertex can be reached through more than one neighbour,
        // and each path draws its own second edge with its value.
        for (int i = 0; i < 6; ++i) {
            const int r = idx(c.GetNeighbour(i));
            const std::optional<QPoint> R = m_points[size_t(r)];
            for (int j = 0; j < 6; ++j) {
                const int s = idx(m_codons[size_t(r)].GetNeighbour(j));
                if (isBack(s))
                    continue;
                m_surface.setPenColor(twoBitColor);
                line(R, m_points[size_t(s)]);
                edgeValue(r, j, R, m_points[size_t(s)]);
            }
        }
    }
    if (m_options.mutations)
        drawMutations(v, P, shared ? MutationLines::SharedFarHalves : MutationLines::All);
    // When labelsEveryNode() holds, drawPlainModel writes the labels. Otherwise the order decides
    // what lies on top where labels overlap: two-bit neighbours over one-bit ones, and the codon
    // itself last.
    if (!m_options.labelsEveryNode()) {
        if (m_options.mutations)
            for (int n : mutationNeighbours(v))
                if (m_points[size_t(n)])
                    DrawNodeLabel(m_style.FontVecinos1Bit, *m_points[size_t(n)], n);
        if (m_options.oneBit)
            for (int j = 0; j < 6; ++j) {
                const int n = idx(c.GetNeighbour(j));
                if (m_points[size_t(n)])
                    DrawNodeLabel(m_style.FontVecinos1Bit, *m_points[size_t(n)], n);
            }
        if (m_options.twoBit)
            for (int i = 0; i < 6; ++i) {
                const int r = idx(c.GetNeighbour(i));
                for (int j = 0; j < 6; ++j) {
                    const int s = idx(m_codons[size_t(r)].GetNeighbour(j));
                    if (!isBack(s) && m_points[size_t(s)])
                        DrawNodeLabel(m_style.FontVecinos2Bit, *m_points[size_t(s)], s);
                }
            }
        if (P)
            DrawNodeLabel(m_style.FontNodos, *P, v);
    }
}

std::vector<int> SceneRenderer::mutationNeighbours(int v) const {
    std::vector<int> out;
    for (const QString& n : PointMutation::neighbours(m_codons[size_t(v)].name())) {
        const int q = Hypercube::findVertex(m_codons, n);
        if (q >= 0)
            out.push_back(q);
    }
    return out;
}

// Draws lines from the codon to its single-base neighbours, chosen by mode. All draws each one
// whole; OthersWhole takes those with no hypercube edge to the codon; SharedFarHalves takes those
// with one and starts at the midpoint. The last two modes together cover each neighbour once,
// which lets HighlightCodon draw other lines between the two calls.
void SceneRenderer::drawMutations(int v, const std::optional<QPoint>& P, MutationLines which) {
    const nxCodon& c = m_codons[size_t(v)];
    for (int q : mutationNeighbours(v)) {
        int slot = -1; // the edge of the hypercube to it, when there is one
        for (int j = 0; j < 6; ++j)
            if (c.GetNeighbour(j) == &m_codons[size_t(q)])
                slot = j;
        if ((which == MutationLines::OthersWhole && slot >= 0) ||
            (which == MutationLines::SharedFarHalves && slot < 0))
            continue;
        const bool transition = PointMutation::between(c.name(), m_codons[size_t(q)].name()) ==
                                PointMutation::Kind::Transition;
        m_surface.setPenColor(transition ? m_style.ColorTransiciones : m_style.ColorTransversiones);
        const std::optional<QPoint> Q = m_points[size_t(q)];
        line(which == MutationLines::SharedFarHalves ? midpoint(P, Q) : P, Q);
        // A neighbour along an edge of the hypercube carries the edge's value.
        if (slot >= 0)
            edgeValue(v, slot, P, Q);
    }
}

// The index has to be 0 to 63, so a -1 from vertexAt must be dropped before the call. Draws the
// six edges and their values but no node labels.
void SceneRenderer::drawMouseOverEdges(int v) {
    const nxCodon& c = m_codons[size_t(v)];
    const std::optional<QPoint> P = m_points[size_t(v)];
    m_surface.setPenWidth(1);
    for (int j = 0; j < 6; ++j) {
        const std::optional<QPoint> Q = m_points[size_t(Hypercube::indexOf(m_codons, c.GetNeighbour(j)))];
        m_surface.setPenColor(m_style.ColorRaton);
        line(P, Q);
        edgeValue(v, j, P, Q);
    }
    m_surface.setPenWidth(1);
}

// Tests the box of each vertex's property text, whose top-left corner is the projected point. A
// point at (100, 50) with text 20 by 15 is hit from x 100 to 120 and y 50 to 65, edges included.
// Where boxes overlap, the lowest index wins. The text is measured in the font the surface has at
// the moment, and the extra label parts do not count. projected may be null and is written on a
// hit.
int SceneRenderer::vertexAt(int x, int y, QPoint* projected) const {
    for (int v = 0; v < 64; ++v) {
        const std::optional<QPoint>& P = m_points[size_t(v)];
        if (!P)
            continue;
        const QString t = propertyText(v);
        const int w = m_surface.TextWidth(t);
        const int h = m_surface.TextHeight(t);
        if (P->x() <= x && x <= P->x() + w && P->y() <= y && y <= P->y() + h) {
            if (projected)
                *projected = *P;
            return v;
        }
    }
    return -1;
}
