#pragma once

#include "ConfigCells.h"
#include "GridCell.h"
#include "VerticalGrid.h"

class QMenu;

// The configuration grid: the vertical grid built from the row table,
// offered to the reading, writing and file sequences as their cells, with
// the copy menu of the identity values.
class ConfigGrid : public VerticalGrid, public ConfigCells
{
    Q_OBJECT
public:
    explicit ConfigGrid(QWidget *parent = nullptr);

    QVariant value(const CellRef &cell) const override;
    void setValue(const CellRef &cell, const QVariant &value) override;
    QString caption(const CellRef &cell) const override;
    void setCaption(const CellRef &cell, const QString &caption) override;
    void commitEdits() override;
    // Scrolls to the cell and puts the input focus in its editor.
    void focusCell(const CellRef &cell);
    void setMark(const CellRef &cell, GridCell::Mark mark, const QString &note = {});
    GridCell::Mark mark(const CellRef &cell) const;

public slots:
    // Put the identity values on the clipboard.
    void copySimCcid();
    void copyImei();
    void copySerialNumber();

private:
    // Puts the cell's text on the clipboard; a Null cell has no text and
    // leaves the clipboard as it was.
    void copyCell(const CellRef &cell);

    QMenu *m_copyMenu;
};
