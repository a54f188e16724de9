#pragma once

#include "alignment/AlignmentFile.h"
#include "alignment/AlignmentProfile.h"
#include "alignment/AlignmentState.h"
#include "alignment/FixedList.h"
#include "alignment/TextBytes.h"
#include "app/widgets/LineSelector.h"
#include "bitorder/BitOrderInput.h"
#include "model/Hypercube.h"
#include "model/LazyInstance.h"
#include "model/TranslatedTable.h"
#include "view/ProfileStrip.h"
#include "view/SceneRenderer.h"

#include <QMdiSubWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AminoCodeModel;
class ByteText;
class ByteTextView;
struct CodingSequences;
struct ThreadedAlignment;
struct TranslatedAlignment;
class Canvas;
class FindReplaceDialog;
class FlowLayout;
class GeneticCode;
class ModelImage;
class ModelNavigator;
class ModelSurface;
class nxSCoord3D;
class PropertyTable;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTableView;
class QTabWidget;
class QTimer;
class QToolButton;
class TAntialiasedLine;

// A work window: one alignment text and one codon hypercube, with its camera,
// line drawer, picture, colours, fonts and display settings, its alignment
// state and its fixed list.
class TfmHyperCubo : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfmHyperCubo(QWidget* parent = nullptr);
    ~TfmHyperCubo() override;

    // --- the model and its drawing -------------------------------------
    CodonArray codons;
    std::unique_ptr<nxSCoord3D> camera;
    std::unique_ptr<TAntialiasedLine> lineDrawer;
    std::unique_ptr<Canvas> modelCanvas; // the bitmap of modelImage
    SceneStyle style;                    // ColorCubos ... FontVecinos2Bit
    bool closing = false;
    int modelDrawCount = 0; // full repaints so far

    // Display settings.
    int nodeProperty = 0;
    QString edgeDisplay = QStringLiteral(" ");
    int projection = 0; // 0 isometric, 1 perspective
    int viewKind = 0;   // 0 Cubes, 1 Minimal crossing, 2 Hypercube
    bool showLines = true;
    bool showFrequency = false;
    bool absoluteValues = false;
    int moreInfo = 0; // 0 none, 1 codon, 2 amino acid
    int arrangementIndex = 0;

    // --- alignment -----------------------------------------------------
    AlignmentState alignment;
    FixedList fixedList;
    float noiseThreshold = 0.0f;
    QString hoveredCodon;
    bool hovering = false;
    QPoint lastHoveredPoint;

    // --- file ----------------------------------------------------------
    int workNumber = 0;
    QString fileName;
    // What an untitled window's text was made from, the file it was imported
    // from or the window it was translated or threaded from, and how
    // ("imported", "translated", "threaded"); both stand in the window's
    // caption until the window holds a file of its own.
    QString madeFrom;
    QString madeHow;
    void setMadeFrom(const QString& name, const QString& how);
    // The name the window goes by in the caption of a window made from it:
    // its file's, the imported file's, or its own number.
    QString sourceName() const;
    TextEncoding fileEncoding = TextEncoding::Utf8; // the one the text is saved in

    // --- controls ------------------------------------------------------
    QTabWidget* pcCubo = nullptr;
    QWidget* tsAlineacion = nullptr;
    QWidget* tsCubo = nullptr;
    QPlainTextEdit* reAlineacionUsuario = nullptr;
    QFrame* pnBotones = nullptr;
    QToolButton* sbCut = nullptr;
    QToolButton* sbCopy = nullptr;
    QToolButton* sbPaste = nullptr;
    QToolButton* sbClear = nullptr;
    QToolButton* sbSelAll = nullptr;
    QToolButton* sbUndo = nullptr;
    QToolButton* sbSearch = nullptr;
    QToolButton* sbReplace = nullptr;
    QToolButton* sbPrint = nullptr;
    QToolButton* sbBitOrder = nullptr;
    QToolButton* sbCopyBitOrder = nullptr;
    QToolButton* sbCopySequences = nullptr;

    QFrame* pnAnalisis = nullptr;
    LineSelector* cbNombresAlineacion = nullptr;
    QLineEdit* edPosicion = nullptr;
    QLabel* pnCodonActual = nullptr;
    QToolButton* sbAnterior = nullptr;
    QToolButton* sbSiguiente = nullptr;
    QToolButton* sbArriba = nullptr;
    QToolButton* sbAbajo = nullptr;
    QLineEdit* edRuido = nullptr;
    QCheckBox* cbVecino1Bit = nullptr;
    QCheckBox* cbVecino2Bit = nullptr;
    QRadioButton* rbVerTodos = nullptr;
    QRadioButton* rbSeleccion = nullptr;
    QRadioButton* rbColumna = nullptr;
    QCheckBox* cbAnalizarAmino = nullptr;
    QToolButton* sbFijarImagen = nullptr;
    QToolButton* sbDeshacer = nullptr;
    QToolButton* sbLimpiarTodo = nullptr;
    QToolButton* sbToColumn = nullptr;
    QToolButton* sbToLine = nullptr;

    ModelImage* modelImage = nullptr;
    QScrollBar* sbObservador = nullptr;
    QScrollBar* sbTeta = nullptr;
    QScrollBar* sbFi = nullptr;
    QScrollBar* sbMoverIzqDer = nullptr;
    QScrollBar* sbMoverArrAba = nullptr;

    // --- model ---------------------------------------------------------
    void FormShow();
    void AssignCodonNames();
    void LinkNeighbours();
    void TakeColorsAndFonts();
    void GiveColorsAndFonts();
    void CreateModelImage();
    void DrawModel();
    void FormResize();
    void SetProjection(bool perspective);
    void LayoutCubes();
    void LayoutMinimal();
    void LayoutHypercube();

    // The picture DrawModel paints (the plain model and the highlight pass),
    // on any surface: the window's canvas or a vector figure.
    void drawScene(ModelSurface& surface);
    // Writes that scene as an SVG or PDF figure (by the name's ending) at the
    // size of the picture; raises an error naming the file when it cannot.
    void saveVectorFigure(const QString& path);

    // --- view commands (TfmHyperCuboView.cpp) --------------------------
    // Sets the zoom and shift bars so that every vertex and its label lie
    // inside the picture with a small margin; the angles stay.
    void Fit();
    static constexpr int FitMargin = 8;
    ModelNavigator* navigator = nullptr; // the mouse on the model
    // "&Mutations" in the Neighbours group: the nine single-base neighbours.
    QCheckBox* cbMutaciones = nullptr;

    void sbObservadorChange();
    void sbTetaChange();
    void sbFiChange();
    void sbMoverIzqDerChange();

    // --- alignment -----------------------------------------------------
    void pcCuboChange();
    void ParseAlignment();
    void cbNombresAlineacionChange();
    void ShowCurrentCodon();
    void sbAnteriorClick();
    void sbSiguienteClick();
    void sbArribaClick();
    void sbAbajoClick();
    void edPosicionEnter();
    void edRuidoEnter();
    void cbVecino1BitClick();
    void reAlineacionUsuarioChange();
    float CodonFrequency(QStringView codon) const { return alignment.CodonFrequency(codon); }
    float AminoFrequency(QChar letter) const { return alignment.AminoFrequency(letter); }

    // --- highlighting and hover ----------------------------------------
    ViewMode viewMode() const;
    void MarkColumnCodons(bool fix, SceneRenderer* renderer = nullptr);
    void MarkColumnAminos(bool fix, SceneRenderer* renderer = nullptr);
    void ModelMouseMove(int x, int y);
    void ModelClick();

    // --- fixed lists ---------------------------------------------------
    void FixCodon(const QString& codon);
    QChar AminoOfCodon(const QString& codon) const;
    void sbFijarImagenClick();
    void sbDeshacerClick();
    void sbLimpiarTodoClick();
    void sbToColumnClick();
    void sbToLineClick();

    // --- bit order (the three buttons of the Alignment Data tab) ---------
    // Hands the bit-order window this window's alignment, hypercube and
    // noise threshold, and shows it.
    void sbBitOrderClick();
    // What the bit-order window is given: this window's alignment, its
    // hypercube and code, and its noise threshold.
    BitOrderInput bitOrderInput() const;
    // Where the bit-order window opens the first time (its geometry on the screen).
    QRect bitOrderPlace() const;
    // Append what the bit-order window shows as a column report.
    void sbCopyBitOrderClick();
    void sbCopySequencesClick();

    // Appends lines at the end of the alignment text: they do not reset the
    // alignment, but they mark the text modified.
    void appendReportLines(const QStringList& lines);

    // --- translation and threading (TfmHyperCuboTranslation.cpp) --------
    // "Tr&anslate" and the frame choice beside it, for a nucleotide
    // alignment, and "T&hread codons…" for an amino-acid one; each asks the
    // main window for a new work window holding the result.
    QToolButton* sbTranslate = nullptr;
    QComboBox* cbFrame = nullptr; // "Frame 1", "Frame 2", "Frame 3"
    QToolButton* sbThreadCodons = nullptr;
    void sbTranslateClick();
    void cbFrameChange();
    void sbThreadCodonsClick();
    // Parses the text first when it changed since the last parse, as the
    // Model tab would show it.
    void parseIfPending();
    // The amino-acid alignment text of the window's nucleotide alignment in
    // its reading frame, under its code.
    TranslatedAlignment translatedText() const;
    // The codon alignment text of the window's amino-acid alignment with
    // those coding sequences, under its code; raises a ThreadingError. The
    // sequences' memory is given back as they are passed, where they allow
    // it: they are threaded once.
    ThreadedAlignment threadedText(const CodingSequences& sequences, const QString& fileName) const;

