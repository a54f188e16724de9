/*
 * Turns the argument list into options or an error message. parseCommandLine walks the arguments
 * once: settings go into fields, where a repeat replaces the earlier value, plain files are
 * collected, and actions are queued in the order given. The count of --translate and
 * --thread-codons seen so far ties later display options and result files to the window those
 * actions open. Rules that join several options are checked after the walk, since options may come
 * in any order. One table of result options serves both the parser and headless().
 */
#include "app/command-line/CommandLine.h"

#include "app/command-line/CommandLineBitOrder.h"
#include "alignment/ColumnProfile.h"
#include "model/GeneticCode.h"
#include "model/NumberFormat.h"

#include <QRegularExpression>
#include <cmath>

// Each row joins an option's name to the two members it fills: the file to write and the window
// the result is taken from. A row added here is at once parsed and counted by headless().
const std::vector<CommandLineResult>& commandLineResults() {
    using O = CommandLineOptions;
    // Static, so the row pointers that resultOption gives out stay valid after it returns.
    static const std::vector<CommandLineResult> results{
        {"--export-image", &O::exportImage, &O::exportImageWindow},
        {"--save-text", &O::saveText, &O::saveTextWindow},
        {"--export-fasta", &O::exportFasta, &O::exportFastaWindow},
        {"--export-usage", &O::exportUsage, &O::exportUsageWindow},
        {"--export-columns", &O::exportColumns, &O::exportColumnsWindow}};
    return results;
}

// A result counts as asked for when its file name is not empty. This relies on the parser refusing
// an empty value for these options.
bool CommandLineOptions::headless() const {
    for (const CommandLineResult& r : commandLineResults())
        if (!(this->*r.file).isEmpty())
            return true;
    return false;
}

// The optional settings are tested for being given, not for their value, so --teta 0 counts. The
// edge operation and its abs flag need no test, as --edges sets them together with the column.
// Display options given after a --translate count through the actions. Plain files, --size and the
// result options do not count.
bool CommandLineOptions::anyWorkspaceOption() const {
    return arrangement || layout || projection || nodes || edgeColumn || more || frequency || noLines || teta ||
           fi || zoom || shiftX || shiftY || geneticCode || showChanges || !open.isEmpty() ||
           !import.isEmpty() || !actions.empty();
}

