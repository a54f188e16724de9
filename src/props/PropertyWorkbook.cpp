#include "props/PropertyWorkbook.h"

#include "props/XlsxWriterLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <orcus/exception.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <deque>
#include <sys/stat.h>
#include <unordered_map>

namespace ss = orcus::spreadsheet;

namespace {

// The largest sheet a spreadsheet program keeps.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

QString shortest(double v) {
    if (!std::isfinite(v))
        return QString::number(v);
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// ------------------------------------------------------------------ reading

// Cell addresses in A1 form ("B7", "$B$7"), ranges "A1:C3". A range the
// sheet only uses for its view or its formats is taken leniently.
struct Address {
    bool ok = false;
    bool hasColumn = false, hasRow = false;
    int row = 0, column = 0;
};

Address parseAddress(std::string_view s) {
    Address a;
    if (const size_t bang = s.rfind('!'); bang != std::string_view::npos)
        s.remove_prefix(bang + 1);
    size_t i = 0;
    if (i < s.size() && s[i] == '$')
        ++i;
    long column = 0;
    while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) {
        column = column * 26 + ((s[i] & ~0x20) - 'A' + 1);
        if (column > MaxColumns)
            return a;
        a.hasColumn = true;
        ++i;
    }
    if (i < s.size() && s[i] == '$')
        ++i;
    long row = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        row = row * 10 + (s[i] - '0');
        if (row > MaxRows)
            return a;
        a.hasRow = true;
        ++i;
    }
    if (i != s.size() || (a.hasRow && row == 0) || (!a.hasRow && !a.hasColumn))
        return a;
    a.row = a.hasRow ? int(row - 1) : 0;
    a.column = a.hasColumn ? int(column - 1) : 0;
    a.ok = true;
    return a;
}

class Resolver : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view text) override {
        const Address a = parseAddress(text);
        if (!a.ok || !a.hasRow || !a.hasColumn)
            throw orcus::invalid_arg_error("not a cell address: " + std::string(text));
        return {0, a.row, a.column};
    }
    ss::src_range_t resolve_range(std::string_view text) override {
        // Selections may list several ranges; the first one will do.
        text = text.substr(0, text.find(' '));
        const size_t colon = text.find(':');
        const Address first = parseAddress(text.substr(0, colon));
        const Address last =
            colon == std::string_view::npos ? first : parseAddress(text.substr(colon + 1));
        ss::src_range_t r{{0, 0, 0}, {0, 0, 0}};
        if (!first.ok || !last.ok)
            return r;
        r.first = {0, first.hasRow ? first.row : 0, first.hasColumn ? first.column : 0};
        r.last = {0, last.hasRow ? last.row : MaxRows - 1,
                  last.hasColumn ? last.column : MaxColumns - 1};
        return r;
    }
};

class SharedStrings : public ss::iface::import_shared_strings {
public:
    std::vector<QString> strings;

    size_t append(std::string_view s) override {
        strings.push_back(fromUtf8(s));
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override {
        const auto [it, fresh] = m_index.emplace(std::string(s), strings.size());
        if (fresh)
            strings.push_back(fromUtf8(s));
        return it->second;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments.append(s.data(), s.size()); }
    size_t commit_segments() override {
        strings.push_back(QString::fromStdString(m_segments));
        m_segments.clear();
        return strings.size() - 1;
    }

    QString at(ss::string_id_t i) const { return i < strings.size() ? strings[i] : QString(); }

private:
    std::unordered_map<std::string, size_t> m_index;
    std::string m_segments;
};

class Sheet;

// A formula cell: its expression, when the file gives it, and its cached result.
class Formula : public ss::iface::import_formula {
public:
    explicit Formula(Sheet& sheet) : m_sheet(sheet) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        m_row = row;
        m_col = col;
        m_cell = WorkbookCell();
        m_cell.kind = WorkbookCell::Kind::Formula;
    }
    void set_formula(ss::formula_grammar_t, std::string_view f) override {
        m_cell.formula = fromUtf8(f);
    }
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view v) override {
        m_cell.text = fromUtf8(v);
        m_cell.numericResult = false;
    }
    void set_result_value(double v) override {
        // A formula saved without its result reads as "not a number".
        m_cell.number = std::isnan(v) ? 0 : v;
        m_cell.numericResult = !std::isnan(v);
    }
    void set_result_bool(bool v) override { set_result_value(v ? 1 : 0); }
    void set_result_empty() override {}
    void commit() override;

