#include "platform/qt/qt_dialogs.h"

#include "platform/dialog_filter.h"
#include "platform/dialog_start_folder.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFontDialog>
#include <QInputDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

// Boxes carry the program name; the main window title is the collection.
QString appTitle() { return QStringLiteral("Pramo#"); }

// The active window, or, when that one was closed and only waits to be deleted, the nearest
// open window that owns it.
QWidget *parentWindow()
{
    QWidget *window = QApplication::activeWindow();
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// A dialog made for one question. Its owner may be deleted while the dialog waits for the user
// (a window deleted later is deleted in the dialog's own event loop), and deletes the dialog with
// it: the question then counts as cancelled. A dialog on the stack would be freed by its owner.
template <typename Dialog>
class OwnedDialog {
public:
    template <typename... Args>
    explicit OwnedDialog(Args &&...args) : m_dialog(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~OwnedDialog() { delete m_dialog.data(); }
    OwnedDialog(const OwnedDialog &) = delete;
    OwnedDialog &operator=(const OwnedDialog &) = delete;

    Dialog *operator->() const { return m_dialog; }
    // The dialog's result; Rejected when the dialog went with its owner.
    int exec()
    {
        const int result = m_dialog->exec();
        return m_dialog ? result : int(QDialog::Rejected);
    }
    explicit operator bool() const { return !m_dialog.isNull(); }

private:
    QPointer<Dialog> m_dialog;
};

// A message box with the program's name; the button the user pressed, NoButton when none was.
QMessageBox::StandardButton askBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    OwnedDialog<QMessageBox> box(icon, appTitle(), text, buttons, parentWindow());
    box.exec();
    return box ? box->standardButton(box->clickedButton()) : QMessageBox::NoButton;
}

// Qt's own file dialog sizes its columns for English texts: a Russian type ("Текстовый документ")
// or date is cut off. The columns after the name are widened to what their header and the rows
// shown in them need, and the name takes what they leave, so that the last one stays in view.
class FileColumnsFitter : public QObject {
public:
    explicit FileColumnsFitter(QFileDialog &dialog) : QObject(&dialog), m_dialog(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog has its widgets once it shows.
        if (watched == &m_dialog && event->type() == QEvent::Show && !m_view)
            follow(m_dialog.findChild<QTreeView *>(QStringLiteral("treeView")));
        // Told apart without the view, which may be going while its list still gets events.
        else if (event->type() == QEvent::Resize && watched == m_viewport.data())
            fitName();
        return QObject::eventFilter(watched, event);
    }

private:
    // Rows looked at in one go: a folder of many files is read in batches, and the first rows
    // tell the widths well enough.
    static constexpr int kRowsLookedAt = 200;

    void follow(QTreeView *view)
    {
        if (!view || !view->model())
            return;
        m_view = view;
        m_viewport = view->viewport();
        view->viewport()->installEventFilter(this);
        QAbstractItemModel *model = view->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
            if (m_view && parent == m_view->rootIndex())
                fitColumns(first, last);
        });
        connect(view, &QAbstractItemView::iconSizeChanged, this, [this] { fitName(); });
        fitColumns(0, model->rowCount(view->rootIndex()) - 1);
    }

    void fitColumns(int first, int last)
    {
        QTreeView *view = m_view;
        QHeaderView *header = view->header();
        const QAbstractItemModel *model = view->model();
        const QFontMetrics metrics(view->font());
        const int padding = metrics.averageCharWidth() * 3;
        const int widest = metrics.averageCharWidth() * 40;
        last = qMin(last, first + kRowsLookedAt - 1);
        for (int column = 1; column < header->count(); ++column) {
            int needed = metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
            for (int row = first; row <= last; ++row) {
                const QString text = model->index(row, column, view->rootIndex()).data().toString();
                needed = qMax(needed, metrics.horizontalAdvance(text));
            }
            needed = qMin(needed + padding, widest);
            if (header->sectionSize(column) < needed)
                header->resizeSection(column, needed);
        }
        fitName();
    }

    void fitName()
    {
        QTreeView *view = m_view;
        if (!view)
            return;
        QHeaderView *header = view->header();
        int others = 0;
        for (int column = 1; column < header->count(); ++column) {
            if (!header->isSectionHidden(column))
                others += header->sectionSize(column);
        }
        const int room = view->viewport()->width() - others;
        header->resizeSection(0, qMax(view->fontMetrics().averageCharWidth() * 12, room));
    }

    QFileDialog &m_dialog;
    QPointer<QTreeView> m_view;
    QPointer<QObject> m_viewport;
};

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
    OwnedDialog<QFileDialog> dialog(parentWindow(), title, existingStartFolder(startDir), toQtFileFilter(filter));
    new FileColumnsFitter(*dialog.operator->());
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(suffixOf(defaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

} // namespace

void QtDialogs::message(const QString &text) { askBox(QMessageBox::Information, text, QMessageBox::Ok); }

void QtDialogs::information(const QString &text) { askBox(QMessageBox::Information, text, QMessageBox::Yes); }

bool QtDialogs::confirm(const QString &text)
{
    return askBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputQuery(const QString &title, const QString &prompt,
                                             const QString &proposed)
{
    OwnedDialog<QInputDialog> dialog(parentWindow());
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextValue(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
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
    OwnedDialog<QFileDialog> dialog(parentWindow(), title, existingStartFolder(startDir));
    new FileColumnsFitter(*dialog.operator->());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

std::optional<FontChoice> QtDialogs::font(const FontChoice &initial)
{
    // The font dialog has no colour of its own on every platform: the colour is chosen next.
    OwnedDialog<QFontDialog> fonts(initial.font, parentWindow());
    if (fonts.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont f = fonts->selectedFont();
    OwnedDialog<QColorDialog> colors(initial.color, parentWindow());
    if (colors.exec() != QDialog::Accepted || !colors->selectedColor().isValid())
        return std::nullopt;
    return FontChoice{f, colors->selectedColor()};
}

VersionChoice QtDialogs::chooseVersion(const VersionQuestion &question)
{
    OwnedDialog<QMessageBox> box(QMessageBox::Warning, appTitle(), question.text, QMessageBox::NoButton, parentWindow());
    QPushButton *mine = box->addButton(question.keepMine, QMessageBox::AcceptRole);
    QPushButton *theirs = box->addButton(question.takeTheirs, QMessageBox::DestructiveRole);
    QPushButton *compare = box->addButton(question.compare, QMessageBox::HelpRole);
    box->setDefaultButton(mine);
    box->setEscapeButton(mine);
    box.exec();
    // A box gone with its owner keeps the user's version, which loses nothing.
    if (!box)
        return VersionChoice::KeepMine;
    if (box->clickedButton() == theirs)
        return VersionChoice::TakeTheirs;
    if (box->clickedButton() == compare)
        return VersionChoice::Compare;
    return VersionChoice::KeepMine;
}

void QtDialogs::compareVersions(const VersionQuestion &question, const QString &mine, const QString &theirs)
{
    OwnedDialog<QDialog> dialog(parentWindow());
    dialog->setWindowTitle(question.compare);
    auto *grid = new QGridLayout(dialog.operator->());
    int column = 0;
    for (const auto &[caption, text] : {std::pair{question.mineCaption, mine}, std::pair{question.theirsCaption, theirs}}) {
        auto *view = new QPlainTextEdit(dialog.operator->());
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setPlainText(text);
        grid->addWidget(new QLabel(caption, dialog.operator->()), 0, column);
        grid->addWidget(view, 1, column);
        ++column;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog.operator->());
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.operator->(), &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);
    dialog->resize(900, 600);
    dialog.exec();
}
