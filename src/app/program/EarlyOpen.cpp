#include "app/program/EarlyOpen.h"

#include "alignment/TextBytes.h"

#include <QFileInfo>
#include <future>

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

} // namespace EarlyOpen
