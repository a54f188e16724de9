#pragma once

#include "model/Color.h"
#include "model/Hypercube.h"
#include "view/Canvas.h"
#include "view/ModelSurface.h"

#include <QString>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

class PropertyTable;
class nxSCoord3D;
class TAntialiasedLine;

// Which node labels a redraw writes: all of them, or only those of lit nodes;
// in the Column view the lit codons come from the current column. The Usage
// view is the All view with every vertex marked by how often its codon occurs.
enum class ViewMode { All = 0, Selected = 1, Column = 2, Usage = 3 };

// The colours and fonts of a work window.
struct SceneStyle {
    Rgb ColorCubos = 0;
    Rgb ColorEjes = 0;
    Rgb ColorRaton = 0;
    Rgb ColorVecinos1Bit = 0;
    Rgb ColorVecinos2Bit = 0;
    Rgb ColorTransiciones = 0;    // single-base neighbours by a transition
    Rgb ColorTransversiones = 0;  // and by a transversion
    ModelFont FontEjes;
    ModelFont FontNodos;
    ModelFont FontVecinos1Bit;
    ModelFont FontVecinos2Bit;

    // The colours and fonts of a window nobody has customised.
    static SceneStyle defaults();
};

// The display settings a redraw reads.
struct SceneOptions {
    int nodeProperty = 0;
    QString edgeDisplay = QStringLiteral(" ");
    bool showLines = true;
    bool showFrequency = false;
    int moreInfo = 0;
    ViewMode view = ViewMode::All;
    bool oneBit = true;
    bool twoBit = false;
    bool mutations = false; // the nine single-base neighbours
    // Vertices whose codon the window's genetic code reads otherwise than the
    // standard code: marked, their labels in the marker's colour.
    std::bitset<64> changed;
    // The Usage view: each vertex's count as a share of the largest, 0 to 1,
    // or below 0 when its codon is not counted.
    std::array<float, 64> usage{};
    // Texts that stand on the nodes in place of the property's values (the
    // usage's counts, say), by vertex; none: the property's.
    std::shared_ptr<const std::array<QString, 64>> nodeTexts;
    // Whether every node gets its label in the plain model (All and Usage).
    bool labelsEveryNode() const { return view == ViewMode::All || view == ViewMode::Usage; }
};

// The column counts of the current position, for the frequency piece of labels.
class LabelFrequencies {
public:
    virtual ~LabelFrequencies() = default;
    virtual int alignmentKind() const = 0;
    virtual float CodonFrequency(QStringView codon) const = 0;
    virtual float AminoFrequency(QChar letter) const = 0;
};

// Draws a work window's model on a surface: the plain model (background,
// cube outlines, lines between cubes, node labels), lit codons with their
// neighbours, and the mouse-over lines. It keeps nothing between calls.
class SceneRenderer {
public:
    SceneRenderer(ModelSurface& surface, const CodonArray& codons, const PropertyTable& table,
                  const nxSCoord3D& camera, const SceneStyle& style, const SceneOptions& options,
                  const LabelFrequencies* frequencies);
    // On the raster canvas, with the given line drawer.
    SceneRenderer(Canvas& canvas, const CodonArray& codons, const PropertyTable& table,
                  const nxSCoord3D& camera, TAntialiasedLine& lineDrawer, const SceneStyle& style,
                  const SceneOptions& options, const LabelFrequencies* frequencies);
    SceneRenderer(SceneRenderer&&) = default;

    // Background, outlines and lines between cubes (when shown), the marks
    // of changed codons, and in the All view every node label.
    void drawPlainModel();

    // The colour of the marks and labels of changed codons.
    static constexpr Rgb ChangeColor = makeRgb(0, 150, 60);

    // Lights one codon: its one-bit and/or two-bit edges (with edge values),
    // the lines to its single-base neighbours in the transition and
    // transversion colours, and outside the All view the labels of the lit
    // nodes. With both the one-bit edges and the single-base neighbours, the
    // lines to the three single-base neighbours that are no one-bit ones come
    // first, then the line to each one-bit neighbour in two halves: to its
    // midpoint in the one-bit colour, on from there in the colour of the change.
    void HighlightCodon(QStringView codon, Rgb oneBitColor, Rgb twoBitColor);

    // The mouse-over lines from vertex v to its six neighbours, with values.
    void drawMouseOverEdges(int v);

    // Writes the vertex's node label with its top-left corner at the point.
    void DrawNodeLabel(const ModelFont& font, QPoint at, int vertex);

    // The text of a vertex's node label.
    QString nodeLabel(int vertex) const;

    // The first vertex whose property text (not the whole label), measured
    // in the surface's current font, covers the point; its projected point too.
    int vertexAt(int x, int y, QPoint* projected) const;

    std::optional<QPoint> project(int vertex) const;

private:
    void projectAll();
    QString buildNodeLabel(int vertex) const;
    void line(const std::optional<QPoint>& a, const std::optional<QPoint>& b);
    static std::optional<QPoint> midpoint(const std::optional<QPoint>& a, const std::optional<QPoint>& b);
    void edgeValue(int vertex, int slot, const std::optional<QPoint>& a,
                   const std::optional<QPoint>& b);
    // The lines to the single-base neighbours: all of them whole; only those
    // that are no one-bit neighbours, whole; or the far halves of the others.
    enum class MutationLines { All, OthersWhole, SharedFarHalves };
    void drawMutations(int v, const std::optional<QPoint>& P, MutationLines which);
    // The single-base neighbours of vertex v that are vertices, in order.
    std::vector<int> mutationNeighbours(int v) const;
    void drawCubeOutlines();
    void drawLinesBetweenCubes();
    void drawChangeMarks();
    void drawUsageMarks();
    // The text that stands for the vertex's property (or what replaces it).
    QString propertyText(int vertex) const;

    std::unique_ptr<CanvasSurface> m_ownSurface; // when made over a canvas
    ModelSurface& m_surface;
    const CodonArray& m_codons;
    const PropertyTable& m_table;
    const nxSCoord3D& m_camera;
    const SceneStyle& m_style;
    const SceneOptions& m_options;
    const LabelFrequencies* m_frequencies;
    std::array<std::optional<QPoint>, 64> m_points; // projections of this pass
    mutable std::array<std::optional<QString>, 64> m_labels; // label texts of this pass
};
