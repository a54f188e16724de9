#pragma once

// Whether the parse a made text comes with is what the parser reads in it.

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/TextBytes.h"

#include <QTest>
#include <optional>

inline bool sameAsTheParser(const std::optional<ParsedAlignment>& made, const QByteArray& text) {
    if (!made) return false;
    const ByteText bytes(TextBytes::fromBytes(text));
    ByteLines lines = bytes.lines();
    bool clean = true;
    const ParsedAlignment read =
        AlignmentParser::parse(lines, [&](const DataError&) { clean = false; });
    return clean && made->alignmentKind == read.alignmentKind &&
           made->linesBuilt == read.linesBuilt && made->lineNames == read.lineNames &&
           made->lineSequences == read.lineSequences && made->positionCount == read.positionCount;
}
