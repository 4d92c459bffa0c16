// The operator's message box: a short question under a long caption still
// shows the caption whole in the title bar.
#include "selftest/MessageBoxOperator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class tst_MessageBoxOperator : public QObject
{
    Q_OBJECT
private slots:
    void wideEnoughForItsCaption_data();
    void wideEnoughForItsCaption();
};

// Each caption is far longer than its question, and each box is answered with No, so AskOperator
// should return IdNo.
void tst_MessageBoxOperator::wideEnoughForItsCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");

    QTest::newRow("relays") << "Режим \"Тестирование реле\""
                            << "Оба реле включились?" << int(Operator::IdNo);
    QTest::newRow("call") << "Режим \"Исходящий голосовой звонок\""
                          << "Вызов есть?" << int(Operator::IdNo);
    QTest::newRow("audio") << "Режим \"Проверка аудиотракта\""
                           << "Работает?" << int(Operator::IdNo);
}

void tst_MessageBoxOperator::wideEnoughForItsCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, question);
    QFETCH(int, answer);

    // The owner only parents the box and is never shown.
    QWidget owner;
    MessageBoxOperator op(&owner);
    int shownWidth = -1;
    // AskOperator blocks in a modal loop, so this timer fires inside it, records the box's width
    // and clicks No. If no modal box is up by then, shownWidth stays -1 and the width check fails.
    QTimer::singleShot(100, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownWidth = box->width();
        box->button(QMessageBox::No)->click();
    });
    // The returned id is the button the timer clicked.
    QCOMPARE(op.AskOperator(question, caption, Operator::Question), answer);
    // The caption in a bold title font, with room for the title bar's buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Example: a caption that measures 300 pixels in bold needs a box at least 400 wide.
    const int needed = QFontMetrics(bold).horizontalAdvance(caption) + 100;
    QVERIFY2(shownWidth >= needed, qPrintable(QStringLiteral("%1 < %2").arg(shownWidth).arg(needed)));
}

QTEST_MAIN(tst_MessageBoxOperator)
#include "tst_messageboxoperator.moc"
