/*
 * Shows the About box, whose logo is computed from the hypercube model instead of being loaded as
 * a picture. The constructor places the labels at fixed positions; showEvent() fills in the logo
 * and the version. Clicks on the plain labels arrive through eventFilter(), which passes them to
 * the handlers for the articles page and the two mail addresses. drawLogo() builds its own codons,
 * property table and camera, so it does not depend on an open alignment.
 */
#include "app/dialogs/TfmAcercaDe.h"

#include "app/dialogs/TfmPregunta.h"
#include "app/program/Manual.h"
#include "app/program/UserSeam.h"
#include "model/Hypercube.h"
#include "model/PropertyTable.h"
#include "view/Canvas.h"
#include "view/ModelLayouts.h"
#include "view/SceneRenderer.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

LazyInstance<TfmAcercaDe> fmAcercaDe;

namespace {

const QColor UpperText(198, 174, 128);  // 8433606
const QColor UpperLight(231, 228, 209); // 13755367
const QColor LowerText(148, 165, 97);   // 6399380
const QColor LowerLight(230, 231, 218); // 14346214

// A text with its light copy one pixel to the right and below.
EmbossedLabel embossed(QWidget* parent, const QString& text, const QFont& font, QPoint at,
                       const QColor& main, const QColor& light) {
    return makeEmbossedLabel(parent, text, font, at + QPoint(1, 1), at, light, main);
}

} // namespace

// The tooltip and the mail link both take the address from here, so they cannot differ.
QString TfmAcercaDe::firstAuthorMail() {
    return QStringLiteral("authors@example.org");
}
QString TfmAcercaDe::secondAuthorMail() {
    return QStringLiteral("maintainers@example.org");
}

TfmAcercaDe::TfmAcercaDe(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmAcercaDe"));
    setWindowTitle(QStringLiteral("About..."));
    // The labels have absolute positions and no layout, so the size must not change.
    setFixedSize(466, 177);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 140, 92);
    ProgramIcon->setScaledContents(true); // stretched to fit
    // The logo is drawn when the box is first shown (showEvent), not at start.
    ProgramIcon->setToolTip(QStringLiteral("Related articles"));
    ProgramIcon->setCursor(Qt::DragCopyCursor);
    // A QLabel has no clicked signal, so the mouse is watched through an event filter.
    ProgramIcon->installEventFilter(this);

    embossed(this, QStringLiteral("by"), arialFont(13, false, true), QPoint(166, 18), UpperText,
             UpperLight);
    Label4 = embossed(this, QStringLiteral("Tessaron authors"), arialFont(16, true),
                      QPoint(190, 14), UpperText, UpperLight);
    Label6 = embossed(this, QStringLiteral("Tessaron maintainers"), arialFont(16, true),
                      QPoint(190, 40), UpperText, UpperLight);
    Label4.dark->setObjectName(QStringLiteral("Label4"));
    Label6.dark->setObjectName(QStringLiteral("Label6"));
    Label4.dark->setToolTip(firstAuthorMail());
    Label6.dark->setToolTip(secondAuthorMail());
    // The list copies the label structs, but their pointers still refer to the labels in the box.
    for (const EmbossedLabel& l : {Label4, Label6}) {
        l.dark->setCursor(Qt::PointingHandCursor);
        l.dark->installEventFilter(this);
    }

    embossed(this, QStringLiteral("The Tessaron project, 2025"), arialFont(13), QPoint(166, 84),
             LowerText, LowerLight);
    embossed(this, QStringLiteral("Software for the study of the genetic code"), arialFont(12),
             QPoint(166, 106), LowerText, LowerLight);
    embossed(this, QStringLiteral("tessaron.example.org"), arialFont(12), QPoint(166, 126),
             LowerText, LowerLight);
    // Left empty here, since the text is set each time the box is shown.
    lbVersion = embossed(this, QString(), arialFont(11), QPoint(166, 150), LowerText, LowerLight);
    lbVersion.dark->setObjectName(QStringLiteral("lbVersion"));
}

// A version set on the application takes precedence over the one built into the program.
QString TfmAcercaDe::buildVersion() {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral(TESSARON_VERSION) : v;
}

void TfmAcercaDe::showEvent(QShowEvent* e) {
    // Drawn once and then kept. At 280 by 184 it is twice the size of the 140 by 92 label, which
    // scales it down.
    if (ProgramIcon->pixmap().isNull())
        ProgramIcon->setPixmap(QPixmap::fromImage(drawLogo(QSize(280, 184))));
    lbVersion.setText(QStringLiteral("Version ") + buildVersion());
    QDialog::showEvent(e);
}

bool TfmAcercaDe::eventFilter(QObject* watched, QEvent* event) {
    // Reacts when the left button is released; other buttons do nothing.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ProgramIcon)
            ProgramIconClick();
        else if (watched == Label4.dark)
            Label4Click();
        else if (watched == Label6.dark)
            Label6Click();
    }
    // The event is still passed on, so the labels handle it as usual.
    return QDialog::eventFilter(watched, event);
}

void TfmAcercaDe::ProgramIconClick() {
    Manual::open(QStringLiteral("articles"));
}

