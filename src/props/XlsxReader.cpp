/*
 * Reads the bytes of an Office Open XML workbook into sheets of cells. It unpacks the parts,
 * follows relationships from the package root to the workbook part, then loads the shared strings
 * before the worksheets, whose cells name them by index. XML is walked forward through Part, and
 * SheetReader turns a worksheet's rows into WorkbookCell entries. One cell count runs across the
 * sheets, so its limit holds for the workbook as a whole. A refusal throws TessaronError from
 * wherever it arises, so no partly read list is returned.
 */
#include "props/XlsxReader.h"

#include "model/TessaronError.h"
#include "props/ZipArchive.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

namespace XlsxReader {

namespace {

// The largest sheet a spreadsheet program keeps.
constexpr int MaxRows = 1048576;
// The last column is XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr int MaxColumns = 16384;

// Reasons are clauses about the workbook as "it" or "its" and name no file, as only the bytes are
// known here.
[[noreturn]] void refuse(const QString& reason) {
    throw TessaronError(reason);
}

QString partName(const std::string& name) {
    return QString::fromStdString(name);
}

// ------------------------------------------------------------ part names

// A relationship's target, which is relative to the folder of the part that
// names it unless it starts with "/", as a part name in the package.
std::string resolve(const std::string& source, const QString& target) {
    // With the source "xl/workbook.xml", "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml" and "/xl/styles.xml" becomes "xl/styles.xml". The result has no
    // leading slash.
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList parts;
    if (!t.startsWith(QLatin1Char('/'))) {
        const QString s = QString::fromStdString(source);
        parts =
            s.left(s.lastIndexOf(QLatin1Char('/')) + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    for (const QString& p : t.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            // A ".." above the package root is dropped, so the name stays inside the package.
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(p);
    }
    return parts.join(QLatin1Char('/')).toStdString();
}

// The relationships of a part stand in "_rels/<name>.rels" beside it.
std::string relationshipsOf(const std::string& part) {
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part without a folder, such as
    // "a.xml", gives "_rels/a.xml.rels".
    const size_t slash = part.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + name + ".rels";
}

// ------------------------------------------------------------- addresses

QString columnName(int column) {
    QString s;
    // Letters count from 1, not 0, hence the c - 1 in both places. For column 27, c is 28: 27 % 26
    // = 1 gives B, then c = 27 / 26 = 1 gives A, so the name is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// "B7" → row 6, column 1; false for anything else.
bool parseCell(QStringView s, int* row, int* column) {
    qsizetype i = 0;
    // "AB12" takes c through 1 to 1 * 26 + 2 = 28, so column 27, and r through 1 to 12, so row 11.
    // The outputs are written only on success, which lets readRow pass its running column.
    long c = 0, r = 0;
    while (i < s.size() && s[i].isLetter() && s[i].unicode() < 128) {
        c = c * 26 + (s[i].toUpper().unicode() - u'A' + 1);
        // Checked at each letter so that a long run cannot overflow c; the digits are held in the
        // same way.
        if (c > MaxColumns) return false;
        ++i;
    }
    const qsizetype digits = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        r = r * 10 + (s[i].unicode() - u'0');
        if (r > MaxRows) return false;
        ++i;
    }
    if (i != s.size() || digits == 0 || i == digits || r == 0) return false;
    *row = int(r - 1);
    *column = int(c - 1);
    return true;
}

// A number as XML writes one (xsd:double): "21.4", "1E+021", "INF", "-INF",
// "NaN". One beyond the range of a double is infinite, one too small zero,
// as a reader rounds it; "1.797693134862316e+308" (the largest double, as
// Python writes it) is such a one.
bool readNumber(QByteArrayView v, double* number) {
    const bool negative = v.startsWith('-');
    if (v.startsWith('+')) // from_chars takes no plus sign
        v = v.sliced(1);
    if (v == "INF" || v == "-INF") {
        *number = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (v == "NaN") {
        *number = std::nan("");
        return true;
    }
    // from_chars takes "inf" and "nan" in any case and in other forms, which XML does not.
    for (char c : v)
        if (c == 'n' || c == 'N' || c == 'i' || c == 'I') return false;
    const char* end = v.data() + v.size();
    const auto r = std::from_chars(v.data(), end, *number);
    // A number followed by anything else, such as "12x", stops before the end and is refused; an
    // empty text fails through r.ec below.
    if (r.ptr != end || v.startsWith('+')) return false;
    // from_chars leaves *number untouched when the value is out of range, so it is stored here:
    // "1E+400" becomes infinity and "1e-400" zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large unless the exponent is negative.
        qsizetype e = v.indexOf('e');
        if (e < 0) e = v.indexOf('E');
        const bool large = e < 0 || e + 1 >= v.size() || v[e + 1] != '-';
        *number = large ? (negative ? -HUGE_VAL : HUGE_VAL) : (negative ? -0.0 : 0.0);
        return true;
    }
    return r.ec == std::errc();
}

// ------------------------------------------------------------ XML parts

// One part's XML. Spreadsheet parts declare no DTD, so none is taken: no
// entity of a document's own making is ever expanded.
class Part {
public:
    // Read through a buffer, the XML is decoded a piece at a time rather than
    // all at once beside its bytes.
    Part(const QByteArray& data, std::string name)
        : m_name(std::move(name)), m_data(data), m_buffer(&m_data) {
        m_buffer.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_buffer);
    }

    const std::string& name() const { return m_name; }
    QXmlStreamReader& xml() { return m_xml; }

    // The root element's local name (the namespace is not checked: the
    // strict and the transitional forms differ there).
    QStringView root() {
        // Called once, before the other reading methods; it leaves the reader inside the root
        // element, ready for child(). The returned view belongs to the reader, so compare it
        // before reading on.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD)
                refuse(QStringLiteral("it is damaged: its part %1 declares a DTD")
                           .arg(partName(m_name)));
            if (token == QXmlStreamReader::StartElement) return m_xml.name();
        }
        fail();
    }
    // The next child element of the current one, or false at its end.
    bool child() {
        // A false result has also consumed the parent's end tag, so an outer loop can go on. After
        // a true one the element must be used up by skip(), text() or a child() loop run to its
        // end; otherwise the next call steps into its children.
        const bool more = m_xml.readNextStartElement();
        if (m_xml.hasError()) fail();
        return more;
    }
    void skip() {
        m_xml.skipCurrentElement();
        if (m_xml.hasError()) fail();
    }
    QString text() {
        QString t = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (m_xml.hasError()) fail();
        return t;
    }
    QString attribute(QLatin1StringView name) const {
        // An absent attribute reads the same as an empty one. The text is copied because the view
        // would not outlast the next read.
        return m_xml.attributes().value(name).toString();
    }
    bool is(QLatin1StringView name) const { return m_xml.name() == name; }
    // The document read to its end, so a cut or malformed tail is noticed.
    void finish() {
        while (!m_xml.atEnd()) m_xml.readNext();
        if (m_xml.hasError()) fail();
    }
    [[noreturn]] void fail() {
        // Without an XML error the call comes from root(), which met no element.
        if (!m_xml.hasError())
            refuse(QStringLiteral("it is damaged: its part %1 is empty").arg(partName(m_name)));
        refuse(QStringLiteral("it is damaged: its part %1, line %2: %3")
                   .arg(partName(m_name))
                   .arg(m_xml.lineNumber())
                   .arg(m_xml.errorString()));
    }

private:
    std::string m_name;
    // m_buffer points at m_data and m_xml at m_buffer, so the order of these members matters: the
    // bytes are made first and destroyed last.
    QByteArray m_data;
    QBuffer m_buffer;
    QXmlStreamReader m_xml;
};

// Excel writes characters XML cannot hold as "_xHHHH_", and a literal
// "_x" of that form as "_x005F_x…".
QString unescape(const QString& s) {
    if (!s.contains(QLatin1String("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Four hex digits make one UTF-16 unit: "_x0041_" becomes "A". The replacement is not
        // scanned again, so "_x005F_x0041_" becomes "_x0041_".
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(s).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(s[i]);
    }
    return out;
}

struct Relationship {
    QString type; // the last part of its type: "worksheet", "sharedStrings", …
    std::string target;
};

// The relationships of `source`, by their ids; none when the part is absent.
std::unordered_map<QString, Relationship>
readRelationships(const std::map<std::string, QByteArray>& parts, const std::string& source) {
    std::unordered_map<QString, Relationship> out;
    const std::string name = source.empty() ? "_rels/.rels" : relationshipsOf(source);
    const auto it = parts.find(name);
    if (it == parts.end()) return out;
    Part p(it->second, name);
    if (p.root() != QLatin1String("Relationships"))
        refuse(QStringLiteral("it is damaged: its part %1 lists no relationships")
                   .arg(partName(name)));
    while (p.child()) {
        // External targets are not parts of the package, so a sheet that points at one is later
        // refused as having no part.
        if (p.is(QLatin1StringView("Relationship")) &&
            p.attribute(QLatin1StringView("TargetMode")) != QLatin1String("External")) {
            // Strict and transitional files give the type under different URIs with the same last
            // part, so that part alone is kept.
            const QString type = p.attribute(QLatin1StringView("Type"));
            out[p.attribute(QLatin1StringView("Id"))] = {
                type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                resolve(source, p.attribute(QLatin1StringView("Target")))};
        }
        p.skip();
    }
    p.finish();
    return out;
}

// A part by its name; names in a package compare without regard to case.
const QByteArray* findPart(const std::map<std::string, QByteArray>& parts,
                           const std::string& name) {
    // The exact name is tried first as a map lookup; a miss walks the parts. The pointer leads
    // into parts, which must outlive it.
    if (const auto it = parts.find(name); it != parts.end()) return &it->second;
    const QString wanted = QString::fromStdString(name);
    for (const auto& [n, data] : parts)
        if (QString::fromStdString(n).compare(wanted, Qt::CaseInsensitive) == 0) return &data;
    return nullptr;
}

// The text of a string item: its runs joined, without phonetic readings.
QString readRichText(Part& p, const auto& tooLong) {
    // The reader stands inside an "si" or "is" element and is left at its end. tooLong must not
    // return: it is called as soon as the joined text passes MaxText, so an oversized item is not
    // gathered to its end.
    QString text;
    while (p.child()) {
        if (p.is(QLatin1StringView("t"))) {
            text += p.text();
        } else if (p.is(QLatin1StringView("r"))) {
            while (p.child()) {
                if (p.is(QLatin1StringView("t")))
                    text += p.text();
                else
                    p.skip();
                if (text.size() > MaxText) tooLong();
            }
        } else {
            p.skip();
        }
        if (text.size() > MaxText) tooLong();
    }
    return unescape(text);
}

std::vector<QString> readSharedStrings(Part& p) {
    std::vector<QString> strings;
    if (p.root() != QLatin1String("sst"))
        refuse(QStringLiteral("it is damaged: its part %1 holds no shared strings")
                   .arg(partName(p.name())));
    while (p.child()) {
        if (!p.is(QLatin1StringView("si"))) {
            p.skip();
            continue;
        }
        // An empty item is stored too, since cells name strings by position. The lambda runs
        // before push_back, so size() + 1 is the number, from 1, of the item being read.
        strings.push_back(readRichText(p, [&] {
            refuse(
                QStringLiteral("its shared string %1 is longer than 1 MB").arg(strings.size() + 1));
        }));
    }
    p.finish();
    return strings;
}

// Fills one sheet. It keeps references only, so the sheet, the strings and the cell counter must
// outlive it.
class SheetReader {
public:
    SheetReader(WorkbookSheet& sheet, const std::vector<QString>& strings, size_t& cells)
        : m_sheet(sheet), m_strings(strings), m_cells(cells) {}

    void read(Part& p) {
        if (p.root() != QLatin1String("worksheet"))
            refuse(QStringLiteral("it is damaged: the part %1 of sheet \"%2\" is not a worksheet")
                       .arg(partName(p.name()), m_sheet.name));
        while (p.child()) {
            if (!p.is(QLatin1StringView("sheetData"))) {
                p.skip();
                continue;
            }
            // Rows count from 0 here and from 1 in the file: r="5" gives 4, and a following row
            // without a number is 5.
            int row = -1;
            while (p.child()) {
                if (!p.is(QLatin1StringView("row"))) {
                    p.skip();
                    continue;
                }
                const QString r = p.attribute(QLatin1StringView("r"));
                if (r.isEmpty()) {
                    ++row;
                } else {
                    bool ok = false;
                    row = r.toInt(&ok) - 1;
                    if (!ok || row < 0) row = MaxRows; // refused with the first cell
                }
                readRow(p, row);
            }
        }
        p.finish();
    }

private:
    [[noreturn]] void bad(int row, int column, const QString& what) const {
        // The three texts go in by one arg call, so a "%2" in the sheet's name is not taken for a
        // place marker.
        refuse(QStringLiteral("its sheet \"%1\" %2 at %3")
                   .arg(m_sheet.name, what, cellName(row, column)));
    }

    QString limited(QString t, int row, int column) const {
        if (t.size() > MaxText) bad(row, column, QStringLiteral("holds a text longer than 1 MB"));
        return t;
    }

    void readRow(Part& p, int row) {
        // A cell without an address stands one column after the cell before it: after "C5" (column
        // 2) comes column 3.
        int column = -1;
        while (p.child()) {
            if (!p.is(QLatin1StringView("c"))) {
                p.skip();
                continue;
            }
            // The attributes hold their texts while the cell's children are read.
            const QXmlStreamAttributes attributes = p.xml().attributes();
            const QStringView r = attributes.value(QLatin1StringView("r"));
            // An address of the cell's own replaces the row's number for that cell alone.
            int at = row;
            if (r.isEmpty()) {
                ++column;
            } else if (!parseCell(r, &at, &column)) {
                refuse(QStringLiteral("its sheet \"%1\" names a cell \"%2\" outside any sheet")
                           .arg(m_sheet.name, r.left(40)));
            }
            // parseCell has bounded the written addresses; this catches counted columns past the
            // last one and the MaxRows mark that read() sets for a bad row number.
            if (at >= MaxRows || column >= MaxColumns)
                refuse(QStringLiteral("its sheet \"%1\" holds a cell outside any sheet")
                           .arg(m_sheet.name));
            readCell(p, attributes.value(QLatin1StringView("t")), at, column);
        }
    }

    void readCell(Part& p, QStringView type, int row, int column) {
        // The value, formula and inline text are gathered first, in whatever order they come, and
        // interpreted by type after the loop.
        WorkbookCell cell;
        QString value;
        bool hasValue = false;
        while (p.child()) {
            if (p.is(QLatin1StringView("v"))) {
                value = limited(p.text(), row, column);
                hasValue = true;
            } else if (p.is(QLatin1StringView("f"))) {
                // Fetched before text(), which moves the reader past these attributes.
                const QString kind = p.attribute(QLatin1StringView("t"));
                const QString range = p.attribute(QLatin1StringView("ref"));
                const QString index = p.attribute(QLatin1StringView("si"));
                cell.formula = limited(p.text(), row, column);
                if (kind.isEmpty() || kind == QLatin1String("normal")) {
                    cell.formulaKind = WorkbookCell::Formula::Normal;
                } else if (kind == QLatin1String("shared")) {
                    bool ok = false;
                    // Later cells of a shared formula may give the index without an expression, so
                    // the index is required while an empty formula is accepted.
                    cell.sharedIndex = index.toInt(&ok);
                    if (!ok || cell.sharedIndex < 0)
                        bad(row, column, QStringLiteral("shares a formula without its index"));
                    cell.formulaKind = WorkbookCell::Formula::Shared;
                    cell.formulaRange = range;
                } else if (kind == QLatin1String("array")) {
                    cell.formulaKind = WorkbookCell::Formula::Array;
                    cell.formulaRange = range;
                } else {
                    // A data table's formula is the table's to remake; its results stay.
                    cell.formula.clear();
                }
            } else if (p.is(QLatin1StringView("is"))) {
                value = readRichText(
                    p, [&] { bad(row, column, QStringLiteral("holds a text longer than 1 MB")); });
                hasValue = true;
            } else {
                p.skip();
            }
        }
        if (cell.formulaKind == WorkbookCell::Formula::Normal && cell.formula.isEmpty())
            cell.formulaKind = WorkbookCell::Formula::None; // an empty <f/> is no formula
        // Set before the type is looked at, since the branches below may still clear it, as for an
        // empty number.
        cell.hasResult = hasValue;

        // A cell without a type is a number, so one that holds only formatting also comes here,
        // without a value, and must not be refused.
        if (type.isEmpty() || type == QLatin1String("n")) {
            cell.kind = WorkbookCell::Kind::Number;
            const QByteArray v = value.trimmed().toLatin1();
            if (v.isEmpty()) {
                cell.hasResult = false;
            } else {
                if (!readNumber(v, &cell.number))
                    bad(row, column,
                        QStringLiteral("holds \"%1\" where a number belongs").arg(value.left(40)));
            }
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            // The value is an index from 0: with 3 shared strings, 0 to 2 are taken and 3 is
            // refused. A failed conversion returns 0, a valid index, so ok has to be checked as
            // well.
            const qsizetype i = value.trimmed().toLongLong(&ok);
            if (!hasValue)
                cell.hasResult = false;
            else if (!ok || i < 0 || size_t(i) >= m_strings.size())
                bad(row, column, QStringLiteral("names a shared string that is not there"));
            else
                cell.text = m_strings[size_t(i)];
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
            // readRichText has already unescaped an inline text; a second pass would turn a
            // literal "_x0041_" into "A".
            cell.text = type == QLatin1String("str") ? unescape(value) : value;
        } else if (type == QLatin1String("b")) {
            cell.kind = WorkbookCell::Kind::Boolean;
            // A value that is there must be 1, 0, true or false, the words in any case; a missing
            // one keeps number at 0 and hasResult false.
            const QString v = value.trimmed();
            if (v == QLatin1String("1") ||
                v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                cell.number = 1;
            else if (v == QLatin1String("0") ||
                     v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                cell.number = 0;
            else if (hasValue)
                bad(row, column,
                    QStringLiteral("holds \"%1\" where a truth value belongs").arg(v.left(40)));
        } else if (type == QLatin1String("e")) {
            cell.kind = WorkbookCell::Kind::Error;
            cell.text = value.trimmed();
        } else if (type == QLatin1String("d")) {
            cell.kind = WorkbookCell::Kind::Date;
            cell.text = value.trimmed();
        } else {
            bad(row, column,
                QStringLiteral("is of a kind \"%1\" this reader does not know").arg(type.left(20)));
        }

        const std::pair<int, int> at(row, column);
        // A cell without a value or formula holds only formatting; an empty
        // text is no cell either.
        if (!cell.isFormula() &&
            (!cell.hasResult || (cell.kind == WorkbookCell::Kind::Text && cell.text.isEmpty()))) {
            // When a position is given twice the later cell counts, even an empty one, so an
            // earlier cell there is removed.
            m_sheet.cells.erase(at);
            return;
        }
        // A cell that replaces another was counted already; only a new position adds to the count.
        const auto [it, fresh] = m_sheet.cells.insert_or_assign(at, std::move(cell));
        if (fresh && ++m_cells > MaxCells)
            refuse(QStringLiteral("it holds more than a million cells"));
    }

    WorkbookSheet& m_sheet;
    const std::vector<QString>& m_strings;
    size_t& m_cells;
};

} // namespace

// The reverse of parseCell: row 6, column 1 gives "B7".
QString cellName(int row, int column) {
    return columnName(column) + QString::number(row + 1);
}

// Returns the worksheets in workbook order; the list is empty when the workbook names none.
std::vector<WorkbookSheet> read(QByteArrayView bytes) {
    const ZipArchive archive(bytes);
    // Every part unpacked once, so a damaged one is found wherever it is.
    std::map<std::string, QByteArray> parts;
    for (const std::string& name : archive.names()) parts.emplace(name, archive.read(name));

    const auto root = readRelationships(parts, std::string());
    std::string workbook;
    for (const auto& [id, rel] : root)
        if (rel.type == QLatin1String("officeDocument")) workbook = rel.target;
    if (workbook.empty())
        refuse(
            parts.count("_rels/.rels")
                ? QStringLiteral("it is not an Office Open XML workbook: it names no main part")
                : QStringLiteral("it is not an Office Open XML workbook: it has no _rels/.rels"));
    const QByteArray* workbookData = findPart(parts, workbook);
    if (!workbookData)
        refuse(
            QStringLiteral("it is damaged: its main part %1 is missing").arg(partName(workbook)));
    const auto relations = readRelationships(parts, workbook);

    // Stays empty when the workbook has no shared strings part; readCell then refuses a cell that
    // names a shared string.
    std::vector<QString> strings;
    for (const auto& [id, rel] : relations)
        if (rel.type == QLatin1String("sharedStrings")) {
            const QByteArray* data = findPart(parts, rel.target);
            if (!data)
                refuse(QStringLiteral("it is damaged: its part %1 is missing")
                           .arg(partName(rel.target)));
            Part p(*data, rel.target);
            strings = readSharedStrings(p);
        }

    // The sheets in workbook order.
    struct Listed {
        QString name;
        std::string part;
    };
    std::vector<Listed> listed;
    {
        Part p(*workbookData, workbook);
        if (p.root() != QLatin1String("workbook"))
            refuse(QStringLiteral(
                       "it is not an Office Open XML workbook: its main part %1 is no workbook")
                       .arg(partName(workbook)));
        // Holds case-folded names, so "Data" and "DATA" count as the same sheet name and the
        // workbook is refused.
        QSet<QString> names;
        while (p.child()) {
            if (!p.is(QLatin1StringView("sheets"))) {
                p.skip();
                continue;
            }
            while (p.child()) {
                if (!p.is(QLatin1StringView("sheet"))) {
                    p.skip();
                    continue;
                }
                const QString name = p.attribute(QLatin1StringView("name"));
                QString id;
                // The id that leads to the part is the attribute with a namespace, usually written
                // r:id. That namespace differs between strict and transitional files, so the code
                // only requires that there is one.
                for (const QXmlStreamAttribute& a : p.xml().attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        id = a.value().toString();
                p.skip();
                if (name.isEmpty() || names.contains(name.toCaseFolded()))
                    refuse(QStringLiteral("it is damaged: its sheets are not named once each"));
                names.insert(name.toCaseFolded());
                // Looked up before the kind of sheet is checked, so a chart sheet without a
                // relationship is refused as well.
                const auto rel = relations.find(id);
                if (rel == relations.end())
                    refuse(QStringLiteral("it is damaged: its sheet \"%1\" has no part").arg(name));
                // Chart and dialog sheets hold no cells.
                if (rel->second.type == QLatin1String("worksheet"))
                    listed.push_back({name, rel->second.target});
            }
        }
        p.finish();
    }

    std::vector<WorkbookSheet> sheets;
    size_t cells = 0;
    for (const Listed& l : listed) {
        const QByteArray* data = findPart(parts, l.part);
        if (!data)
            refuse(QStringLiteral("it is damaged: the part %1 of sheet \"%2\" is missing")
                       .arg(partName(l.part), l.name));
        WorkbookSheet sheet;
        sheet.name = l.name;
        Part p(*data, l.part);
        // The reader fills sheet by reference, so sheet is moved into the list only after read()
        // has returned.
        SheetReader(sheet, strings, cells).read(p);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace XlsxReader
