#include "GridCell.h"

#include "GridSpinBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

GridCell::GridCell(const EditorDef &def, QWidget *parent)
    : QWidget(parent)
    , m_def(def)
{
    // Cells share their row by weight; an editor's own wish for width (a
    // spin box sized for ten digits) must not push the grid wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A cell paints its own background: in a row of several values the row
    // behind it is the grey of the lines between the cells.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    build();
    setValue(def.initial);
    m_plainPalette = palette();
}

void GridCell::build()
{
    // The two choices of an input stand one above the other: four inputs side
    // by side leave no room for both captions in a line.
    QBoxLayout *layout
        = m_def.kind == EditorKind::Radio ? static_cast<QBoxLayout *>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(m_def.kind == EditorKind::Radio ? 0 : 6);
    switch (m_def.kind) {
    case EditorKind::Text:
    case EditorKind::Masked:
        m_edit = new QLineEdit(this);
        m_edit->setFrame(false);
        if (m_def.kind == EditorKind::Masked) {
            const QRegularExpression mask(QRegularExpression::anchoredPattern(m_def.mask));
            m_edit->setValidator(new QRegularExpressionValidator(mask, m_edit));
            m_formatTip = QStringLiteral("Формат: %1").arg(m_def.mask);
            m_edit->setToolTip(m_formatTip);
        }
        // A masked cell keeps an incomplete text too: the writing refuses it
        // with a message, rather than the cell quietly going back.
        connect(m_edit, &QLineEdit::textEdited, this, &GridCell::takeText);
        connect(m_edit, &QLineEdit::editingFinished, this, &GridCell::commitEdit);
        layout->addWidget(m_edit);
        break;
    case EditorKind::Label:
        m_label = new QLabel(this);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_label);
        break;
    case EditorKind::IntSpin:
    case EditorKind::FloatSpin:
        m_spin = new GridSpinBox(m_def.minimum, m_def.maximum, m_def.kind == EditorKind::IntSpin ? 0 : m_def.decimals, this);
        connect(m_spin, &QDoubleSpinBox::valueChanged, this, &GridCell::takeSpin);
        // A typed number the range held to the value already there changes
        // nothing in the spin box, yet it is not what the user asked for.
        connect(m_spin, &QAbstractSpinBox::editingFinished, this, [this] {
            if (const std::optional<double> typed = m_spin->typed(); typed && *typed != m_value.toDouble())
                takeSpin();
        });
        layout->addWidget(m_spin);
        break;
    case EditorKind::Check:
        m_check = new QCheckBox(this);
        connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
            m_value = on;
            emit edited();
        });
        layout->addWidget(m_check, 0, Qt::AlignCenter);
        break;
    case EditorKind::Radio: {
        m_closed = new QRadioButton(QStringLiteral("Замкнут"), this);
        m_open = new QRadioButton(QStringLiteral("Разомкнут"), this);
        auto *group = new QButtonGroup(this);
        group->addButton(m_closed);
        group->addButton(m_open);
        connect(m_open, &QRadioButton::toggled, this, [this](bool on) {
            m_value = on;
            emit edited();
        });
        layout->addWidget(m_closed);
        layout->addWidget(m_open);
        break;
    }
    }
}

void GridCell::setValue(const QVariant &value)
{
    m_value = value;
    show(value);
}

void GridCell::show(const QVariant &value)
{
    switch (m_def.kind) {
    case EditorKind::Text:
    case EditorKind::Masked:
        m_edit->setText(value.toString());
        break;
    case EditorKind::Label:
        m_label->setText(displayText());
        break;
    case EditorKind::IntSpin:
    case EditorKind::FloatSpin: {
        const QSignalBlocker block(m_spin);
        if (value.isValid())
            m_spin->showValue(value.toDouble());
        else
            m_spin->showEmpty();
        showRefused(false);
        break;
    }
    case EditorKind::Check: {
        const QSignalBlocker block(m_check);
        m_check->setChecked(value.toBool());
        break;
    }
    case EditorKind::Radio: {
        const QSignalBlocker blockOpen(m_open);
        const QSignalBlocker blockClosed(m_closed);
        // An input never read nor loaded is neither: no choice is ticked.
        m_open->group()->setExclusive(value.isValid());
        m_open->setChecked(value.isValid() && value.toBool());
        m_closed->setChecked(value.isValid() && !value.toBool());
        m_open->group()->setExclusive(true);
        break;
    }
    }
}

QString GridCell::displayText() const
{
    if (isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::Double:
        return m_spin ? m_spin->numberText(m_value.toDouble()) : QString::number(m_value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return m_value.toString();
    }
}

void GridCell::takeText()
{
    m_value = m_edit->text();
    emit edited();
}

void GridCell::takeSpin()
{
    const double entered = m_spin->enteredValue();
    {
        const QSignalBlocker block(m_spin);
        m_spin->showValue(entered);
    }
    m_value = m_def.kind == EditorKind::IntSpin ? QVariant(qint64(entered)) : QVariant(entered);
    showRefused(!m_spin->withinLimits(entered));
    emit edited();
}

void GridCell::showRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    // Kept as typed, for the writing to name; the user sees it at once.
    QPalette look;
    if (refused)
        look.setColor(QPalette::Text, Qt::red);
    m_spin->setPalette(look);
    const QString tip = refused ? QStringLiteral("Значение вне пределов: допустимо %1").arg(m_spin->limitsText()) : QString();
    m_spin->setToolTip(tip);
    m_spin->setAccessibleDescription(tip);
}

void GridCell::commitEdit()
{
    if (m_edit && m_edit->text() != m_value.toString())
        takeText();
    if (m_spin && m_spin->hasFocus())
        m_spin->interpretText();
}

void GridCell::focusEditor()
{
    if (m_edit)
        m_edit->setFocus();
    else if (m_spin)
        m_spin->setFocus();
    else if (m_check)
        m_check->setFocus();
    else if (m_open)
        m_open->setFocus();
}

void GridCell::setMark(Mark mark, const QString &note)
{
    if (mark == m_mark && note == m_note)
        return;
    m_mark = mark;
    m_note = note;
    QPalette look = m_plainPalette;
    if (mark == Mark::Changed) {
        const QColor tint(255, 240, 190);
        look.setColor(QPalette::Base, tint);
        look.setColor(QPalette::Window, tint);
    } else if (mark == Mark::Unread) {
        const QColor grey = m_plainPalette.color(QPalette::Disabled, QPalette::Text);
        for (const QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
            look.setColor(role, grey);
    }
    setPalette(look);
    QStringList tips;
    if (mark == Mark::Unread)
        tips << QStringLiteral("Не прочитано: терминал не ответил или чтение остановлено");
    if (!note.isEmpty())
        tips << note;
    const QString unread = tips.join(QLatin1Char('\n'));
    setToolTip(unread);
    // The editor's own tip would hide the cell's.
    if (m_edit && !m_formatTip.isEmpty())
        m_edit->setToolTip(unread.isEmpty() ? m_formatTip : unread + QLatin1Char('\n') + m_formatTip);
}
