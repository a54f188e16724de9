#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for. Display settings are applied first, then
// the alignment options, each as a user would do it in work window 0.
struct CommandLineOptions {
    bool help = false;
    QString exportImage; // write the picture here and exit
    QSize size{1200, 800};

    std::optional<int> layout;     // 0 cubes, 1 minimal, 2 hypercube
    std::optional<int> projection; // 0 isometric, 1 perspective
    std::optional<QString> nodes;  // a column (index or heading) or "none"
    std::optional<QString> edgeColumn;
    std::optional<int> edgeOperation;
    bool edgeAbsolute = false;
    std::optional<int> more; // 0 none, 1 codon, 2 amino
    bool frequency = false;
    bool noLines = false;
    std::optional<int> teta, fi, zoom, shiftX, shiftY;

    QString open;
    std::optional<int> line; // 1-based
    std::optional<QString> position;
    std::optional<int> view;       // 0 all, 1 selected, 2 column
    std::optional<int> neighbours; // bit 0: one-bit, bit 1: two-bit
    std::optional<QString> noise;
    bool fix = false;

    bool anyWorkspaceOption() const;
};

struct CommandLineParse {
    CommandLineOptions options;
    QString error; // empty when the command line is good
};

// Parses the arguments after the program name.
CommandLineParse parseCommandLine(const QStringList& arguments);

QString commandLineHelp();