private:
    Sheet& m_sheet;
    int m_row = 0, m_col = 0;
    WorkbookCell m_cell;
};

// An array formula: its results are kept as values.
class ArrayFormula : public ss::iface::import_array_formula {
public:
    explicit ArrayFormula(Sheet& sheet) : m_sheet(sheet) {}
    void set_range(const ss::range_t& range) override { m_first = range.first; }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override;
    void set_result_value(ss::row_t row, ss::col_t col, double value) override;
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override;
    void set_result_empty(ss::row_t, ss::col_t) override {}
    void commit() override {}

private:
    Sheet& m_sheet;
    ss::address_t m_first{0, 0};
};

class Sheet : public ss::iface::import_sheet {
public:
    Sheet(WorkbookSheet& target, const SharedStrings& strings)
        : m_target(target), m_strings(strings), m_formula(*this), m_array(*this) {}

    void put(int row, int col, WorkbookCell cell) {
        if (row < 0 || col < 0 || row >= MaxRows || col >= MaxColumns)
            throw orcus::general_error("a cell lies outside the sheet");
        if (cell.kind == WorkbookCell::Kind::Text && cell.text.isEmpty())
            m_target.cells.erase({row, col});
        else
            m_target.cells[{row, col}] = std::move(cell);
    }
    void putText(int row, int col, const QString& text) {
        WorkbookCell c;
        c.text = text;
        put(row, col, std::move(c));
    }
    void putNumber(int row, int col, double v, WorkbookCell::Kind kind = WorkbookCell::Kind::Number) {
        WorkbookCell c;
        c.kind = kind;
        c.number = v;
        put(row, col, std::move(c));
    }

    ss::iface::import_formula* get_formula() override { return &m_formula; }
    ss::iface::import_array_formula* get_array_formula() override { return &m_array; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        putText(row, col, fromUtf8(s));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t i) override {
        putText(row, col, m_strings.at(i));
    }
    void set_value(ss::row_t row, ss::col_t col, double v) override { putNumber(row, col, v); }
    void set_bool(ss::row_t row, ss::col_t col, bool v) override {
        putNumber(row, col, v ? 1 : 0, WorkbookCell::Kind::Boolean);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override {
        const QDateTime t(QDate(year, month, day),
                          QTime(hour, minute, int(second), int(std::fmod(second, 1.0) * 1000)));
        putText(row, col, t.toString(Qt::ISODate));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        const auto it = m_target.cells.find({row, col});
        if (it == m_target.cells.end())
            return;
        const WorkbookCell c = it->second;
        for (ss::row_t r = 1; r <= count; ++r) put(row + r, col, c);
    }
    ss::range_size_t get_sheet_size() const override { return {MaxRows, MaxColumns}; }

private:
    WorkbookSheet& m_target;
    const SharedStrings& m_strings;
    Formula m_formula;
    ArrayFormula m_array;
};

// A shared formula names its expression once; the cells that follow it
// keep only their results, as values.
void Formula::commit() {
    if (m_cell.formula.isEmpty()) {
        if (m_cell.numericResult)
            m_sheet.putNumber(m_row, m_col, m_cell.number);
        else
            m_sheet.putText(m_row, m_col, m_cell.text);
        return;
    }
    m_sheet.put(m_row, m_col, m_cell);
}

void ArrayFormula::set_result_string(ss::row_t row, ss::col_t col, std::string_view value) {
    m_sheet.putText(m_first.row + row, m_first.column + col, fromUtf8(value));
}
void ArrayFormula::set_result_value(ss::row_t row, ss::col_t col, double value) {
    m_sheet.putNumber(m_first.row + row, m_first.column + col, value);
}
void ArrayFormula::set_result_bool(ss::row_t row, ss::col_t col, bool value) {
    m_sheet.putNumber(m_first.row + row, m_first.column + col, value ? 1 : 0,
                      WorkbookCell::Kind::Boolean);
}

class Factory : public ss::iface::import_factory {
public:
    // A deque keeps every sheet where it is while more are appended.
    std::deque<WorkbookSheet> sheets;

    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &m_resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        const QString n = fromUtf8(name);
        if (index != ss::sheet_t(sheets.size()) || get_sheet(name))
            throw orcus::general_error("the sheets are not listed once each, in order");
        sheets.push_back(WorkbookSheet{n, {}});
        m_importers.push_back(std::make_unique<Sheet>(sheets.back(), m_strings));
        return m_importers.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        const QString n = fromUtf8(name);
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].name == n)
                return m_importers[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        if (index < 0 || size_t(index) >= m_importers.size())
            return nullptr;
        return m_importers[size_t(index)].get();
    }
    void finalize() override {}

