#pragma once

#include "ConfigRows.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

class GridSpinBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// One value cell of the vertical grid with its editor. The value is a
// QVariant: an invalid one is Null, shown empty but kept apart from an empty
// text until the user types into the cell.
class GridCell : public QWidget
{
    Q_OBJECT
public:
    GridCell(const EditorDef &def, QWidget *parent = nullptr);

    const EditorDef &def() const { return m_def; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    bool isNull() const { return !m_value.isValid(); }
    // The cell as it reads on screen.
    QString displayText() const;
    // Takes what is being typed as the value, as leaving the cell would.
    void commitEdit();
    void focusEditor();

    // How the cell's value stands against the terminal: as read or written,
    // changed on the PC since (a tinted background), or not read (grey, with
    // a tooltip saying why). The note goes into the tooltip too.
    enum class Mark { Plain, Changed, Unread };
    Mark mark() const { return m_mark; }
    // A number typed beyond the editor's limits, kept as typed.
    bool isRefused() const { return m_refused; }
    QString note() const { return m_note; }
    void setMark(Mark mark, const QString &note = {});

signals:
    void edited();

private:
    void build();
    void show(const QVariant &value);
    void takeText();
    void takeSpin();
    // A number typed beyond the editor's limits: red, the limits in the tooltip.
    void showRefused(bool refused);

    EditorDef m_def;
    QVariant m_value;
    Mark m_mark = Mark::Plain;
    QString m_note;
    QPalette m_plainPalette;
    QString m_formatTip; // masked editors: the form the text must have
    bool m_refused = false;
    QLineEdit *m_edit = nullptr;
    QLabel *m_label = nullptr;
    GridSpinBox *m_spin = nullptr;
    QCheckBox *m_check = nullptr;
    QRadioButton *m_closed = nullptr;
    QRadioButton *m_open = nullptr;
};
