#pragma once

#include "alignment/AlignmentParser.h"
#include "formats/AlignmentConverter.h"

struct ImportSource;
enum class AlignmentFormat;

#include <QMainWindow>
#include <QPointer>
#include <optional>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolButton;
class TfmHyperCubo;

// The main window: a frame for the work windows, a tool bar of tab pages and
// a main menu with the same commands. Its combo boxes and toggle buttons show
// the display settings of the active work window.
class TfmTessaron : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmTessaron(QWidget* parent = nullptr);
    ~TfmTessaron() override;

    // Fields.
    int workCounter = 0;
    bool creationFailed = false;
    bool firstShow = true;
    bool absoluteValues = false;
    int frequencyToggle = 0; // the tag of sbNodeFrec
    int linesToggle = 0;     // the tag of sbModelLines
    QPointer<TfmHyperCubo> lastActiveWindow;
    int lastActiveNumber = -1;

    // The active work window, or none.
    TfmHyperCubo* activeWorkWindow() const;
    QList<TfmHyperCubo*> workWindows() const;

    // Shows the window maximised on its screen.
    void showMaximizedOnScreen();

    // Operations.
    void FormCreate();
    void FormShow();
    TfmHyperCubo* CreateWorkWindow();
    void ApplicationIdle();
    void SyncWithWorkWindow();
    void FormClose();

    // File and window commands.
    void New1Click();
    void Open1Click();
    void Close1Click();
    void Closeall2Click();
    bool Save1Click();
    // Writes the window's text to `path` as Save does once the name is chosen;
    // raises "Cannot create file <path>" when it cannot.
    void saveWorkWindowAs(TfmHyperCubo* w, const QString& path);
    void Exit1Click();
    // Cascades the work windows at two thirds of the work area, at least
    // UsefulCascadeSize where the area allows it.
    void Cascade1Click();
    static constexpr QSize UsefulCascadeSize{800, 480};
    void Vertical1Click();
    void Horizontal1Click();

    // The Window menu's list of work windows, and going round them
    // (TfmTessaronWindows.cpp, with the three arrangements above).
    QMenu* Window1 = nullptr;
    QAction* Next1 = nullptr;     // Ctrl+Tab
    QAction* Previous1 = nullptr; // Ctrl+Shift+Tab
    // Rebuilds the list below the fixed items, the active window checked.
    void WindowMenuShow();
    void Next1Click();
    void Previous1Click();
    // Import and export (TfmTessaronImport.cpp).
    void Import1Click();
    void ExportFasta1Click();
    // The codon usage and the column profile of the active window as
    // tab-separated tables (TfmTessaronUsage.cpp).
    void ExportUsage1Click();
    void ExportColumns1Click();
    // Imports an alignment file into a new untitled work window (an
    // alignment text, as opensAsText tells, opens there as Open opens it);
    // raises a TessaronError with the reason when it cannot. Returns the new
    // window.
    TfmHyperCubo* importIntoNewWindow(const QString& path, const ImportOptions& options);
    TfmHyperCubo* importIntoNewWindow(const ImportSource& source, const ImportOptions& options);
    // Imports a file into the given window (the command line's --import).
    void importIntoWindow(TfmHyperCubo* w, const QString& path, const ImportOptions& options);
    // Writes the window's parsed alignment as FASTA; raises an error when it
    // holds none, and "Cannot create file <path>".
    void exportFasta(TfmHyperCubo* w, const QString& path);
    // Files dropped anywhere on the main window, each imported into a new window.
    void filesDropped(const QStringList& paths);

    // --- files by name, and what is kept between runs (TfmTessaronSettings.cpp)
    // File › Open recent: the last files opened or imported, newest first.
    QMenu* OpenRecent1 = nullptr;
    void OpenRecent1Show(); // fills the menu from the settings as it opens
    // Opens the file in a work window of its own; a file that is gone leaves the list.
    void RecentFile1Click(const QString& path);
    void ClearRecent1Click();
    // Opens each file in a work window of its own (the command line's
    // files, a file manager's); a file that cannot be opened is reported and
    // the next one is opened.
    void openFiles(const QStringList& paths, const ImportOptions& options);
    // Opens one file in the active work window while that is empty and
    // untitled, otherwise in a new one: an alignment text as Open reads it,
    // any other format as Import does. It goes first among the recent files.
    TfmHyperCubo* openInOwnWindow(const QString& path, const ImportOptions& options);
    // Whether a file named without a command, of the format its content
    // shows, opens as an alignment text: the text says "Begin CODE" or
    // "Begin AMINO", or it is a .txt file that no format Import reads claims.
    static bool opensAsText(AlignmentFormat format, const QString& path);
    // The size and place of the window, kept when it closes and taken again
    // at the next start; the first start opens it maximised.
    void rememberPlace();
    void showAtRememberedPlace();

    // Image commands.
    void Saveimage1Click();
    void Print1Click();
    void Copy1Click();

    // Display commands.
    void cbPropertiesChange();
    void Empty1Click();
    void sbMoreClick();
    void None1Click();
    void Codon1Click();
    void Amino1Click();
    void Frequency1Click();
    void cbEdgesPropertiesChange();
    void Empty2Click();
    void sbAbsValueClick();
    void cbArreglosChange();
    void Modellines1Click();
    void Isometric1Click();
    void Perspective1Click();
    void Cubes1Click();
    void Mincross1Click();
    void Hypercubic1Click();
    void ColorsFonts1Click();
    void Properties1Click();
    void sbToolbarClick();
    void Format1Click();
    void Help1Click();
    void About1Click();

    // Controls.
    QMdiArea* mdiArea = nullptr;
    QTabWidget* pcPrincipal = nullptr;
    QWidget* tsFile = nullptr;
    QWidget* tsImage = nullptr;
    QWidget* tsDisplay = nullptr;
    QWidget* tsCustom = nullptr;
    QWidget* tsWindow = nullptr;
    QWidget* tsTessaron = nullptr;

    QToolButton *sbNew = nullptr, *sbOpen = nullptr, *sbClose = nullptr, *sbCloseAll = nullptr,
                *sbSaveAling = nullptr, *sbExit = nullptr;
    QToolButton *sbImport = nullptr, *sbExportFasta = nullptr;
    QToolButton *sbSaveImage = nullptr, *sbPrint = nullptr, *sbCopy = nullptr;
    QGroupBox *gbNodos = nullptr, *gbEjes = nullptr, *GroupBox1 = nullptr;
    QComboBox *cbProperties = nullptr, *cbEdgesProperties = nullptr, *cbOperation = nullptr,
              *cbArreglos = nullptr;
    QToolButton *sbNodeEmpty = nullptr, *sbMore = nullptr, *sbNodeFrec = nullptr,
                *sbEdgeEmpty = nullptr, *sbAbsValue = nullptr;
    QToolButton *sbFormat = nullptr, *sbToolbar = nullptr, *sbProperties = nullptr,
                *sbModelLines = nullptr, *sbColoresFonts = nullptr, *sbIsometric = nullptr,
                *sbPerspective = nullptr, *sbCubesView = nullptr, *sbMincrossView = nullptr,
                *sbHyperView = nullptr;
    QToolButton *sbCascade = nullptr, *sbVertical = nullptr, *sbHorizontal = nullptr;
    QToolButton *sbHelp = nullptr, *SpeedButton4 = nullptr;

    QMenuBar* mmTessa = nullptr;
    QMenu* pmMasInfo = nullptr;
    QAction *None1 = nullptr, *Codon1 = nullptr, *Amino1 = nullptr;

    // The picture-save dialog remembers the name chosen last.
    QString imageFileName = QStringLiteral("*.bmp");

    // --- view commands (TfmTessaronView.cpp) ---------------------------
    // Image › Save as vector: the active window's picture as SVG or PDF.
    void Savevector1Click();
    // Display › Fit: the whole model into the active window's picture.
    void Fit1Click();
    QToolButton *sbSaveVector = nullptr, *sbFit = nullptr;
    QAction *Savevector1 = nullptr, *Fit1 = nullptr;
    QString vectorFileName = QStringLiteral("*.svg");

    // --- genetic code (TfmTessaronGeneticCode.cpp) ---------------------
    // The Display tab's list and Display › Genetic code: the code the active
    // work window reads its codons with.
    void cbGeneticCodeChange();
    // Display › Genetic code › one code: the same as picking it in the list.
    void GeneticCode1Click(int id);
    // Display › Show changes: mark the codons the active window's code reads
    // otherwise than the standard code.
    void ShowChanges1Click();
    QGroupBox* gbGeneticCode = nullptr;
    QComboBox* cbGeneticCode = nullptr; // item data: the code's id
    QMenu* GeneticCode1 = nullptr;
    QActionGroup* m_geneticCodeItems = nullptr;
    QAction* ShowChanges1 = nullptr;

    // --- translation (TfmTessaronTranslation.cpp) -------------------------
    // Display › Translate › Frame F: the active window's nucleotide
    // alignment read in that frame, in a new work window.
    void Translate1Click(int frame);
    // Display › Thread codons…: a nucleotide file chosen, its codons
    // threaded onto the active window's amino acids, in a new work window.
    void ThreadCodons1Click();
    // The same once the frame or the file is chosen: each opens a new,
    // untitled work window under the source's genetic code, which becomes the
    // active one, and returns it. They raise a TessaronError (a
    // ThreadingError for a refused threading) and leave no window behind
    // when they cannot.
    TfmHyperCubo* translateWindow(TfmHyperCubo* w);
    TfmHyperCubo* threadCodonsOnto(TfmHyperCubo* w, const QString& path);
    QMenu* Translate1 = nullptr;
    QAction* ThreadCodons1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildToolBar();
    void buildMenu();
    void buildViewCommands();
    void buildGeneticCodeCommands();
    void buildTranslationCommands();
    // The work window's own Translate and Thread codons buttons.
    void connectTranslation(TfmHyperCubo* w);
    void askThreadCodons(TfmHyperCubo* w);
    // A new window with the text made from the source, its caption saying how
    // ("translated", "threaded").
    TfmHyperCubo* openDerivedWindow(TfmHyperCubo* source, QByteArray text,
                                    std::optional<ParsedAlignment> parsed, const QString& how);
    // The genetic-code controls show the window's code and its Show changes.
    void syncGeneticCode(const TfmHyperCubo* w);
    void acceptFileDrops(); // TfmTessaronImport.cpp
    void buildRecentMenu(QMenu* file); // TfmTessaronSettings.cpp
    void setMorePicture(int kind);
    // Closes one work window after its save question; with `mayStop` a
    // save that was asked for and did not happen keeps the window open.
    bool closeWorkWindow(TfmHyperCubo* w, bool mayStop);
    void tile(Qt::Orientation orientation);
    void buildWindowList();
    QList<QAction*> m_windowItems;
    void refillPropertyLists();

    QButtonGroup* m_viewGroup = nullptr;
    QButtonGroup* m_projectionGroup = nullptr;
    bool m_closing = false;
};

extern TfmTessaron* fmTessaron;
