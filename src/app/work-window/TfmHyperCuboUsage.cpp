// The work window's codon usage: the Usage view with its legend, the usage
// labels on the nodes, the column profile strip under the model, and the
// two tables for scripts.

#include "app/work-window/TfmHyperCubo.h"

#include "alignment/ProfileExport.h"
#include "app/work-window/ModelImage.h"
#include "model/GeneticCode.h"
#include "model/NumberFormat.h"
#include "model/OutputFile.h"
#include "model/TessaronError.h"
#include "view/Canvas.h"
#include "view/ModelSurface.h"
#include "view/UsageRamp.h"
#include "view/nxSCoord3D.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <climits>

// Counts how often the alignment uses its codons or amino acids, and shows the result on the
// model's nodes, in a legend, in a strip under the model and in two exported tables. usageTally()
// starts the count when none was requested, waits a short time and may return null, so the methods
// that draw have a branch for missing counts. A timer then redraws the progress until
// profileCounted() stops it and draws the finished counts. The strip's visible columns and measure
// are kept between drawings and changed by its controls, by the wheel and by drawing itself.
int TfmHyperCubo::profileWaitMilliseconds = 50;
// Handed to each count request next to the completion callback. Like the waiting time above it is
// static, so a change applies to all work windows.
std::function<void()> TfmHyperCubo::profileGate;

namespace {

using Measure = ColumnProfile::Measure;

QString captionOf(Measure m, bool amino) {
    switch (m) {
    case Measure::Entropy:
        return amino ? QStringLiteral("Entropy of the letters (bits)")
                     : QStringLiteral("Entropy of the codons (bits)");
    case Measure::Distinct:
        return amino ? QStringLiteral("Distinct letters") : QStringLiteral("Distinct codons");
    case Measure::Distance:
        return QStringLiteral("Mean hypercube distance of the codons (bits)");
    case Measure::Pairs:
        return QStringLiteral("Pairs of lines: synonymous (blue), non-synonymous (orange)");
    }
    return {};
}

} // namespace