Q_SIGNALS:
    void translationAsked();
    void threadingAsked();

public:

    // --- the alignment text (TfmHyperCuboText.cpp) ---------------------
    // Until a person or a command needs the editor, the text is the bytes it
    // was opened from, held here, and the editor is empty.
    std::unique_ptr<ByteText> textBytes;
    QLabel* lbTextNotice = nullptr; // on the text page: why the editor cannot show the text
    // On the text page while the text is bytes: the bytes shown as the editor
    // would show them. The first change hands the text to the editor.
    ByteTextView* textView = nullptr;
    QStackedWidget* textPages = nullptr; // the editor, the view and the notice, one shown

    // Makes sure the editor holds the window's text before a command works on
    // the document (a wait cursor, and progress for a large text); false when
    // the text is too large for the editor or the person cancelled the filling.
    bool ensureEditorText();
    // Whether the text differs from what was last opened or saved.
    bool isTextModified() const;
    bool isTextEmpty() const;
    void setTextModified(bool modified);
    // Open once the file is chosen: the file's text becomes the window's and
    // is parsed with the Model tab in front. Raises FileError and leaves the
    // window as it was when the file cannot be read; false when the person
    // cancelled the reading (the window is as it was then too).
    // The command line reads pipes as well (`sources`).
    bool openFile(const QString& path, TextBytes::Sources sources = TextBytes::Sources::RegularFiles);
    // The same for a file read already (`path` names it; a text from a pipe
    // is untitled).
    void openBytes(std::shared_ptr<const TextBytes> bytes, const QString& path);
    // The same for a file read, and perhaps parsed, already: its parse and
    // the data errors the parse met, told as the window's own parse would
    // tell them; without a parse the window parses the text itself.
    void openParsed(std::unique_ptr<ByteText> text, const QString& path,
                    std::optional<ParsedAlignment> parsed, std::vector<DataError> errors);
    // The same for bytes in memory, in either encoding (an imported
    // alignment, say): an untitled, unmodified text, parsed as Open parses;
    // or, for a text the program made with its parse, taking that parse.
    void loadTextBytes(QByteArray bytes, std::optional<ParsedAlignment> parsed = std::nullopt);
    // Save once the name is chosen; raises "Cannot create file <path>". A
    // name ending .gz, .bz2, .xz or .zst is written compressed so.
    void saveText(const QString& path);
    // Where messages to the person go (the question dialog when unset); the
    // command line prints them.
    static std::function<void(const QString& title, const QString& message)> messageSink;

    // Brings the Model tab forward without running the page change.
    void showModelTab();

    // Where the parser's data-error messages go; the question dialog when unset.
    static std::function<void(const QString& title, const QString& message)> dataErrorSink;

    // The property table as this window's genetic code reads it: every
    // codon's amino acid and amino-acid values are the code's.
    const PropertyTable& table() const;

    // --- genetic code (TfmHyperCuboGeneticCode.cpp) --------------------
    // NCBI's id of the code the window reads its codons with; 1, the
    // standard code, at start.
    int geneticCode = 1;
    // "&Show changes": mark the codons the code reads otherwise than the
    // standard code does.
    bool showChanges = false;
    const GeneticCode& code() const;
    // Takes the code with that id (an id NCBI does not define changes
    // nothing) and redraws.
    void setGeneticCode(int id);
    void setShowChanges(bool on);
    // The vertices whose codon the code reads otherwise, when they are shown.
    std::bitset<64> changedVertices() const;

    // --- amino-acid definition -----------------------------------------
    QFrame* pnAnalizarAmino = nullptr;
    QToolButton* sbCopiarAnalisis = nullptr;
    // The grid is built when the panel is first shown or the grid is first
    // asked for; a run that never defines amino acids does not build it.
    FirstUse<QTableView> sgAminoCode{[this] { buildAminoGrid(); }};
    // Windows made while this is set build the grid with the panel.
    static bool aminoGridWithPanel;
    AminoCodeModel* aminoCodeModel = nullptr;
    void cbAnalizarAminoClick();
    void FillAminoGrid();
    void sgAminoCodeSelectCell(int column, int row);
    void sbCopiarAnalisisClick();
    // The grid's current row, 1 ... lines (1 when it has none yet).
    int aminoGridRow() const;
    // Makes the row current; when that changes the row, the cell selection runs.
    void setAminoGridRow(int row);
    // A model click while defining: the hovered codon goes into the current row.
    void defineHoveredCodon();
    // The codons of an amino-acid letter, in property-table row order.
    QStringList codonsCodingFor(QChar letter) const;

    // --- text commands -------------------------------------------------
    FindReplaceDialog* FindDialog1 = nullptr;
    FindReplaceDialog* ReplaceDialog1 = nullptr;
    // The match the last Find Next selected, in positions of the saved text
    // (a line break counts as two); -1 when it found nothing.
    qsizetype lastFoundPosition = -1;
    void sbCutClick();
    void sbCopyClick();
    void sbPasteClick();
    void sbClearClick();
    void sbSelAllClick();
    void sbUndoClick();
    void sbSearchClick();
    void sbReplaceClick();
    void sbPrintClick();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    // Replace, or with `all` Replace All.
    void ReplaceDialog1Replace(bool all);
    // Every occurrence (letter case significant) replaced in one change;
    // the number of replacements.
    qsizetype replaceEveryOccurrence(const QString& what, const QString& with);

    // --- codon usage and the column profile (TfmHyperCuboUsage.cpp) ----
    // "Usa&ge" in the View group: every vertex marked by its codon's count.
    QRadioButton* rbUso = nullptr;
    // "&Profile" and its measure: the strip under the model.
    QCheckBox* cbPerfil = nullptr;
    QComboBox* cbMedida = nullptr;
    // The counts of the alignment, made once per parse when first needed.
    AlignmentProfile profile;
    bool showProfile = false;
    ColumnProfile::Measure profileMeasure = ColumnProfile::Measure::Entropy;
    ProfileStrip::View profileView; // the columns the strip shows
    int profileMarked = -1;         // the column last marked; a new one is brought into view
    // The node labels from the usage instead of the property: 0 none (the
    // property), 1 count, 2 per thousand, 3 RSCU.
    int usageLabel = 0;
    // Their names in the main window's Nodes list, after the properties.
    static QStringList usageLabelNames();
    // The reading frame the codons are counted and translated in: the one
    // chosen beside Translate, 1 at start.
    int readingFrame() const { return m_readingFrame; }
    // The counts wait this long on the GUI thread before the picture is
    // drawn without them and they come with progress.
    static int profileWaitMilliseconds;
    // Runs on the counting thread before it counts (tests hold it there).
    static std::function<void()> profileGate;

    void setShowProfile(bool on);
    void setProfileMeasure(ColumnProfile::Measure m);
    void setUsageLabel(int label);
    // What the window reads a codon as: its code and its arrangement.
    CodonReading reading() const;
    // The counts, started when there are none; waits a little for them.
    // nullptr while they are being made (or without an alignment).
    const CodonTally* usageTally();
    // The model's part of the picture: all of it, less the strip when shown.
    QSize modelAreaSize() const;
    // The two tables for scripts; raise an error naming the file, or saying
    // that there is no alignment, when they cannot be written.
    void exportUsage(const QString& path);
    void exportColumns(const QString& path);
    // A click on the strip goes to that column as typing its position would;
    // the wheel over it zooms along the alignment.
    void profileClick(QPoint at);
    void profileWheel(QPoint at, int notches);
    ProfileStrip profileStrip() const;
    // The display settings a redraw reads, the usage's marks and labels too.
    SceneOptions sceneOptions();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The line selector's tool tip while no line is selected.
    static inline const QString LineNamesHint = QStringLiteral("Line name's alignment");
    void buildControls();
    void connectBitOrderButtons();
    void buildTranslationControls(FlowLayout* bar);
    // Enabled for the alignment's kind.
    void enableTranslationControls();
    void buildViewControls();
    void buildUsageControls();
    void drawUsageLegend(ModelSurface& surface);
    void drawProfile(ModelSurface& surface);
    std::array<float, 64> usageShares();
    std::shared_ptr<const std::array<QString, 64>> usageTexts();
    void profileCounted();
    // The camera's view and origin for the model's part of the picture.
    void placeCamera();
    QTimer* m_profileProgress = nullptr; // redraws while the counts are made
    QWidget* buildAnalysisPanel();
    QWidget* buildModelArea();
    QWidget* buildTextPage();
    void applyLayout(int kind);
    void HighlightPass(SceneRenderer& renderer);
    QWidget* buildAminoPanel();
    void buildAminoGrid();
    void buildTextCommands();
    void placeTextDialog(FindReplaceDialog& dialog);
    void findNextFrom(FindReplaceDialog& dialog);
    bool m_movingAminoRow = false; // the grid's row follows the line; no cell selection
    // TfmHyperCuboText.cpp
    ParsedAlignment parseText(const std::function<void(const DataError&)>& onError);
    void takeText(std::unique_ptr<ByteText> text);
    // takeText, then the page change, which takes the parse when one is given.
    void takeParsedText(std::unique_ptr<ByteText> text, std::optional<ParsedAlignment> parsed,
                        std::vector<DataError> errors = {});
    void showTextNotice(const QString& notice);
    // Shows on the text page the notice, the view of the bytes or the editor.
    void showTextPage();
    // Whether the editor can hold the text; shows the notice why not.
    bool textFitsEditor();
    // Has the view show the bytes when it does not yet; false when the text
    // is the editor's, or too large for it.
    bool showTextView();
    void tell(const QString& title, const QString& message);

    QWidget* m_content = nullptr;
    bool m_shown = false;
    // The parse of a text the program made, for the next parse to take.
    std::optional<ParsedAlignment> m_readyParse;
    std::vector<DataError> m_readyErrors; // what that parse met
    int m_readingFrame = 1; // 1, 2 or 3
    mutable TranslatedTableCache m_codeTable; // table() under a code other than the standard
};
