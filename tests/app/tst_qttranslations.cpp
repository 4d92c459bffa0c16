// Qt's own texts follow the user's language: on a Russian system the
// standard buttons of the program's message boxes read "Да", "Нет", "Отмена".
#include "app/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class tst_QtTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: nothing is installed yet.
    void englishNeedsNone();
    void russianStandardButtons();
};

void tst_QtTranslations::englishNeedsNone()
{
    QVERIFY(!QtTranslations::install(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Yes"));
}

void tst_QtTranslations::russianStandardButtons()
{
    QVERIFY2(QtTranslations::install(*qApp, QLocale(QLocale::Russian, QLocale::Russia)),
        qPrintable(QStringLiteral("no qtbase_ru.qm in %1 (Debian: qt6-translations-l10n)")
                       .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath))));
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    // The port question and the operator's questions are message boxes.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Режим"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_qttranslations.moc"
