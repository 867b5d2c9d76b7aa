/*
 * Shows the program's messages, questions and choosers with Qt's standard dialogs, each call
 * returning only when the user has answered. The parent is looked up anew for each dialog, and is
 * null when no window of the program is active. Opening and saving share runFileDialog(), which
 * adapts the filter, start folder and extension to Qt. A cancelled chooser gives an empty string
 * or nullopt, according to the return type.
 */
#include "platform/qt/qt_dialogs.h"

#include "platform/dialog_filter.h"
#include "platform/dialog_start_folder.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QWidget *parentWindow() { return QApplication::activeWindow(); }

// Boxes carry the program name; the main window title is the collection.
QString appTitle() { return QStringLiteral("Pramo#"); }

// "*.txt" -> "txt"; QFileDialog adds the suffix only through setDefaultSuffix.
QString suffixOf(const QString &defaultExt)
{
    // The forms ".txt" and "txt" give "txt" as well, while "*.*" is left empty, so no suffix is
    // added to a typed name.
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
    // A save may name a file that does not exist yet; an open takes exactly one existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffixOf(defaultExt));
    // The second test keeps first() below from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

void QtDialogs::message(const QString &text) { QMessageBox::information(parentWindow(), appTitle(), text); }

void QtDialogs::information(const QString &text)
{
    // The single button is Yes, where message() leaves Qt's default button.
    QMessageBox::information(parentWindow(), appTitle(), text, QMessageBox::Yes);
}

bool QtDialogs::confirm(const QString &text)
{
    // Closing the box without a choice counts as No.
    return QMessageBox::question(parentWindow(), appTitle(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputQuery(const QString &title, const QString &prompt,
                                             const QString &proposed)
{
    // The returned text is empty after a cancel too, so only this flag tells the two cases apart.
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
    // A cancelled colour dialog returns an invalid colour. The font just chosen is then dropped as
    // well, so the caller gets both or nothing.
    if (!color.isValid())
        return std::nullopt;
    return FontChoice{f, color};
}
