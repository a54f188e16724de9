#pragma once

class QImage;
class QIODevice;

// Writes an opaque picture as an 8-bit RGB PNG with its resolution, the way
// a picture of thin lines and text on white writes fastest: no row filter,
// zlib's fastest level, and a large picture compressed in bands on several
// threads (each band a flushed piece of the one zlib stream, as parallel
// compressors make it). Qt's own writer tries every filter on every row and
// compresses on one thread, which costs several times as long for a file a
// sixth smaller. A picture with transparency goes to Qt's writer. False when
// the device refuses a write.
bool writeFastPng(const QImage& picture, QIODevice& out);

// The same with at most the given number of bands (1: one thread), for tests.
bool writeFastPng(const QImage& picture, QIODevice& out, int maxBands);
