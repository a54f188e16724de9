#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include <vector>

// One user action of the command line, run in the order given: the option
// as written ("--position") and its value (empty when it takes none).
struct CommandLineAction {
    QString option;
    QString value;
};

// What the command line asks for. Display settings are applied first, then
// the alignment is opened, then the actions run in the order given, each as
// a user would do it in work window 0; the outputs are written last.
struct CommandLineOptions {
    bool help = false;
    bool version = false;
    // The plain arguments: files to open, each in a work window of its own;
    // with a result option one of them, which acts as --open or --import.
    QStringList files;
    QString exportImage; // write the picture here and exit
    QString saveText;    // write the alignment text here and exit
    QSize size{1200, 800};

    std::optional<QString> arrangement; // picked from the main window's list first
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
    std::optional<int> geneticCode; // NCBI's id
    bool showChanges = false;

    QString open;
    // --import FILE takes the place of --open: the file converted from FASTA,
    // Clustal, PHYLIP, NEXUS or Stockholm; read as 0 the letters say,
    // 1 nucleotides, 2 amino acids; ambiguity letters kept or replaced.
    QString import;
    int importAs = 0;
    bool keepAmbiguous = false;
    QString exportFasta; // write the parsed alignment here as FASTA and exit
    QString exportUsage;   // the codon usage as a tab-separated table
    QString exportColumns; // the column profile as a tab-separated table
    std::vector<CommandLineAction> actions;
    // The work window each result is written from: 0 the first, k the one
    // the k-th --translate or --thread-codons opened (the last before the
    // result's option). Display options after one of those are actions on
    // its new window.
    int saveTextWindow = 0;
    int exportImageWindow = 0;
    int exportFastaWindow = 0;
    int exportUsageWindow = 0;
    int exportColumnsWindow = 0;

    // Whether the run writes its results and exits without showing a window.
    bool headless() const;
    bool anyWorkspaceOption() const;
};

// An option that writes a result file: where its file and the window it is
// written from are kept.
struct CommandLineResult {
    const char* option;
    QString CommandLineOptions::*file;
    int CommandLineOptions::*window;
};

// Every option that writes a result file. The parse takes them from here, so
// a result is known to headless() and to the check of files written over as
// soon as it is an option.
const std::vector<CommandLineResult>& commandLineResults();

struct CommandLineParse {
    CommandLineOptions options;
    QString error; // empty when the command line is good
};

// Parses the arguments after the program name.
CommandLineParse parseCommandLine(const QStringList& arguments);

QString commandLineHelp();