void TfmHyperCubo::buildUsageControls() {
    // "Usage" below "Column" in the View group. The four rows take the
    // height of three, so the panel keeps its height in a narrow window.
    QWidget* group = rbColumna->parentWidget();
    rbUso = new QRadioButton(QStringLiteral("Usa&ge"), group);
    rbUso->setObjectName(QStringLiteral("rbUso"));
    rbUso->setFont(rbColumna->font());
    rbUso->setToolTip(QStringLiteral("Every codon by how often the alignment uses it"));
    if (auto* column = qobject_cast<QBoxLayout*>(group->layout())) {
        // Each row gets three quarters of a button's height: with a size hint of 20 a row is 15
        // high, and four rows take 60, as three did before.
        const int row = 3 * rbColumna->sizeHint().height() / 4;
        column->addWidget(rbUso);
        for (QRadioButton* r : {rbVerTodos, rbSeleccion, rbColumna, rbUso}) r->setFixedHeight(row);
    }
    // toggled is also emitted for the button being switched off; only the one switched on acts, so
    // this button does nothing when another view is chosen.
    connect(rbUso, &QRadioButton::toggled, this, [this](bool on) {
        if (on) cbVecino1BitClick();
    });
    // The profile strip's switch and its measure below the noise group.
    auto* strip = new QWidget(pnAnalisis);
    strip->setObjectName(QStringLiteral("pnPerfil"));
    auto* l = new QHBoxLayout(strip);
    l->setContentsMargins(2, 0, 0, 0);
    l->setSpacing(4);
    cbPerfil = new QCheckBox(QStringLiteral("&Profile"), strip);
    cbPerfil->setObjectName(QStringLiteral("cbPerfil"));
    cbPerfil->setFont(rbColumna->font());
    cbPerfil->setToolTip(
        QStringLiteral("A strip under the model: a measure of every codon column"));
    cbMedida = new QComboBox(strip);
    cbMedida->setObjectName(QStringLiteral("cbMedida"));
    QFont plain = rbColumna->font();
    plain.setBold(false);
    cbMedida->setFont(plain);
    // The order of these entries has to match ColumnProfile::Measure, because the index is cast to
    // the enumeration below and the enumeration back to an index in setProfileMeasure().
    cbMedida->addItems({QStringLiteral("Entropy"), QStringLiteral("Distinct"),
                        QStringLiteral("Distance"), QStringLiteral("Pairs")});
    cbMedida->setToolTip(QStringLiteral("What the strip shows of each column"));
    cbMedida->setFixedHeight(std::max(cbMedida->minimumSizeHint().height(), 20));
    l->addWidget(cbPerfil);
    l->addWidget(cbMedida, 1);
    // The strip goes to the end of the column that holds the group of edRuido, two parents up. If
    // that widget has no box layout, the panel's own layout takes it.
    QWidget* noiseColumn = edRuido->parentWidget()->parentWidget();
    if (auto* column = qobject_cast<QBoxLayout*>(noiseColumn->layout()))
        column->addWidget(strip);
    else
        pnAnalisis->layout()->addWidget(strip);
    // toggled also reports changes made by code, and setShowProfile() relies on that. activated
    // reports only the user's choices, so setProfileMeasure() can set the index without being
    // called again.
    connect(cbPerfil, &QCheckBox::toggled, this, [this](bool on) { setShowProfile(on); });
    connect(cbMedida, &QComboBox::activated, this,
            [this](int i) { setProfileMeasure(Measure(i)); });

    connect(modelImage, &ModelImage::stripClicked, this, [this](QPoint at) { profileClick(at); });
    connect(modelImage, &ModelImage::stripWheel, this,
            [this](QPoint at, int notches) { profileWheel(at, notches); });
    m_profileProgress = new QTimer(this);
    m_profileProgress->setInterval(100);
    // Shows the progress at each tick until the profile is ready. Asking ready() here too lets the
    // counts appear even when a tick comes before the queued callback.
    connect(m_profileProgress, &QTimer::timeout, this, [this] {
        if (profile.ready())
            profileCounted();
        else
            DrawModel();
    });
}

// ------------------------------------------------------------ the counts

CodonReading TfmHyperCubo::reading() const {
    return CodonReading::of(code(), codons);
}

// Returns null without an alignment kind or lines, and also while a count is still running, so
// callers have to tell these cases apart themselves. Only a call that finds no request starts a
// count; the others return what is there.
const CodonTally* TfmHyperCubo::usageTally() {
    if (alignment.alignmentKind() == 0 || alignment.lineCount() == 0) return nullptr;
    if (!profile.requested()) {
        profile.request(
            alignment, readingFrame(),
            [this] {
                // The callback may come from another thread. The queued call moves it to this
                // object's thread, where the timer and the widgets may be used, and Qt drops it if
                // the window is destroyed first.
                QMetaObject::invokeMethod(
                    this, [this] { profileCounted(); }, Qt::QueuedConnection);
            },
            profileGate);
        // A count that takes longer than a moment comes with progress.
        if (!profile.wait(profileWaitMilliseconds)) m_profileProgress->start();
    }
    return profile.tally();
}

void TfmHyperCubo::profileCounted() {
    // The timer runs only when the short wait in usageTally() was not enough. The end can be
    // reported both by a tick and by the queued callback; whichever comes second finds the timer
    // stopped and does not draw again.
    if (!m_profileProgress->isActive()) return; // drawn with the counts already
    m_profileProgress->stop();
    DrawModel();
}