void TfmAcercaDe::Label4Click() {
    // When the system cannot open the mail link, a message tells the user so.
    if (!userSeam().shellOpen(QUrl(QStringLiteral("mailto:") + firstAuthorMail())))
        askQuestion(QStringLiteral("Atention!"), QStringLiteral("Can't find a mail server"), false,
                    true, false);
}

void TfmAcercaDe::Label6Click() {
    if (!userSeam().shellOpen(QUrl(QStringLiteral("mailto:") + secondAuthorMail())))
        askQuestion(QStringLiteral("Atention!"), QStringLiteral("Can't find a mail server"), false,
                    true, false);
}

QImage TfmAcercaDe::drawLogo(QSize size) {
    // The emblem: the hypercube layout's lines, drawn by the model's own
    // renderer and cut to the square at the left; the name and version beside it.
    const int side = std::min(size.height(), size.width() * 9 / 20);
    const PropertyTable table = PropertyTable::builtIn();
    CodonArray codons;
    const std::array<Point3D, 64> positions = ModelLayouts::positions(ModelLayouts::Hypercube);
    // Each codon takes the place of the same index in the layout.
    for (size_t v = 0; v < 64; ++v) codons[v].SetPosition(positions[v]);
    Hypercube::LinkNeighbours(codons);
    Hypercube::AssignCodonNames(codons, table);
    const ModelLayouts::ViewBars bars = ModelLayouts::viewBars(ModelLayouts::Hypercube);
    // The model grows with the picture: first find how large it comes out.
    auto cameraFor = [&](int w) {
        // The observer's distances and the origin grow with w, so a larger w gives a larger model.
        // The view bars are turned into angles by the step of 0.015: a bar at 100 gives 1.5.
        nxSCoord3D camera(w, w);
        const double step = 6.0 / 400;
        camera.SetAngles(step * bars.teta, step * bars.fi);
        camera.SetObserver(2 * w, w + 8 * bars.observador);
        camera.SetOrigin({double(w / 2), double(w / 2), double(w / 2)});
        return camera;
    };
    auto extent = [&](const nxSCoord3D& camera) {
        // Points the camera cannot project are skipped. Each other point counts as a rectangle of
        // one pixel, so even a single point gives a box that is not null; with no points the box
        // stays null.
        QRect box;
        for (const nxCodon& c : codons)
            if (const std::optional<QPoint> q = camera.Project(c.GetPosition()))
                box = box.isNull() ? QRect(*q, QSize(1, 1)) : box.united(QRect(*q, QSize(1, 1)));
        return box;
    };
    // The first camera serves only to measure. If side is 126 and the model comes out 60 pixels at
    // its widest, grow is 0.9 * 126 / 60 = 1.89 and w becomes 238.
    const QRect first = extent(cameraFor(side));
    const double grow =
        first.isEmpty() ? 1.0 : 0.9 * side / std::max(first.width(), first.height());
    // Never below side, so the canvas is at least as large as the square cut from it.
    const int w = std::max(side, int(side * grow));
    const nxSCoord3D camera = cameraFor(w);
    // Measured again, because the larger camera also moves the projected points.
    const QRect box = extent(camera);
    Canvas canvas(QSize(w, w));
    const SceneStyle style = SceneStyle::defaults();
    SceneOptions options;
    options.view = ViewMode::Selected; // lines only
    TAntialiasedLine lines;
    SceneRenderer(canvas, codons, table, camera, lines, style, options, nullptr).drawPlainModel();
    canvas.endText();
    QRect square(0, 0, side, side);
    // Centred on the model as drawn, which need not lie in the middle of the canvas.
    square.moveCenter(box.isNull() ? QPoint(w / 2, w / 2) : box.center());
    const QImage emblem = canvas.image().copy(square);

    QImage logo(size, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(0, (size.height() - side) / 2, emblem);
    // The name as large as the room beside the emblem allows, the version below.
    const QRect room(side, 0, size.width() - side, size.height());
    const QString name = QStringLiteral("Tessaron");
    int pixels = room.height() / 3;
    QFont nameFont = arialFont(pixels, true, true);
    // For a 280 by 184 logo the room is 154 wide; the size starts at 184 / 3 = 61 and falls until
    // the name fits in 146 pixels or the size reaches 6.
    while (pixels > 6 && QFontMetrics(nameFont).horizontalAdvance(name) > room.width() - 8)
        nameFont = arialFont(--pixels, true, true);
    const QFont versionFont = arialFont(pixels * 4 / 5, true);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int versionHeight = QFontMetrics(versionFont).height();
    // Name and version are centred vertically as one block.
    const int top = room.top() + (room.height() - nameHeight - versionHeight) / 2;
    // The light copy is drawn first, two pixels right and down, so that the darker text lies over
    // it.
    auto write = [&](const QFont& f, const QRect& r, const QString& s) {
        p.setFont(f);
        p.setPen(UpperLight);
        p.drawText(r.translated(2, 2), Qt::AlignHCenter | Qt::AlignTop, s);
        p.setPen(UpperText.darker(125));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, s);
    };
    write(nameFont, QRect(room.left(), top, room.width(), nameHeight), name);
    write(versionFont, QRect(room.left(), top + nameHeight, room.width(), versionHeight),
          QStringLiteral(TESSARON_VERSION));
    // The painter must let go of the image before it is returned.
    p.end();
    return logo;
}
