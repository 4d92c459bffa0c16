/*
 * Builds the sensors page on a scripted fuel sensor: the constructor joins link and port and
 * collects the page's error texts in errors. Widgets are found by object name, and tables and the
 * chart are read back as single strings, so a test can compare a whole column at once.
 */
#pragma once

#include "ConnectLink.h"
#include "FuelDevice.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "calibration/FuelChart.h"
#include "calibration/SensorsPage.h"
#include "link/Link.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

// The sensors page on a scripted fuel sensor, with its widgets found by name.
struct SensorsPageRig
{
    // Declaration order is construction order: link and port need pump, device needs port, and
    // page needs link.
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    FuelDevice device { port };
    SensorsPage page { link };
    QStringList errors;

    SensorsPageRig()
    {
        connectLink(link, port);
        page.showError = [this](const QString &text) { errors << text; };
    }

    QTableView *view() const { return page.findChild<QTableView *>("fuelTableView"); }
    QAbstractItemModel *model() const { return view()->model(); }
    QAction *action(const char *name) const { return page.findChild<QAction *>(name); }
    QString label(const char *name) const { return page.findChild<QLabel *>(name)->text(); }
    void click(const char *button) const { page.findChild<QAbstractButton *>(button)->click(); }
    QLineEdit *nameEdit(int k) const { return page.findChild<QLineEdit *>(QStringLiteral("sensorNameEdit%1").arg(k)); }

    // The cells of a column as the table shows them.
    QString column(int col) const
    {
        QStringList cells;
        for (int r = 0; r < model()->rowCount(); ++r) {
            const QModelIndex index = model()->index(r, col);
            auto *delegate = qobject_cast<QStyledItemDelegate *>(view()->itemDelegateForIndex(index));
            // Text comes from the view's delegate in the C locale, so cells read as the table
            // shows them, with machine-independent separators.
            cells << delegate->displayText(index.data(Qt::DisplayRole), QLocale::c());
        }
        return cells.join(' ');
    }
    QString chart() const
    {
        QStringList points;
        for (const QPointF &p : page.findChild<FuelChart *>("fuelChart")->points())
            points << QStringLiteral("%1:%2").arg(p.x()).arg(p.y());
        return points.join(' ');
    }
    void setRow(int row, const QVariant &adc, const QVariant &litres)
    {
        model()->setData(model()->index(row, SensorsPage::AdcColumn), adc);
        model()->setData(model()->index(row, SensorsPage::LitresColumn), litres);
    }
    void addRows(int n)
    {
        // Each insertion goes through the page's own action, so the page decides where the rows
        // go.
        for (int i = 0; i < n; ++i)
            action("insertPointAction")->trigger();
    }
};