// Gives each codon of the model its count as a share of the largest count, in the order of codons.
// The value -1 marks a codon that is not used or has no symbol, and all 64 while there are no
// counts.
std::array<float, 64> TfmHyperCubo::usageShares() {
    std::array<float, 64> shares;
    shares.fill(-1);
    const CodonTally* t = usageTally();
    if (!t) return shares;
    const CodonReading r = reading();
    qint64 largest = 0;
    for (int s = 0; s < t->symbolCount(); ++s) largest = std::max(largest, t->usage(s));
    for (int v = 0; v < 64; ++v) {
        const int s = CodonTally::codonSymbol(codons[size_t(v)].name());
        if (s < 0) continue;
        // In an amino-acid alignment a codon takes the count of the amino acid it codes for, so
        // synonymous codons get the same share.
        const int symbol = t->kind() == 2 ? CodonTally::aminoSymbol(r.amino[size_t(s)]) : s;
        const qint64 n = symbol < 0 ? 0 : t->usage(symbol);
        // A count of 50 with a largest count of 200 gives 0.25. Testing n also keeps the division
        // from zero, since largest is at least n, and lets an unused codon keep its -1 instead of
        // a share of 0.
        if (n > 0) shares[size_t(v)] = float(double(n) / double(largest));
    }
    return shares;
}

// Null means that no usage label is chosen. Otherwise there are always 64 texts, with a space for
// each codon that has no number to show, which is all of them while the count is running.
std::shared_ptr<const std::array<QString, 64>> TfmHyperCubo::usageTexts() {
    if (usageLabel == 0) return nullptr;
    auto texts = std::make_shared<std::array<QString, 64>>();
    texts->fill(QStringLiteral(" "));
    const CodonTally* t = usageTally();
    if (!t) return texts;
    const CodonReading r = reading();
    const std::vector<UsageRow>& rows = profile.usage(r);
    const QLocale locale;
    for (int v = 0; v < 64; ++v) {
        const int s = CodonTally::codonSymbol(codons[size_t(v)].name());
        if (s < 0) continue;
        const int row = t->kind() == 2 ? CodonTally::aminoSymbol(r.amino[size_t(s)]) : s;
        if (row < 0 || size_t(row) >= rows.size()) continue;
        const UsageRow& u = rows[size_t(row)];
        QString& text = (*texts)[size_t(v)];
        // The labels 1, 2 and 3 follow the order of usageLabelNames(). RSCU compares synonymous
        // codons with each other, so an amino-acid alignment keeps the space there.
        if (usageLabel == 1)
            text = locale.toString(u.count);
        else if (usageLabel == 2)
            text = NumberFormat::number(u.perThousand, 8, 2);
        else if (t->kind() == 1)
            text = NumberFormat::number(u.rscu, 8, 2);
    }
    return texts;
}

QStringList TfmHyperCubo::usageLabelNames() {
    return {QStringLiteral("Usage count"), QStringLiteral("Usage per thousand"),
            QStringLiteral("Usage RSCU")};
}

void TfmHyperCubo::setUsageLabel(int label) {
    // Label 0 turns the usage texts off. Values outside the range are pulled to its ends: 7
    // becomes 3 and -1 becomes 0.
    usageLabel = std::clamp(label, 0, 3);
    DrawModel();
}

// ------------------------------------------------------------ the legend

void TfmHyperCubo::drawUsageLegend(ModelSurface& s) {
    const CodonTally* t = usageTally();
    if (!t && alignment.alignmentKind() == 0) {
        UsageLegend(QStringLiteral("Codon usage: no alignment"), QString(), QString(), QString())
            .draw(s, QPoint(8, 8));
        return;
    }
    if (!t) {
        // progress() is a fraction, so 0.426 is shown as 43 %.
        const QString counting = QStringLiteral("Counting codons ... %1 %")
                                     .arg(int(std::lround(100 * profile.progress())));
        UsageLegend(counting, QString(), QString(), QString()).draw(s, QPoint(8, 8));
        return;
    }
    qint64 largest = 0;
    // The upper end of the legend has to be the same largest count that usageShares() divides by,
    // or the colours of the nodes would not fit the number written there.
    for (int sym = 0; sym < t->symbolCount(); ++sym) largest = std::max(largest, t->usage(sym));
    const QLocale locale;
    const bool amino = t->kind() == 2;
    UsageLegend(amino ? QStringLiteral("Amino-acid usage: count of each codon's amino acid")
                      : QStringLiteral("Codon usage: count in the alignment"),
                QStringLiteral("0"), locale.toString(largest),
                amino ? QStringLiteral("amino acid not in the alignment")
                      : QStringLiteral("codon not in the alignment"))
        .draw(s, QPoint(8, 8));
}