// The names, limits and defaults in this text are written out by hand, so a change to what
// parseCommandLine accepts has to be made here too.
QString commandLineHelp() {
    return QStringLiteral(
        "Usage: tessaron [options] [FILE...]\n"
        "\n"
        "Tessaron shows the 64 codons as the vertices of a six-dimensional Boolean\n"
        "hypercube. Without options it opens its window. Each FILE opens in a work\n"
        "window of its own once the options have run: an alignment text as File >\n"
        "Open reads it, any other format (FASTA, Clustal, PHYLIP, NEXUS, Stockholm)\n"
        "as File > Import does. With a result option one FILE is read, as --open FILE\n"
        "or --import FILE would read it.\n"
        "\n"
        "Results without a display (written after everything else has run, then exit):\n"
        "  --export-image FILE      draw work window 0 (or the window a --translate or\n"
        "                           --thread-codons before it opened) and write its\n"
        "                           picture to FILE\n"
        "                           (SVG or PDF figure when FILE ends in .svg or .pdf,\n"
        "                           PNG when it ends in .png, otherwise BMP)\n"
        "  --size WxH               size of the picture in pixels (default 1200x800)\n"
        "  --save-text FILE         write the alignment text, reports included, as Save\n"
        "                           would (same encoding, CR LF line ends)\n"
        "  --export-fasta FILE      write the parsed alignment as FASTA\n"
        "  --export-usage FILE      write the codon usage as a tab-separated table:\n"
        "                           codon amino count per_thousand fraction rscu\n"
        "  --export-columns FILE    write the column profile as a tab-separated table:\n"
        "                           position codons distinct top_codon top_count entropy\n"
        "                           aminos mean_distance synonymous nonsynonymous\n"
        "\n"
        "Display settings (applied first):\n"
        "  --arrangement NAME       pick the Gray-code arrangement NAME from the list\n"
        "  --layout cubes|minimal|hypercube\n"
        "                           the model's layout\n"
        "  --projection isometric|perspective\n"
        "                           the model's projection\n"
        "  --nodes COLUMN|none      property column on the nodes (index or heading), or\n"
        "                           \"Usage count\", \"Usage per thousand\", \"Usage RSCU\"\n"
        "  --edges COLUMN,OPERATION[,abs]\n"
        "                           edge values: column, operation 0 Average, 1 Addition,\n"
        "                           2 Subtraction, 3 Multiplication, abs for absolute values\n"
        "  --more none|codon|amino  extra node label\n"
        "  --frequency              frequencies on the nodes\n"
        "  --no-lines               no model lines\n"
        "  --teta N --fi N --zoom N --shift-x N --shift-y N\n"
        "                           positions of the view's scroll bars\n"
        "  --genetic-code N         read the codons with NCBI's translation table N\n"
        "                           (1 Standard, 2 Vertebrate Mitochondrial, ...)\n"
        "  --show-changes           mark the codons whose amino acid differs from the\n"
        "                           standard code\n"
        "\n"
        "Alignment (opened after the display settings):\n"
        "  --open ALIGNMENT         load the file and parse it (- for standard input)\n"
        "  --import FILE            in place of --open: convert a FASTA, Clustal, PHYLIP,\n"
        "                           PAML, NEXUS or Stockholm file, compressed or not, into\n"
        "                           an alignment text (- for standard input)\n"
        "  --import-as code|amino   read its letters as nucleotides or amino acids\n"
        "                           (without it, the letters decide)\n"
        "  --keep-ambiguous         keep ambiguity letters instead of \"-\" (the parser\n"
        "                           then drops each with a message)\n"
        "\n"
        "Actions (run in the order given, each as often as given):\n"
        "  --line N                 select line N (1-based)\n"
        "  --position P             type P into the position field and press Enter\n"
        "  --view all|selected|column|usage\n"
        "  --profile entropy|distinct|distance|pairs|none\n"
        "                           the profile strip under the model and its measure\n"
        "  --neighbours 1|2|12|m|1m|2m|12m|none\n"
        "                           the neighbour switches to turn on: one-bit (1),\n"
        "                           two-bit (2), single-base mutations (m); the rest off\n"
        "  --noise PERCENT          type the noise threshold and press Enter\n"
        "  --fix                    press \"Fix it\"\n"
        "  --to-column              press \"Fixed to column\" (appends the report)\n"
        "  --to-line                press \"Fixed to line\" (appends the report)\n"
        "  --bit-order COL          open the bit-order window (\"Finding sequences\") if it\n"
        "                           is not open, and reorder its alignment by column COL\n"
        "  --sequences COL[,COL...] find the neighbour sequence of each column in turn\n"
        "  --copy-order             press \"Copy new order\" (appends the report)\n"
        "  --copy-sequences         press \"Copy sequences\" (appends the report)\n"
        "  --fit                    press \"Fit\": zoom and shift the whole model into the picture\n"
        "  --frame 1|2|3            choose the reading frame beside \"Translate\"\n"
        "  --translate              press \"Translate\": the nucleotide alignment read in its\n"
        "                           frame under the window's genetic code, in a new window\n"
        "  --thread-codons FILE     press \"Thread codons...\" and choose FILE (any format\n"
        "                           --import reads; - for standard input): its nucleotide\n"
        "                           sequences threaded onto the amino-acid alignment, in a\n"
        "                           new window; a refusal ends the run with its message and\n"
        "                           status 2\n"
        "                           After --translate or --thread-codons, the display\n"
        "                           options, the actions and the results act on the new window.\n"
        "\n"
        "  --version                print the program's name and version, and the build's\n"
        "  --help                   show this text\n"
        "  --                       the arguments after it are files, even those that begin\n"
        "                           with -\n"
        "\n"
        "Exit status: 0 done, 1 a result could not be written, 2 an option, value or\n"
        "input was refused, 3 no display could be opened for the window.\n");
}

