// The bytes of an alignment file, taken as Open takes them: parsed straight
// from the bytes and from the decoded text (checked against each other and
// against the plain reading of the rules), stepped through as the work
// window's buttons step, counted, fixed, decoded for the editor and saved back.
// Compressed bytes are unpacked and taken so; UTF-16 is read and saved back.
#include "PlainReading.h"

#include "alignment/AlignmentFile.h"
#include "alignment/AlignmentParser.h"
#include "alignment/AlignmentState.h"
#include "alignment/ByteText.h"
#include "alignment/Compression.h"
#include "alignment/EditorCharacters.h"
#include "alignment/TextBytes.h"
#include "alignment/FixedList.h"
#include "alignment/TextLines.h"
#include "model/PropertyTable.h"
#include "model/TessaronError.h"

#include <QStringDecoder>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_alignment_text: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// Every line end as the save writes it: CR LF, LF and CR are line ends,
// every other character stays.
QString withCrLf(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += QLatin1String("\r\n");
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString lineEndsAsLf(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

void decodeAndSaveBack(const QByteArray& bytes, const DecodedText& decoded, const ByteText& text) {
    // The encoding is UTF-8 exactly when Qt's own decoder finds no fault.
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(QByteArrayView(bytes).sliced(bom));
    check((decoded.encoding == TextEncoding::Windows1252) == utf8.hasError(),
          "the encoding differs from Qt's UTF-8 check");
    check(text.encoding() == decoded.encoding, "the bytes found another encoding");

    // The pieces for the editor, of any size, give the text as the editor holds it.
    const qsizetype pieceSize = bytes.isEmpty() ? 1 : 1 + uchar(bytes.back()) % 64;
    QString joined;
    text.decodeForEditor(pieceSize, [&](const QString& piece) { joined += piece; });
    QString forEditor;
    EditorCharacters::appendForEditor(decoded.text, forEditor);
    check(lineEndsAsLf(joined) == lineEndsAsLf(forEditor), "the text decoded in pieces differs");
    check(EditorCharacters::fromEditor(forEditor) == decoded.text,
          "the editor's stand-ins do not give the text back");

    // Saving the text unchanged keeps every character but the line ends,
    // from the bytes and from the text alike.
    TextEncoding used = decoded.encoding;
    const QByteArray saved = AlignmentFile::encode(decoded.text, decoded.encoding, &used);
    check(used == decoded.encoding, "an unchanged text was saved in another encoding");
    check(text.savedBytes() == saved, "the bytes were saved otherwise than the text");
    const DecodedText again = AlignmentFile::decode(saved);
    check(again.encoding == decoded.encoding, "the saved text reads in another encoding");
    if (again.text != withCrLf(decoded.text)) fail("the saved text reads differently");
}

// Walks lines and positions as the work window's buttons do, and checks
// what the model would show at each.
void walk(AlignmentState& state, const QByteArray& bytes) {
    static const PropertyTable table = PropertyTable::builtIn();
    FixedList fixed;
    const int kind = state.alignmentKind();
    const float thresholds[] = {0.0f, 2.5f, 50.0f, 100.0f};
    state.setCurrentPosition(state.lineCount() ? 1 : 0);
    for (int step = 0; step < 64; ++step) {
        // The column's counts serve every line.
        for (int line = 0; line < std::min(state.lineCount(), 16); ++line) {
            state.setCurrentLine(line);
            state.readCurrentCodon();
            const QString codon = state.currentCodon();
            if (state.currentPosition() <= state.lastValidPosition())
                check(codon.size() == state.codonLength(), "a codon in range is short");
            if (state.lineCount() >= 2 && !codon.isEmpty()) {
                const float f = kind == 2 ? state.AminoFrequency(codon.front())
                                          : state.CodonFrequency(codon);
                check(f > 0.0f && f <= 1.0f, "the current codon's frequency is out of range");
            }
            if (line == step % 4)
                fixed.FixCodon(codon, 0, 0);
        }
        const float t = thresholds[step % 4];
        (void)(kind == 2 ? state.columnLetters(t).size() : state.columnCodons(t).size());
        if (!state.canGoNext())
            break;
        state.setCurrentPosition(state.currentPosition() + 1);
    }
    (void)fixed.columnReport(kind, table);
    (void)fixed.lineReport(kind, table);
    fixed.undo(kind, table);

    // The position field takes any text.
    const QString entry = QString::fromLatin1(bytes.left(12));
    const int p = state.positionFromEntry(entry);
    check(p <= std::max(1, state.positionCount()), "the position field goes past the end");
    state.setCurrentPosition(p);
    state.readCurrentCodon();
}

} // namespace

// UTF-16 is held as UTF-8: the same text as Qt's decoder reads, saved back
// as UTF-16 with CR LF line ends.
void checkUtf16(const QByteArray& bytes, const ByteText& text) {
    const DecodedText decoded = AlignmentFile::decode(bytes);
    check(QString::fromUtf8(text.bytes()->all()) == decoded.text, "UTF-16 held as other text");
    const QByteArray saved = text.savedBytes();
    check(AlignmentFile::decode(saved).text == withCrLf(decoded.text), "UTF-16 saved back as other text");
    check(saved == AlignmentFile::encode(decoded.text, decoded.encoding), "the two saves of UTF-16 differ");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::shared_ptr<const TextBytes> held;
    try {
        held = TextBytes::fromBytes(bytes);
    } catch (const FileError&) {
        return 0; // a damaged archive, or no UTF-16 after its mark: a message
    }
    if (held->compression() != Compression::Kind::None) {
        const qint64 bound = Compression::unpackedLimit(bytes.size());
        check(held->all().size() <= bound, "unpacked past the bound");
        bytes = held->all().toByteArray();
        try {
            held = TextBytes::fromBytes(bytes); // the content, as a file of its own
        } catch (const FileError&) {
            return 0;
        }
        if (held->compression() != Compression::Kind::None) return 0;
    }
    if (isUtf16(held->encoding())) {
        checkUtf16(bytes, ByteText(held));
        return 0;
    }
    const DecodedText decoded = AlignmentFile::decode(bytes);
    const ByteText text(held);
    decodeAndSaveBack(bytes, decoded, text);

    const PlainReading::Reading plain = PlainReading::read(decoded.text);
    const PlainReading::Reading parsed = PlainReading::readByParser(decoded.text);
    const QString d = PlainReading::difference(parsed, plain);
    if (!d.isEmpty()) fail("the parser differs from the plain reading:", d);

    // The parse straight from the bytes finds the same alignment and the same
    // rejected characters as the parse of the decoded text.
    StringLines lines(decoded.text);
    QStringList fromText, fromBytes;
    ParsedAlignment alignment = AlignmentParser::parse(
        lines, [&](const DataError& e) { fromText << e.message(); });
    ByteLines byteLines = text.lines();
    ParsedAlignment inPlace = AlignmentParser::parse(
        byteLines, [&](const DataError& e) { fromBytes << e.message(); });
    check(inPlace.alignmentKind == alignment.alignmentKind &&
              inPlace.linesBuilt == alignment.linesBuilt &&
              inPlace.lineNames == alignment.lineNames &&
              inPlace.lineSequences == alignment.lineSequences &&
              inPlace.positionCount == alignment.positionCount && fromBytes == fromText,
          "the parse of the bytes differs from the parse of the text");
    AlignmentState state;
    state.applyParse(std::move(alignment));
    walk(state, bytes);
    state.reset();
    return 0;
}
