/*
 * Checks the captions of real message box buttons before and after installQtTranslations.
 */
#include "qtest_main.h"

#include "platform/qt/qt_translations.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QString buttonText(const QMessageBox &box, QMessageBox::StandardButton which)
{
    // Qt marks the shortcut letter with an ampersand, as in "&Yes"; it goes, so that the bare
    // words can be compared.
    return box.button(which)->text().remove(QLatin1Char('&'));
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // The standard buttons speak Russian once Qt's own translations are in.
    void standardButtonsAreRussian()
    {
        {
            // The English caption first shows that the Russian ones below come from the install.
            // The box is closed off in its own block, and a new one is built afterwards with the
            // translations in place.
            QMessageBox box(QMessageBox::Question, QStringLiteral("Pramo#"), QStringLiteral("?"),
                            QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(buttonText(box, QMessageBox::Yes), QStringLiteral("Yes"));
        }
        QVERIFY2(installQtTranslations(), "qtbase_ru.qm is missing: scripts/setup installs qt6-translations-l10n");
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pramo#"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(buttonText(box, QMessageBox::Yes), QStringLiteral("Да"));
        QCOMPARE(buttonText(box, QMessageBox::No), QStringLiteral("Нет"));
        QCOMPARE(buttonText(box, QMessageBox::Cancel), QStringLiteral("Отмена"));
    }
};

PRAMO_QTEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