namespace {

// The index in the list is the stored value, so the order of the names matters and not just their
// spelling. They have to be in lower case, as only the value is lowered: "Minimal" among cubes,
// minimal, hypercube gives 1.
std::optional<int> choice(const QString& value, const QStringList& names) {
    const qsizetype i = names.indexOf(value.toLower());
    if (i < 0)
        return std::nullopt;
    return int(i);
}

// Gives nothing for text that is no whole decimal number or does not fit an int, such as
// 2147483648, so a caller can tell that from a real 0.
std::optional<int> integer(const QString& value) {
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// The display settings, which act on the window a --translate or a
// --thread-codons has opened when they come after one; whether each takes a value.
std::optional<bool> displayOptionValue(const QString& option) {
    // A display option has to stand in one of these two lists as well as in the parser's own
    // chain. Left out here, it would be taken as a setting for the first window even after a
    // --translate.
    static const QStringList withValue{
        QStringLiteral("--arrangement"), QStringLiteral("--layout"),   QStringLiteral("--projection"),
        QStringLiteral("--nodes"),       QStringLiteral("--edges"),    QStringLiteral("--more"),
        QStringLiteral("--teta"),        QStringLiteral("--fi"),       QStringLiteral("--zoom"),
        QStringLiteral("--shift-x"),     QStringLiteral("--shift-y"),  QStringLiteral("--genetic-code")};
    static const QStringList alone{QStringLiteral("--frequency"), QStringLiteral("--no-lines"),
                                   QStringLiteral("--show-changes")};
    if (withValue.contains(option))
        return true;
    if (alone.contains(option))
        return false;
    // Nothing means "no display option", which is not the same as false, "a display option without
    // a value".
    return std::nullopt;
}

// Gives null for an option that is no result, which lets the parser's chain go on to its next
// test.
const CommandLineResult* resultOption(const QString& option) {
    for (const CommandLineResult& r : commandLineResults())
        if (option == QLatin1String(r.option))
            return &r;
    return nullptr;
}

} // namespace

// Stops at the first fault and returns its message in error; the options then hold just what was
// read up to there. An empty error means that the whole list was accepted.
CommandLineParse parseCommandLine(const QStringList& args) {
    CommandLineParse r;
    CommandLineOptions& o = r.options;
    // Returns a copy of the result, so a branch can set the message and leave the parser in one
    // statement.
    auto fail = [&](const QString& message) {
        r.error = message;
        return r;
    };
    // Also the number of the window that later options act on: 0 before any such action, 1 after
    // the first, 2 after the second.
    int derived = 0; // --translate and --thread-codons so far
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // Takes the next argument whatever it looks like and moves the loop past it. So --teta -30
        // reads a negative number, and "--layout --fit" reads --fit as the layout, which is then
        // refused as a bad value. At the end of the list it moves nothing.
        auto value = [&](QString* out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        // Declared inside the loop, so no value is carried over from the option before; bad()
        // quotes it in its message.
        QString v;
        auto needValue = [&]() -> bool { return value(&v); };
        auto missing = [&] { return fail(QStringLiteral("option %1 needs a value").arg(a)); };
        auto bad = [&](const QString& expected) {
            return fail(QStringLiteral("bad value '%1' for %2 (expected %3)").arg(v, a, expected));
        };
        // The first test asks whether this is a display option at all, and it holds for one
        // without a value too. Before the first --translate or --thread-codons these options fall
        // through to the chain below and become plain settings.
        if (const std::optional<bool> takesValue = displayOptionValue(a); takesValue && derived > 0) {
            // Checked as the option alone, and run on the new window in its turn.
            QStringList alone{a};
            if (*takesValue) {
                if (!needValue())
                    return missing();
                alone << v;
            }
            // The inner call starts with its own count at 0, so it takes the ordinary branch for
            // the option and does not come back here. Its options are dropped and just the error
            // is used.
            const CommandLineParse checked = parseCommandLine(alone);
            if (!checked.error.isEmpty())
                return fail(checked.error);
            // The value is queued as typed, not as the index or number the check turned it into:
            // "--translate --layout Minimal" queues "Minimal".
            o.actions.push_back({a, v});
            continue;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // The walk goes on after --help and --version, so a bad argument behind them still
            // gives an error.
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--")) {
            // The rest is added to any files already named, with no look at leading dashes.
            // Without the break the loop would read the same arguments again as options.
            o.files += args.mid(i + 1);
            // An empty argument has no leading dash either, so it is collected as a file here and
            // refused after the loop.
            break;
        } else if (!a.startsWith(QLatin1Char('-'))) {
            o.files.append(a);
        } else if (const CommandLineResult* result = resultOption(a)) {
            // An empty name is treated like an absent one, because headless() reads an empty file
            // as a result nobody asked for.
            if (!needValue() || v.isEmpty())
                return missing();
            o.*result->file = v;
            // The count at this point picks the window: in "--export-fasta a.fa --translate
            // --export-usage b.txt" the first result belongs to window 0 and the second to window
            // 1.
            o.*result->window = derived;
        } else if (a == QLatin1String("--size")) {
            if (!needValue())
                return missing();
            // At most five digits a side, so the conversions below cannot overflow an int.
            static const QRegularExpression re(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
            const auto m = re.match(v);
            // The pattern alone would let through 0x800 and 99999x800; these bounds refuse both.
            if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 ||
                m.captured(1).toInt() > 16000 || m.captured(2).toInt() > 16000)
                return bad(QStringLiteral("WxH, each 1 to 16000"));
            o.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else if (a == QLatin1String("--arrangement")) {
            if (!needValue() || v.isEmpty())
                return missing();
            o.arrangement = v;
        } else if (a == QLatin1String("--layout")) {
            if (!needValue())
                return missing();
            // Stored as 0, 1 or 2 in the order listed; nothing is stored for an unknown name,
            // which the next test turns into an error.
            o.layout = choice(v, {QStringLiteral("cubes"), QStringLiteral("minimal"),
                                  QStringLiteral("hypercube")});
            if (!o.layout)
                return bad(QStringLiteral("cubes, minimal or hypercube"));
        } else if (a == QLatin1String("--projection")) {
            if (!needValue())
                return missing();
            o.projection = choice(v, {QStringLiteral("isometric"), QStringLiteral("perspective")});
            if (!o.projection)
                return bad(QStringLiteral("isometric or perspective"));
        } else if (a == QLatin1String("--nodes")) {
            if (!needValue() || v.isEmpty())
                return missing();
            o.nodes = v;
        } else if (a == QLatin1String("--edges")) {
            if (!needValue())
                return missing();
            const QStringList parts = v.split(QLatin1Char(','));
            const QString expected = QStringLiteral("COLUMN,OPERATION[,abs] with OPERATION 0 to 3");
            // The operation is required and the column may not be empty: "3" and ",1" are both
            // refused. Whether the column exists is not checked here.
            if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty())
                return bad(expected);
            const std::optional<int> op = integer(parts[1]);
            if (!op || *op < 0 || *op > 3)
                return bad(expected);
            // A third part can be nothing but abs, in any letter case, so below the number of
            // parts alone tells whether it was given.
            if (parts.size() == 3 && parts[2].toLower() != QLatin1String("abs"))
                return bad(expected);
            // The three are set together, so "3,2,abs" gives column "3", operation 2 and absolute
            // values, and a later "4,0" clears the absolute flag again.
            o.edgeColumn = parts[0];
            o.edgeOperation = op;
            o.edgeAbsolute = parts.size() == 3;
        } else if (a == QLatin1String("--more")) {
            if (!needValue())
                return missing();
            // "none" is stored as 0, which still counts as a given setting.
            o.more = choice(v, {QStringLiteral("none"), QStringLiteral("codon"), QStringLiteral("amino")});
            if (!o.more)
                return bad(QStringLiteral("none, codon or amino"));
        } else if (a == QLatin1String("--frequency")) {
            o.frequency = true;
        } else if (a == QLatin1String("--no-lines")) {
            o.noLines = true;
        } else if (a == QLatin1String("--teta") || a == QLatin1String("--fi") ||
                   a == QLatin1String("--zoom") || a == QLatin1String("--shift-x") ||
                   a == QLatin1String("--shift-y")) {
            if (!needValue())
                return missing();
            // Any int passes, negative ones included; no range is applied to these five here.
            const std::optional<int> n = integer(v);
            if (!n)
                return bad(QStringLiteral("a whole number"));
            // The last else stands for --shift-y, as the outer test admits just these five names.
            // A sixth name added there needs its own branch, or its number would end up in shiftY.
            if (a == QLatin1String("--teta"))
                o.teta = n;
            else if (a == QLatin1String("--fi"))
                o.fi = n;
            else if (a == QLatin1String("--zoom"))
                o.zoom = n;
            else if (a == QLatin1String("--shift-x"))
                o.shiftX = n;
            else
                o.shiftY = n;
        } else if (a == QLatin1String("--genetic-code")) {
            if (!needValue())
                return missing();
            const std::optional<int> n = integer(v);
            // The number has to name a known table, not just be a number, so gaps between the ids
            // are refused as well.
            if (!n || !GeneticCode::byId(*n))
                return bad(QStringLiteral("one of NCBI's ids %1").arg(GeneticCode::idList()));
            o.geneticCode = n;
        } else if (a == QLatin1String("--show-changes")) {
            o.showChanges = true;
        } else if (a == QLatin1String("--open")) {
            if (!needValue() || v.isEmpty())
                return missing();
            o.open = v;
        } else if (a == QLatin1String("--profile")) {
            if (!needValue())
                return missing();
            // "none" is turned into -1 before the measure's name is looked up.
            const int m = v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0
                              ? -1
                              : ColumnProfile::measureFromName(v);
            // A name that is no measure gives a negative number too, so the sign alone cannot tell
            // it from "none" and the text is compared again.
            if (m < 0 && v.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
                return bad(QStringLiteral("entropy, distinct, distance, pairs or none"));
            o.actions.push_back({a, QString::number(m)});
        } else if (a == QLatin1String("--import")) {
            if (!needValue() || v.isEmpty())
                return missing();
            o.import = v;
        } else if (a == QLatin1String("--import-as")) {
            if (!needValue())
                return missing();
            const std::optional<int> n = choice(v, {QStringLiteral("code"), QStringLiteral("amino")});
            if (!n)
                return bad(QStringLiteral("code or amino"));
            // Shifted by one from the list's index: code is 1 and amino is 2.
            o.importAs = *n + 1;
        } else if (a == QLatin1String("--keep-ambiguous")) {
            o.keepAmbiguous = true;
        } else if (a == QLatin1String("--line")) {
            if (!needValue())
                return missing();
            // Just the lower bound can be checked here, since the number of lines depends on an
            // alignment that is not read yet.
            const std::optional<int> n = integer(v);
            if (!n || *n < 1)
                return bad(QStringLiteral("a line number from 1"));
            o.actions.push_back({a, v});
        } else if (a == QLatin1String("--position")) {
            if (!needValue())
                return missing();
            // The length is tested on the text as typed, before the number is read, so leading
            // zeros count: 00000012 is refused though it is just 12.
            if (v.size() > 7)
                return bad(QStringLiteral("at most 7 characters, as the position field takes"));
            // What the field would correct (a word, a sign, zero) is refused
            // here; a position past the end is refused once the alignment is read.
            const std::optional<int> n = integer(v);
            if (!n || *n < 1)
                return bad(QStringLiteral("a position from 1"));
            // The number is written out anew, so 007 is queued as 7.
            o.actions.push_back({a, QString::number(*n)});
        } else if (a == QLatin1String("--view")) {
            if (!needValue())
                return missing();
            // Queued as the index in this list, so "column" becomes the text 2.
            const std::optional<int> n =
                choice(v, {QStringLiteral("all"), QStringLiteral("selected"), QStringLiteral("column"),
                           QStringLiteral("usage")});
            if (!n)
                return bad(QStringLiteral("all, selected, column or usage"));
            o.actions.push_back({a, QString::number(*n)});
        } else if (a == QLatin1String("--neighbours")) {
            if (!needValue())
                return missing();
            // The switches to turn on: 1 one-bit, 2 two-bit, m mutations, in this order.
            static const QRegularExpression switches(QStringLiteral("^(1?)(2?)(m?)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            // Each part may be absent but the order is fixed: 2m matches and m2 does not.
            const auto m = switches.match(v);
            const bool none = v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
            // The empty text has to be refused by itself, because the pattern, with all its parts
            // optional, matches it.
            if (!none && (v.isEmpty() || !m.hasMatch()))
                return bad(QStringLiteral("1, 2, 12, m, 1m, 2m, 12m or none"));
            // One bit for each switch: 1 for one-bit, 2 for two-bit, 4 for mutations. So 2m gives
            // 2 + 4 = 6, 12m gives 7 and none gives 0.
            const int n = none ? 0
                               : (m.capturedLength(1) ? 1 : 0) | (m.capturedLength(2) ? 2 : 0) |
                                     (m.capturedLength(3) ? 4 : 0);
            o.actions.push_back({a, QString::number(n)});
        } else if (a == QLatin1String("--noise")) {
            if (!needValue())
                return missing();
            if (v.size() > 5)
                return bad(QStringLiteral("at most 5 characters, as the noise field takes"));
            // The field would make a word 2.5, drop a minus sign and lower
            // anything above 100: here such a value is refused.
            const std::optional<double> percent = NumberFormat::parse(v);
            // The test for a finite number is needed for NaN, which is neither below 0 nor above
            // 100 and would pass both comparisons.
            if (!percent || !std::isfinite(*percent) || *percent < 0 || *percent > 100)
                return bad(QStringLiteral("a percentage from 0 to 100"));
            // The text is queued as typed, not the number read from it, as the action types it
            // into the field.
            o.actions.push_back({a, v});
        } else if (a == QLatin1String("--fix") || a == QLatin1String("--to-column") ||
                   a == QLatin1String("--to-line") || a == QLatin1String("--fit")) {
            o.actions.push_back({a, QString()});
        } else if (a == QLatin1String("--bit-order") || a == QLatin1String("--sequences")) {
            if (!needValue())
                return missing();
            // The check answers with a description of what it expected, and with an empty text
            // when the value will do.
            const QString expected = CommandLineBitOrder::checkValue(a, v);
            if (!expected.isEmpty())
                return bad(expected);
            o.actions.push_back({a, v});
        } else if (a == QLatin1String("--copy-order") || a == QLatin1String("--copy-sequences")) {
            o.actions.push_back({a, QString()});
        } else if (a == QLatin1String("--frame")) {
            if (!needValue())
                return missing();
            const std::optional<int> n = integer(v);
            if (!n || *n < 1 || *n > 3)
                return bad(QStringLiteral("1, 2 or 3"));
            o.actions.push_back({a, v});
        } else if (a == QLatin1String("--translate")) {
            // Queued before the count goes up: the action itself belongs to the window in use so
            // far, and what follows it to the new one.
            o.actions.push_back({a, QString()});
            ++derived;
        } else if (a == QLatin1String("--thread-codons")) {
            // A lone - is accepted, as value() takes any argument; just an absent or empty name is
            // refused.
            if (!needValue() || v.isEmpty())
                return missing();
            o.actions.push_back({a, v});
            ++derived;
        } else {
            // A lone - outside a value ends here as well, because it begins with a dash and no
            // branch takes it.
            return fail(QStringLiteral("unknown option '%1' (try --help)").arg(a));
        }
    }
    // From here on the rules look at the whole list, so the order in which the options were given
    // does not matter.
    if (!o.open.isEmpty() && !o.import.isEmpty())
        return fail(QStringLiteral("--import takes the place of --open; give one of them"));
    // With --open alone these two are refused, as they say how a file is converted: "--open a.txt
    // --import-as code" is an error, while "a.fa --import-as code" is accepted.
    if (o.import.isEmpty() && o.files.isEmpty() && (o.importAs || o.keepAmbiguous))
        return fail(QStringLiteral("--import-as and --keep-ambiguous go with --import or a FILE"));
    // A null and an empty QString compare equal, so this finds an empty argument wherever it
    // stood, also after --.
    if (o.files.contains(QString()))
        return fail(QStringLiteral("an empty argument names no file"));
    // Without a result option any number of files is accepted.
    if (o.headless() && o.files.size() > 1)
        return fail(QStringLiteral("a run that writes results reads one alignment; give one FILE"));
    // This too holds just for runs that write results; otherwise files may stand beside an --open
    // or an --import.
    if (o.headless() && !o.files.isEmpty() && (!o.open.isEmpty() || !o.import.isEmpty()))
        return fail(QStringLiteral("a FILE takes the place of --open or --import; give one of them"));
    return r;
}
