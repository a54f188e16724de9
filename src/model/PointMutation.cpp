/*
 * Compares codons base by base and builds the codons one change away. Both public functions pass
 * each letter through base() first, which folds case and T, so a letter outside the set voids the
 * whole result.
 */
#include "model/PointMutation.h"

namespace PointMutation {

namespace {

// The base as one of A, G, U, C; 0 for anything else.
char base(QChar c) {
    switch (c.toUpper().unicode()) {
    case 'A':
        return 'A';
    case 'G':
        return 'G';
    case 'U':
    case 'T':
        return 'U';
    case 'C':
        return 'C';
    default:
        return 0;
    }
}

bool purine(char b) { return b == 'A' || b == 'G'; }

} // namespace

Kind between(QStringView a, QStringView b) {
    if (a.size() != 3 || b.size() != 3)
        return Kind::None;
    int changed = -1;
    for (int i = 0; i < 3; ++i) {
        const char x = base(a[i]), y = base(b[i]);
        if (!x || !y)
            return Kind::None;
        if (x == y)
            continue;
        if (changed >= 0)
            return Kind::None;
        changed = i;
    }
    if (changed < 0)
        return Kind::None;
    // AAA to AAG sets A against G, both purines, so it is a transition; AAA to AAC sets a purine
    // against a pyrimidine and is a transversion.
    return purine(base(a[changed])) == purine(base(b[changed])) ? Kind::Transition
                                                                 : Kind::Transversion;
}

QStringList neighbours(QStringView codon) {
    QStringList out;
    if (codon.size() != 3)
        return out;
    QString upper;
    for (QChar c : codon) {
        const char b = base(c);
        if (!b)
            return out;
        upper += QLatin1Char(b);
    }
    for (int i = 2; i >= 0; --i)
        for (char b : {'A', 'G', 'U', 'C'}) {
            // Skipping the base already there leaves three codons per position, so the list for
            // AAA begins with AAG, AAU, AAC.
            if (upper[i] == QLatin1Char(b))
                continue;
            QString n = upper;
            n[i] = QLatin1Char(b);
            out.append(n);
        }
    return out;
}

} // namespace PointMutation
