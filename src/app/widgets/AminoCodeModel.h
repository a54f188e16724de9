#pragma once

#include "alignment/AminoDefinition.h"

#include <QAbstractTableModel>

class AlignmentState;

// The definition grid as a table model: the grid's row 0 is the horizontal
// header, its rows 1 ... n are the model's rows 0 ... n - 1. Only the codon
// column can be edited. Refilling for a new position with the same lines
// only tells the view that the data changed, so stepping stays cheap
// however many lines there are.
class AminoCodeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AminoCodeModel(QObject* parent = nullptr);

    const AminoDefinition& definition() const { return m_definition; }
    void fill(const AlignmentState& alignment, const QString& positionText);
    // Writes the codon of grid row r (1 ... lines).
    void setCodon(int gridRow, const QString& codon);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    AminoDefinition m_definition;
};
