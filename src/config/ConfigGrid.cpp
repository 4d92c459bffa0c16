/*
 * Adapts VerticalGrid to the ConfigCells interface by addressing cells through CellRef (row name
 * and editor index). It also adds cell marks, focusing, and a context menu that copies the
 * identity values. Every accessor first looks up the cell or row, and does nothing or returns an
 * empty value when there is none.
 */
#include "ConfigGrid.h"

#include "ConfigTable.h"

#include "GridCell.h"
#include "GridRow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

ConfigGrid::ConfigGrid(QWidget *parent)
    : VerticalGrid(parent)
    , m_copyMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("configGrid"));
    build(ConfigRows::rows());

    m_copyMenu->setObjectName(QStringLiteral("copyMenu"));
    m_copyMenu->addAction(QStringLiteral("Копировать SIMCCID"), this, &ConfigGrid::copySimCcid)
        ->setObjectName("copySimCcidAction");
    m_copyMenu->addAction(QStringLiteral("Копировать IMEI"), this, &ConfigGrid::copyImei)->setObjectName("copyImeiAction");
    m_copyMenu->addAction(QStringLiteral("Копировать серийный номер"), this, &ConfigGrid::copySerialNumber)
        ->setObjectName("copySerialNumberAction");
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up at the clicked point mapped to screen coordinates, whatever cell lies under
    // it; its actions always copy the same fixed cells.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { m_copyMenu->popup(mapToGlobal(pos)); });
}

QVariant ConfigGrid::value(const CellRef &cell) const
{
    const GridCell *c = VerticalGrid::cell(cell.row, cell.editor);
    // An unknown cell reads as an invalid QVariant; in the same case caption gives an empty string
    // and mark gives Plain.
    return c ? c->value() : QVariant();
}

void ConfigGrid::setValue(const CellRef &cell, const QVariant &value)
{
    if (GridCell *c = VerticalGrid::cell(cell.row, cell.editor))
        c->setValue(value);
}

QString ConfigGrid::caption(const CellRef &cell) const
{
    const GridRow *r = row(cell.row);
    return r ? r->caption(cell.editor) : QString();
}

void ConfigGrid::setCaption(const CellRef &cell, const QString &caption)
{
    if (GridRow *r = row(cell.row))
        r->setCaption(cell.editor, caption);
}

void ConfigGrid::commitEdits()
{
    // The grid takes the focus before closeEdits runs, so no editor holds it while the edits are
    // closed.
    setFocus();
    closeEdits();
}

void ConfigGrid::focusCell(const CellRef &ref)
{
    if (GridCell *c = VerticalGrid::cell(ref.row, ref.editor)) {
        ensureWidgetVisible(c);
        c->focusEditor();
    }
}

void ConfigGrid::setMark(const CellRef &ref, GridCell::Mark mark, const QString &note)
{
    if (GridCell *c = VerticalGrid::cell(ref.row, ref.editor))
        c->setMark(mark, note);
}

GridCell::Mark ConfigGrid::mark(const CellRef &ref) const
{
    const GridCell *c = VerticalGrid::cell(ref.row, ref.editor);
    return c ? c->mark() : GridCell::Mark::Plain;
}

void ConfigGrid::copyCell(const CellRef &ref)
{
    const GridCell *c = VerticalGrid::cell(ref.row, ref.editor);
    if (!c || c->isNull())
        return;
    QGuiApplication::clipboard()->setText(c->displayText());
}

void ConfigGrid::copySimCcid()
{
    // The cell is looked up in ConfigTable by parameter id, so the action follows wherever the
    // table places the value.
    copyCell(ConfigTable::cell(ParamId::SimCcid));
}

void ConfigGrid::copyImei()
{
    copyCell(ConfigTable::cell(ParamId::Imei));
}

void ConfigGrid::copySerialNumber()
{
    copyCell(ConfigTable::cell(ParamId::SerialNumber));
}
