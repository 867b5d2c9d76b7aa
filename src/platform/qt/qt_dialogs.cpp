#include "platform/qt/qt_dialogs.h"

#include "platform/dialog_filter.h"
#include "platform/dialog_start_folder.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QWidget *parentWindow() { return QApplication::activeWindow(); }

// Boxes carry the program name; the main window title is the collection.
QString appTitle() { return QStringLiteral("Pramo#"); }

// "*.txt" -> "txt"; QFileDialog adds the suffix only through setDefaultSuffix.
QString suffixOf(const QString &defaultExt)
{
    QString s = defaultExt;
    s.remove(QLatin1Char('*'));
    if (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return s;
}

QString runFileDialog(QFileDialog::AcceptMode mode, const QString &title, const QString &filter,
                      const QString &startDir, const QString &defaultExt)
{
    QFileDialog dialog(parentWindow(), title, existingStartFolder(startDir), toQtFileFilter(filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffixOf(defaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

void QtDialogs::message(const QString &text) { QMessageBox::information(parentWindow(), appTitle(), text); }

void QtDialogs::information(const QString &text)
{
    QMessageBox::information(parentWindow(), appTitle(), text, QMessageBox::Yes);
}

bool QtDialogs::confirm(const QString &text)
{
    return QMessageBox::question(parentWindow(), appTitle(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputQuery(const QString &title, const QString &prompt,
                                             const QString &proposed)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFile(const QString &title, const QString &filter, const QString &startDir,
                            const QString &defaultExt)
{
    return runFileDialog(QFileDialog::AcceptOpen, title, filter, startDir, defaultExt);
}

QString QtDialogs::openPicture(const QString &title, const QString &filter, const QString &startDir,
                               const QString &defaultExt)
{
    return runFileDialog(QFileDialog::AcceptOpen, title, filter, startDir, defaultExt);
}

QString QtDialogs::saveFile(const QString &title, const QString &filter, const QString &startDir,
                            const QString &defaultExt)
{
    return runFileDialog(QFileDialog::AcceptSave, title, filter, startDir, defaultExt);
}

QString QtDialogs::folder(const QString &title, const QString &startDir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), title, existingStartFolder(startDir));
}

std::optional<FontChoice> QtDialogs::font(const FontChoice &initial)
{
    // The font dialog has no colour of its own on every platform: the colour is chosen next.
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial.font, parentWindow());
    if (!ok)
        return std::nullopt;
    const QColor color = QColorDialog::getColor(initial.color, parentWindow());
    if (!color.isValid())
        return std::nullopt;
    return FontChoice{f, color};
}

VersionChoice QtDialogs::chooseVersion(const VersionQuestion &question)
{
    QMessageBox box(QMessageBox::Warning, appTitle(), question.text, QMessageBox::NoButton, parentWindow());
    QPushButton *mine = box.addButton(question.keepMine, QMessageBox::AcceptRole);
    QPushButton *theirs = box.addButton(question.takeTheirs, QMessageBox::DestructiveRole);
    QPushButton *compare = box.addButton(question.compare, QMessageBox::HelpRole);
    box.setDefaultButton(mine);
    box.setEscapeButton(mine);
    box.exec();
    if (box.clickedButton() == theirs)
        return VersionChoice::TakeTheirs;
    if (box.clickedButton() == compare)
        return VersionChoice::Compare;
    return VersionChoice::KeepMine;
}

void QtDialogs::compareVersions(const VersionQuestion &question, const QString &mine, const QString &theirs)
{
    QDialog dialog(parentWindow());
    dialog.setWindowTitle(question.compare);
    auto *grid = new QGridLayout(&dialog);
    int column = 0;
    for (const auto &[caption, text] : {std::pair{question.mineCaption, mine}, std::pair{question.theirsCaption, theirs}}) {
        auto *view = new QPlainTextEdit(&dialog);
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setPlainText(text);
        grid->addWidget(new QLabel(caption, &dialog), 0, column);
        grid->addWidget(view, 1, column);
        ++column;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);
    dialog.resize(900, 600);
    dialog.exec();
}
