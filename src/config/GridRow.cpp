/*
 * Builds one row widget of the grid from a RowDef, in one of two forms. A category row has a bold
 * caption and a fold button shown only when the row is expandable. An editor row has a fixed-width
 * header of captions on the left, with GridCells sharing the rest of the width by weight. For
 * editor rows, m_captions and m_cells are parallel lists, so entry i of each belongs to editor i,
 * and nameEditors reads both. setExpanded only changes the arrow and emits expandedChanged; this
 * class hides no rows itself.
 */
#include "GridRow.h"

#include "GridCell.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {
// Each level adds 10 px of left margin. A category at level 2 starts at 2 + 20 = 22 px, while an
// editor header uses level + 1, giving 4 + 30 = 34 px, one step deeper than its category.
constexpr int Indent = 10;
constexpr int RowHeight = 24;
constexpr int DefaultCellWeight = 100;

// A width of zero or less falls back to 100, so widths 50 and 0 split the cells 50:100, and the
// second cell gets two thirds.
int weight(const EditorDef &e)
{
    return e.width > 0 ? e.width : DefaultCellWeight;
}

// A thin line between two captions of a row with several values.
QWidget *captionSeparator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::Mid);
    return line;
}
} // namespace

GridRow::GridRow(const RowDef &def, int level, int headerWidth, QWidget *parent)
    : QWidget(parent)
    , m_def(def)
    , m_level(level)
{
    const bool twoLines
        = std::any_of(def.editors.begin(), def.editors.end(), [](const EditorDef &e) { return e.kind == EditorKind::Radio; });
    // Radio cells stack their two choices, so any radio editor doubles the row to 48 px.
    setFixedHeight(twoLines ? 2 * RowHeight : RowHeight);
    setAutoFillBackground(true);
    if (isCategory())
        buildCategory();
    else
        buildEditors();
    // Runs after the build because m_header exists only for editor rows; for a category the call
    // does nothing.
    setHeaderWidth(headerWidth);
}

void GridRow::buildCategory()
{
    setBackgroundRole(QPalette::Button);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2 + m_level * Indent, 0, 4, 0);
    layout->setSpacing(4);
    m_expander = new QToolButton(this);
    m_expander->setAutoRaise(true);
    m_expander->setFixedSize(16, 16);
    m_expander->setArrowType(Qt::DownArrow);
    m_expander->setVisible(m_def.expandable);
    // Not the caption alone: a page's tab may carry the same word.
    m_expander->setAccessibleName(QStringLiteral("Раздел «%1»").arg(m_def.caption));
    connect(m_expander, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    layout->addWidget(m_expander);
    // Keeps the caption where it would stand beside a hidden button, so captions line up with rows
    // that have one.
    if (!m_def.expandable)
        layout->addSpacing(16);
    auto *caption = new QLabel(m_def.caption, this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption, 1);
    m_captions << caption;
}

void GridRow::buildEditors()
{
    setBackgroundRole(QPalette::Base);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_header = new QWidget(this);
    m_header->setAutoFillBackground(true);
    m_header->setBackgroundRole(QPalette::AlternateBase);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(4 + (m_level + 1) * Indent, 0, 4, 0);
    header->setSpacing(2);
    auto *values = new QHBoxLayout;
    values->setSpacing(1);
    // Several values in a row: the gap between two cells shows as a line.
    const bool several = m_def.editors.size() > 1;
    if (several)
        setBackgroundRole(QPalette::Mid);
    for (const EditorDef &e : m_def.editors) {
        // Since m_captions grows inside this loop, every caption except the first gets a separator
        // before it.
        if (!m_captions.isEmpty())
            header->addWidget(captionSeparator(m_header));
        auto *caption = new QLabel(e.caption, m_header);
        caption->setToolTip(e.caption);
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Captions share the header by their length, so "SMS владельца"
        // gets the room that "SMS" does not need.
        header->addWidget(caption, qMax(1, caption->fontMetrics().horizontalAdvance(e.caption)));
        m_captions << caption;
        auto *cell = new GridCell(e, this);
        values->addWidget(cell, weight(e));
        m_cells << cell;
        // Called after the append, so the index size - 1 is valid; m_heading is still empty here,
        // so the names are the captions alone until setHeading.
        nameEditors(static_cast<int>(m_cells.size()) - 1);
    }
    layout->addWidget(m_header);
    layout->addLayout(values, 1);
}

void GridRow::setHeaderWidth(int width)
{
    if (m_header)
        m_header->setFixedWidth(width);
}

void GridRow::setExpanded(bool expanded)
{
    // A row that cannot fold never changes, and setting the state it already has emits nothing.
    if (!m_def.expandable || expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_expander->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    emit expandedChanged();
}

GridCell *GridRow::cell(int editor) const
{
    // An out-of-range index gives nullptr, and caption() gives an empty text, so callers must
    // check.
    return editor >= 0 && editor < m_cells.size() ? m_cells.at(editor) : nullptr;
}

QString GridRow::caption(int editor) const
{
    return editor >= 0 && editor < m_captions.size() ? m_captions.at(editor)->text() : QString();
}

void GridRow::setCaption(int editor, const QString &caption)
{
    if (editor >= 0 && editor < m_captions.size()) {
        m_captions.at(editor)->setText(caption);
        m_captions.at(editor)->setToolTip(caption);
        nameEditors(editor);
    }
}

void GridRow::setHeading(const QString &heading)
{
    m_heading = heading;
    for (int i = 0; i < m_cells.size(); ++i)
        nameEditors(i);
}

void GridRow::nameEditors(int editor)
{
    // The captions are labels of their own beside the cell: a screen reader
    // hears them only as the editors' names. A heading goes before the
    // cell's caption ("Включение: SMS"); a choice adds its own text
    // ("Датчик 1: Замкнут").
    const QString cellCaption = m_captions.at(editor)->text();
    const QString name = m_heading.isEmpty() ? cellCaption : m_heading + QStringLiteral(": ") + cellCaption;
    // findChildren searches recursively, so every widget inside the cell is named, including a
    // spin box's own line edit. A check box has no text and gets the plain name, while each radio
    // choice gets the name plus its caption.
    for (QWidget *w : m_cells.at(editor)->findChildren<QWidget *>()) {
        const auto *choice = qobject_cast<QAbstractButton *>(w);
        w->setAccessibleName(choice && !choice->text().isEmpty() ? name + QStringLiteral(": ") + choice->text() : name);
    }
}
