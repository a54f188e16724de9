/*
 * Reads a Stockholm alignment in full before handing anything to the sink, because a name that
 * returns in a later block goes on with the same sequence. Sequences come out in the order their
 * names first appear. Without a sequence line it throws, and the sink has received nothing.
 */
#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace FormatReaders {

void readStockholm(LineSource& lines, SequenceSink& sink) {
    std::vector<std::string> names;
    std::vector<std::string> residues;
    std::unordered_map<std::string, size_t> index;
    QByteArrayView line;
    while (lines.next(&line)) {
        const QByteArrayView content = Bytes::trimmedStart(line);
        if (content.isEmpty() || content[0] == '#')
            continue; // blank, the header or annotation
        if (content.startsWith("//"))
            break;
        const qsizetype e = Bytes::wordEnd(content, 0);
        std::string name(content.data(), size_t(e));
        // names.size() is the slot a new name is about to take in both vectors, which must grow
        // together; a known name keeps its old slot.
        auto [it, added] = index.try_emplace(name, names.size());
        if (added) {
            names.push_back(std::move(name));
            residues.emplace_back();
        }
        appendResidues(residues[it->second], content.sliced(e));
    }
    if (names.empty())
        throw FormatError(0, QStringLiteral("there are no sequence lines"));
    for (size_t i = 0; i < names.size(); ++i) {
        sink.beginSequence(QByteArrayView(names[i]));
        sink.appendResidues(QByteArrayView(residues[i]));
        sink.endSequence();
    }
}

} // namespace FormatReaders