private:
    SharedStrings m_strings;
    Resolver m_resolver;
    std::vector<std::unique_ptr<Sheet>> m_importers;
};

// The zip reader sets aside as much memory as a part says it will take once
// unpacked, so a damaged file could ask for gigabytes. Deflate packs at most
// about 1,032 to 1; a part that claims more than its packed size allows, or
// more bytes than the file holds, is damaged. Both the central directory and
// each part's own header are checked.
QString damagedSizes(const unsigned char* data, size_t size) {
    auto u16 = [&](size_t at) { return unsigned(data[at]) | unsigned(data[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return quint64(u16(at)) | quint64(u16(at + 2)) << 16; };
    auto plausible = [&](quint64 packed, quint64 unpacked) {
        return packed <= size && unpacked <= packed * 1100 + 1024;
    };
    if (size < 30 || u32(0) != 0x04034b50)
        return QStringLiteral("it is not an Office Open XML workbook");
    const QString damaged = QStringLiteral("it is damaged (its parts claim sizes it cannot hold)");
    size_t end = size - 22;
    const size_t stop = size > 22 + 65535 ? size - 22 - 65535 : 0;
    while (!(data[end] == 'P' && data[end + 1] == 'K' && data[end + 2] == 5 && data[end + 3] == 6)) {
        if (end == stop)
            return QStringLiteral("it is damaged (cut short, or not a whole package)");
        --end;
    }
    const quint64 entries = u16(end + 10), directorySize = u32(end + 12), directory = u32(end + 16);
    // The zip reader walks as many parts as this disk claims: a count that
    // differs from the total leads it past the directory, into sizes made of text.
    if (u16(end + 4) != 0 || u16(end + 6) != 0 || u16(end + 8) != entries)
        return damaged;
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directory == 0xFFFFFFFF)
        return QStringLiteral("it is a ZIP64 package, which this reader does not take");
    if (directory + directorySize > end)
        return damaged;
    size_t at = size_t(directory);
    for (quint64 i = 0; i < entries; ++i) {
        if (at + 46 > end || u32(at) != 0x02014b50)
            return damaged;
        const quint64 packed = u32(at + 20), unpacked = u32(at + 24);
        const size_t local = size_t(u32(at + 42));
        if (!plausible(packed, unpacked) || local + 30 > size || u32(local) != 0x04034b50)
            return damaged;
        // Without a trailing descriptor (flag bit 3) the part's header holds sizes too.
        if (!(u16(local + 6) & 8) && !plausible(u32(local + 18), u32(local + 22)))
            return damaged;
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    // The reader may walk the directory by its size rather than by the count:
    // both must give the same parts.
    if (at != directory + directorySize)
        return damaged;
    return QString();
}

quint32 crc32Of(const unsigned char* data, size_t size) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Each part's checksum and unpacked size, as the central directory lists
// them (damagedSizes has checked that it can be walked).
std::unordered_map<std::string, std::pair<quint32, quint64>> listedParts(const unsigned char* data,
                                                                         size_t size) {
    auto u16 = [&](size_t at) { return unsigned(data[at]) | unsigned(data[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    size_t end = size - 22;
    while (!(data[end] == 'P' && data[end + 1] == 'K' && data[end + 2] == 5 && data[end + 3] == 6))
        --end;
    std::unordered_map<std::string, std::pair<quint32, quint64>> parts;
    size_t at = u32(end + 16);
    for (unsigned i = 0, entries = u16(end + 10); i < entries; ++i) {
        const size_t nameLength = std::min<size_t>(u16(at + 28), end - std::min(end, at + 46));
        parts[std::string(reinterpret_cast<const char*>(data + at + 46), nameLength)] = {u32(at + 16),
                                                                                          u32(at + 24)};
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return parts;
}

// What the xlsx filter would pass over without a word: a part whose packed
// data is damaged unpacks to zeros (which its XML parser is not ready for:
// it ends the program), sheets that the package names by absolute paths are
// never read, and cells holding their own text (inline strings) read as
// empty. Such a workbook is taken as unreadable rather than read in part and
// written back without its texts.
QString unreadablePart(const unsigned char* data, size_t size) {
    orcus::zip_archive_stream_blob stream(data, size);
    orcus::zip_archive archive(&stream);
    archive.load();
    auto holds = [](const std::vector<unsigned char>& buffer, std::string_view what) {
        return std::search(buffer.begin(), buffer.end(), what.begin(), what.end()) != buffer.end();
    };
    const auto listed = listedParts(data, size);
    std::vector<unsigned char> buffer;
    for (size_t i = 0; i < archive.get_file_entry_count(); ++i) {
        const std::string_view name = archive.get_file_entry_name(i);
        const auto entry = listed.find(std::string(name));
        if (entry == listed.end())
            return QStringLiteral("it is damaged (its part %1 is not in its directory)").arg(fromUtf8(name));
        const bool read = archive.read_file_entry(name, buffer);
        if (!read || buffer.size() < entry->second.second ||
            crc32Of(buffer.data(), size_t(entry->second.second)) != entry->second.first)
            return QStringLiteral("it is damaged (its part %1 does not unpack to what it should)")
                .arg(fromUtf8(name));
        const bool relations = name == "xl/_rels/workbook.xml.rels";
        const bool sheet = name.starts_with("xl/worksheets/") && name.ends_with(".xml");
        if (!relations && !sheet)
            continue;
        if (relations && (holds(buffer, "Target=\"/") || holds(buffer, "Target='/")))
            return QStringLiteral("it names its sheets by absolute paths, which this reader "
                                  "cannot follow");
        if (sheet && (holds(buffer, "t=\"inlineStr\"") || holds(buffer, "t='inlineStr'")))
            return QStringLiteral("its cells hold inline strings, which this reader cannot read");
    }
    return QString();
}

// ------------------------------------------------------------------ writing

QString reasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString xlsxReason(const XlsxWriterLibrary& x, lxw_error e) {
    return QString::fromUtf8(x.lxw_strerror(e));
}

// libxlsxwriter prints numbers with the C library, which writes the user's
// decimal mark: under a German locale 21.4 went into the file as "21,4" and
// came back as 21. While it lives, this thread prints numbers as the file
// format wants them, with a point; the rest of the locale (the system's
// messages) stays the user's.
class PointDecimals {
public:
    PointDecimals() {
        if (const locale_t user = ::duplocale(LC_GLOBAL_LOCALE)) {
            m_c = ::newlocale(LC_NUMERIC_MASK, "C", user);
            if (!m_c)
                ::freelocale(user);
        }
        if (m_c)
            m_before = ::uselocale(m_c);
    }
    ~PointDecimals() {
        if (m_c) {
            ::uselocale(m_before);
            ::freelocale(m_c);
        }
    }
    PointDecimals(const PointDecimals&) = delete;
    PointDecimals& operator=(const PointDecimals&) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_before = nullptr;
};

// Writes the file and syncs it, so the rename that follows never puts a
// half-written file in the old one's place.
void writeXlsx(const QString& file, const std::vector<WorkbookSheet>& sheets) {
    const PointDecimals numbers;
    const XlsxWriterLibrary& x = XlsxWriterLibrary::get();
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook* book = x.workbook_new(name.constData());
    if (!book)
        throw TessaronError(QStringLiteral("cannot create the workbook"));
    QString failure;
    for (const WorkbookSheet& sheet : sheets) {
        lxw_worksheet* ws = x.workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!ws) {
            failure = QStringLiteral("the sheet name \"%1\" cannot be written").arg(sheet.name);
            break;
        }
        for (const auto& [at, cell] : sheet.cells) {
            const lxw_row_t r = lxw_row_t(at.first);
            const lxw_col_t c = lxw_col_t(at.second);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.kind) {
            case WorkbookCell::Kind::Text:
                e = x.worksheet_write_string(ws, r, c, cell.text.toUtf8().constData(), nullptr);
                break;
            case WorkbookCell::Kind::Number:
                e = x.worksheet_write_number(ws, r, c, cell.number, nullptr);
                break;
            case WorkbookCell::Kind::Boolean:
                e = x.worksheet_write_boolean(ws, r, c, cell.number != 0, nullptr);
                break;
            case WorkbookCell::Kind::Formula:
                if (cell.numericResult)
                    e = x.worksheet_write_formula_num(ws, r, c, cell.formula.toUtf8().constData(),
                                                      nullptr, cell.number);
                else
                    e = x.worksheet_write_formula_str(ws, r, c, cell.formula.toUtf8().constData(),
                                                      nullptr, cell.text.toUtf8().constData());
                break;
            }
            if (e != LXW_NO_ERROR && failure.isEmpty())
                failure = QStringLiteral("row %1, column %2 of sheet \"%3\": %4")
                              .arg(r + 1)
                              .arg(c + 1)
                              .arg(sheet.name, xlsxReason(x, e));
        }
        if (!failure.isEmpty())
            break;
    }
    errno = 0;
    const lxw_error closed = x.workbook_close(book);
    const int closeError = errno;
    if (!failure.isEmpty())
        throw TessaronError(failure);
    if (closed != LXW_NO_ERROR)
        throw TessaronError(closeError ? xlsxReason(x, closed) + QStringLiteral(" (") +
                                             reasonOf(closeError) + QLatin1Char(')')
                                       : xlsxReason(x, closed));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw TessaronError(reasonOf(errno));
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        throw TessaronError(reasonOf(syncError));
}

} // namespace

// -------------------------------------------------------------------- cells

QString WorkbookCell::asText() const {
    switch (kind) {
    case Kind::Text: return text;
    case Kind::Number: return shortest(number);
    case Kind::Boolean: return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Formula: return numericResult ? shortest(number) : text;
    }
    return text;
}

int WorkbookSheet::rowCount() const { return cells.empty() ? 0 : cells.rbegin()->first.first + 1; }

int WorkbookSheet::columnCount() const {
    int columns = 0;
    for (const auto& entry : cells) columns = std::max(columns, entry.first.second + 1);
    return columns;
}

std::vector<QStringList> WorkbookSheet::texts() const {
    std::vector<QStringList> rows(static_cast<size_t>(rowCount()));
    for (const auto& [at, cell] : cells) {
        QStringList& row = rows[size_t(at.first)];
        while (row.size() < at.second) row.append(QString());
        row.append(cell.asText());
    }
    return rows;
}

WorkbookSheet WorkbookSheet::fromTexts(const QString& name, const std::vector<QStringList>& rows) {
    WorkbookSheet sheet;
    sheet.name = name;
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty()) {
                WorkbookCell cell;
                cell.text = rows[r][c];
                sheet.cells.emplace(std::pair<int, int>(int(r), int(c)), std::move(cell));
            }
    return sheet;
}

// ----------------------------------------------------------------- workbook

namespace PropertyWorkbook {

std::vector<WorkbookSheet> read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw WorkbookError(WorkbookError::Problem::Missing,
                            QStringLiteral("%1 does not exist").arg(path));
    auto unreadable = [&](const QString& reason) {
        return WorkbookError(WorkbookError::Problem::Unreadable,
                             QStringLiteral("Cannot read the workbook %1: %2").arg(path, reason));
    };
    if (info.isDir())
        throw unreadable(QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        throw unreadable(file.errorString());
    return readBytes(bytes, path);
}

std::vector<WorkbookSheet> readBytes(const QByteArray& bytes, const QString& path) {
    auto unreadable = [&](const QString& reason) {
        return WorkbookError(WorkbookError::Problem::Unreadable,
                             QStringLiteral("Cannot read the workbook %1: %2").arg(path, reason));
    };
    if (bytes.isEmpty())
        throw unreadable(QStringLiteral("the file is empty"));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    Factory factory;
    try {
        if (const QString sizes = damagedSizes(data, size_t(bytes.size())); !sizes.isEmpty())
            throw unreadable(sizes);
        // Before detection, which parses the package's list of parts (and may raise too).
        if (const QString part = unreadablePart(data, size_t(bytes.size())); !part.isEmpty())
            throw unreadable(part);
        if (!orcus::orcus_xlsx::detect(data, size_t(bytes.size())))
            throw unreadable(QStringLiteral("it is not an Office Open XML workbook"));
        orcus::orcus_xlsx reader(&factory);
        reader.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::exception& e) {
        throw unreadable(QString::fromUtf8(e.what()));
    }
    return {std::make_move_iterator(factory.sheets.begin()),
            std::make_move_iterator(factory.sheets.end())};
}

const WorkbookSheet* find(const std::vector<WorkbookSheet>& sheets, const QString& name) {
    for (const WorkbookSheet& s : sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool writerLoaded() { return XlsxWriterLibrary::loaded(); }

void write(const QString& path, const std::vector<WorkbookSheet>& sheets) {
    // A link is followed, so the file it names is the one replaced.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && !info.symLinkTarget().isEmpty())
        target = info.symLinkTarget();
    const QFileInfo targetInfo(target);
    auto failed = [&](const QString& reason) {
        return TessaronError(QStringLiteral("Cannot write the workbook %1: %2").arg(path, reason));
    };
    if (targetInfo.isDir())
        throw failed(QStringLiteral("a folder of that name is in the way"));

    // The temporary file's name is taken, and so kept for us, by opening it.
    QTemporaryFile temporary(targetInfo.absolutePath() + QLatin1Char('/') +
                             targetInfo.fileName() + QStringLiteral(".XXXXXX.tmp"));
    if (!temporary.open())
        throw failed(temporary.errorString());
    const QString temporaryName = temporary.fileName();
    temporary.close();
    try {
        writeXlsx(temporaryName, sheets);
    } catch (const TessaronError& e) {
        throw failed(e.message());
    }
    // The new file takes the old one's permissions, or those a new file gets.
    if (targetInfo.exists()) {
        QFile::setPermissions(temporaryName, targetInfo.permissions());
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(temporaryName).constData(), 0666 & ~mask);
    }
    if (::rename(QFile::encodeName(temporaryName).constData(),
                 QFile::encodeName(target).constData()) != 0)
        throw failed(reasonOf(errno));
    temporary.setAutoRemove(false);
}

void writeSheet(const QString& path, const QString& name, const std::vector<QStringList>& rows,
                QString* keptAside) {
    std::vector<WorkbookSheet> sheets;
    try {
        sheets = read(path);
    } catch (const WorkbookError& e) {
        if (e.problem() == WorkbookError::Problem::Unreadable) {
            const QString aside = keepAside(path);
            if (keptAside)
                *keptAside = aside;
        }
    }
    WorkbookSheet data = WorkbookSheet::fromTexts(name, rows);
    bool replaced = false;
    for (WorkbookSheet& s : sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            s = std::move(data);
            replaced = true;
            break;
        }
    if (!replaced)
        sheets.push_back(std::move(data));
    write(path, sheets);
}

QString keepAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // Never over a file that appeared meanwhile, where the file system can say so.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(aside);
    bool moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                             RENAME_NOREPLACE) == 0;
    if (!moved && errno == EINVAL)
        moved = ::rename(from.constData(), to.constData()) == 0;
    if (!moved)
        throw TessaronError(QStringLiteral("Cannot keep the unreadable workbook %1 aside as %2: %3")
                                .arg(path, aside, reasonOf(errno)));
    return aside;
}

} // namespace PropertyWorkbook
