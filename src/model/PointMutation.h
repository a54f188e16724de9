#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Codons one base change apart. A transition exchanges a purine for a purine
// (A and G) or a pyrimidine for a pyrimidine (C and U); every other single
// base change is a transversion. T reads as U, and case does not matter.
namespace PointMutation {

enum class Kind { None, Transition, Transversion };

// The change from one codon to the other: None unless they are three bases
// each and differ in exactly one of them.
Kind between(QStringView a, QStringView b);

// The nine codons one base change away, upper case: the third base changed
// first, then the second, then the first, each to A, G, U, C in turn. Empty
// for anything but three bases.
QStringList neighbours(QStringView codon);

} // namespace PointMutation
