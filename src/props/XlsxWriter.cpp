/*
 * Turns a list of sheets into the bytes of an .xlsx package. write() checks the sheet names, has
 * each part built in memory as XML through Xml, and adds the results to one ZipWriter whose
 * finished bytes it returns. The parts find each other by number: content types, relationships,
 * workbook and zip entries all count the sheets from 1 in the same order, so those loops have to
 * change together. The worksheets share one Strings table that fills while they are built, which
 * is why the shared strings part follows them. Input that cannot be written ends in a
 * TessaronError, and no bytes are returned.
 */
#include "props/XlsxWriter.h"

#include "model/TessaronError.h"
#include "props/XlsxReader.h"
#include "props/ZipWriter.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>
#include <charconv>
#include <cmath>

namespace XlsxWriter {

namespace {

const QString Main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Serves twice: as the namespace behind the "r" prefix, and as the stem to which write() appends
// "/worksheet", "/styles" and the like to form relationship types.
const QString Relations =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// The namespace of the relationship parts themselves, not interchangeable with Relations.
const QString PackageRelations =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString ContentTypes =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
const QString TypePrefix =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");

// Both letter cases count, so "_x000d_" is taken for an escape just as "_x000D_" is.
bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters XML cannot hold (control characters, halves of a surrogate
// pair standing alone), and the carriage return, which XML readers turn into
// a line feed, are written as "_xHHHH_" as spreadsheet programs write them;
// a text that holds such a form itself gets its "_" escaped.
QString escaped(const QString& s) {
    // Stays null until the first character that needs an escape, so a text without one is returned
    // as it came and nothing is copied.
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A complete pair is one character XML can hold, so both halves are passed over together.
        // A half that gets to the test below therefore stands alone.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            if (!out.isNull()) out.append(s.mid(i, 2));
            ++i;
            continue;
        }
        const bool control = (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF ||
                             QChar::isSurrogate(c);
        // The form is seven characters long, hence the bound on i + 6. Only its leading "_" is
        // replaced: "_x0041_" becomes "_x005F_x0041_", which reads back as those seven characters
        // and not as "A".
        const bool looksEscaped = c == u'_' && i + 6 < s.size() && s[i + 1] == u'x' &&
                                  isHex(s[i + 2]) && isHex(s[i + 3]) && isHex(s[i + 4]) &&
                                  isHex(s[i + 5]) && s[i + 6] == u'_';
        if (!control && !looksEscaped) {
            if (!out.isNull()) out.append(s[i]);
            continue;
        }
        // The first escape takes over the i characters passed so far; from here on each further
        // character is appended. For "a", carriage return, "b" this gives "a", then "a_x000D_",
        // then "a_x000D_b".
        if (out.isNull()) out = s.left(i);
        out += QStringLiteral("_x") +
               QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0')).toUpper() +
               QLatin1Char('_');
    }
    return out.isNull() ? s : out;
}

// A formula as it was read: a carriage return in it stays one.
void writeFormula(QXmlStreamWriter& w, const QString& formula) {
    // Formulas do not go through escaped(): the carriage return becomes a character reference,
    // which XML readers leave alone, and other characters XML cannot hold make Xml::finish()
    // throw. An empty formula splits into one empty piece and writes no text.
    const QStringList pieces = formula.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) w.writeEntityReference(QStringLiteral("#13"));
        w.writeCharacters(pieces[i]);
    }
}