// ------------------------------------------------------------ the strip

QSize TfmHyperCubo::modelAreaSize() const {
    if (!modelCanvas) return {};
    QSize size = modelCanvas->size();
    // The strip takes its height from the canvas: 400 with a strip of 60 leaves 340 for the model.
    // The lower limit of 1 keeps a very small canvas from giving the camera a height of zero or
    // less.
    if (showProfile) size.setHeight(std::max(1, size.height() - ProfileStrip::heightFor(size)));
    return size;
}

ProfileStrip TfmHyperCubo::profileStrip() const {
    const QSize size = modelCanvas ? modelCanvas->size() : QSize();
    return ProfileStrip(ProfileStrip::bandOf(size), profileView);
}

// Has to run again whenever the strip appears or disappears, because the model's area and its
// centre change with it. It does nothing until both the camera and the canvas exist.
void TfmHyperCubo::placeCamera() {
    if (!camera || !modelCanvas) return;
    // As a resize does: the zoom first, then the view, then the shifts.
    modelImage->setStripArea(showProfile ? ProfileStrip::bandOf(modelCanvas->size()) : QRect());
    sbObservadorChange();
    const QSize a = modelAreaSize();
    camera->SetViewSize(a.width(), a.height());
    // The origin is the middle of the area left to the model, with half the width used again for
    // the depth: an area of 600 by 340 gives 300, 170, 300.
    camera->SetOrigin({double(a.width() / 2), double(a.height() / 2), double(a.width() / 2)});
    camera->SetBounds({-50, -50, -50}, {50, 50, 50});
    sbMoverIzqDerChange();
}

// Keeps the check box and showProfile equal by going through the box. A call from code that
// differs from the box only sets it; the signal then calls again with equal values, and that
// second call does the work once.
void TfmHyperCubo::setShowProfile(bool on) {
    if (cbPerfil->isChecked() != on) {
        cbPerfil->setChecked(on); // its toggle comes back here
        return;
    }
    showProfile = on;
    placeCamera();
}

void TfmHyperCubo::setProfileMeasure(ColumnProfile::Measure m) {
    profileMeasure = m;
    if (cbMedida->currentIndex() != int(m)) cbMedida->setCurrentIndex(int(m));
    DrawModel();
}

// Ends in a drawing in every case, with a notice when there is nothing to plot. It also corrects
// profileView and records the marked column, so later clicks and wheel turns work on the columns
// that were last drawn.
void TfmHyperCubo::drawProfile(ModelSurface& s) {
    ProfileStrip::Content c;
    const bool amino = alignment.alignmentKind() == 2;
    c.caption = captionOf(profileMeasure, amino);
    const CodonTally* t = usageTally();
    const QLocale locale;
    if (!t) {
        c.notice = alignment.alignmentKind() == 0
                       ? QStringLiteral("No alignment")
                       : QStringLiteral("Counting codons ... %1 %")
                             .arg(int(std::lround(100 * profile.progress())));
        if (alignment.alignmentKind() != 0) c.progress = profile.progress();
        profileStrip().draw(s, c);
        return;
    }
    const int columns = t->columnCount();
    if (amino && ColumnProfile::codonMeasure(profileMeasure)) {
        c.notice = QStringLiteral("This measure needs codons: the alignment is of amino acids");
    } else if (columns == 0) {
        c.notice = QStringLiteral("No whole codon fits in the shortest line");
    } else {
        const CodonReading r = reading();
        const AlignmentProfile::Values& v = profile.values(r, profileMeasure);
        c.values = v.values;
        c.stacked = v.stacked;
        // Pairs have a fixed scale up to 1. The other measures scale to their largest value but at
        // least to 1, so a largest value of 0.4 gives a scale of 1, one of 3.2 gives 3.2, and
        // columns that are all zero do not give a scale of zero.
        c.scaleMax = profileMeasure == Measure::Pairs ? 1.0 : std::max(1.0, v.largest);
        // A view that is empty or runs past the last column is reset to all columns. A view from
        // column 80 with a count of 40 needs 120 columns, so it does not survive a change to 100.
        if (profileView.count <= 0 || profileView.first + profileView.count > columns)
            profileView = ProfileStrip::whole(columns);
        c.currentColumn = t->columnOfPosition(alignment.currentPosition());
        // The view follows the current column only when that column has changed. Otherwise each
        // redraw would pull back a view that the user has zoomed to another place.
        if (c.currentColumn != profileMarked && c.currentColumn >= 0)
            profileView = ProfileStrip::follow(profileView, columns, c.currentColumn);
        profileMarked = c.currentColumn;
        if (c.currentColumn >= 0) {
            const double value = v.values[size_t(c.currentColumn)];
            c.currentText = QStringLiteral("position %1: %2")
                                .arg(locale.toString(t->positionOf(c.currentColumn)),
                                     NumberFormat::number(value, 6, 2));
            if (!v.stacked.empty())
                c.currentText += QStringLiteral(" / ") +
                                 NumberFormat::number(v.stacked[size_t(c.currentColumn)], 6, 2);
        }
        // The labels at the two ends are positions in the alignment, not column numbers. The last
        // visible column is one less than first plus count: first 10 and count 5 end at column 14.
        c.firstText = locale.toString(t->positionOf(profileView.first));
        c.lastText = locale.toString(t->positionOf(profileView.first + profileView.count - 1));
    }
    profileStrip().draw(s, c);
}

