#include "app/program/EarlyOpen.h"

#include "alignment/TextBytes.h"
#include "formats/CodingSequenceFile.h"

#include <QFileInfo>
#include <future>
#include <system_error>

namespace EarlyOpen {

namespace {

// More messages than this are not kept: such a text is parsed again by the
// window, which tells them as they come.
constexpr size_t KeptErrors = 100000;

struct Begun {
    QString path;
    std::future<Opened> opened;
};

Begun& begun() {
    static Begun b;
    return b;
}

struct BegunSequences {
    QString path;
    std::future<CodingSequencesRead> read;
};

BegunSequences& begunSequences() {
    static BegunSequences b;
    return b;
}

} // namespace

Opened read(const QString& path) {
    Opened o;
    o.text = std::make_unique<ByteText>(TextBytes::read(path, {}, TextBytes::Sources::AlsoPipes));
    bool overflow = false;
    ByteLines lines = o.text->lines();
    ParsedAlignment parsed = AlignmentParser::parse(lines, [&](const DataError& e) {
        if (o.errors.size() < KeptErrors)
            o.errors.push_back(e);
        else
            overflow = true;
    });
    if (overflow)
        o.errors.clear();
    else
        o.parsed = std::move(parsed);
    return o;
}

void begin(const QString& path) {
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return;
    Begun& b = begun();
    b.path = path;
    b.opened = std::async(std::launch::async, [path] { return read(path); });
}

std::optional<Opened> take(const QString& path) {
    Begun& b = begun();
    if (!b.opened.valid() || b.path != path)
        return std::nullopt;
    b.path.clear();
    return b.opened.get(); // raises what the read raised
}

void beginCodingSequences(const QString& path) {
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return;
    BegunSequences& b = begunSequences();
    try {
        b.read = std::async(std::launch::async, [path] {
            CodingSequencesRead r;
            r.sequences = CodingSequenceFile::read(path, &r.name);
            return r;
        });
        b.path = path;
    } catch (const std::system_error&) {
        // No thread to be had: the command reads the file itself.
    }
}

std::optional<CodingSequencesRead> takeCodingSequences(const QString& path) {
    BegunSequences& b = begunSequences();
    if (!b.read.valid() || b.path != path)
        return std::nullopt;
    b.path.clear();
    return b.read.get(); // raises what the read raised
}

} // namespace EarlyOpen