// Decides on xml:space="preserve", without which a reader may drop blanks at the ends of a text.
// Callers pass the text as it is before escaped().
bool needsPreserve(const QString& s) {
    return !s.isEmpty() && (s.front().isSpace() || s.back().isSpace() ||
                            s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\t')));
}

QString number(double v) {
    if (!std::isfinite(v)) return shortestNumber(v); // INF, -INF, NaN
    char buffer[64];
    // Gives the shortest digits that read back as the same double, whatever the locale: 0.1
    // becomes "0.1". No terminating zero is written, so the length comes from r.ptr; the longest
    // result has 24 characters and fits the buffer.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

// Names are written as they were read, so a name some spreadsheet program
// would not have given stays the user's; only what no workbook can hold is
// refused.
void checkName(const QString& name, QSet<QString>& seen) {
    if (name.isEmpty()) throw TessaronError(QStringLiteral("a sheet has no name"));
    // Names are compared without regard to case, so "Data" and "DATA" clash. The message shows the
    // later of the two as it was given.
    if (seen.contains(name.toCaseFolded()))
        throw TessaronError(QStringLiteral("two sheets are named \"%1\"").arg(name));
    seen.insert(name.toCaseFolded());
}

// One XML part being built. A function makes its own Xml, writes through w() and calls finish()
// once, as the last step.
class Xml {
public:
    Xml() : m_w(&m_bytes) { m_w.writeStartDocument(QStringLiteral("1.0"), true); }
    QXmlStreamWriter& w() { return m_w; }
    // Qt stops writing at a character XML cannot hold.
    QByteArray finish() {
        // Also closes elements still open. The error state is looked at only after this, so a
        // failed write further up goes unnoticed until here, where the whole part is given up.
        m_w.writeEndDocument();
        if (m_w.hasError())
            throw TessaronError(
                QStringLiteral("a text of it holds a character a workbook cannot hold"));
        return m_bytes;
    }

private:
    // Must stay declared before m_w: the writer is constructed with a pointer to these bytes and
    // has to be destroyed before them.
    QByteArray m_bytes;
    QXmlStreamWriter m_w;
};

QByteArray contentTypes(size_t sheets) {
    Xml x;
    auto& w = x.w();
    // Called before the root element is started, so the declaration lands on the root and the
    // elements below need no prefix.
    w.writeDefaultNamespace(ContentTypes);
    w.writeStartElement(ContentTypes, QStringLiteral("Types"));
    // An empty element takes attributes until the next element is written and closes itself, so
    // neither lambda has a matching writeEndElement().
    auto byDefault = [&](const char* extension, const QString& type) {
        w.writeEmptyElement(ContentTypes, QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QLatin1String(extension));
        w.writeAttribute(QStringLiteral("ContentType"), type);
    };
    // Part names start with "/" here, while the same entries are added to the zip without it.
    auto part = [&](const QString& name, const QString& type) {
        w.writeEmptyElement(ContentTypes, QStringLiteral("Override"));
        w.writeAttribute(QStringLiteral("PartName"), name);
        w.writeAttribute(QStringLiteral("ContentType"), type);
    };
    byDefault("rels", QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    byDefault("xml", QStringLiteral("application/xml"));
    part(QStringLiteral("/xl/workbook.xml"), TypePrefix + QStringLiteral("sheet.main+xml"));
    for (size_t i = 1; i <= sheets; ++i)
        part(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i),
             TypePrefix + QStringLiteral("worksheet+xml"));
    part(QStringLiteral("/xl/styles.xml"), TypePrefix + QStringLiteral("styles+xml"));
    part(QStringLiteral("/xl/sharedStrings.xml"), TypePrefix + QStringLiteral("sharedStrings+xml"));
    w.writeEndElement();
    return x.finish();
}

// Ids are given out by position, rId1 first, and nothing checks them against their users. For the
// workbook's list the sheets must therefore come before everything else.
QByteArray relationships(const std::vector<std::pair<QString, QString>>& typeAndTarget) {
    Xml x;
    auto& w = x.w();
    w.writeDefaultNamespace(PackageRelations);
    w.writeStartElement(PackageRelations, QStringLiteral("Relationships"));
    int id = 0;
    for (const auto& [type, target] : typeAndTarget) {
        w.writeEmptyElement(PackageRelations, QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(++id));
        w.writeAttribute(QStringLiteral("Type"), type);
        w.writeAttribute(QStringLiteral("Target"), target);
    }
    w.writeEndElement();
    return x.finish();
}

QByteArray workbook(const std::vector<WorkbookSheet>& sheets) {
    Xml x;
    auto& w = x.w();
    w.writeDefaultNamespace(Main);
    w.writeNamespace(Relations, QStringLiteral("r"));
    w.writeStartElement(Main, QStringLiteral("workbook"));
    w.writeStartElement(Main, QStringLiteral("bookViews"));
    w.writeEmptyElement(Main, QStringLiteral("workbookView"));
    w.writeEndElement();
    w.writeStartElement(Main, QStringLiteral("sheets"));
    for (size_t i = 0; i < sheets.size(); ++i) {
        w.writeEmptyElement(Main, QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), sheets[i].name);
        w.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
        // Written as "r:id" through the prefix declared above. It has to equal the id
        // relationships() gives the same sheet: with two sheets these are rId1 and rId2, and the
        // styles and shared strings follow as rId3 and rId4.
        w.writeAttribute(Relations, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
    }
    w.writeEndElement();
    w.writeEndElement();
    return x.finish();
}

// One font, the two fills every workbook has, one border and one format.
QByteArray styles() {
    // worksheet() gives cells no style number, so they fall back on format 0, the single entry of
    // cellXfs below.
    Xml x;
    auto& w = x.w();
    w.writeDefaultNamespace(Main);
    w.writeStartElement(Main, QStringLiteral("styleSheet"));
    // Leaves its element open for the entries; the caller ends it. The count must match the number
    // of entries written after it.
    auto counted = [&](const char* name, int count = 1) {
        w.writeStartElement(Main, QLatin1String(name));
        w.writeAttribute(QStringLiteral("count"), QString::number(count));
    };
    auto valued = [&](const char* name, const char* attribute, const char* value) {
        w.writeEmptyElement(Main, QLatin1String(name));
        w.writeAttribute(QLatin1String(attribute), QLatin1String(value));
    };
    counted("fonts");
    w.writeStartElement(Main, QStringLiteral("font"));
    valued("sz", "val", "11");
    valued("name", "val", "Calibri");
    w.writeEndElement();
    w.writeEndElement();
    counted("fills", 2);
    for (const char* pattern : {"none", "gray125"}) {
        w.writeStartElement(Main, QStringLiteral("fill"));
        valued("patternFill", "patternType", pattern);
        w.writeEndElement();
    }
    w.writeEndElement();
    counted("borders");
    w.writeStartElement(Main, QStringLiteral("border"));
    for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
        w.writeEmptyElement(Main, QLatin1String(side));
    w.writeEndElement();
    w.writeEndElement();
    // Only the entry in cellXfs carries xfId, which points to entry 0 of cellStyleXfs.
    auto format = [&](bool withStyle) {
        w.writeEmptyElement(Main, QStringLiteral("xf"));
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
            w.writeAttribute(QLatin1String(a), QStringLiteral("0"));
        if (withStyle) w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    };
    counted("cellStyleXfs");
    format(false);
    w.writeEndElement();
    counted("cellXfs");
    format(true);
    w.writeEndElement();
    counted("cellStyles");
    w.writeEmptyElement(Main, QStringLiteral("cellStyle"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
    w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
    w.writeEndElement();
    w.writeEndElement();
    return x.finish();
}

// The shared strings of the whole workbook, each distinct text once, in order of first use. Texts
// "a", "b", "a" get the indexes 0, 1, 0, which leaves three uses and two items.
class Strings {
public:
    int indexOf(const QString& s) {
        const auto it = m_index.constFind(s);
        if (it != m_index.constEnd()) return *it;
        // The size before the append is the index the new text is about to get, so the two lines
        // cannot change places.
        m_index.insert(s, int(m_items.size()));
        m_items.append(s);
        return int(m_items.size() - 1);
    }
    qsizetype count() const { return m_items.size(); }
    qsizetype uses() const { return m_uses; }
    // Kept apart from indexOf(), which does not count: a caller that writes an index into a cell
    // has to call both.
    void used() { ++m_uses; }

    QByteArray xml() const {
        Xml x;
        auto& w = x.w();
        w.writeDefaultNamespace(Main);
        w.writeStartElement(Main, QStringLiteral("sst"));
        w.writeAttribute(QStringLiteral("count"), QString::number(m_uses));
        w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(m_items.size()));
        // Cells refer to a text by its position, so the items must go out in the order they were
        // appended.
        for (const QString& s : m_items) {
            w.writeStartElement(Main, QStringLiteral("si"));
            w.writeStartElement(Main, QStringLiteral("t"));
            if (needsPreserve(s))
                w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(escaped(s));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
        return x.finish();
    }

private:
    QHash<QString, int> m_index;
    QStringList m_items;
    qsizetype m_uses = 0;
};

// Writes one sheet and adds its plain texts to strings on the way. The cells have to arrive
// grouped by row, because a new row element starts whenever the row number changes.
QByteArray worksheet(const WorkbookSheet& sheet, Strings& strings) {
    Xml x;
    auto& w = x.w();
    w.writeDefaultNamespace(Main);
    w.writeNamespace(Relations, QStringLiteral("r"));
    w.writeStartElement(Main, QStringLiteral("worksheet"));
    w.writeEmptyElement(Main, QStringLiteral("dimension"));
    // Runs from A1 to the last row and column even if the first ones are empty: 3 rows and 2
    // columns give "A1:B3". A sheet without cells gets "A1", since a count of 0 would lead to row
    // -1.
    w.writeAttribute(QStringLiteral("ref"),
                     sheet.cells.empty()
                         ? QStringLiteral("A1")
                         : QStringLiteral("A1:") +
                               XlsxReader::cellName(sheet.rowCount() - 1, sheet.columnCount() - 1));
    w.writeStartElement(Main, QStringLiteral("sheetData"));
    int row = -1;
    for (const auto& entry : sheet.cells) {
        const std::pair<int, int>& at = entry.first;
        const WorkbookCell& cell = entry.second;
        // Never returns; it throws with the cell and sheet named in the message.
        auto refuse = [&](const QString& what) {
            throw TessaronError(
                QStringLiteral("cell %1 of sheet \"%2\" %3")
                    .arg(XlsxReader::cellName(at.first, at.second), sheet.name, what));
        };
        // The row before is closed only if there was one; -1 stands for none yet. Rows without
        // cells are left out, and the "r" attribute keeps the numbering right.
        if (at.first != row) {
            if (row >= 0) w.writeEndElement();
            row = at.first;
            w.writeStartElement(Main, QStringLiteral("row"));
            w.writeAttribute(QStringLiteral("r"), QString::number(row + 1));
        }
        // Sizes are counted in UTF-16 units: a text of 1048576 units still passes, one more is
        // refused.
        if (cell.text.size() > XlsxReader::MaxText || cell.formula.size() > XlsxReader::MaxText)
            refuse(QStringLiteral("holds a text longer than 1 MB"));
        w.writeStartElement(Main, QStringLiteral("c"));
        w.writeAttribute(QStringLiteral("r"), XlsxReader::cellName(at.first, at.second));
        const bool formula = cell.isFormula();
        // A formula without a kept result gets neither a "v" element nor a type, as the type
        // describes the value.
        const bool value = !formula || cell.hasResult;
        QString type;
        switch (cell.kind) {
        case WorkbookCell::Kind::Text:
            // A formula's text result stands in the cell itself as "str"; a plain text is an index
            // into the shared strings, "s". Numbers keep the type empty, because a cell without
            // "t" is numeric.
            type = formula ? QStringLiteral("str") : QStringLiteral("s");
            break;
        case WorkbookCell::Kind::Number:
            break;
        case WorkbookCell::Kind::Boolean:
            type = QStringLiteral("b");
            break;
        case WorkbookCell::Kind::Error:
            type = QStringLiteral("e");
            break;
        case WorkbookCell::Kind::Date:
            type = QStringLiteral("d");
            break;
        }
        if (!type.isEmpty() && value) w.writeAttribute(QStringLiteral("t"), type);
        if (formula) {
            w.writeStartElement(Main, QStringLiteral("f"));
            // A shared formula is tied together by its "si" number. The range is written only for
            // a cell that has one, and a cell without it still names its group. The attributes
            // must precede the formula text, as a start tag takes none after content.
            if (cell.formulaKind == WorkbookCell::Formula::Shared) {
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("shared"));
                if (!cell.formulaRange.isEmpty())
                    w.writeAttribute(QStringLiteral("ref"), cell.formulaRange);
                w.writeAttribute(QStringLiteral("si"), QString::number(cell.sharedIndex));
            } else if (cell.formulaKind == WorkbookCell::Formula::Array) {
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("array"));
                w.writeAttribute(QStringLiteral("ref"), cell.formulaRange);
            }
            writeFormula(w, cell.formula);
            w.writeEndElement();
        }
        if (value) {
            QString v;
            switch (cell.kind) {
            case WorkbookCell::Kind::Text:
                if (formula) {
                    v = escaped(cell.text);
                } else {
                    // Only here does the shared table grow, so its use count covers plain text
                    // cells and not formula results.
                    v = QString::number(strings.indexOf(cell.text));
                    strings.used();
                }
                break;
            case WorkbookCell::Kind::Number:
                v = number(cell.number);
                break;
            case WorkbookCell::Kind::Boolean:
                // Truth values travel in the number field; whatever is not 0 is written as 1.
                v = cell.number != 0 ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case WorkbookCell::Kind::Error:
            case WorkbookCell::Kind::Date:
                v = cell.text;
                break;
            }
            w.writeStartElement(Main, QStringLiteral("v"));
            // Plain texts need no such mark here, since their "v" holds just an index;
            // Strings::xml() sets it for them.
            if (formula && cell.kind == WorkbookCell::Kind::Text && needsPreserve(cell.text))
                w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(v);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // The last row is still open after the loop, unless there were no cells at all.
    if (row >= 0) w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return x.finish();
}

} // namespace

QByteArray write(const std::vector<WorkbookSheet>& sheets) {
    QSet<QString> names;
    // Names are checked before the first part is built, so a bad one is reported ahead of trouble
    // in the cells.
    for (const WorkbookSheet& s : sheets) checkName(s.name, names);

    const QString officeDocument = Relations + QStringLiteral("/officeDocument");
    ZipWriter zip;
    zip.add("[Content_Types].xml", contentTypes(sheets.size()));
    zip.add("_rels/.rels", relationships({{officeDocument, QStringLiteral("xl/workbook.xml")}}));
    zip.add("xl/workbook.xml", workbook(sheets));
    std::vector<std::pair<QString, QString>> parts;
    // The sheets lead the list so that they get rId1 upwards, as workbook() expects. Targets are
    // relative to the "xl" folder, where workbook.xml lies.
    for (size_t i = 1; i <= sheets.size(); ++i)
        parts.emplace_back(Relations + QStringLiteral("/worksheet"),
                           QStringLiteral("worksheets/sheet%1.xml").arg(i));
    parts.emplace_back(Relations + QStringLiteral("/styles"), QStringLiteral("styles.xml"));
    parts.emplace_back(Relations + QStringLiteral("/sharedStrings"),
                       QStringLiteral("sharedStrings.xml"));
    zip.add("xl/_rels/workbook.xml.rels", relationships(parts));
    // One table for all sheets, so a text used on two of them is stored once. strings.xml() may be
    // called only after the last worksheet() call, or indexes in the cells would point past its
    // end.
    Strings strings;
    for (size_t i = 0; i < sheets.size(); ++i)
        zip.add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                worksheet(sheets[i], strings));
    zip.add("xl/styles.xml", styles());
    zip.add("xl/sharedStrings.xml", strings.xml());
    return zip.finish();
}

} // namespace XlsxWriter