void TfmHyperCubo::profileClick(QPoint at) {
    const CodonTally* t = usageTally();
    if (!t || !showProfile) return;
    const int column = profileStrip().columnAt(at);
    if (column < 0 || column >= t->columnCount()) return;
    // The click goes through the position box and its Enter handler, so it has the same effect as
    // typing the position there.
    edPosicion->setText(QString::number(t->positionOf(column)));
    edPosicionEnter();
}

void TfmHyperCubo::profileWheel(QPoint at, int notches) {
    const CodonTally* t = usageTally();
    if (!t || !showProfile || t->columnCount() == 0) return;
    const ProfileStrip strip = profileStrip();
    int anchor = strip.columnAt(at);
    double place = strip.placeOf(at);
    // When the pointer is not over a column, the zoom is centred on the view: first 20 and count
    // 10 give column 25, held at the middle of the strip.
    if (anchor < 0) {
        anchor = profileView.first + profileView.count / 2;
        place = 0.5;
    }
    profileView = ProfileStrip::zoom(profileView, t->columnCount(), anchor, place, notches);
    DrawModel();
}

// ------------------------------------------------------------ the tables

namespace {

// Throws FileError when opening, writing or committing fails. The chain stops at the first step
// that fails, so errorString() tells about that one.
void writeTable(const QString& path, const QByteArray& table) {
    OutputFile f(path);
    if (!f.open() || !f.write(table) || !f.commit())
        throw FileError(QStringLiteral("Cannot create file %1: %2").arg(path, f.errorString()), path,
                        f.errorString());
}

} // namespace

void TfmHyperCubo::exportUsage(const QString& path) {
    // Called only to start the count if none was requested. Its result may still be null here, so
    // the tally is read again after the wait.
    usageTally();
    // Blocks the caller until the count is finished, since a table cannot be written from a
    // partial count as the screen can be drawn with its progress.
    profile.wait(INT_MAX);
    const CodonTally* t = profile.tally();
    if (!t) throw TessaronError(QStringLiteral("The window holds no alignment to count"));
    writeTable(path, ProfileExport::usageTable(*t, reading()));
}

// Follows the same order as exportUsage(): request, wait, then read the tally. A tally that is
// still null after the wait means there was nothing to count, and no file is written.
void TfmHyperCubo::exportColumns(const QString& path) {
    usageTally();
    profile.wait(INT_MAX);
    const CodonTally* t = profile.tally();
    if (!t) throw TessaronError(QStringLiteral("The window holds no alignment to count"));
    writeTable(path, ProfileExport::columnTable(*t, reading()));
}
